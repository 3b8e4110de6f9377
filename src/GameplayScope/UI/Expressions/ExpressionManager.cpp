/*
 * Chooses a praise expression for a word and presents it as a ribbon, sometimes led in by hand
 * gestures. RegisterCorrectWord only decides and returns data; RequestExpression puts such data on
 * screen. From there BeginExpressionPresentation places the ribbon, RevealExpression shows it and
 * starts the hide timer, and a request that meets a visible ribbon waits until that one has left.
 * Three optional routine handles, for the delay, the hiding and the exit, record which phase is
 * running. Initialize must come first, as requests are dropped while there is no view.
 */
#include "GameplayScope/UI/Expressions/ExpressionManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/UI/Expressions/ExpressionLayerPoint.h"
#include "GameplayScope/UI/Expressions/ExpressionView.h"
#include "GameplayScope/UI/Expressions/HandGesturesView.h"
#include "GameplayScope/UI/Expressions/UIEffectsParent.h"
#include "GameplayScope/UI/Layout/PlayAreaBands.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/core/Random.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr const char* OWN_PARENT_NAME = "ExpressionParent";

// Relies on Range leaving out its upper bound, so the index runs from 0 to N - 1.
template <class T, size_t N>
T PickRandom(const std::array<T, N>& values) {
    return values[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))];
}

// The handle is cleared as well as stopped, because a set handle is read as a running phase, above
// all _exitTask in RequestExpression.
void StopRoutineOf(engine::Component& owner, std::optional<engine::RoutineHandle>& handle) {
    if (!handle) return;
    owner.StopRoutine(*handle);
    handle.reset();
}

}  // namespace

// ---- lifecycle ----

void ExpressionManager::DeclareMembers(InjectionMembers& members) {
    members.Of<ExpressionManager, VorelManager>()
        .Inject(_uiManager)
        .Inject(_gridManager)
        .Inject(_objectiveService)
        .InjectOptional(_soundManager);
}

void ExpressionManager::SetCollaborators(UIManager* uiManager, GridManager* gridManager, ObjectiveService* objectiveService) {
    _uiManager = uiManager;
    _gridManager = gridManager;
    _objectiveService = objectiveService;
}

void ExpressionManager::Initialize() {
    VorelManager::Initialize();
    // The reference is weak, so it is no longer alive once the view has been destroyed, and the
    // next call builds a new one.
    if (_expressionView.IsAlive()) return;  // already built for this scene
    engine::GameObject* parent = UIEffectsParentFor(_uiManager, GetGameObject(), OWN_PARENT_NAME, _ownParent);
    _expressionParent = parent;
    // Has to run before the view is initialized below, since the view receives this data.
    LoadExpressionVisualData();

    // Registered before the resources are asked for instances, so that the templates are there to
    // be found.
    ExpressionView::RegisterTemplate();
    HandGesturesView::RegisterTemplate();
    ResourcesScope* resources = GetResourcesScope();

    ExpressionView* view = nullptr;
    if (resources != nullptr) {
        if (engine::GameObject* object = resources->GetExpressionView().Instantiate(parent)) {
            view = object->GetComponent<ExpressionView>();
        }
    }
    // Covers missing resources, a failed instantiation and an object without the component; the
    // hands below fall back in the same way.
    if (view == nullptr) view = &ExpressionView::CreateInstance(parent);
    view->Initialize(_expressionVisualData);
    _expressionView = view;

    HandGesturesView* hands = nullptr;
    if (resources != nullptr) {
        if (engine::GameObject* object = resources->GetHandGesturesView().Instantiate(parent)) {
            hands = object->GetComponent<HandGesturesView>();
        }
    }
    if (hands == nullptr) hands = &HandGesturesView::CreateInstance(parent);
    hands->Initialize();
    // The hands stay hidden until an expression asks for them.
    hands->Hide();
    _handGesturesView = hands;
}

