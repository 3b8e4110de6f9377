/*
 * Stands between the popup queue, the tutorial manager and the card's view: it passes shows on to
 * the base controller, swaps the step of a card that is already open, and turns world positions
 * into the card's parent space so the view can place itself. Two flags, one set on queueing and
 * one on an early hide, let a hide that comes before the card appears cancel the show once the
 * queue reaches it. Initialize has to run first, since it finds the view that step changes are
 * sent to.
 */
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"

#include <utility>

#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Data/WordLetterColors.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

void TutorialPopupController::DeclareMembers(InjectionMembers& members) {
    members.Of<TutorialPopupController, BasePopupController>().Inject(_tutorialManager).Inject(_cameraManager);
}

void TutorialPopupController::Initialize() {
    // The template is registered before the base initialises, and the cast comes last because it
    // reads the base's _popup. A popup of another type leaves _tutorialPopup null.
    TutorialPopup::RegisterTemplate();
    BasePopupController::Initialize();
    _tutorialPopup = dynamic_cast<TutorialPopup*>(_popup);
}

// Being called means the wait is over, so the queued flag drops first. A cancelled show also
// clears its own flag, so one early hide skips one show.
void TutorialPopupController::Show(std::shared_ptr<IQueueableOpenData> popupOpenData) {
    _isQueued = false;
    if (_isShowCancelled) {
        // Hidden while it waited: let the queue go on without showing anything.
        _isShowCancelled = false;
        if (_uiManager != nullptr) _uiManager->HidePopup();
        return;
    }
    BasePopupController::Show(std::move(popupOpenData));
}

void TutorialPopupController::HideTutorial(Action onHideComplete) {
    // At once rather than when the card's exit ends: the next card may be placed before then.
    StandBoardAside(1.0f);
    // An open card hands the callback to Hide; otherwise there is nothing to close and it runs
    // before this method returns.
    if (IsOpen()) {
        Hide(nullptr, std::move(onHideComplete));
        return;
    }
    // The queue still holds a show: drop it when it comes.
    if (_isQueued) _isShowCancelled = true;
    if (onHideComplete) onHideComplete();
}

engine::ui::Color TutorialPopupController::GetSelectionColor() const {
    // The active chapter's selection set, so the popup's word matches the tiles it points at.
    const ResourcesScope* resources = GetResourcesScope();
    if (resources == nullptr) return WordLetterColors::Defaults().GetSelectionColor(0).BaseColor;
    const DataScope* data = GetDataScope();
    const int background = data != nullptr ? data->GetPlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY) : 0;
    return resources->GetActiveSelectionColor(background).BaseColor;
}

engine::Vector2 TutorialPopupController::WorldToLocalPosition(const engine::ui::RectTransform& parentRect,
                                                              engine::Vector3 worldPosition) const {
    if (_uiManager == nullptr) return {worldPosition.x, worldPosition.y};
    return _uiManager->WorldToLocalPoint(parentRect, worldPosition);
}

const engine::ui::Camera* TutorialPopupController::GetBoardCamera() const {
    return _cameraManager != nullptr ? _cameraManager->GetMainCamera() : engine::ui::Camera::Main();
}

engine::Vector2 TutorialPopupController::GetWordPreviewLocalPosition(const engine::ui::RectTransform& parentRect) const {
    engine::Transform* preview = _tutorialManager != nullptr ? _tutorialManager->GetWordPreviewTransform() : nullptr;
    // Without a preview the result is the zero vector, which a caller can't tell from a real point
    // there.
    if (preview == nullptr) return {};
    return WorldToLocalPosition(parentRect, preview->Position());
}

void TutorialPopupController::StandBoardAside(float scale) {
    // The level's board, whether or not a tutorial step holds it.
    if (GridManager* board = engine::Scene::FindObjectOfType<GridManager>()) board->StandAside(scale);
}

bool TutorialPopupController::TryGetTutorialArrowLocalPosition(const engine::ui::RectTransform& parentRect,
                                                               engine::Vector2& localPosition) const {
    // Cleared first, so a false return leaves zero rather than the caller's old value.
    localPosition = {};
    engine::Vector3 world;
    if (_tutorialManager == nullptr || !_tutorialManager->TryGetTutorialArrowWorldPosition(world)) return false;
    localPosition = WorldToLocalPosition(parentRect, world);
    return true;
}

void TutorialPopupController::ShowStepInPlace(const TutorialPopupOpenData& openData) {
    // A fresh copy replaces the stored data, so anyone still holding the previous object sees no
    // change. It is stored even while the card is closed; only the redraw needs an open view.
    auto updated = std::make_shared<TutorialPopupOpenData>(openData);
    _openData = updated;
    if (_tutorialPopup != nullptr && IsOpen()) _tutorialPopup->ShowStep(*updated);
}

void TutorialPopupController::UpdateTargetWord(const std::u16string& word, int forcedWordIndex, bool isDailyPuzzleSwipe) {
    // Starting from the current data keeps the fields not set below, such as those inherited from
    // PopupOpenData; with no data yet, defaults are used.
    TutorialPopupOpenData data = GetTutorialOpenData() != nullptr ? *GetTutorialOpenData() : TutorialPopupOpenData{};
    data.Step = TutorialPopupStep::ForcedSwipeWord;
    data.TargetWord = word;
    data.ForcedWordIndex = forcedWordIndex;
    data.IsDailyPuzzleSwipe = isDailyPuzzleSwipe;
    ShowStepInPlace(data);
}

void TutorialPopupController::ShowUsageCountStep() {
    TutorialPopupOpenData data = GetTutorialOpenData() != nullptr ? *GetTutorialOpenData() : TutorialPopupOpenData{};
    data.Step = TutorialPopupStep::UsageCountInfo;
    ShowStepInPlace(data);
}

void TutorialPopupController::OnGotItButtonClicked() {
    if (_tutorialManager != nullptr) _tutorialManager->OnTutorialGotItClicked();
}
