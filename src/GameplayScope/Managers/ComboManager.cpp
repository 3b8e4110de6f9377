/*
 * Counts the run of correct words and answers a word with either the combo banner and its effects
 * or the streak effect alone. RegisterCorrectWord lengthens the streak and reports whether it is
 * long enough; the caller passes that on to TryShowComboOrStreak, where Decide weighs it against
 * the remote settings and the level. ShowCombo replaces any banner still on screen and starts the
 * routine that later slides it out. When _presenter is set, it receives the banner and effect
 * calls instead of the view and the managers. Initialize builds the view, and Reset destroys it
 * and clears the counters.
 */
#include "GameplayScope/Managers/ComboManager.h"

#include <algorithm>

#include "ApplicationScope/Managers/VisualFXManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/UI/Expressions/ComboView.h"
#include "GameplayScope/UI/Expressions/ExpressionLayerPoint.h"
#include "GameplayScope/UI/Expressions/UIEffectsParent.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr const char* OWN_PARENT_NAME = "ComboParent";
}

bool ComboManager::AreCombosOn(const ComboData& data, int currentCampaignLevel) {
    return data.IsActive && currentCampaignLevel >= data.FirstLevel;
}

// A qualifying word gets the banner when the streak is divisible by the interval: with
// ShowInterval 3, streaks 3 and 6 give Combo, while 4 and 5 give Streak. Testing for an interval
// below 2 first also keeps the modulo from dividing by zero.
ComboManager::ComboOrStreak ComboManager::Decide(const ComboData& data, int currentCampaignLevel, bool shouldShowCombo,
                                                 int streak) {
    if (!AreCombosOn(data, currentCampaignLevel) || !shouldShowCombo) return ComboOrStreak::Streak;
    // An interval of 0 or 1 means every qualifying word.
    if (data.ShowInterval < 2 || streak % data.ShowInterval == 0) return ComboOrStreak::Combo;
    return ComboOrStreak::Streak;
}

// ---- lifecycle ----

void ComboManager::DeclareMembers(InjectionMembers& members) {
    members.Of<ComboManager, VorelManager>()
        .Inject(_uiManager)
        .Inject(_gridManager)
        .Inject(_safeAreaService)
        .Inject(_visualFXManager);
}

// Sets the same four pointers that DeclareMembers injects. Any of them may be null for ShowCombo
// and its helpers, which test each one before using it.
void ComboManager::SetCollaborators(UIManager* uiManager, GridManager* gridManager, SafeAreaService* safeAreaService,
                                    VisualFXManager* visualFXManager) {
    _uiManager = uiManager;
    _gridManager = gridManager;
    _safeAreaService = safeAreaService;
    _visualFXManager = visualFXManager;
}

void ComboManager::Initialize() {
    VorelManager::Initialize();
    if (_comboView.IsAlive()) return;  // already built for this scene
    engine::GameObject* parent = UIEffectsParentFor(_uiManager, GetGameObject(), OWN_PARENT_NAME, _ownParent);
    _comboParent = parent;
    CreateComboView();
}

void ComboManager::CreateComboView() {
    engine::GameObject* parent = _comboParent.Get();
    if (parent == nullptr || _comboView.IsAlive()) return;
    ComboView::RegisterTemplate();
    ComboView* view = nullptr;
    // The view from the resources scope is preferred. Without that scope, or when instantiating
    // yields no ComboView, one is built in code, so a living parent ends up with a view either
    // way.
    if (ResourcesScope* resources = GetResourcesScope()) {
        if (engine::GameObject* object = resources->GetComboView().Instantiate(parent)) view = object->GetComponent<ComboView>();
    }
    if (view == nullptr) view = &ComboView::CreateInstance(parent);
    view->Initialize();
    _comboView = view;
}

void ComboManager::Reset() {
    // Must come before the view is destroyed: it stops the waiting hide routine and hides the
    // banner while the view still exists.
    KillCombo();
    _comboVisualDataOrder = 0;
    _highestCombo = 0;
    _streak = 0;
    if (ComboView* view = _comboView.Get()) engine::GameObject::Destroy(view->GetGameObject());
    // Only the parent recorded in _ownParent is destroyed; _comboParent is merely forgotten below.
    if (engine::GameObject* own = _ownParent.Get()) engine::GameObject::Destroy(*own);
    _comboView = nullptr;
    _ownParent = nullptr;
    _comboParent = nullptr;
    VorelManager::Reset();
}

ComboView* ComboManager::GetComboView() const { return _comboView.Get(); }
engine::GameObject* ComboManager::GetComboParent() const { return _comboParent.Get(); }

// ---- counting ----

bool ComboManager::RegisterCorrectWord() {
    // The streak also grows on words that return false, since those are the ones that lead up to
    // the first combo.
    ++_streak;
    return _streak >= MIN_COMBO_STREAK;
}

void ComboManager::RegisterWrongWord() {
    _streak = 0;
    // Clearing both look counters makes the first banner after a mistake start again from look 0.
    _comboVisualDataOrder = 0;
    _highestCombo = 0;
}

