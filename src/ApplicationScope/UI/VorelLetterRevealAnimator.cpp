/*
 * Builds one sequence per word: a wait, a staggered shrink for each visible letter, then a
 * callback that switches the object off. Stop finishes the current sequence and is also the first
 * step of a new reveal.
 */
#include "ApplicationScope/UI/VorelLetterRevealAnimator.h"

#include "ApplicationScope/UI/VorelText.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

void VorelLetterRevealAnimator::PlayRevealAndHide(const std::string& text, float hideStartDelay, Action onComplete) {
    Stop();
    VorelText* label = _text.Get();
    if (label == nullptr) {
        // With no label the completion still runs, so a caller waiting on it goes on.
        if (onComplete) onComplete();
        return;
    }
    label->SetText(text);
    GetGameObject().SetActive(true);
    engine::ui::Text* main = label->GetMainText();
    const float start = hideStartDelay + STEP_START_DELAY;
    _sequence = engine::Tweens::CreateSequence();
    _sequence.AppendInterval(start);
    if (main != nullptr) {
        const engine::ui::TextInfo& info = main->GetTextInfo();
        for (int i = 0; i < info.CharacterCount(); ++i) {
            if (!info.characters[static_cast<size_t>(i)].isVisible) continue;
            // An earlier run leaves letters at scale 0, so each starts from full size.
            main->SetCharacterScale(i, 1.0f);
            engine::Tween shrink = engine::Tweens::CharacterScale(*main, i, 0.0f, _hideDuration);
            shrink.SetEase(_hideEase);
            // i also counts invisible characters, so a space keeps its beat: in "A B" the B starts
            // 0.12 s after the A at the default stagger.
            _sequence.Insert(start + _hideStagger * static_cast<float>(i), shrink);
        }
    }
    engine::WeakRef<engine::GameObject> self(&GetGameObject());
    _sequence.AppendCallback([self] {
        if (engine::GameObject* object = self.Get()) object->SetActive(false);
    });
    _sequence.OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void VorelLetterRevealAnimator::Stop() {
    // The member is emptied before the kill runs the completion, so a completion that starts a new
    // reveal keeps its sequence.
    engine::Sequence running = _sequence;
    _sequence = {};
    running.Kill(true);
}
