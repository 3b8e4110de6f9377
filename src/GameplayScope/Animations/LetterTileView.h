#pragma once
#include <cstdint>
#include <string>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/Board/Data/WordLetterState.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

class WordLetter;

// The drawing of one board tile: a rounded plate, its letter and its usage number, on the
// sorting layer "Board". It follows its WordLetter model: Sync() copies what changed (state,
// count, shown or hidden), so the model stays free of scene code. Pooled; main thread only.
class LetterTileView final : public engine::Component, public IPoolable {
public:
    static constexpr const char* TILE_SPRITE = "Board/letter_tile";
    static constexpr float LETTER_FONT_SIZE = 0.62f;  // world units
    static constexpr float COUNT_FONT_SIZE = 0.24f;

    // Builds the plate and both texts under a new object (the pool's template).
    static LetterTileView& CreateInstance(engine::GameObject& parent);

    void Bind(WordLetter& letter);
    WordLetter* Letter() const { return _letter; }
    // Copies the model's letter, count, state and visibility; cheap when nothing changed.
    void Sync();
    void SetSortingLayer(const std::string& layerName);
    void SetAlpha(float alpha);

    const engine::ui::Text* LetterText() const { return _letterText.Get(); }
    const engine::ui::Text* CountText() const { return _countText.Get(); }

    void Reset() override;  // back to the pool

private:
    void ApplyState(WordLetterState state);

    WordLetter* _letter = nullptr;  // the grid manager's model; outlives the binding
    engine::WeakRef<engine::ui::SpriteRenderer> _plate;
    engine::WeakRef<engine::ui::Text> _letterText;
    engine::WeakRef<engine::ui::Text> _countText;
    int32_t _shownCount = INT32_MIN;
    WordLetterState _shownState = WordLetterState::Default;
    bool _hasShownState = false;
};