void ComboManager::TryShowComboOrStreak(bool shouldShowCombo) {
    const DataScope* dataScope = GetDataScope();
    // Without a data scope the level counts as 0, so combos stay off whenever FirstLevel is above
    // 0.
    TryShowComboOrStreak(shouldShowCombo, dataScope != nullptr ? dataScope->GetCurrentLevel() : 0);
}

void ComboManager::TryShowComboOrStreak(bool shouldShowCombo, int currentCampaignLevel) {
    if (Decide(RemoteValues::ComboData, currentCampaignLevel, shouldShowCombo, _streak) == ComboOrStreak::Combo) {
        ShowCombo();
    } else {
        PlayStreakEffect();
    }
}

// ---- the banner ----

void ComboManager::ShowCombo() {
    // Stops the previous banner's hide routine first; left running, it would slide the new banner
    // out too early.
    KillCombo();
    // The order is raised only after the banner is shown, so the first, second and third banners
    // since the last wrong word get looks 0, 1 and 2.
    _highestCombo = std::max(_highestCombo, _comboVisualDataOrder);
    if (_presenter != nullptr) {
        _presenter->PositionAtFirstTargetWord();
    } else {
        if (ComboView* view = _comboView.Get(); view != nullptr && _safeAreaService != nullptr) {
            view->SetSafeAreaBounds(_safeAreaService->GetSafeAreaBounds());
        }
        PositionComboAtFirstTargetWordY();
    }
    ShowBanner(_streak, _highestCombo);
    PlayBackgroundGlowEffect();
    PlayStreakEffect();
    PlayComboScreenEffect();
    ++_comboVisualDataOrder;
    _hideRoutine = StartRoutine(HideComboAfterDelay());
}

void ComboManager::KillCombo() {
    if (_hideRoutine) {
        StopRoutine(*_hideRoutine);
        _hideRoutine.reset();
    }
    HideBannerInstant();
}

void ComboManager::PositionComboAtFirstTargetWordY() {
    ComboView* view = _comboView.Get();
    engine::GameObject* parent = _comboParent.Get();
    if (view == nullptr || parent == nullptr) return;
    engine::Vector3 firstWord{};
    const engine::ui::Camera* camera = engine::ui::Camera::Main();
    // Without a grid manager the zero position and the main camera stand in, so the banner still
    // gets a place.
    if (_gridManager != nullptr) {
        firstWord = _gridManager->GetFirstTargetWordWorldPosition();
        camera = _gridManager->MainCamera();
    }
    engine::Vector2 local;
    const auto* parentRect = dynamic_cast<const engine::ui::RectTransform*>(&parent->GetTransform());
    if (_uiManager != nullptr && parentRect != nullptr) {
        local = _uiManager->WorldToLocalPoint(*parentRect, firstWord);
    } else {
        local = ExpressionLayerPoint::WorldToLocalPoint(*parent, firstWord, camera);
    }
    // The x stays at 0, so only the height follows the first target word.
    view->SetAnchoredPosition({0.0f, local.y - COMBO_Y_OFFSET});
}

engine::Routine ComboManager::HideComboAfterDelay() {
    co_await engine::WaitForSeconds(COMBO_DISPLAY_DURATION);
    // The handle is cleared before the slide, so a later KillCombo does not try to stop a routine
    // that has already done its waiting.
    _hideRoutine.reset();
    SlideBannerOut();
}

// Like the helpers below, this prefers the presenter, then falls back to the object it stands in
// for, and does nothing when neither exists.
void ComboManager::HideBannerInstant() {
    if (_presenter != nullptr) {
        _presenter->HideInstant();
    } else if (ComboView* view = _comboView.Get()) {
        view->HideInstant();
    }
}

void ComboManager::ShowBanner(int streak, int look) {
    if (_presenter != nullptr) {
        _presenter->ShowBanner(streak, look);
    } else if (ComboView* view = _comboView.Get()) {
        view->Show(streak, look);
    }
}

void ComboManager::SlideBannerOut() {
    if (_presenter != nullptr) {
        _presenter->SlideOut();
    } else if (ComboView* view = _comboView.Get()) {
        view->SlideOut({});
    }
}

// Reached from both outcomes of TryShowComboOrStreak: a combo adds its banner, glow and screen
// effect to the streak effect and does not replace it.
void ComboManager::PlayStreakEffect() {
    if (_presenter != nullptr) {
        _presenter->PlayStreakEffect();
    } else if (_gridManager != nullptr) {
        _gridManager->PlayStreakEffect();
    }
}

void ComboManager::PlayBackgroundGlowEffect() {
    if (_presenter != nullptr) {
        _presenter->PlayBackgroundGlowEffect();
    } else if (_gridManager != nullptr) {
        _gridManager->PlayBackgroundGlowEffect();
    }
}

void ComboManager::PlayComboScreenEffect() {
    if (_presenter != nullptr) {
        _presenter->PlayComboScreenEffect();
    } else if (_visualFXManager != nullptr) {
        _visualFXManager->PlayComboScreenEffect({});
    }
}
