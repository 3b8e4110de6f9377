/*
 * Guides the player to one element of the panel by lifting it, pointing an arrow at it and holding
 * a gameplay input lock until the step ends. The base class remembers the element's parent and
 * whether the arrow is shown, and each derived step remembers whether it holds its lock, so Begin
 * and End stay balanced when either is repeated. A tap goes through End, then FinishStep, then the
 * hiding of the popup. The extra-word step runs the tapped element's action right after asking for
 * the hide, while the booster step waits until the popup is gone.
 */
#include "GameplayScope/Tutorial/PanelTutorialSteps.h"

#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Keys = PlayerConfigKeyConstants;

namespace {

// The lock must be decreased under the key it was increased with, so both sides get the key here.
// A type other than Hint gets the firework key.
const char* BoosterLockKey(BoosterType type) {
    return type == BoosterType::Hint ? "TutorialManagerHintBoosterTutorial" : "TutorialManagerFireworkBoosterTutorial";
}

}  // namespace

// ---- the lifted element and its arrow ----

void PanelTutorialStep::RaiseElement(engine::ui::RectTransform& element) {
    UIManager* ui = _host.UI();
    if (ui == nullptr) return;
    // Read before SetLayer moves the element. A repeated raise keeps the first parent; otherwise
    // the place on the Animation layer would be remembered as the element's home.
    if (_raisedElementParent.Get() == nullptr) _raisedElementParent = element.Parent();
    ui->SetLayer(element, UISortingLayer::Animation, false);
    element.SetAsLastSibling();
}

void PanelTutorialStep::RestoreElement(engine::ui::RectTransform& element) {
    // The weak reference gives null if the parent has been destroyed. Clearing it makes a second
    // restore do nothing until the element is raised again.
    engine::Transform* parent = _raisedElementParent.Get();
    _raisedElementParent.Reset();
    // Without its remembered parent the element stays where it is rather than leave its panel.
    UIManager* ui = _host.UI();
    if (ui == nullptr || parent == nullptr) return;
    ui->SetLayer(element, UISortingLayer::Panel, false, parent);
}

void PanelTutorialStep::ShowArrow(engine::Transform* target, TutorialArrowPlacement placement) {
    // Without a target the flag stays false, so HideArrow will not touch the host's arrow.
    if (target == nullptr) return;
    _host.ShowTutorialArrow(target, placement);
    _isArrowShown = true;
}

void PanelTutorialStep::HideArrow() {
    // The arrow belongs to the host, so it is hidden only if this step was the one that showed it.
    if (!_isArrowShown) return;
    _isArrowShown = false;
    _host.HideTutorialArrow();
}

// ---- extra word ----

void ExtraWordTutorialStep::Begin() {
    _host.HideWrongMoveHint();
    if (UIManager* ui = _host.UI()) {
        ui->SetExtraWordViewVisible(true);
        if (engine::ui::RectTransform* meter = ui->GetExtraWordViewRectTransform()) RaiseElement(*meter);
        ui->SetExtraWordViewTutorialClickMode(true);
        ShowArrow(ui->GetExtraWordViewTransform(), TutorialArrowPlacement::ExtraWord);
    }
    // The flag keeps a repeated Begin from increasing the lock twice, because End decreases it
    // only once.
    if (!_isInputLockHeld) {
        InputLock::GameplayInputLock().Increase(TutorialManager::EXTRA_WORD_LOCK_KEY);
        _isInputLockHeld = true;
    }
    _host.ShowTutorialPopup(TutorialPopupStep::ExtraWordInfo);
    _host.Store(Keys::EXTRA_WORD_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
}

// Harmless to call twice, as the arrow, the lock and the remembered parent are each cleared on the
// first call. The lock is released outside the UI check, so input comes back even when there is no
// UI manager.
void ExtraWordTutorialStep::End() {
    HideArrow();
    if (_isInputLockHeld) {
        InputLock::GameplayInputLock().Decrease(TutorialManager::EXTRA_WORD_LOCK_KEY);
        _isInputLockHeld = false;
    }
    if (UIManager* ui = _host.UI()) {
        if (engine::ui::RectTransform* meter = ui->GetExtraWordViewRectTransform()) RestoreElement(*meter);
        ui->SetExtraWordViewTutorialClickMode(false);
    }
}

void ExtraWordTutorialStep::OnTargetTapped(std::function<void()> then) {
    // Taken before FinishStep so that nothing after it reads a member of the step. The then
    // callback is a parameter and stays valid on its own.
    ITutorialStepHost& host = _host;
    End();
    host.FinishStep(*this);
    host.HideTutorialPopup(nullptr);
    if (then) then();
}

// ---- boosters ----

void BoosterTutorialStep::Begin() {
    _host.HideWrongMoveHint();
    if (UIManager* ui = _host.UI()) {
        // The view may have no button for this booster. The lift is then skipped, and ShowArrow
        // ignores the null target.
        if (engine::ui::RectTransform* button = ui->GetBoosterViewRectTransform(_boosterType)) RaiseElement(*button);
        ui->SetBoosterViewTutorialClickMode(_boosterType, true);
        ShowArrow(ui->GetBoosterViewRectTransform(_boosterType),
                  _boosterType == BoosterType::Hint ? TutorialArrowPlacement::Hint : TutorialArrowPlacement::Firework);
    }
    if (!_isInputLockHeld) {
        InputLock::GameplayInputLock().Increase(BoosterLockKey(_boosterType));
        _isInputLockHeld = true;
    }
    const bool isHint = _boosterType == BoosterType::Hint;
    _host.ShowTutorialPopup(isHint ? TutorialPopupStep::HintBoosterInfo : TutorialPopupStep::FireworkBoosterInfo);
    _host.Store(isHint ? Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY : Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY,
                static_cast<int>(TutorialPhaseEnum::Completed));
}

void BoosterTutorialStep::End() {
    HideArrow();
    if (_isInputLockHeld) {
        InputLock::GameplayInputLock().Decrease(BoosterLockKey(_boosterType));
        _isInputLockHeld = false;
    }
    if (UIManager* ui = _host.UI()) {
        if (engine::ui::RectTransform* button = ui->GetBoosterViewRectTransform(_boosterType)) RestoreElement(*button);
        ui->SetBoosterViewTutorialClickMode(_boosterType, false);
    }
}

// The booster fires once the popup is gone; the next pending booster tutorial follows.
void BoosterTutorialStep::OnTargetTapped(std::function<void()> then) {
    ITutorialStepHost* host = &_host;
    End();
    host->FinishStep(*this);
    // The callback owns then and holds only the host, so it does not depend on the finished step.
    host->HideTutorialPopup([host, then = std::move(then)] {
        // Empty when the step was closed with OnGotIt: no booster fires, but the next booster
        // tutorial is still tried.
        if (then) then();
        host->TryStartBoosterTutorials();
    });
}
