/*
 * Builds and fills one length section: a header pill on a separator above a grid of word buttons.
 * CreateInstance makes the fixed parts and leaves the section inactive. Bind sizes the header to
 * its text, sets up the columns, replaces the word buttons and sets the section's height from the
 * number of rows. The owner reads that height through GetHeight to stack the sections, so Bind has
 * to run first. A tap goes out through the callback given to Bind.
 */
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedSection.h"

#include <algorithm>
#include <utility>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/SagaWordsCollectedPopup/SagaWordsCollectedSectionEntry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
using engine::ui::RectTransform;

constexpr float HEADER_HEIGHT = 64.0f;
constexpr float WORD_FONT_SIZE = 40.0f;
constexpr Color WORD_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color HEADER_COLOR = Color::FromBytes(255, 176, 46);
constexpr Color SEPARATOR_COLOR = Color::FromBytes(236, 224, 204);

VorelButton& CreateWord(engine::GameObject& grid) {
    // The width of 100 and the blank text are placeholders: the grid's cell size decides the real
    // width, and Bind sets the text.
    return WidgetBuilder::CreateButton("Word", grid, {0.0f, 1.0f}, {0.0f, 0.0f}, {100.0f, SagaWordsCollectedSection::CELL_HEIGHT},
                                       WORD_COLOR, " ", WORD_FONT_SIZE);
}

void SetWidth(RectTransform& rect, float width) { rect.SetSizeDelta({width, rect.SizeDelta().y}); }
}  // namespace

