#pragma once
#include <functional>
#include <string>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/Board/Data/WordLetterColor.h"
#include "GameplayScope/Board/Data/WordLetterState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"

class GridManager;
class WordPreviewVisualController;
struct WordLetterColors;

// The bubble above the board that spells the swiped letters and plays the verdict of a finished
// selection. The grid manager places this object; its drawing (a child) moves and scales on its
// own. Pooled; main thread only.
class WordPreview final : public engine::Component, public IPoolable {
public:
    static constexpr float LETTER_FONT_SIZE = 0.6f;  // world units
    static constexpr float RESULT_SHAKE_START_DELAY = 0.12f;

    static WordPreview& CreateInstance(engine::GameObject& parent);

    void Initialize(GridManager* gridManager);
    void Reset() override;  // hides at once

    void Show(const std::u16string& text);
    void Hide();
    // The verdict of a finished selection; the bubble hides at its end.
    void Hide(WordLetterState state, bool isExtraWord);
    // As above; for a collected word onLetterCollectSpawn runs when its letters are to fly.
    void Hide(WordLetterState state, const std::function<void()>& onLetterCollectSpawn, bool isExtraWord);

    // False before the first Show; afterwards whether the last shown text is exactly this one.
    bool IsShowingText(const std::u16string& text) const;
    const std::u16string& ShownText() const;
    // The drawing is up (a selection or a verdict playing).
    bool IsShowing() const;
    WordLetterState LastResultState() const { return _lastResultState; }
    engine::Vector3 GetLetterWorldPosition(int letterIndex) const;
    float GetLetterWorldFontSize() const;
    float GetLetterFontSize() const;
    float GetVisualLossyScale() const;
    float GetContentHeight() const;
    float GetResultShakeStartDelay() const { return ShownText().size() <= 1 ? 0.0f : RESULT_SHAKE_START_DELAY; }
    void ToggleLetterVisibility(int letterIndex, bool isVisible);
    void SetAllLettersVisibility(bool isVisible);

    GridManager* GetGridManager() const { return _gridManager; }
    WordLetterColor GetSelectionColor() const;
    const WordLetterColors* GetWordLetterColors() const;
    WordPreviewVisualController* GetVisualController() const;

private:
    engine::WeakRef<WordPreviewVisualController> _visualController;  // child object
    GridManager* _gridManager = nullptr;
    WordLetterState _lastResultState = WordLetterState::Default;
};
