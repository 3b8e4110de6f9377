#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardEntry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color FRAME_COLOR = Color::FromBytes(252, 247, 236);
constexpr Color FRAME_SHADOW_COLOR = Color::FromBytes(0, 0, 0, 90);
constexpr Color NAME_COLOR = Color::FromBytes(40, 52, 86);
constexpr float FRAME_PADDING = 12.0f;
constexpr float PICTURE_ASPECT = 2.0f / 3.0f;  // height over width, as the cities' postcards are drawn
constexpr float NAME_FONT_SIZE = 34.0f;
const std::string EMPTY;
}  // namespace

engine::ui::RectTransform& SagaPostcardCellView::Create(const std::string& name, engine::GameObject& parent,
                                                        engine::Vector2 cellSize, bool withButton) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& cell = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, cellSize);
    auto& view = cell.GetGameObject().AddComponent<SagaPostcardCellView>();

    // The holder is what turns, hides and flies; everything of the card sits on it.
    engine::ui::RectTransform& holder =
        UIBuilder::CreateRect("PostcardHolder", cell.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, CARD_SIZE);
    view._holderTransform.Reset(&holder);
    engine::ui::RectTransform& shadow =
        UIBuilder::CreateRect("Shadow", holder.GetGameObject(), {0.5f, 0.5f}, {0.0f, -8.0f}, CARD_SIZE);
    UIBuilder::AddImage(shadow.GetGameObject(), UIBuilder::BUTTON_SPRITE, FRAME_SHADOW_COLOR);
    engine::ui::RectTransform& frame = UIBuilder::CreateStretched("Frame", holder.GetGameObject());
    UIBuilder::AddImage(frame.GetGameObject(), UIBuilder::BUTTON_SPRITE, FRAME_COLOR, withButton);

    const float pictureWidth = CARD_SIZE.x - 2.0f * FRAME_PADDING;
    const float pictureHeight = pictureWidth * PICTURE_ASPECT;
    engine::ui::RectTransform& picture =
        UIBuilder::CreateRect("PostcardImage", holder.GetGameObject(), {0.5f, 1.0f},
                              {0.0f, -FRAME_PADDING - pictureHeight / 2.0f}, {pictureWidth, pictureHeight});
    view._postcardImage.Reset(&UIBuilder::AddImage(picture.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::White()));

    const float nameHeight = CARD_SIZE.y - 2.0f * FRAME_PADDING - pictureHeight;
    engine::ui::RectTransform& nameRect =
        UIBuilder::CreateRect("PostcardName", holder.GetGameObject(), {0.5f, 0.0f},
                              {0.0f, FRAME_PADDING / 2.0f + nameHeight / 2.0f}, {pictureWidth, nameHeight});
    view._postcardText.Reset(&WidgetBuilder::AddLabel(nameRect.GetGameObject(), NAME_FONT_SIZE, NAME_COLOR));
    nameRect.GetGameObject().SetActive(false);

    if (withButton) view._postcardButton.Reset(&frame.GetGameObject().AddComponent<VorelButton>());
    return cell;
}

void SagaPostcardCellView::Initialize(SagaJourneyCollectionFullScreenPopup* collectionPopup,
                                      const SagaJourneyPostcardEntry& postcardEntry, float tiltAngle) {
    _collectionPopup = collectionPopup;
    _postcardId = postcardEntry.PostcardId;
    if (VorelButton* button = _postcardButton.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        button->AddClickListener([this] { OnPostcardClicked(); });
        button->SetInteractable(postcardEntry.IsCollected);
    }
    if (engine::ui::RectTransform* holder = _holderTransform.Get()) holder->SetLocalRotationZ(tiltAngle);
    SetPostcardVisible(true);
    SetPostcardSprite(postcardEntry.PostcardSprite);
    SetPostcardName(postcardEntry.PostcardName);
}

void SagaPostcardCellView::SetPostcardVisible(bool isVisible) {
    if (engine::ui::RectTransform* holder = _holderTransform.Get()) holder->GetGameObject().SetActive(isVisible);
}

void SagaPostcardCellView::SetPostcardSprite(const engine::ui::Sprite& postcardSprite) {
    if (!postcardSprite) return;
    if (engine::ui::Image* image = _postcardImage.Get()) image->SetSprite(postcardSprite);
}

void SagaPostcardCellView::SetPostcardName(const std::string& postcardName) {
    VorelText* text = _postcardText.Get();
    if (text == nullptr) return;
    text->SetText(postcardName);
    text->GetGameObject().SetActive(!postcardName.empty());
}

void SagaPostcardCellView::OnPostcardClicked() {
    if (_collectionPopup == nullptr) return;
    const engine::Vector3 center = GetHolderWorldCenter();
    const float rotation = GetHolderWorldRotation();
    const float scale = GetHolderWorldScale();
    SetPostcardVisible(false);
    engine::WeakRef<SagaPostcardCellView> self = this;
    _collectionPopup->OnPostcardClicked(_postcardId, center, rotation, scale, [self] {
        if (SagaPostcardCellView* view = self.Get()) view->SetPostcardVisible(true);
    });
}

// ---- queries ----

engine::ui::RectTransform* SagaPostcardCellView::GetHolderTransform() const { return _holderTransform.Get(); }
VorelButton* SagaPostcardCellView::GetPostcardButton() const { return _postcardButton.Get(); }

const engine::ui::Sprite& SagaPostcardCellView::GetPostcardSprite() const {
    static const engine::ui::Sprite none;
    const engine::ui::Image* image = _postcardImage.Get();
    return image != nullptr ? image->GetSprite() : none;
}

const std::string& SagaPostcardCellView::GetPostcardName() const {
    const VorelText* text = _postcardText.Get();
    return text != nullptr && text->GetGameObject().ActiveSelf() ? text->GetText() : EMPTY;
}

bool SagaPostcardCellView::IsPostcardVisible() const {
    const engine::ui::RectTransform* holder = _holderTransform.Get();
    return holder != nullptr && holder->GetGameObject().ActiveSelf();
}

engine::Vector3 SagaPostcardCellView::GetHolderWorldCenter() const {
    const engine::ui::RectTransform* holder = _holderTransform.Get();
    return holder != nullptr ? holder->WorldCenter() : engine::Vector3{};
}

float SagaPostcardCellView::GetHolderWorldRotation() const {
    const engine::ui::RectTransform* holder = _holderTransform.Get();
    return holder != nullptr ? holder->RotationZ() : 0.0f;
}

float SagaPostcardCellView::GetHolderWorldScale() const {
    const engine::ui::RectTransform* holder = _holderTransform.Get();
    return holder != nullptr ? holder->LossyScale().x : 1.0f;
}