// A missing file and JSON that cannot be read both end in the built-in looks, so the data is
// filled whichever way this goes.
void ExpressionManager::LoadExpressionVisualData() {
    std::optional<nlohmann::json> json;
    if (ResourcesScope* resources = GetResourcesScope()) {
        json = resources->GetExpressionVisualData();
    } else {
        json = DataAssets::LoadJson(ExpressionVisualData::RESOURCE_PATH);
    }
    std::optional<ExpressionVisualData> data = json ? ExpressionVisualData::FromJson(*json) : std::nullopt;
    if (!data) {
        TavrixLog::ErrorLog("ExpressionVisualData could not be loaded; using the built-in looks.", LOG_TAG);
        data = ExpressionVisualData::Default();
    }
    _expressionVisualData = std::move(*data);
}

void ExpressionManager::Reset() {
    // Routines are stopped before anything is destroyed, so none of them wakes up later to act on
    // the old views.
    StopTasks();
    _hasPendingExpression = false;
    _pendingExpressionData = {};
    _activeExpressionHideTime = 0.0;
    _consecutiveWrongCount = 0;
    // Makes the longest-word praise available again; it is given once between two resets.
    _longestWordExpressionUsed = false;
    if (ExpressionView* view = _expressionView.Get()) engine::GameObject::Destroy(view->GetGameObject());
    if (HandGesturesView* hands = _handGesturesView.Get()) engine::GameObject::Destroy(hands->GetGameObject());
    // Only _ownParent is destroyed. _expressionParent is merely let go further down.
    if (engine::GameObject* own = _ownParent.Get()) engine::GameObject::Destroy(*own);
    _expressionView = nullptr;
    _handGesturesView = nullptr;
    _ownParent = nullptr;
    _expressionParent = nullptr;
    _expressionVisualData = {};
    VorelManager::Reset();
}

ExpressionView* ExpressionManager::GetExpressionView() const { return _expressionView.Get(); }
HandGesturesView* ExpressionManager::GetHandGesturesView() const { return _handGesturesView.Get(); }
engine::GameObject* ExpressionManager::GetExpressionParent() const { return _expressionParent.Get(); }

void ExpressionManager::StopTasks() {
    StopRoutineOf(*this, _hideTask);
    StopRoutineOf(*this, _expressionDelayTask);
    StopRoutineOf(*this, _exitTask);
}

// ---- decisions ----

ExpressionViewOpenData ExpressionManager::RegisterCorrectWord(const std::u16string& word, bool isWinningWord,
                                                              const std::string& winLocalizationKey) {
    // The count is copied and cleared before any branch, so every correct word ends the wrong
    // streak, even one that earns other praise or none. The checks then run by rank: win,
    // comeback, longest word, rare or hard word.
    const int wrongWords = _consecutiveWrongCount;
    _consecutiveWrongCount = 0;
    if (isWinningWord) return MakeWinningExpression(winLocalizationKey);
    if (wrongWords >= COMEBACK_WRONG_WORD_THRESHOLD) return MakeComebackExpression();
    // A longest word that ends a long wrong streak has already returned as a comeback, so the flag
    // stays unused and a later longest word can still be praised.
    if (!_longestWordExpressionUsed && _objectiveService != nullptr && _objectiveService->IsLongestTargetWord(word)) {
        _longestWordExpressionUsed = true;
        return MakeLongestWordExpression(PickRandom(_longestWordExpressionTypes));
    }
    const WordType type = _objectiveService != nullptr ? _objectiveService->GetTargetWordType(word) : WordType::Normal;
    if (type == WordType::Rare) {
        return MakeRareHardExpression(PickRandom(_rareHardWordExpressionTypes), RARE_WORD_LOCALIZATION_KEY, true);
    }
    if (type == WordType::Hard) {
        return MakeRareHardExpression(PickRandom(_rareHardWordExpressionTypes), HARD_WORD_LOCALIZATION_KEY, true);
    }
    // Default data stands for no praise; the Make methods set ShouldShow themselves.
    return {};
}

// WellDone is the type of the winning expression, which is shown at any level; the rest wait for
// EXPRESSION_MIN_LEVEL.
bool ExpressionManager::CanShowExpression(ExpressionType type) const {
    return type == ExpressionType::WellDone || CanShowNonWinExpressions();
}

