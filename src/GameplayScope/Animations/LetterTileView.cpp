/*
 * Draws a tile by comparing its WordLetter with what was last shown and writing the difference to
 * the plate and texts. Bind() sets the letter and forces a full first pass, later Sync() calls
 * carry the model's changes over, and Reset() drops the model so that Sync() does nothing until
 * the next Bind(). Sorting layer and alpha are set from outside, apart from the model.
 */
#include "GameplayScope/Animations/LetterTileView.h"

#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* BOARD_LAYER = "Board";

engine::ui::Color StateColor(WordLetterState state) {
    switch (state) {
        case WordLetterState::Selected: return engine::ui::Color::FromBytes(255, 196, 64);
        case WordLetterState::Correct: return engine::ui::Color::FromBytes(110, 205, 110);
        case WordLetterState::Found: return engine::ui::Color::FromBytes(120, 170, 235);
        case WordLetterState::Fail: return engine::ui::Color::FromBytes(230, 96, 96);
        case WordLetterState::Default: break;
    }
    // Default and a value outside the enum both end here with the plain cream plate.
    return engine::ui::Color::FromBytes(250, 244, 230);
}

engine::ui::Text& MakeText(engine::GameObject& parent, const char* name, float fontSize, engine::Vector3 offset) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition(offset);
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(engine::ui::Color::FromBytes(60, 48, 40));
    text.SetSortingLayerName(BOARD_LAYER);
    text.SetSortingOrder(2);
    return text;
}
}  // namespace

LetterTileView& LetterTileView::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create("WordLetter", &parent);
    auto& plate = object.AddComponent<engine::ui::SpriteRenderer>();
    plate.SetSprite(TILE_SPRITE);
    plate.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    plate.SetSize({0.92f, 0.92f});
    plate.SetSortingLayerName(BOARD_LAYER);
    auto& view = object.AddComponent<LetterTileView>();
    view._plate = &plate;
    view._letterText = &MakeText(object, "Letter", LETTER_FONT_SIZE, {0.0f, 0.0f, 0.0f});
    // The plate reaches 0.46 from its centre, so 0.3 right and 0.3 down puts the number in its
    // lower right corner.
    view._countText = &MakeText(object, "UsageCount", COUNT_FONT_SIZE, {0.3f, -0.3f, 0.0f});
    return view;
}

void LetterTileView::Bind(WordLetter& letter) {
    _letter = &letter;
    // INT32_MIN stands for no count shown yet, so the Sync() below writes the number even if it
    // equals the previous letter's.
    _shownCount = INT32_MIN;
    _hasShownState = false;
    // The letter is written here and not in Sync(), so a changed letter needs a new Bind().
    if (auto* text = _letterText.Get()) text->SetText(engine::text::Utf16ToUtf8(std::u16string(1, letter.Letter())));
    Sync();
}

void LetterTileView::Sync() {
    if (_letter == nullptr) return;
    const WordCell* cell = _letter->Cell();
    const bool shown = cell == nullptr || cell->IsActive();
    if (GetGameObject().ActiveSelf() != shown) GetGameObject().SetActive(shown);
    if (_letter->UsageCount() != _shownCount) {
        _shownCount = _letter->UsageCount();
        if (auto* text = _countText.Get()) text->SetText(std::to_string(_shownCount));
    }
    if (!_hasShownState || _letter->State() != _shownState) ApplyState(_letter->State());
    // Hides the two texts but not the plate, whose visibility follows the object's active state.
    const bool visuals = _letter->VisualsActive();
    if (auto* text = _letterText.Get()) text->SetEnabled(visuals);
    if (auto* text = _countText.Get()) text->SetEnabled(visuals);
}

void LetterTileView::ApplyState(WordLetterState state) {
    _shownState = state;
    _hasShownState = true;
    if (auto* plate = _plate.Get()) {
        // The state colours carry their own alpha; taking over the plate's keeps a state change
        // during a fade from making it jump.
        const float alpha = plate->GetColor().a;
        engine::ui::Color color = StateColor(state);
        color.a = alpha;
        plate->SetColor(color);
    }
}

void LetterTileView::SetSortingLayer(const std::string& layerName) {
    if (auto* plate = _plate.Get()) plate->SetSortingLayerName(layerName);
    if (auto* text = _letterText.Get()) text->SetSortingLayerName(layerName);
    if (auto* text = _countText.Get()) text->SetSortingLayerName(layerName);
}

void LetterTileView::SetAlpha(float alpha) {
    if (auto* plate = _plate.Get()) plate->SetAlpha(alpha);
    if (auto* text = _letterText.Get()) text->SetAlpha(alpha);
    if (auto* text = _countText.Get()) text->SetAlpha(alpha);
}

void LetterTileView::Reset() {
    _letter = nullptr;
    _hasShownState = false;
    _shownCount = INT32_MIN;
    // The active flag and the texts' enabled flags are left as they are; the next Bind() sets them
    // through Sync().
    SetSortingLayer(BOARD_LAYER);
    SetAlpha(1.0f);
}