SagaWordsCollectedSection& SagaWordsCollectedSection::CreateInstance(engine::GameObject& parent) {
    // Comes before the AddImage calls below, which use PILL_SPRITE.
    UIBuilder::EnsureSprites();
    RectTransform& rect = UIBuilder::CreateRect("Section", parent, {0.5f, 1.0f}, {0.0f, 0.0f}, {GRID_WIDTH, HEADER_BLOCK_HEIGHT});
    // A top pivot lets Bind change the height while the top edge stays where the owner placed it.
    rect.SetPivot({0.5f, 1.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    engine::GameObject& root = rect.GetGameObject();
    auto& section = root.AddComponent<SagaWordsCollectedSection>();

    // Shares its anchor and offset with the header, so the two stay centred on each other when
    // Bind changes their widths. The factor 0.45 sets both slightly above the middle of the header
    // block.
    RectTransform& separator = UIBuilder::CreateRect("SeparatorBase", root, {0.5f, 1.0f}, {0.0f, -HEADER_BLOCK_HEIGHT * 0.45f},
                                                     {MIN_SEPARATOR_BASE_WIDTH, 14.0f});
    UIBuilder::AddImage(separator.GetGameObject(), UIBuilder::PILL_SPRITE, SEPARATOR_COLOR);
    section._separatorBaseRectTransform = &separator;
    RectTransform& header = UIBuilder::CreateRect("Header", root, {0.5f, 1.0f}, {0.0f, -HEADER_BLOCK_HEIGHT * 0.45f},
                                                  {MIN_HEADER_WIDTH, HEADER_HEIGHT});
    UIBuilder::AddImage(header.GetGameObject(), UIBuilder::PILL_SPRITE, HEADER_COLOR);
    VorelText& headerText = WidgetBuilder::AddLabel(header.GetGameObject(), 40.0f, Color::White());
    section._headerText = &headerText;
    section._headerRectTransform = &header;

    RectTransform& gridRect =
        UIBuilder::CreateRect("WordGrid", root, {0.5f, 1.0f}, {0.0f, -HEADER_BLOCK_HEIGHT}, {GRID_WIDTH, CELL_HEIGHT});
    gridRect.SetPivot({0.5f, 1.0f});
    gridRect.SetAnchoredPosition({0.0f, -HEADER_BLOCK_HEIGHT});
    auto& grid = gridRect.GetGameObject().AddComponent<engine::ui::GridLayoutGroup>();
    grid.SetConstraint(engine::ui::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetStartCorner(engine::ui::GridLayoutGroup::Corner::UpperLeft);
    grid.SetStartAxis(engine::ui::GridLayoutGroup::Axis::Horizontal);
    section._wordGrid = &grid;
    VorelButton& wordTemplate = CreateWord(gridRect.GetGameObject());
    // Stays inactive under the grid: GetWordButtons passes over it, and ClearSpawnedWords spares
    // it by identity.
    wordTemplate.GetGameObject().SetActive(false);
    section._wordTemplate = &wordTemplate.GetGameObject();
    root.SetActive(false);
    return section;
}

void SagaWordsCollectedSection::Bind(const SagaWordsCollectedSectionEntry& entry, WordClicked onWordClicked) {
    if (engine::GameObject* wordTemplate = _wordTemplate.Get()) wordTemplate->SetActive(false);
    VorelText* headerText = _headerText.Get();
    if (headerText != nullptr) headerText->SetText(entry.Header);
    float headerWidth = MIN_HEADER_WIDTH;
    if (RectTransform* header = _headerRectTransform.Get()) {
        engine::ui::Text* text = headerText != nullptr ? headerText->GetMainText() : nullptr;
        const float preferred = text != nullptr ? text->GetPreferredValues(entry.Header).x : 0.0f;
        // Short headers keep the minimum width, and longer ones grow with the text plus its
        // padding. The separator then takes its width from this result, so it widens along with
        // the header.
        headerWidth = std::max(preferred + HEADER_WIDTH_PADDING, MIN_HEADER_WIDTH);
        SetWidth(*header, headerWidth);
    }
    if (RectTransform* separator = _separatorBaseRectTransform.Get()) {
        SetWidth(*separator, std::max(headerWidth + SEPARATOR_BASE_WIDTH_PADDING, MIN_SEPARATOR_BASE_WIDTH));
    }

    engine::ui::GridLayoutGroup* grid = _wordGrid.Get();
    if (grid == nullptr) return;
    // At least one column, since the cell width and the row count both divide by it.
    const int columns = std::max(1, entry.ColumnCount);
    grid->SetConstraintCount(columns);
    // Shares out the width left after the gaps between columns: five columns have four gaps, so
    // each cell is (GRID_WIDTH - 4 * GRID_SPACING_X) / 5.
    grid->SetCellSize(
        {(GRID_WIDTH - GRID_SPACING_X * static_cast<float>(columns - 1)) / static_cast<float>(columns), CELL_HEIGHT});
    grid->SetSpacing({GRID_SPACING_X, GRID_SPACING_Y});

    // Has to run before the new buttons are made, as it removes each child of the grid except the
    // template.
    ClearSpawnedWords();
    engine::GameObject& gridObject = grid->GetGameObject();
    for (size_t i = 0; i < entry.Words.size(); ++i) {
        VorelButton& word = CreateWord(gridObject);
        // A word without a matching display form gets an empty label but still keeps its place and
        // its listener.
        word.SetButtonText(i < entry.DisplayWords.size() ? entry.DisplayWords[i] : std::string());
        // No click sound is set here, because the controller plays one itself once it accepts the
        // tap.
        word.Initialize(&InputLock::GameplayUIInputLock(), SoundType::Undefined, {}, false);
        // The listener keeps its own copy of the undecorated word, since the entry belongs to the
        // controller and may be rebuilt. The controller looks this form up in its list, where the
        // display form might not be found.
        const std::u16string gameWord = entry.Words[i];
        word.AddListener([onWordClicked, gameWord] {
            if (onWordClicked) onWordClicked(gameWord);
        });
    }
    // Rounds up to whole rows: 11 words in 5 columns give (11 + 4) / 5 = 3, and 10 words give 14 /
    // 5 = 2.
    const int rows = (static_cast<int>(entry.Words.size()) + columns - 1) / columns;
    const float gridHeight =
        rows > 0 ? static_cast<float>(rows) * CELL_HEIGHT + static_cast<float>(rows - 1) * GRID_SPACING_Y : 0.0f;
    if (auto* gridRect = dynamic_cast<RectTransform*>(&gridObject.GetTransform()))
        gridRect->SetSizeDelta({GRID_WIDTH, gridHeight});
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform()))
        rect->SetSizeDelta({GRID_WIDTH, HEADER_BLOCK_HEIGHT + gridHeight});
}

void SagaWordsCollectedSection::ClearSpawnedWords() {
    engine::ui::GridLayoutGroup* grid = _wordGrid.Get();
    if (grid == nullptr) return;
    engine::GameObject& gridObject = grid->GetGameObject();
    const engine::GameObject* wordTemplate = _wordTemplate.Get();
    // Gathered in a first pass, so the children are not changed while they are being walked. Those
    // already marked for destruction from an earlier Bind are left alone.
    std::vector<engine::GameObject*> spawned;
    for (int i = 0; i < gridObject.ChildCount(); ++i) {
        engine::GameObject& child = gridObject.GetChild(i);
        if (&child != wordTemplate && !child.IsMarkedForDestroy()) spawned.push_back(&child);
    }
    // Hidden at once, so that this frame's layout and lookups skip them; removed after the frame.
    for (engine::GameObject* child : spawned) {
        child->SetActive(false);
        engine::GameObject::Destroy(*child);
    }
}

float SagaWordsCollectedSection::GetHeight() const {
    const auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    // The section is anchored to a single point, so its size delta is its full height, as Bind
    // last set it.
    return rect != nullptr ? rect->SizeDelta().y : 0.0f;
}

int SagaWordsCollectedSection::GetColumnCount() const {
    const engine::ui::GridLayoutGroup* grid = _wordGrid.Get();
    return grid != nullptr ? grid->ConstraintCount() : 0;
}

engine::Vector2 SagaWordsCollectedSection::GetCellSize() const {
    const engine::ui::GridLayoutGroup* grid = _wordGrid.Get();
    return grid != nullptr ? grid->CellSize() : engine::Vector2{};
}

float SagaWordsCollectedSection::GetHeaderWidth() const {
    const RectTransform* header = _headerRectTransform.Get();
    return header != nullptr ? header->SizeDelta().x : 0.0f;
}

float SagaWordsCollectedSection::GetSeparatorWidth() const {
    const RectTransform* separator = _separatorBaseRectTransform.Get();
    return separator != nullptr ? separator->SizeDelta().x : 0.0f;
}

const std::string& SagaWordsCollectedSection::GetHeaderText() const {
    // Static, so the returned reference stays valid when the label is gone.
    static const std::string empty;
    const VorelText* text = _headerText.Get();
    return text != nullptr ? text->GetText() : empty;
}

std::vector<VorelButton*> SagaWordsCollectedSection::GetWordButtons() const {
    std::vector<VorelButton*> buttons;
    const engine::ui::GridLayoutGroup* grid = _wordGrid.Get();
    if (grid == nullptr) return buttons;
    const engine::GameObject& gridObject = grid->GetGameObject();
    for (int i = 0; i < gridObject.ChildCount(); ++i) {
        engine::GameObject& child = gridObject.GetChild(i);
        // Leaves out the inactive template and the buttons of an earlier Bind that are waiting to
        // be removed, so the result holds the current words in entry order.
        if (!child.ActiveSelf() || child.IsMarkedForDestroy()) continue;
        if (VorelButton* button = child.GetComponent<VorelButton>()) buttons.push_back(button);
    }
    return buttons;
}