bool ExpressionManager::CanShowNonWinExpressions() const { return CurrentLevel() >= EXPRESSION_MIN_LEVEL; }

int ExpressionManager::CurrentLevel() const {
    // A provider, when set, takes precedence over the data scope. With neither, the level counts
    // as 0.
    if (_currentLevelProvider) return _currentLevelProvider();
    const DataScope* dataScope = GetDataScope();
    return dataScope != nullptr ? dataScope->GetCurrentLevel() : 0;
}

ExpressionViewOpenData ExpressionManager::MakeWinningExpression(const std::string& winLocalizationKey) const {
    ExpressionViewOpenData data;
    data.ShouldShow = true;
    data.ExpressionType = ExpressionType::WellDone;
    // An empty key selects the text stored with the WellDone entry.
    data.LocalizationKey = winLocalizationKey.empty() ? GetEntryKey(ExpressionType::WellDone) : winLocalizationKey;
    data.SoundType = SoundType::WordSuccessPerfect;
    return data;
}

ExpressionViewOpenData ExpressionManager::MakeComebackExpression() const {
    ExpressionViewOpenData data;
    data.ShouldShow = true;
    data.ExpressionType = ExpressionType::Nice;
    data.LocalizationKey = PickRandom(_comebackLocalizationKeys);
    data.ShouldShowHandGesture = true;
    data.SoundType = PickRandom(_comebackSoundTypes);
    return data;
}

ExpressionViewOpenData ExpressionManager::MakeLongestWordExpression(ExpressionType type) const {
    ExpressionViewOpenData data;
    data.ShouldShow = true;
    data.ExpressionType = type;
    data.LocalizationKey = GetEntryKey(type);
    // Longest words draw from the same sounds as comebacks, but come without hands.
    data.SoundType = PickRandom(_comebackSoundTypes);
    return data;
}

ExpressionViewOpenData ExpressionManager::MakeRareHardExpression(ExpressionType type, const char* localizationKey,
                                                                 bool withHands) {
    ExpressionViewOpenData data;
    data.ShouldShow = true;
    data.ExpressionType = type;
    // The text follows the word's class and not the expression type, so the random type varies the
    // look while the message stays right.
    data.LocalizationKey = localizationKey;
    data.ShouldShowHandGesture = withHands;
    data.SoundType = SoundType::RareHardWord;
    return data;
}

std::string ExpressionManager::GetEntryKey(ExpressionType type) const {
    if (const ExpressionVisualEntry* entry = _expressionVisualData.GetExpressionVisualByType(type)) return entry->LocalizationKey;
    TavrixLog::ErrorLog(fmt::format("{0} not found in ExpressionVisualData", ToExpressionTypeName(type)), LOG_TAG);
    // The built-in table is local, so the key is copied into the returned string before the table
    // goes away. If the type is missing there too, the key is empty.
    const ExpressionVisualData builtIn = ExpressionVisualData::Default();
    const ExpressionVisualEntry* entry = builtIn.GetExpressionVisualByType(type);
    return entry != nullptr ? entry->LocalizationKey : std::string();
}

// ---- showing ----

void ExpressionManager::RequestExpression(const ExpressionViewOpenData& data) {
    if (!data.ShouldShow || !CanShowExpression(data.ExpressionType)) return;
    ExpressionView* view = _expressionView.Get();
    if (view == nullptr) return;  // not initialised, or the scene is ending
    // The old hide timer would cut the new ribbon short, and a ribbon still waiting behind its
    // hands would appear on top of it. A running exit is left alone, because FinishExit is what
    // presents the waiting expression.
    StopRoutineOf(*this, _hideTask);
    StopRoutineOf(*this, _expressionDelayTask);
    // There is one waiting place, so a newer request replaces the one before it. The hide time is
    // an estimate until RevealExpression sets the real one: at time 10 with an exit of 0.3 s and a
    // display of 1.5 s it is 11.8.
    if (_exitTask) {
        _pendingExpressionData = data;
        _hasPendingExpression = true;
        _activeExpressionHideTime = Now() + view->GetExitDuration() + view->GetDisplayDuration();
        return;
    }
    // The visible ribbon leaves first, and the new one is stored before the exit starts so that
    // FinishExit finds it.
    if (view->IsVisible()) {
        _pendingExpressionData = data;
        _hasPendingExpression = true;
        _activeExpressionHideTime = Now() + view->GetExitDuration() + view->GetDisplayDuration();
        HideHandGestures();
        StartExitAnimation();
        return;
    }
    BeginExpressionPresentation(data);
}

