/*
 * Builds one round picture cell and keeps it in step with what it shows. BuildInto creates the
 * widgets and stores weak references, Bind fills the cell with a picture and click action, and
 * Reset returns it to an unticked, clickable state. Methods after the build check each reference
 * before use.
 */
#include "MainMenuScope/UI/ProfilePopup/ProfileSelectionCells.h"

#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color CELL_COLOR = engine::ui::Color::FromBytes(236, 222, 204);
constexpr engine::ui::Color TICK_COLOR = engine::ui::Color::FromBytes(86, 186, 92);
}  // namespace

ProfileSelectionCell& ProfileSelectionCell::BuildInto(ProfileSelectionCell& cell, engine::GameObject& object, float size) {
    cell._selectButton =
        &WidgetBuilder::CreateButton("SelectButton", object, {0.5f, 0.5f}, {0.0f, 0.0f}, {size, size}, CELL_COLOR);
    engine::ui::RectTransform& image = UIBuilder::CreateRect("Image", cell._selectButton.Get()->GetGameObject(), {0.5f, 0.5f},
                                                             {0.0f, 0.0f}, {size * 0.86f, size * 0.86f});
    cell._image = &UIBuilder::AddImage(image.GetGameObject(), UIBuilder::CIRCLE_SPRITE, engine::ui::Color::White());
    // The tick hangs on the cell object, not on the button, and is pulled in from its corner: at
    // size 200 it is 60 across and offset by 28 on both axes.
    engine::ui::RectTransform& tick =
        UIBuilder::CreateRect("Tick", object, {1.0f, 0.0f}, {-size * 0.14f, size * 0.14f}, {size * 0.3f, size * 0.3f});
    UIBuilder::AddImage(tick.GetGameObject(), UIBuilder::CIRCLE_SPRITE, TICK_COLOR);
    cell._tick = &tick.GetGameObject();
    tick.GetGameObject().SetActive(false);
    return cell;
}

void ProfileSelectionCell::Bind(const engine::ui::Sprite& sprite, bool isSelected, bool isSelectable, Action onSelect) {
    if (engine::ui::Image* image = _image.Get()) image->SetSprite(sprite);
    SetSelected(isSelected);
    VorelButton* button = _selectButton.Get();
    if (button == nullptr) return;
    // The button is reset before it is set up again, so one cell can be bound more than once.
    button->ResetButton();
    button->Initialize(&InputLock::MainMenuInputLock(), SoundType::UIClickNoSlide);
    button->SetInteractable(isSelectable);
    // A locked cell gets no listener at all, besides being non-interactable.
    if (isSelectable && onSelect) button->AddClickListener(std::move(onSelect));
}

// Touches this cell alone; unticking the earlier choice is up to the caller.
void ProfileSelectionCell::SetSelected(bool isSelected) {
    if (engine::GameObject* tick = _tick.Get()) tick->SetActive(isSelected);
}

bool ProfileSelectionCell::IsSelected() const {
    const engine::GameObject* tick = _tick.Get();
    return tick != nullptr && tick->ActiveSelf();
}

void ProfileSelectionCell::Reset() {
    if (VorelButton* button = _selectButton.Get()) {
        button->ResetButton();
        // A locked frame may have switched this off in Bind.
        button->SetInteractable(true);
    }
    SetSelected(false);
}

const engine::ui::Sprite& ProfileSelectionCell::GetSprite() const {
    // Static, so the returned reference stays valid when there is no image.
    static const engine::ui::Sprite none;
    const engine::ui::Image* image = _image.Get();
    return image != nullptr ? image->GetSprite() : none;
}
