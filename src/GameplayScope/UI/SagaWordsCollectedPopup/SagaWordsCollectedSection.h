#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

struct SagaWordsCollectedSectionEntry;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine::ui

// One length group of the saga words popup: a header over a separator, then a grid of word
// buttons. Its height follows its rows. Kept between openings; its words are made anew each time.
class SagaWordsCollectedSection final : public engine::Component {
public:
    using WordClicked = std::function<void(const std::u16string& word)>;

    static constexpr float GRID_WIDTH = 905.0f;
    static constexpr float GRID_SPACING_X = 10.0f;
    static constexpr float GRID_SPACING_Y = 8.0f;
    static constexpr float CELL_HEIGHT = 58.0f;
    static constexpr float HEADER_WIDTH_PADDING = 28.0f;
    static constexpr float MIN_HEADER_WIDTH = 180.0f;
    static constexpr float SEPARATOR_BASE_WIDTH_PADDING = 60.0f;
    static constexpr float MIN_SEPARATOR_BASE_WIDTH = 280.0f;
    static constexpr float HEADER_BLOCK_HEIGHT = 86.0f;  // header band above the grid

    // Builds a hidden section under parent.
    static SagaWordsCollectedSection& CreateInstance(engine::GameObject& parent);

    // Shows the entry's words; a tap on one reports its game word.
    void Bind(const SagaWordsCollectedSectionEntry& entry, WordClicked onWordClicked);

    float GetHeight() const;
    int GetColumnCount() const;
    engine::Vector2 GetCellSize() const;
    float GetHeaderWidth() const;
    float GetSeparatorWidth() const;
    const std::string& GetHeaderText() const;
    std::vector<VorelButton*> GetWordButtons() const;

private:
    void ClearSpawnedWords();

    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<engine::ui::RectTransform> _headerRectTransform;
    engine::WeakRef<engine::ui::RectTransform> _separatorBaseRectTransform;
    engine::WeakRef<engine::ui::GridLayoutGroup> _wordGrid;
    engine::WeakRef<engine::GameObject> _wordTemplate;
};
