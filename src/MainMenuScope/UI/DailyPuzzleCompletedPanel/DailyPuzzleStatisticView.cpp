/*
 * Builds one statistic tile in code, a plate with an icon, a large value and a name below, and
 * fills it later. Create makes the objects and keeps weak references to them; Show then writes
 * both texts. Every access checks its reference, so a tile whose children are gone ignores writes
 * and reads as an empty string.
 */
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleStatisticView.h"

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color PLATE_COLOR = engine::ui::Color::FromBytes(236, 228, 212);
constexpr engine::ui::Color VALUE_COLOR = engine::ui::Color::FromBytes(40, 52, 86);
constexpr engine::ui::Color NAME_COLOR = engine::ui::Color::FromBytes(70, 78, 104);
constexpr float WIDTH = 440.0f;
constexpr float HEIGHT = 190.0f;
// The getters return references, so their fallback needs static lifetime; a temporary would
// dangle.
const std::string EMPTY;
}  // namespace

DailyPuzzleStatisticView& DailyPuzzleStatisticView::Create(const std::string& name, engine::GameObject& parent, float x, float y,
                                                           const Icon& icon) {
    // Anchored to the parent's top centre, so x counts from the middle and a tile further down
    // needs a more negative y.
    engine::ui::RectTransform& root = UIBuilder::CreateRect(name, parent, {0.5f, 1.0f}, {x, y}, {WIDTH, HEIGHT});
    UIBuilder::AddImage(root.GetGameObject(), UIBuilder::BUTTON_SPRITE, PLATE_COLOR);
    auto& view = root.GetGameObject().AddComponent<DailyPuzzleStatisticView>();
    engine::ui::RectTransform& iconRect =
        UIBuilder::CreateRect("Icon", root.GetGameObject(), {0.0f, 0.5f}, {60.0f, 20.0f}, {icon.size, icon.size});
    // Only the icon's own rect is turned; the plate and the texts stay upright.
    iconRect.SetLocalRotationZ(icon.rotation);
    view._statisticIcon.Reset(&UIBuilder::AddImage(iconRect.GetGameObject(), icon.sprite, icon.color));
    // Narrower than the plate by 140 and shifted right by 30, which leaves the left side to the
    // icon.
    engine::ui::RectTransform& value =
        UIBuilder::CreateRect("Value", root.GetGameObject(), {0.5f, 1.0f}, {30.0f, -55.0f}, {WIDTH - 140.0f, 90.0f});
    view._statisticValueText.Reset(&WidgetBuilder::AddLabel(value.GetGameObject(), 72.0f, VALUE_COLOR));
    engine::ui::RectTransform& label =
        UIBuilder::CreateRect("Name", root.GetGameObject(), {0.5f, 0.0f}, {0.0f, 40.0f}, {WIDTH - 30.0f, 64.0f});
    view._statisticNameText.Reset(&WidgetBuilder::AddLabel(label.GetGameObject(), 36.0f, NAME_COLOR));
    return view;
}

void DailyPuzzleStatisticView::Show(const std::string& name, const std::string& value) {
    // Activates the tile first, so one that was switched off comes back with its new texts.
    GetGameObject().SetActive(true);
    if (VorelText* text = _statisticNameText.Get()) text->SetText(name);
    if (VorelText* text = _statisticValueText.Get()) text->SetText(value);
}

void DailyPuzzleStatisticView::Reset() {
    // Only the value is cleared. Name and icon stay until the next Show, and the tile's active
    // state is not touched.
    if (VorelText* text = _statisticValueText.Get()) text->SetText("");
}

const std::string& DailyPuzzleStatisticView::ValueText() const {
    const VorelText* text = _statisticValueText.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}

const std::string& DailyPuzzleStatisticView::IconSpriteName() const {
    const engine::ui::Image* icon = _statisticIcon.Get();
    return icon != nullptr ? icon->GetSprite().Name() : EMPTY;
}

const std::string& DailyPuzzleStatisticView::NameText() const {
    const VorelText* text = _statisticNameText.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}
