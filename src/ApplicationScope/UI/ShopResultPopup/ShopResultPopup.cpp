/*
 * Builds the purchase result card in code and fills it for one result at a time. BuildTemplate
 * lays out the objects and keeps weak references to the parts that change; Initialize then ties
 * the card to its controller and wires the buttons. When shown, it takes the gameplay input lock,
 * asks the controller for the visual entry of the result in the open data, and applies it through
 * SetVisual. Both buttons lead to the controller's Hide, and OnHide gives the lock back.
 */
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopup.h"

#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/ShopPopup/ShopSprites.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupController.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupOpenData.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr const char* VIEW_NAME = "ShopResultPopup";
constexpr float BOX_WIDTH = 940.0f;
constexpr float BOX_HEIGHT = 1160.0f;
constexpr float BAND_HEIGHT = 200.0f;
constexpr float SHADOW_ALPHA = 0.6f;
}  // namespace

// Registers the builder function, not a built object, under the view name in the popups folder.
void ShopResultPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// Makes the static structure with placeholder white and black colours; the header colours, texts
// and picture come later from SetVisual. The sprites are registered first because the images here
// and the result entries name them.
engine::GameObject& ShopResultPopup::BuildTemplate(engine::GameObject* parent) {
    ShopSprites::EnsureRegistered();
    engine::GameObject* root = nullptr;
    // CreatePopupRoot hands back two things: the card box as its result and the popup's root
    // through the last argument. The component goes on the root, while the visible parts hang
    // under the box.
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {BOX_WIDTH, BOX_HEIGHT}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<ShopResultPopup>();
    popup.SetTransformBase(&box);

    // The header band: two lines under it, the base with a darker lower half, and the title
    // over its shadow.
    engine::ui::RectTransform& line2 = UIBuilder::CreateRect("HeaderBottomLine2", base, {0.5f, 1.0f},
                                                             {0.0f, -BAND_HEIGHT / 2.0f - 24.0f}, {BOX_WIDTH, BAND_HEIGHT});
    popup._headerBottomLine2 = &UIBuilder::AddImage(line2.GetGameObject(), UIBuilder::PANEL_SPRITE, Color::White());
    // Same size as the band but 12 units lower, as the second line is 24 lower. Created from back
    // to front, 24, 12, then 0, so of either line only a strip of 12 units shows below what covers
    // it.
    engine::ui::RectTransform& line1 = UIBuilder::CreateRect("HeaderBottomLine1", base, {0.5f, 1.0f},
                                                             {0.0f, -BAND_HEIGHT / 2.0f - 12.0f}, {BOX_WIDTH, BAND_HEIGHT});
    popup._headerBottomLine1 = &UIBuilder::AddImage(line1.GetGameObject(), UIBuilder::PANEL_SPRITE, Color::White());
    engine::ui::RectTransform& band =
        UIBuilder::CreateRect("HeaderBase", base, {0.5f, 1.0f}, {0.0f, -BAND_HEIGHT / 2.0f}, {BOX_WIDTH, BAND_HEIGHT});
    popup._headerBaseImage = &UIBuilder::AddImage(band.GetGameObject(), UIBuilder::PANEL_SPRITE, Color::White());
    // Covers the bottom 30 percent of the band: 60 units high, with its centre 30 above the band's
    // lower edge.
    engine::ui::RectTransform& inner = UIBuilder::CreateRect("HeaderInnerShadow", band.GetGameObject(), {0.5f, 0.0f},
                                                             {0.0f, BAND_HEIGHT * 0.15f}, {BOX_WIDTH, BAND_HEIGHT * 0.3f});
    popup._headerInnerShadowImage = &UIBuilder::AddImage(inner.GetGameObject(), UIBuilder::PANEL_SPRITE, Color::White());
    // Shares the title's box size and font size and sits 6 units lower, so the same text in both
    // labels lines up as a shadow. Creating it before the title keeps it behind.
    engine::ui::RectTransform& shadow =
        UIBuilder::CreateRect("HeaderShadowText", band.GetGameObject(), {0.5f, 0.5f}, {0.0f, -6.0f}, {680.0f, 120.0f});
    popup._headerShadowText = &WidgetBuilder::AddLabel(shadow.GetGameObject(), 72.0f, Color::Black());
    engine::ui::RectTransform& title =
        UIBuilder::CreateRect("HeaderText", band.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {680.0f, 120.0f});
    popup._headerText = &WidgetBuilder::AddLabel(title.GetGameObject(), 72.0f, Color::White());
    // Hangs on the card rather than the band, yet half a band height (100) below the top edge, so
    // it is level with the title.
    popup._closeButton = &PopupCardLook::AddCloseButton(base, "CloseButton", {1.0f, 1.0f}, {-90.0f, -BAND_HEIGHT / 2.0f});

    engine::ui::RectTransform& disc = UIBuilder::CreateRect("ResultDisc", base, {0.5f, 1.0f}, {0.0f, -450.0f}, {320.0f, 320.0f});
    UIBuilder::AddImage(disc.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::FromBytes(238, 230, 214));
    engine::ui::RectTransform& icon =
        UIBuilder::CreateRect("ResultImage", disc.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 220.0f});
    popup._resultImage = &UIBuilder::AddImage(icon.GetGameObject(), "", Color::White());
    // Keeps a picture that is not square from being stretched to the 220 by 220 box.
    popup._resultImage.Get()->SetPreserveAspect(true);

    // A margin of 64 on both sides leaves 940 - 128 = 812 units for the text.
    engine::ui::RectTransform& description =
        UIBuilder::CreateRect("Description", base, {0.5f, 1.0f}, {0.0f, -760.0f}, {BOX_WIDTH - 2.0f * 64.0f, 220.0f});
    popup._descriptionText = &WidgetBuilder::AddLabel(description.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
    // A long translation may shrink the text, but not below the readable minimum worked out from
    // the same 48 used as the normal size.
    popup._descriptionText.Get()->SetFontAutoSize(engine::ui::CanvasScaler::ReadableMinimum(48.0f, PopupCardLook::BODY_SHRINK),
                                                  48.0f);

    // Its label is set in OnShown, not here, so it follows the language in use when the card
    // opens.
    popup._continueButton = &VorelPressEffectButton::Create("ContinueButton", base, {0.5f, 0.0f}, {0.0f, 150.0f},
                                                            {540.0f, 150.0f}, UIBuilder::PRIMARY_BUTTON_COLOR, "", 64.0f);
    if (VorelText* text = popup._continueButton.Get()->GetButtonText()) text->SetFontAutoSize(32.0f, 64.0f);
    return *root;
}

