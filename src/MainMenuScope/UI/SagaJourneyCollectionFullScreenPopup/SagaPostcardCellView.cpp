#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardEntry.h"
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
const std::string EMPTY;
}  // namespace

SagaPostcardCellView& SagaPostcardCellView::Create(const std::string& name, engine::GameObject& parent,
                                                   engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& root = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, SIZE);
    return BuildCard(root, root.GetGameObject(), false);
}

engine::ui::RectTransform& SagaPostcardCellView::CreateCell(const std::string& name, engine::GameObject& parent,
                                                            engine::Vector2 cellSize, float cardScale) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& cell = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, cellSize);
    engine::ui::RectTransform& holder =
        UIBuilder::CreateRect("PostcardHolder", cell.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, SIZE);
    holder.SetLocalScale({cardScale, cardScale, 1.0f});
    BuildCard(holder, cell.GetGameObject(), true);
    return cell;
}

SagaPostcardCellView& SagaPostcardCellView::BuildCard(engine::ui::RectTransform& holder, engine::GameObject& viewObject,
                                                      bool withButton) {
    // The frame takes the album's taps; elsewhere it lets them through to what lies under.
    UIBuilder::AddImage(holder.GetGameObject(), UIBuilder::PANEL_SPRITE, FRAME_COLOR, withButton);
    auto& card = viewObject.AddComponent<SagaPostcardCellView>();
    card._holderTransform.Reset(&holder);
    const engine::Vector2 pictureSize{SIZE.x - 2.0f * FRAME_INSET, SIZE.y - 2.0f * FRAME_INSET - NAME_HEIGHT};
    engine::ui::RectTransform& picture = UIBuilder::CreateRect("Picture", holder.GetGameObject(), {0.5f, 1.0f},
                                                               {0.0f, -FRAME_INSET - pictureSize.y / 2.0f}, pictureSize);
    card._pictureImage.Reset(&UIBuilder::AddImage(picture.GetGameObject(), UIBuilder::PANEL_SPRITE, PICTURE_BACK_COLOR));
    card._nameText.Reset(&MenuViewBuilder::AddCaption(holder.GetGameObject(), "Name",
                                                      {0.0f, -SIZE.y / 2.0f + FRAME_INSET / 2.0f + NAME_HEIGHT / 2.0f},
                                                      {SIZE.x - 2.0f * FRAME_INSET, NAME_HEIGHT}, 44.0f, NAME_COLOR));
    if (withButton) card._postcardButton.Reset(&holder.GetGameObject().AddComponent<VorelButton>());
    return card;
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
    engine::ui::Image* image = _pictureImage.Get();
    if (image == nullptr || !postcardSprite) return;
    image->SetSprite(postcardSprite);
    image->SetColor(Color::White());
    image->SetPreserveAspect(true);
}

void SagaPostcardCellView::SetPostcardName(const std::string& postcardName) {
    VorelText* text = _nameText.Get();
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

engine::ui::RectTransform* SagaPostcardCellView::GetRectTransform() const {
    return engine::ui::RectTransform::Of(GetGameObject());
}
engine::ui::RectTransform* SagaPostcardCellView::GetHolderTransform() const { return _holderTransform.Get(); }
VorelButton* SagaPostcardCellView::GetPostcardButton() const { return _postcardButton.Get(); }

engine::ui::Sprite SagaPostcardCellView::GetPostcardSprite() const {
    const engine::ui::Image* image = _pictureImage.Get();
    return image != nullptr ? image->GetSprite() : engine::ui::Sprite{};
}

const std::string& SagaPostcardCellView::GetPostcardName() const {
    const VorelText* text = _nameText.Get();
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
