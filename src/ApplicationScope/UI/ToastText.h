#pragma once
#include <functional>
#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

namespace engine::ui {
class Image;
}

// A short floating message: pops in from scale 0 at (0, 0), stays, then rises 75 units while
// fading out; 1.0 s in all. Pooled (the toast service owns the one instance). Main thread only.
class ToastText : public engine::Component, public IPoolable {
public:
    using Action = std::function<void()>;
    static constexpr float SCALE_DURATION = 0.15f;
    static constexpr float SHOW_DURATION = 0.35f;
    static constexpr float MOVE_Y_OFFSET = 75.0f;
    static constexpr float MOVE_Y_DURATION = 0.5f;
    static constexpr float FADE_DURATION = 0.5f;

    // The toast view: a centred message on a dark plate, hidden until played.
    static ToastText& CreateInstance(engine::GameObject& parent);

    void SetToastText(VorelText* text) { _toastText.Reset(text); }
    VorelText* GetToastText() const { return _toastText.Get(); }

    void PlayAnimation(const std::string& message, Action onComplete = {});
    // Hidden, scale 0, at (0, 0), fully opaque: ready for the next message.
    void ResetVisuals();
    // Back to the pool: a running toast ends at once through its completion.
    void Reset() override;
    bool IsPlaying() const { return _toastTextSequence.IsActive(); }

private:
    engine::WeakRef<VorelText> _toastText;
    engine::WeakRef<engine::ui::Image> _plate;  // under the message, fading with it
    engine::Sequence _toastTextSequence;
};