// Extra words earn praise only when rare or hard, and never with hands. The wrong streak and the
// longest-word flag are not touched here.
void ExpressionManager::TryShowExtraWordExpression(const std::u16string& word) {
    if (!CanShowNonWinExpressions() || _objectiveService == nullptr) return;
    const WordType type = _objectiveService->GetExtraWordType(word);
    if (type != WordType::Rare && type != WordType::Hard) return;
    const char* key = type == WordType::Rare ? RARE_WORD_LOCALIZATION_KEY : HARD_WORD_LOCALIZATION_KEY;
    RequestExpression(MakeRareHardExpression(PickRandom(_rareHardWordExpressionTypes), key, false));
}

float ExpressionManager::GetActiveExpressionRemainingDuration() const {
    const ExpressionView* view = _expressionView.Get();
    const float fullDuration = view != nullptr ? view->GetDisplayDuration() : ExpressionView::FALLBACK_DISPLAY_DURATION;
    const bool visible = view != nullptr && view->IsVisible();
    // With nothing on screen or waiting, the answer is the full length an expression would take.
    // Otherwise it is the time left, never below zero: a hide time of 12 gives 1.5 at 10.5 and 0
    // at 12.4.
    if (!visible && !_hasPendingExpression) return fullDuration;
    return static_cast<float>(std::max(0.0, _activeExpressionHideTime - Now()));
}

void ExpressionManager::HideHandGestures() {
    if (HandGesturesView* hands = _handGesturesView.Get()) hands->Hide();
}

void ExpressionManager::BeginExpressionPresentation(const ExpressionViewOpenData& data) {
    ExpressionView* view = _expressionView.Get();
    if (view == nullptr) return;
    HideHandGestures();
    // A missing look is logged but does not stop the presentation.
    if (_expressionVisualData.GetExpressionVisualByType(data.ExpressionType) == nullptr) {
        TavrixLog::ErrorLog(fmt::format("{0} not found in ExpressionVisualData", ToExpressionTypeName(data.ExpressionType)),
                            LOG_TAG);
    }
    // The view gets its data before the placement, which asks it for the shadow offset and whether
    // this is a win.
    view->OnShow(data);
    HandGesturesView* hands = _handGesturesView.Get();
    bool withHands = data.ShouldShowHandGesture && hands != nullptr;
    // The hands only decorate: with no room for them clear of the rows and tiles, the ribbon
    // shows alone.
    if (!PlaceExpressionAboveBoard(withHands) && withHands) {
        withHands = false;
        // Placed again because the block is now lower without the hands and may fit elsewhere. The
        // result is ignored, as there is nothing more to drop.
        PlaceExpressionAboveBoard(false);
    }
    if (withHands) {
        // Read after the placement, so the hands follow the ribbon to wherever it ended up.
        const engine::Vector2 ribbon = view->GetAnchoredPosition();
        hands->SetAnchoredPosition({ribbon.x, ribbon.y + HAND_GESTURES_Y_OFFSET});
        hands->Show();
        _expressionDelayTask = StartRoutine(RevealAfterDelay(data));
    } else {
        RevealExpression(data);
    }
}

