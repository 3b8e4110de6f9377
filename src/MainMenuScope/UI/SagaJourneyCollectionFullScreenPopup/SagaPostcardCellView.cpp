/*
 * Builds a postcard card from a framed panel, a picture and a caption, and lets callers change the
 * picture and name later. Create lays the parts out from SIZE and keeps weak references to the
 * image and the text. The setters and getters go through those references, so they do nothing or
 * return empty values once the parts are gone.
 */
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"

#include "ApplicationScope/UI/VorelText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color FRAME_COLOR = Color::FromBytes(255, 252, 244);
constexpr Color PICTURE_BACK_COLOR = Color::FromBytes(214, 206, 190);
constexpr Color NAME_COLOR = Color::FromBytes(40, 52, 86);
constexpr float FRAME_INSET = 18.0f;
constexpr float NAME_HEIGHT = 64.0f;
// GetPostcardName returns a reference, so its empty result needs a string that outlives the call.
const std::string EMPTY;
}  // namespace

SagaPostcardCellView& SagaPostcardCellView::Create(const std::string& name, engine::GameObject& parent,
                                                   engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& root = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, SIZE);
    UIBuilder::AddImage(root.GetGameObject(), UIBuilder::PANEL_SPRITE, FRAME_COLOR);
    auto& card = root.GetGameObject().AddComponent<SagaPostcardCellView>();
    // The insets and the name strip come off the card: 380 - 36 = 344 wide and 300 - 36 - 64 = 200
    // high. The picture is then placed 18 + 100 = 118 below the top edge.
    const engine::Vector2 pictureSize{SIZE.x - 2.0f * FRAME_INSET, SIZE.y - 2.0f * FRAME_INSET - NAME_HEIGHT};
    engine::ui::RectTransform& picture = UIBuilder::CreateRect("Picture", root.GetGameObject(), {0.5f, 1.0f},
                                                               {0.0f, -FRAME_INSET - pictureSize.y / 2.0f}, pictureSize);
    card._pictureImage.Reset(&UIBuilder::AddImage(picture.GetGameObject(), UIBuilder::PANEL_SPRITE, PICTURE_BACK_COLOR));
    // The caption is placed at -150 + 9 + 32 = -109 from the card's centre, half an inset above
    // the bottom edge.
    card._nameText.Reset(&MenuViewBuilder::AddCaption(root.GetGameObject(), "Name",
                                                      {0.0f, -SIZE.y / 2.0f + FRAME_INSET / 2.0f + NAME_HEIGHT / 2.0f},
                                                      {SIZE.x - 2.0f * FRAME_INSET, NAME_HEIGHT}, 44.0f, NAME_COLOR));
    return card;
}

// An empty sprite leaves the current picture in place, whether that is the plain back or an
// earlier postcard.
void SagaPostcardCellView::SetPostcardSprite(const engine::ui::Sprite& sprite) {
    engine::ui::Image* image = _pictureImage.Get();
    if (image == nullptr || !sprite) return;
    image->SetSprite(sprite);
    // The image starts out tinted with PICTURE_BACK_COLOR; white removes the tint so the picture
    // shows its own colours.
    image->SetColor(Color::White());
    image->SetPreserveAspect(true);
}

void SagaPostcardCellView::SetPostcardName(const std::string& name) {
    if (VorelText* text = _nameText.Get()) text->SetText(name);
}

// Until a picture is set, this is the panel sprite that Create gave the image, not an empty one.
engine::ui::Sprite SagaPostcardCellView::GetPostcardSprite() const {
    const engine::ui::Image* image = _pictureImage.Get();
    return image != nullptr ? image->GetSprite() : engine::ui::Sprite{};
}

const std::string& SagaPostcardCellView::GetPostcardName() const {
    return _nameText.IsAlive() ? _nameText.Get()->GetText() : EMPTY;
}

engine::ui::RectTransform* SagaPostcardCellView::GetRectTransform() const {
    return engine::ui::RectTransform::Of(GetGameObject());
}
