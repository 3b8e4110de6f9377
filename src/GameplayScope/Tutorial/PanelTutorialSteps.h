#pragma once
#include <functional>

#include "ApplicationScope/Managers/ITutorialStep.h"
#include "GameplayScope/Animations/TutorialArrowPlacement.h"
#include "engine/scene/WeakRef.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

// Steps on an element of the in-game panel: the element is lifted above the overlay on the
// Animation layer with an arrow at it, the board's input is locked, and tapping the element ends
// the step. Each stores its phase Completed when it begins, so it shows once.
class PanelTutorialStep : public ITutorialStep {
protected:
    explicit PanelTutorialStep(ITutorialStepHost& host) : _host(host) {}

    void RaiseElement(engine::ui::RectTransform& element);
    void RestoreElement(engine::ui::RectTransform& element);  // back under the parent it had
    void ShowArrow(engine::Transform* target, TutorialArrowPlacement placement);
    void HideArrow();

    ITutorialStepHost& _host;

private:
    engine::WeakRef<engine::Transform> _raisedElementParent;
    bool _isArrowShown = false;  // the host's arrow, while this step shows it
};

// The extra-word meter, after the first extra word.
class ExtraWordTutorialStep final : public PanelTutorialStep {
public:
    explicit ExtraWordTutorialStep(ITutorialStepHost& host) : PanelTutorialStep(host) {}

    TutorialStepKind Kind() const override { return TutorialStepKind::ExtraWord; }
    void Begin() override;
    void End() override;
    void OnTargetTapped(std::function<void()> then) override;

private:
    bool _isInputLockHeld = false;
};

// A booster's button, at the level it is given; the firework's follows the hint's.
class BoosterTutorialStep final : public PanelTutorialStep {
public:
    BoosterTutorialStep(ITutorialStepHost& host, BoosterType boosterType) : PanelTutorialStep(host), _boosterType(boosterType) {}

    TutorialStepKind Kind() const override { return TutorialStepKind::Booster; }
    BoosterType Booster() const override { return _boosterType; }
    void Begin() override;
    void End() override;
    void OnGotIt() override { OnTargetTapped(nullptr); }
    void OnTargetTapped(std::function<void()> then) override;

private:
    BoosterType _boosterType;
    bool _isInputLockHeld = false;
};
