#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/Board/Data/WordLetterState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

class GridManager;

// The bubble above the board that spells the swiped letters. Letters sit LETTER_STEP apart,
// centred on the bubble. Pooled; main thread only.
class WordPreview final : public engine::Component, public IPoolable {
public:
    static constexpr float LETTER_FONT_SIZE = 0.6f;  // world units
    static constexpr float LETTER_STEP = 0.42f;
    static constexpr float CONTENT_HEIGHT = 0.8f;
    static constexpr float RESULT_SHAKE_START_DELAY = 0.12f;

    static WordPreview& CreateInstance(engine::GameObject& parent);

    void Initialize(GridManager* gridManager);
    void Reset() override;

    void Show(const std::u16string& text);
    void Hide();
    // The result of a finished selection; the bubble hides after showing it.
    void Hide(WordLetterState state, bool isExtraWord);
    // As above; for a collected word the letters start to fly at once (onLetterCollectSpawn).
    void Hide(WordLetterState state, const std::function<void()>& onLetterCollectSpawn, bool isExtraWord);

    bool IsShowingText(const std::u16string& text) const { return _isShowing && _shownText == text; }
    const std::u16string& ShownText() const { return _shownText; }
    bool IsShowing() const { return _isShowing; }
    WordLetterState LastResultState() const { return _lastResultState; }
    engine::Vector3 GetLetterWorldPosition(int letterIndex) const;
    float GetLetterWorldFontSize() const;
    float GetContentHeight() const { return CONTENT_HEIGHT; }
    float GetResultShakeStartDelay() const { return _shownText.size() <= 1 ? 0.0f : RESULT_SHAKE_START_DELAY; }
    void ToggleLetterVisibility(int letterIndex, bool isVisible);
    void SetAllLettersVisibility(bool isVisible);

private:
    GridManager* _gridManager = nullptr;
    engine::WeakRef<engine::ui::Text> _text;
    std::u16string _shownText;
    std::vector<bool> _letterVisible;
    WordLetterState _lastResultState = WordLetterState::Default;
    bool _isShowing = false;
};
