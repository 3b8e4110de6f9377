/*
 * Runs one menu tutorial from its delayed start to its end. Start takes the lock and launches a
 * routine that, once its waits are over, raises the button and shows the arrow and the popup.
 * RaiseButton records the button's parent, sibling index and rectangle, and RestoreButton applies
 * them again. Clear undoes whichever part was reached, and End is Clear followed by hiding the
 * popup. Being active, holding the lock and showing the spotlight are tracked separately because a
 * step can be left while it is still waiting.
 */
#include "ApplicationScope/Managers/MenuTutorialStep.h"

#include <utility>

#include "ApplicationScope/Managers/TutorialManager.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

MenuTutorialStep::MenuTutorialStep(TutorialManager& manager, Config config) : _manager(manager), _config(config) {}

MenuTutorialStep::~MenuTutorialStep() {
    // The start routine works on this object, so it is stopped before the object goes; the lock is
    // a count that would otherwise stay raised.
    StopStartTask();
    ReleaseLock();
}

void MenuTutorialStep::Start() {
    _isActive = true;
    // A second Start with no Clear between keeps the one hold, so the single Decrease in
    // ReleaseLock still balances it.
    if (!_isLockHeld) {
        _config.Lock().Increase(_config.LockKey);
        _isLockHeld = true;
    }
    StopStartTask();
    _startTask = _manager.GetNewTask([this] { return StartRoutine(); });
    if (_startTask != nullptr) _startTask->Start();
}

engine::Routine MenuTutorialStep::StartRoutine() {
    co_await engine::WaitForSeconds(_config.StartDelay);
    if (_config.SettlesLayout) {
        // Out of its layout the button keeps the place the layout gave it last.
        if (_config.DisablesLayout && _button.SetLayoutGroupEnabled) _button.SetLayoutGroupEnabled(false);
        co_await engine::WaitFrames(LAYOUT_SETTLE_FRAME_COUNT);
        co_await engine::WaitForSeconds(LAYOUT_SETTLE_DELAY);
    }
    // Cleared meanwhile (the screen was left): nothing shows.
    if (!_isActive) co_return;
    ShowSpotlight();
}

void MenuTutorialStep::ShowSpotlight() {
    _isSpotlightShown = true;
    if (_config.QueuesPopupFirst) _manager.ShowTutorialPopup(_config.PopupStep);
    RaiseButton();
    if (_button.SetTutorialClickMode) _button.SetTutorialClickMode(true);
    engine::ui::RectTransform* rect = _button.GetRectTransform ? _button.GetRectTransform() : nullptr;
    _manager.ShowTutorialArrow(rect, _config.ArrowPlacement);
    if (!_config.QueuesPopupFirst) _manager.ShowTutorialPopup(_config.PopupStep);
}

void MenuTutorialStep::RaiseButton() {
    UIManager* ui = _manager._uiManager;
    engine::ui::RectTransform* rect = _button.GetRectTransform ? _button.GetRectTransform() : nullptr;
    if (ui == nullptr || rect == nullptr) return;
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
    // Centred anchors keep the button exactly where it was on screen, its size unchanged.
    const engine::Vector3 center = rect->WorldCenter();
    const engine::Vector2 size = rect->Size();
    ui->SetLayer(*rect, UISortingLayer::Animation, false);
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    if (_config.DisablesLayout) rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    rect->SetLocalRotationZ(0.0f);
    if (const engine::ui::RectTransform* parent = rect->ParentRectTransform()) {
        rect->SetAnchoredPosition(ui->WorldToLocalPoint(*parent, center));
    }
    rect->SetAsLastSibling();
}

void MenuTutorialStep::RestoreButton() {
    // Both references are weak: if the panel was destroyed meanwhile, either may be null and the
    // button is left alone.
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(_raisedButton.Get());
    engine::Transform* parent = _formerParent.Get();
    _raisedButton.Reset();
    _formerParent.Reset();
    UIManager* ui = _manager._uiManager;
    if (rect != nullptr && parent != nullptr && ui != nullptr) {
        ui->SetLayer(*rect, UISortingLayer::Panel, false, parent);
        // Anchors and pivot go first, since size delta and anchored position are measured against
        // them.
        rect->SetAnchors(_formerAnchorMin, _formerAnchorMax);
        rect->SetPivot(_formerPivot);
        rect->SetSizeDelta(_formerSizeDelta);
        rect->SetAnchoredPosition(_formerAnchoredPosition);
        // Back in its old place among its siblings, so the layout orders it as before.
        rect->SetSiblingIndex(_formerSiblingIndex);
    }
    if (_config.DisablesLayout && _button.SetLayoutGroupEnabled) _button.SetLayoutGroupEnabled(true);
}

void MenuTutorialStep::End(Action afterPopupHidden) {
    // By the time afterPopupHidden runs, the flag and the lock are already released, so it may
    // start another step.
    Clear();
    _manager.HideTutorialPopup(std::move(afterPopupHidden));
}

void MenuTutorialStep::Clear() {
    const bool wasActive = _isActive;
    _isActive = false;
    StopStartTask();
    ReleaseLock();
    // Task and lock are released in any case; the rest runs once per start, so a repeated Clear
    // does not touch the button again.
    if (!wasActive) return;
    if (_isSpotlightShown) _manager.HideTutorialArrow();
    RestoreButton();
    if (_isSpotlightShown && _button.SetTutorialClickMode) _button.SetTutorialClickMode(false);
    _isSpotlightShown = false;
}

void MenuTutorialStep::ReleaseLock() {
    if (!_isLockHeld) return;
    // Lowered before the call, so that a nested release cannot decrease the count twice.
    _isLockHeld = false;
    _config.Lock().Decrease(_config.LockKey);
}

void MenuTutorialStep::StopStartTask() {
    if (_startTask != nullptr) _startTask->Stop();
    _startTask.reset();
}
