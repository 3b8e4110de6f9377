/*
 * Runs one spotlight from its lock to its clean-up. Begin takes the lock and starts a delayed
 * task, which raises the button and shows arrow and popup. Both endings, End and OnTargetTapped,
 * go through Clear, which undoes all but the popup; each then hides the popup in its own way. The
 * flags record what was actually done, so an ending at any moment undoes just that.
 */
#include "MainMenuScope/Tutorial/MenuTutorialStep.h"

#include <utility>

#include "Core/ScopeSystem/VorelLock.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

MenuTutorialStep::MenuTutorialStep(ITutorialStepHost& host, Config config, MenuTutorialButton button)
    : _host(host), _config(std::move(config)), _button(std::move(button)) {}

// The start task captures this step, so it must be stopped before the step is gone. Button, arrow
// and popup are not put back here; that takes End or a tap.
MenuTutorialStep::~MenuTutorialStep() {
    StopStartTask();
    ReleaseLock();
}

void MenuTutorialStep::Begin() {
    _isActive = true;
    // The flag keeps a second Begin from raising the lock count twice, as ReleaseLock lowers it
    // only once.
    if (!_isLockHeld && _config.Lock != nullptr) {
        _config.Lock().Increase(_config.LockKey);
        _isLockHeld = true;
    }
    StopStartTask();
    // The interface's manager runs the start: it outlives the menu, and End stops the task.
    if (UIManager* ui = _host.UI()) {
        _startTask = ui->GetNewTask([this] { return StartRoutine(); });
        _startTask->Start();
    }
}

engine::Routine MenuTutorialStep::StartRoutine() {
    co_await engine::WaitForSeconds(_config.StartDelay);
    if (_config.SettlesLayout) {
        // Out of its layout the button keeps the place the layout gave it last.
        if (_config.DisablesLayout && _button.SetLayoutGroupEnabled) {
            _button.SetLayoutGroupEnabled(false);
            _isLayoutReleased = true;
        }
        // With the default delay of 0.2 seconds, a settling step shows its spotlight after 0.2
        // seconds, 3 frames and another 0.2 seconds.
        co_await engine::WaitFrames(LAYOUT_SETTLE_FRAME_COUNT);
        co_await engine::WaitForSeconds(LAYOUT_SETTLE_DELAY);
    }
    // Ended meanwhile (the menu was left): nothing shows.
    if (!_isActive) co_return;
    ShowSpotlight();
}

engine::ui::RectTransform* MenuTutorialStep::ButtonRect() const {
    return _button.GetRectTransform ? _button.GetRectTransform() : nullptr;
}

void MenuTutorialStep::ShowSpotlight() {
    _isSpotlightShown = true;
    if (_config.QueuesPopupFirst) {
        _host.ShowTutorialPopup(_config.PopupStep);
        _isPopupQueued = true;
    }
    RaiseButton();
    if (_button.SetTutorialClickMode) _button.SetTutorialClickMode(true);
    _host.ShowTutorialArrow(ButtonRect(), _config.ArrowPlacement);
    if (!_config.QueuesPopupFirst) {
        _host.ShowTutorialPopup(_config.PopupStep);
        _isPopupQueued = true;
    }
}

void MenuTutorialStep::RaiseButton() {
    UIManager* ui = _host.UI();
    engine::ui::RectTransform* rect = ButtonRect();
    if (ui == nullptr || rect == nullptr) return;
    // All of this is read before SetLayer moves the button to another parent; RestoreButton writes
    // it back.
    _raisedButton = rect;
    _formerParent = rect->Parent();
    _formerSiblingIndex = rect->GetSiblingIndex();
    _formerAnchorMin = rect->AnchorMin();
    _formerAnchorMax = rect->AnchorMax();
    _formerAnchoredPosition = rect->AnchoredPosition();
    _formerSizeDelta = rect->SizeDelta();
    _formerPivot = rect->Pivot();
    if (_config.KeepsWorldPosition) {
        ui->SetLayer(*rect, UISortingLayer::Animation, false);
        rect->SetAsLastSibling();
        return;
    }
    // Centred anchors keep the button exactly where it was on screen, its size unchanged,
    // whatever anchors its column gave it.
    const engine::Vector3 center = rect->WorldCenter();
    // Centre and size are measured under the old parent, before the move and the new anchors
    // change what they are based on.
    const engine::Vector2 size = rect->Size();
    ui->SetLayer(*rect, UISortingLayer::Animation, false);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    // With both anchors on one point the size delta is the size itself. A button stretched over a
    // 400 wide parent with a delta of -100 measures 300, so 300 is what must be set here.
    rect->SetSizeDelta(size);
    if (_config.DisablesLayout) rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    rect->SetLocalRotationZ(0.0f);
    if (const engine::ui::RectTransform* parent = rect->ParentRectTransform()) {
        // Converted against the new parent, hence after SetLayer.
        rect->SetAnchoredPosition(ui->WorldToLocalPoint(*parent, center));
    }
    rect->SetAsLastSibling();
}