// Returns false when the wanted block found no place, which tells the caller to drop the hands.
// Without a view or parent there is nothing to place, so the result is true.
bool ExpressionManager::PlaceExpressionAboveBoard(bool withHands) {
    ExpressionView* view = _expressionView.Get();
    engine::GameObject* parent = _expressionParent.Get();
    if (view == nullptr || parent == nullptr) return true;
    // Undoes the shrinking of an earlier placement before anything is measured.
    view->SetFitScale(1.0f);
    const float boardTopY = _gridManager != nullptr ? _gridManager->GetBackgroundTopWorldY() : 0.0f;
    const engine::Vector3 boardTop{0.0f, boardTopY, 0.0f};
    engine::Vector2 local;
    const auto* parentRect = dynamic_cast<const engine::ui::RectTransform*>(&parent->GetTransform());
    // The UI manager converts the point when it can; otherwise the board's camera and the layer's
    // canvas do it.
    if (_uiManager != nullptr && parentRect != nullptr) {
        local = _uiManager->WorldToLocalPoint(*parentRect, boardTop);
    } else {
        const engine::ui::Camera* camera = _gridManager != nullptr ? _gridManager->MainCamera() : engine::ui::Camera::Main();
        local = ExpressionLayerPoint::WorldToLocalPoint(*parent, boardTop, camera);
    }
    // The bottom of the ribbon's shadow rests EXPRESSION_Y_OFFSET above the board.
    float y = local.y + view->GetShadowBottomEdgeOffset() + EXPRESSION_Y_OFFSET;
    // Unless that covers the word rows (many words) or, during play, the tiles: then it takes
    // the nearest band the play area leaves free. The win's board is done with, the rows are not.
    bool fits = true;
    if (parentRect != nullptr) {
        const float below = view->GetShadowBottomEdgeOffset();
        const float above = withHands ? HAND_GESTURES_Y_OFFSET + HANDS_HALF_HEIGHT : RIBBON_HALF_HEIGHT;
        // The block reaches further to one side of the ribbon's anchor than to the other, and this
        // is the distance from the anchor to its centre. With above 100 and below 60 the height is
        // 160 and the offset 20, so an anchor at 300 covers 240 to 400 around 320.
        const float blockOffset = (above - below) * 0.5f;
        const float height = above + below;
        const unsigned parts = view->IsLevelWin()
                                   ? (PlayAreaBands::Bars | PlayAreaBands::Banner | PlayAreaBands::Rows)
                                   : (PlayAreaBands::Bars | PlayAreaBands::Banner | PlayAreaBands::Rows | PlayAreaBands::Board);
        const engine::ui::Camera* camera = _gridManager != nullptr ? _gridManager->MainCamera() : engine::ui::Camera::Main();
        // From here on placed is the centre of the block, not the ribbon's anchor.
        float placed = y + blockOffset;
        float scale = 1.0f;
        const PlayAreaBands bands = PlayAreaBands::Measure(*parentRect, camera, parts);
        if (bands.Overlaps(placed, height) && !bands.TryPlace(placed, height, BAND_MARGIN, placed)) {
            // A band too short for the whole ribbon takes a smaller one before the ribbon lies on
            // the level's title and coins; the hands only go where they fit whole.
            for (float smaller = 0.95f; !withHands && smaller >= MIN_FIT_SCALE - 0.001f; smaller -= 0.05f) {
                // Height and offset shrink together: at 0.9 a height of 160 becomes 144 and an
                // offset of 20 becomes 18. The steps run from 0.95 downwards, and the 0.001 in the
                // loop's limit keeps rounding from losing the last one. With hands the loop does
                // not run at all.
                if (!bands.TryPlace(y + blockOffset * smaller, height * smaller, BAND_MARGIN, placed)) continue;
                scale = smaller;
                break;
            }
            // A scale still at exactly 1 means no smaller size was accepted, since the loop
            // assigns nothing above 0.95. With hands this fails at once, without calling Fit; the
            // ribbon alone gets Fit as its last resort.
            if (scale == 1.0f) {
                fits = !withHands && PlayAreaBands::Fit(*parentRect, camera, parts, placed, height, BAND_MARGIN, placed);
            }
        }
        // Turns the centre back into the anchor: a centre of 500 with an offset of 20 at scale 0.9
        // gives 482. If the block was never moved, this returns the original y. Without a fit, y
        // keeps its place above the board.
        if (fits) y = placed - blockOffset * scale;
        view->SetFitScale(scale);
    }
    view->SetAnchoredPosition({local.x, y});
    return fits;
}

