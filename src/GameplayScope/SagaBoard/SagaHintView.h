#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

// The saga hint above the grid: one slot per letter of the hinted word, each uncovered in turn
// by the hint booster. Centred on this object; board-local world units. Pooled; main thread only.
class SagaHintView final : public engine::Component, public IPoolable {
public:
    static constexpr const char* SLOT_SPRITE = "Board/saga_hint_slot";
    static constexpr const char* SORTING_LAYER = "Board";
    static constexpr float SLOT_SIZE = 0.42f;
    static constexpr float SLOT_GAP = 0.06f;
    static constexpr float LETTER_FONT_SIZE = 0.3f;
    static constexpr float REVEAL_POP_SCALE = 1.2f;
    static constexpr float REVEAL_POP_UP_DURATION = 0.15f;
    static constexpr float REVEAL_POP_DOWN_DURATION = 0.1f;
    static constexpr float FOUND_SCALE = 1.15f;
    static constexpr float FOUND_DURATION = 0.3f;

    static SagaHintView& CreateInstance(engine::GameObject& parent);

    // Activates the view with every letter of the word hidden.
    void Show(const std::u16string& word);
    // Uncovers one letter, then onComplete (may be empty); an index outside the word only calls back.
    void RevealLetterAt(int letterIndex, std::function<void()> onComplete);
    // The first `count` letters show at once (clamped to the word).
    void ApplyRevealedLettersInstant(int count);
    void PlayFoundAnimation(std::function<void()> onComplete);
    void Reset() override;

    const std::u16string& Word() const { return _word; }
    bool IsLetterRevealed(int letterIndex) const;
    int RevealedLetterCount() const;

private:
    void EnsureSlots(int count);
    void SetAlpha(float alpha);

    std::u16string _word;
    std::vector<engine::WeakRef<engine::ui::SpriteRenderer>> _slots;
    std::vector<engine::WeakRef<engine::ui::Text>> _letters;
    engine::Sequence _revealSequence;
    std::shared_ptr<std::function<void()>> _revealCallback;  // dropped by Reset
    engine::Sequence _foundSequence;
};