void MenuTutorialStep::RestoreButton() {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(_raisedButton.Get());
    engine::Transform* parent = _formerParent.Get();
    // Cleared at once, so a second call finds no button and moves nothing.
    _raisedButton.Reset();
    _formerParent.Reset();
    UIManager* ui = _host.UI();
    // Without its old parent (its screen was destroyed) the button is left where it is.
    if (rect != nullptr && parent != nullptr && ui != nullptr) {
        ui->SetLayer(*rect, UISortingLayer::Panel, false, parent);
        // Anchors go first because the size delta and anchored position saved with them only have
        // their old meaning under those anchors.
        rect->SetAnchors(_formerAnchorMin, _formerAnchorMax);
        rect->SetPivot(_formerPivot);
        rect->SetSizeDelta(_formerSizeDelta);
        rect->SetAnchoredPosition(_formerAnchoredPosition);
        // Back in its place among its siblings, so the layout orders it as before.
        rect->SetSiblingIndex(_formerSiblingIndex);
    }
    // Done even when the button could not be put back, but only if this step switched the layout
    // off.
    if (_isLayoutReleased && _button.SetLayoutGroupEnabled) _button.SetLayoutGroupEnabled(true);
    _isLayoutReleased = false;
}

// The task and the lock are released even for an inactive step; the rest is undone only once, by
// the call that finds the step active.
bool MenuTutorialStep::Clear() {
    const bool wasActive = _isActive;
    _isActive = false;
    StopStartTask();
    ReleaseLock();
    if (!wasActive) return false;
    if (_isSpotlightShown) _host.HideTutorialArrow();
    RestoreButton();
    if (_isSpotlightShown && _button.SetTutorialClickMode) _button.SetTutorialClickMode(false);
    _isSpotlightShown = false;
    return true;
}

void MenuTutorialStep::End() {
    Clear();
    if (_isPopupQueued) {
        _isPopupQueued = false;
        _host.HideTutorialPopup(nullptr);
    }
}

void MenuTutorialStep::OnTargetTapped(std::function<void()> then) {
    // Once the step has ended, a tap just runs the button's own action.
    if (!_isActive) {
        if (then) then();
        return;
    }
    // Taken as a local because FinishStep may end this step's life, after which the member must
    // not be read.
    ITutorialStepHost& host = _host;
    if (_config.StoreOnTap) _config.StoreOnTap();
    Clear();
    // The popup is hidden below with a callback, so a later End must not hide it again.
    _isPopupQueued = false;
    // The host drops this step now: what runs after the popup must not need it.
    Action storeAfter = _config.StoreAfterPopupHidden;
    host.FinishStep(*this);
    host.HideTutorialPopup([storeAfter = std::move(storeAfter), then = std::move(then)] {
        if (storeAfter) storeAfter();
        if (then) then();
    });
}

void MenuTutorialStep::ReleaseLock() {
    if (!_isLockHeld) return;
    // Cleared together with the decrease, so Clear followed by the destructor gives the lock back
    // once.
    _isLockHeld = false;
    if (_config.Lock != nullptr) _config.Lock().Decrease(_config.LockKey);
}

void MenuTutorialStep::StopStartTask() {
    if (_startTask != nullptr) _startTask->Stop();
    _startTask.reset();
}
