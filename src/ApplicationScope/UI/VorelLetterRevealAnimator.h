#pragma once
#include <functional>
#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

// Shows a word whole, then takes it away letter by letter: after hideStartDelay +
// STEP_START_DELAY each letter shrinks to nothing in turn (_hideStagger apart, over
// _hideDuration) and the object switches off. Main thread only.
class VorelLetterRevealAnimator final : public engine::Component {
public:
    using Action = std::function<void()>;
    static constexpr float STEP_START_DELAY = 0.15f;

    void SetText(VorelText* text) { _text.Reset(text); }
    void SetHideStagger(float seconds) { _hideStagger = seconds; }
    void SetHideDuration(float seconds) { _hideDuration = seconds; }
    void SetHideEase(engine::Ease ease) { _hideEase = ease; }

    // A reveal still running ends first, through its completion.
    void PlayRevealAndHide(const std::string& text, float hideStartDelay, Action onComplete = {});
    // Ends the running reveal at once, running its completion.
    void Stop();
    bool IsPlaying() const { return _sequence.IsActive(); }

private:
    engine::WeakRef<VorelText> _text;
    float _hideStagger = 0.06f;
    float _hideDuration = 0.3f;
    engine::Ease _hideEase = engine::Ease::InBack;
    engine::Sequence _sequence;
};
