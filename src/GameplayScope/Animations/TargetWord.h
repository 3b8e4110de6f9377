#pragma once
#include <string>
#include <vector>

#include "Core/PoolingSystem/IPoolable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/Sequence.h"

class TargetWordLetter;

// The view of one classic target word: its letter slots in letter order. The slots are
// children of this object; the board that built them gives them back to their pool. Pooled.
class TargetWord final : public engine::Component, public IPoolable {
public:
    // The already-found shake of the whole word.
    static constexpr float SHAKE_DELAY = 0.114f;
    static constexpr float SHAKE_DURATION = 0.25f;
    static constexpr float SHAKE_OFFSET = 0.03f;
    static constexpr int SHAKE_STEP_COUNT = 3;

    static TargetWord& CreateInstance(engine::GameObject& parent);

    // Binds the word and its slots and scales every slot to the tile size.
    void Initialize(const std::u16string& word, std::vector<TargetWordLetter*> letters, float tileScale);
    // A new tile size for a laid-out-again area: every slot moves to index x letterStep and takes
    // the size; a running reveal dip is cut short first.
    void ApplyTileLayout(float tileScale, float letterStep);
    void Reset() override;

    const std::u16string& Word() const { return _word; }
    const std::vector<TargetWordLetter*>& Letters() const { return _letters; }
    bool TryGetLetterAtIndex(int index, TargetWordLetter*& letter) const;
    bool TryGetNextUnrevealedLetter(TargetWordLetter*& letter) const;
    bool IsFullyRevealed() const;
    std::vector<int> GetRevealedLetterIndices() const;
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const;

    // Reveals and collects every slot not yet revealed, numbering them for the stagger.
    void Reveal(bool isInstant);
    // Shows the letters at the indices without collecting; a coin on such a slot is removed.
    void RevealLettersAtIndices(const std::vector<int>& indices);
    // Shakes the word about its place; a new one cuts the running one short.
    void PlayFoundFeedback();
    void StopFoundFeedback();
    int FoundFeedbackCount() const { return _foundFeedbackCount; }

private:
    std::u16string _word;
    std::vector<TargetWordLetter*> _letters;  // children; alive while bound
    int _foundFeedbackCount = 0;
    engine::Sequence _foundFeedbackSequence;
    engine::Vector3 _defaultWordLocalPosition;
};