// The base class runs first. The buttons were found by BuildTemplate, so this needs a card built
// there.
void ShopResultPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Null when the controller is of another type; the later uses test for that and then skip the
    // visuals and the hiding.
    _controller = dynamic_cast<ShopResultPopupController*>(&popupController);
    for (VorelPressEffectButton* button : {_closeButton.Get(), _continueButton.Get()}) {
        if (button == nullptr) continue;
        // No input lock: the card closes whatever else holds the screen.
        button->Initialize(nullptr, SoundType::UIClickNoSlide);
        // Both buttons share one handler. The listener captures this card, which owns the buttons
        // in its object tree.
        button->AddListener([this] { OnCloseButtonClicked(); });
    }
}

void ShopResultPopup::Reset() {
    BasePopup::Reset();
    for (VorelPressEffectButton* button : {_closeButton.Get(), _continueButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
}

// Picks the result and dresses the card for it. Open data that is null or of another type counts
// as Failed, so a purchase is not reported as completed by mistake. If the controller has no entry
// for the result, SetVisual is not called and the look stays as it was.
void ShopResultPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    // Held until OnHide, or until OnDestroy if the card is destroyed without being hidden.
    _inputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    const auto* data = dynamic_cast<const ShopResultPopupOpenData*>(openData);
    const PurchaseResultEnum result = data != nullptr ? data->PurchaseResult : PurchaseResultEnum::Failed;
    if (_controller != nullptr) {
        if (const PurchaseResultVisualData* entry = _controller->GetPurchaseResultVisualData(result)) SetVisual(*entry);
    }
    if (VorelPressEffectButton* button = _continueButton.Get()) {
        // Localised again at each showing, unlike the fixed layout.
        if (VorelText* text = button->GetButtonText()) text->SetText(LocalizationSystem::Localize("id_continue"));
    }
}

void ShopResultPopup::OnHide() {
    _inputLockHold.Release();
    BasePopup::OnHide();
}

// Applies one entry to the parts found by BuildTemplate. The references are weak, so a part that
// no longer exists is skipped and the others are still updated.
void ShopResultPopup::SetVisual(const PurchaseResultVisualData& entry) {
    // Looked up once and given to both labels, because the shadow only works if its text equals
    // the title's.
    const std::string header = LocalizationSystem::Localize(entry.PurchaseResultHeader);
    if (VorelText* text = _headerText.Get()) text->SetText(header);
    if (VorelText* text = _headerShadowText.Get()) {
        text->SetText(header);
        // A shadow, not a text to read: see-through, under the white title.
        text->SetColor(0, entry.PurchaseResultHeaderTextShadowColor.WithAlpha(SHADOW_ALPHA));
    }
    if (VorelText* text = _descriptionText.Get()) text->SetText(LocalizationSystem::Localize(entry.PurchaseResultDescription));
    // The entry holds a sprite name, such as one of those registered by ShopSprites.
    if (engine::ui::Image* image = _resultImage.Get()) image->SetSprite(engine::ui::Sprite(entry.PurchaseResultIcon));
    if (engine::ui::Image* image = _headerBaseImage.Get()) image->SetColor(entry.PurchaseResultHeaderBaseColor);
    if (engine::ui::Image* image = _headerInnerShadowImage.Get()) image->SetColor(entry.PurchaseResultHeaderInnerShadowColor);
    if (engine::ui::Image* image = _headerBottomLine1.Get()) image->SetColor(entry.PurchaseResultHeaderBottomLineColor1);
    if (engine::ui::Image* image = _headerBottomLine2.Get()) image->SetColor(entry.PurchaseResultHeaderBottomLineColor2);
}

// Does nothing without a controller or when the popup is no longer open, so a late tap does not
// ask for a second hide.
void ShopResultPopup::OnCloseButtonClicked() {
    if (_controller != nullptr && _controller->IsOpen()) _controller->Hide(nullptr, nullptr);
}

// Gives the localised text now on the label, not its key; empty when the label is gone.
std::string ShopResultPopup::GetHeaderText() const {
    const VorelText* text = _headerText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

std::string ShopResultPopup::GetDescriptionText() const {
    const VorelText* text = _descriptionText.Get();
    return text != nullptr ? text->GetText() : std::string();
}