void ExpressionManager::RevealExpression(const ExpressionViewOpenData& data) {
    ExpressionView* view = _expressionView.Get();
    if (view == nullptr) return;
    if (data.SoundType != SoundType::Undefined && _soundManager != nullptr) _soundManager->PlaySound(data.SoundType);
    view->Show();
    const float duration = view->GetDisplayDuration();
    // Replaces any estimate made while the expression was waiting.
    _activeExpressionHideTime = Now() + duration;
    _hideTask = StartRoutine(HideAfterDisplay(duration));
}

void ExpressionManager::StartExitAnimation() {
    ExpressionView* view = _expressionView.Get();
    if (view == nullptr) return;
    view->PlayExitAnimation();
    // While this handle is set, RequestExpression stores new requests instead of showing them.
    _exitTask = StartRoutine(FinishExit(view->GetExitDuration()));
}

// Takes the data by value, because the routine outlives the call and a reference could be gone
// after the wait.
engine::Routine ExpressionManager::RevealAfterDelay(ExpressionViewOpenData data) {
    co_await engine::WaitForSeconds(HAND_GESTURE_EXPRESSION_DELAY);
    // Cleared first, as this routine is past its wait and a later request must not try to stop it.
    _expressionDelayTask.reset();
    RevealExpression(data);
}

engine::Routine ExpressionManager::HideAfterDisplay(float duration) {
    co_await engine::WaitForSeconds(duration);
    // The timer has done its work, so its handle is dropped before the ribbon and any hands are
    // hidden.
    _hideTask.reset();
    if (ExpressionView* view = _expressionView.Get()) view->Hide();
    HideHandGestures();
}

engine::Routine ExpressionManager::FinishExit(float duration) {
    co_await engine::WaitForSeconds(duration);
    // Must be cleared before the waiting expression is presented, or later requests would be
    // stored behind an exit that is already over.
    _exitTask.reset();
    if (ExpressionView* view = _expressionView.Get()) view->Hide();
    if (_hasPendingExpression) {
        // The waiting place is emptied and its data copied before the presentation starts, so the
        // same expression is not shown twice.
        _hasPendingExpression = false;
        const ExpressionViewOpenData pending = _pendingExpressionData;
        BeginExpressionPresentation(pending);
    }
}

// Goes through RequestExpression like real play, so the level limit and the waiting place apply
// here too. The scenarios name their type directly, though comebacks and longest words still pick
// a random sound.
void ExpressionManager::DebugShowExpressionScenario(DebugExpressionScenario scenario) {
    ExpressionViewOpenData data;
    switch (scenario) {
        case DebugExpressionScenario::ComebackNice: data = MakeComebackExpression(); break;
        case DebugExpressionScenario::LongestGreat: data = MakeLongestWordExpression(ExpressionType::Great); break;
        case DebugExpressionScenario::LongestPerfect: data = MakeLongestWordExpression(ExpressionType::Perfect); break;
        case DebugExpressionScenario::LongestFantastic: data = MakeLongestWordExpression(ExpressionType::Fantastic); break;
        case DebugExpressionScenario::RareHardGreat:
            data = MakeRareHardExpression(ExpressionType::Great, RARE_WORD_LOCALIZATION_KEY, true);
            break;
        case DebugExpressionScenario::RareHardPerfect:
            data = MakeRareHardExpression(ExpressionType::Perfect, RARE_WORD_LOCALIZATION_KEY, true);
            break;
        case DebugExpressionScenario::RareHardFantastic:
            data = MakeRareHardExpression(ExpressionType::Fantastic, RARE_WORD_LOCALIZATION_KEY, true);
            break;
        case DebugExpressionScenario::RareHardIncredible:
            data = MakeRareHardExpression(ExpressionType::Incredible, RARE_WORD_LOCALIZATION_KEY, true);
            break;
        case DebugExpressionScenario::WinningWord: data = MakeWinningExpression(""); break;
    }
    RequestExpression(data);
}

// Hide times are stored and compared on this one clock, so both sides must read it here.
double ExpressionManager::Now() { return engine::Time::GameTime(); }
