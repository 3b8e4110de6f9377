#pragma once
#include <vector>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/Animations/TutorialHandData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRenderer.h"

class WordLetter;

// The looping hand that traces a word's path over the board, lighting each tile as Selected and
// linking it to the previous one as a real swipe would. Pooled; the tutorial manager owns the one
// shown. The path's tiles belong to the board, which outlives the hand (the level's clean-up
// returns the hand first). Main thread only.
class TutorialHand final : public engine::Component, public IPoolable {
public:
    static constexpr float PAINT_LETTER_NORMALIZED_TIME = 0.8f;
    static constexpr float LOOP_HOLD_DURATION = 0.6f;  // seconds on the last tile
    static constexpr float LOOP_RESTART_DELAY = 0.8f;  // seconds hidden between loops
    static constexpr float HIDE_FADE_DURATION = 0.3f;
    static constexpr float MIN_MOVE_SPEED = 0.001f;
    static constexpr const char* HAND_SPRITE = "Tutorial/tutorial_hand";
    static constexpr const char* SORTING_LAYER = "UpperOverlay";
    static constexpr int SORTING_ORDER = 50;

    // Builds the hand sprite under a new object (the pool's template).
    static TutorialHand& CreateInstance(engine::GameObject& parent);

    // Starts the loop over the given tiles (the previous loop ends first). Nothing new starts for
    // an empty path.
    void PlayPath(const std::vector<WordLetter*>& letters);
    void StopPath();     // ends the running loop; highlights stay as they are
    void RestartPath();  // from the first tile, clearing a pause
    void PausePathAndClearHighlights();
    void ClearLetterHighlights();
    void Reset() override;  // back to the pool

    void SetData(const TutorialHandData& data) { _data = data; }
    const TutorialHandData& Data() const { return _data; }
    const std::vector<WordLetter*>& PathLetters() const { return _pathLetters; }
    bool IsPaused() const { return _isPaused; }
    bool IsLooping() const { return _moveSequence.IsActive(); }
    // Straight: fewer than 3 tiles, or every tile in one column or one row.
    static bool IsStraightPath(const std::vector<WordLetter*>& letters);

private:
    void PlayPathLoop();
    void PrepareLoopStart();
    void PaintLetter(int index);
    void AppendStraightMove(engine::Sequence& sequence, float speed);
    void AppendBentMoves(engine::Sequence& sequence, float speed);
    engine::Vector3 LetterPosition(int index) const;
    bool Exists(int index) const;
    void SetAlpha(float alpha);

    TutorialHandData _data;
    engine::WeakRef<engine::ui::SpriteRenderer> _spriteRenderer;
    std::vector<WordLetter*> _pathLetters;
    engine::Sequence _moveSequence;
    std::vector<bool> _paintedFlags;
    bool _isPaused = false;
};
