#pragma once
#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"

class DailyPuzzleCurrencyVisualController;
class SoundManager;
namespace engine {
class Transform;
}

// The daily-puzzle gem on its board cell: sits at the cell's upper right, dips while its tile is
// pressed and springs back on release. Pooled; main thread only.
class DailyPuzzleCurrency final : public engine::Component, public IPoolable {
public:
    static constexpr engine::Vector3 ATTACH_LOCAL_POSITION{0.3241f, 0.3399f, 0.0f};
    static constexpr engine::Vector3 ATTACH_LOCAL_SCALE{0.46083f, 0.46083f, 0.46083f};
    static constexpr float OFFSET_AMOUNT = 0.028f;   // world units of the dip
    static constexpr float PRESS_DURATION = 0.14f;   // seconds
    static constexpr float RELEASE_DURATION = 0.1f;  // seconds

    // Builds the holder with its visual (a gem sprite on the board layer) under the parent.
    static DailyPuzzleCurrency& CreateInstance(engine::GameObject& parent);

    // Parents the gem to the cell (local pose reset), unpressed, with or without its pop-in.
    void AttachTo(engine::Transform* wordCellTransform, bool playSpawnAnimation, SoundManager* sounds = nullptr);
    // Once while unpressed: moves down OFFSET_AMOUNT in PRESS_DURATION.
    void PlayPressAnimation();
    // While pressed: unpressed at once, moves back up in RELEASE_DURATION and lands exactly on
    // the attach position.
    void PlayReleaseAnimation();
    void PlayFadeAnimation(bool isFadeOut);
    // Pool hook: detaches and returns to the idle look.
    void Reset() override;

    bool IsPressed() const { return _isPressed; }
    DailyPuzzleCurrencyVisualController* VisualController() const { return _visualController.Get(); }

private:
    static const engine::AnimationCurve& ReleaseCurve();
    void CompletePressSequence();

    engine::WeakRef<DailyPuzzleCurrencyVisualController> _visualController;
    engine::Sequence _pressSequence;
    bool _isPressed = false;
};
