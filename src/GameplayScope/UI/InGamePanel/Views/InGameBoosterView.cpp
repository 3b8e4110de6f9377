/*
 * Builds and runs one booster button that shows either the stock or the price, both read from the
 * panel controller. Create makes the button with both badges, Initialize binds the controller, the
 * type and the click listener, and Show then applies the unlock check and picks the badge through
 * RefreshUI. A click that passes the unlock check is handed to the controller. The view never
 * changes the stock itself, so RefreshUI has to run again after the amount changes.
 */
#include "GameplayScope/UI/InGamePanel/Views/InGameBoosterView.h"

#include <string>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
constexpr Color HINT_COLOR = Color::FromBytes(255, 176, 46);
constexpr Color FIREWORK_COLOR = Color::FromBytes(196, 40, 92);
constexpr Color BADGE_COLOR = UIBuilder::BADGE_COLOR;
constexpr Color PRICE_COLOR = Color::FromBytes(20, 34, 66, 230);
}  // namespace

InGameBoosterView& InGameBoosterView::Create(engine::GameObject& parent, BoosterType boosterType,
                                             engine::Vector2 anchoredPosition) {
    // Every type other than Hint gets the firework name, colour and mark.
    const bool isHint = boosterType == BoosterType::Hint;
    VorelPressEffectButton& button = WidgetBuilder::CreatePressEffectButton(
        isHint ? "HintBoosterView" : "FireworkBoosterView", parent, {0.5f, 0.5f}, anchoredPosition, {150.0f, 150.0f},
        isHint ? HINT_COLOR : FIREWORK_COLOR, isHint ? "?" : "\u2739", 80.0f);
    engine::GameObject& root = button.GetGameObject();
    // A light gold face takes a dark mark.
    if (VorelText* mark = isHint ? button.GetButtonText() : nullptr) mark->SetColor(0, UIBuilder::POPUP_TEXT_COLOR);
    // The component sits on the button's own object, so switching that object off hides the button
    // and both badges together.
    auto& view = root.AddComponent<InGameBoosterView>();
    view._activateButton = &button;

    engine::ui::RectTransform& amount =
        UIBuilder::CreateRect("AmountContainer", root, {1.0f, 1.0f}, {-14.0f, -14.0f}, {62.0f, 62.0f});
    UIBuilder::AddImage(amount.GetGameObject(), UIBuilder::CIRCLE_SPRITE, BADGE_COLOR);
    view._boosterAmountText = &WidgetBuilder::AddLabel(amount.GetGameObject(), 40.0f);
    view._boosterAmountContainer = &amount.GetGameObject();

    engine::ui::RectTransform& price =
        UIBuilder::CreateRect("PriceContainer", root, {0.5f, 0.0f}, {0.0f, 4.0f}, {REGULAR_WIDTH, 54.0f});
    UIBuilder::AddImage(price.GetGameObject(), UIBuilder::PILL_SPRITE, PRICE_COLOR);
    view._boosterPriceText = &WidgetBuilder::AddLabel(price.GetGameObject(), REGULAR_FONT_SIZE);
    view._priceContainer = &price.GetGameObject();
    return view;
}

void InGameBoosterView::Initialize(InGamePanelController& controller, BoosterType boosterType, int amount) {
    _panelController = &controller;
    _boosterType = boosterType;
    _rectTransform = engine::ui::RectTransform::Of(GetGameObject());
    // The resting position is taken once only. A later Initialize may find the button centred by
    // SetCenteredHorizontally, and would otherwise store x = 0 as its home.
    if (!_hasCachedOriginalPosition && _rectTransform != nullptr) {
        _originalAnchoredPosition = _rectTransform->AnchoredPosition();
        _hasCachedOriginalPosition = true;
    }
    // Writes the number only. Which of the two badges is visible is settled later, in RefreshUI.
    if (VorelText* text = _boosterAmountText.Get()) text->SetText(std::to_string(amount));
    BindButton(true);
}

void InGameBoosterView::BindButton(bool withInputLock) {
    VorelPressEffectButton* button = _activateButton.Get();
    if (button == nullptr) return;
    // This runs again on the same button for each Initialize and each tutorial switch, so the
    // order is reset, set up, then add the listener.
    button->ResetButton();
    button->Initialize(withInputLock ? &InputLock::GameplayUIInputLock() : nullptr, SoundType::Undefined);
    // Capturing a raw this works because the view and the button are components of the same
    // object.
    button->AddListener([this] { OnClicked(); });
}

void InGameBoosterView::OnClicked() {
    // The lock state is asked again at click time, since it may have changed after the last
    // refresh.
    if (_panelController == nullptr || !IsUnlockedForCurrentLevel()) return;
    // An empty stock only adds a sound and does not end the click: with 2 in stock the controller
    // is called silently, with 0 the sound plays and the controller is called as well.
    if (_panelController->GetBoosterAmount(_boosterType) <= 0) {
        if (SoundManager* sound = _panelController->GetSoundManager()) sound->PlaySound(SoundType::UIClickInstantOpen);
    }
    _panelController->OnBoosterButtonClicked(_boosterType, &GetTransform());
}

void InGameBoosterView::Show() {
    // Before Initialize there is no controller, which counts as locked, so an early Show hides the
    // button.
    if (!IsUnlockedForCurrentLevel()) {
        GetGameObject().SetActive(false);
        return;
    }
    GetGameObject().SetActive(true);
    RefreshUI();
}

void InGameBoosterView::Hide() { GetGameObject().SetActive(false); }

void InGameBoosterView::RefreshUI() {
    // Without a controller the display stays as it is. This method can hide the button when it is
    // locked but never switches it on; that is left to Show.
    if (_panelController == nullptr) return;
    if (!IsUnlockedForCurrentLevel()) {
        GetGameObject().SetActive(false);
        return;
    }
    const int amount = _panelController->GetBoosterAmount(_boosterType);
    engine::GameObject* amountContainer = _boosterAmountContainer.Get();
    engine::GameObject* priceContainer = _priceContainer.Get();
    if (amount > 0) {
        if (amountContainer != nullptr) amountContainer->SetActive(true);
        if (VorelText* text = _boosterAmountText.Get()) text->SetText(std::to_string(amount));
        if (priceContainer != nullptr) priceContainer->SetActive(false);
        return;
    }
    if (amountContainer != nullptr) amountContainer->SetActive(false);
    if (priceContainer == nullptr) return;
    priceContainer->SetActive(true);
    const int price = _panelController->GetBoosterPrice(_boosterType);
    // A price of 80 gives the 130 wide pill with text up to 45. From 100 on, where a third digit
    // appears, the pill is 160 wide and the text limit drops to 44.
    const bool isNarrow = price < 100;
    if (auto* rect = engine::ui::RectTransform::Of(*priceContainer)) {
        // Only the width changes; the height set in Create is read back and kept.
        rect->SetSizeDelta({isNarrow ? REGULAR_WIDTH : WIDE_WIDTH, rect->SizeDelta().y});
    }
    if (VorelText* text = _boosterPriceText.Get()) {
        text->SetText(std::to_string(price));
        if (engine::ui::Text* label = text->GetMainText()) {
            label->SetAutoSize(true);
            // With the minimum at 0, only the maximum bounds the automatic size, so a long price
            // can shrink as far as it needs to.
            label->SetFontSizeMin(0.0f);
            label->SetFontSizeMax(isNarrow ? REGULAR_FONT_SIZE : WIDE_FONT_SIZE);
        }
    }
}

// The tutorial lifts the button out of its bar and puts it back: its press effect rests where it
// now stands, or the rebinding below would move it to the old parent's rest height.
void InGameBoosterView::SetTutorialClickMode(bool enabled) {
    if (VorelPressEffectButton* button = _activateButton.Get()) button->RefreshPressEffectStartingPosition();
    // The flag is inverted: turning tutorial mode on binds the button without the gameplay input
    // lock, and turning it off binds it with the lock again.
    BindButton(!enabled);
}

void InGameBoosterView::SetCenteredHorizontally(bool centered) {
    // The pointer is set in Initialize along with the original position, so this test also keeps
    // an unset position from being applied.
    if (_rectTransform == nullptr) return;
    _rectTransform->SetAnchoredPositionX(centered ? 0.0f : _originalAnchoredPosition.x);
}

void InGameBoosterView::Reset() {
    // Undoes any centring. The controller, the type and the cached position are kept for the next
    // use.
    if (_rectTransform != nullptr && _hasCachedOriginalPosition) _rectTransform->SetAnchoredPosition(_originalAnchoredPosition);
    if (VorelPressEffectButton* button = _activateButton.Get()) button->ResetButton();
}

bool InGameBoosterView::IsVisible() const { return GetGameObject().ActiveSelf(); }

bool InGameBoosterView::IsUnlockedForCurrentLevel() const {
    // The one gate behind Show, RefreshUI and OnClicked; a missing controller reads as locked.
    return _panelController != nullptr && _panelController->IsBoosterUnlocked(_boosterType);
}

bool InGameBoosterView::IsShowingPrice() const {
    const engine::GameObject* price = _priceContainer.Get();
    return price != nullptr && price->ActiveSelf();
}

const std::string& InGameBoosterView::GetAmountText() const {
    // A static string gives the returned reference something that outlives the call; a temporary
    // would leave it dangling.
    static const std::string empty;
    const VorelText* text = _boosterAmountText.Get();
    return text != nullptr ? text->GetText() : empty;
}

const std::string& InGameBoosterView::GetPriceText() const {
    static const std::string empty;
    const VorelText* text = _boosterPriceText.Get();
    return text != nullptr ? text->GetText() : empty;
}

float InGameBoosterView::GetPriceContainerWidth() const {
    const engine::GameObject* price = _priceContainer.Get();
    const auto* rect = price != nullptr ? dynamic_cast<const engine::ui::RectTransform*>(&price->GetTransform()) : nullptr;
    return rect != nullptr ? rect->SizeDelta().x : 0.0f;
}

// A result of 0 means that the price label is gone, as RefreshUI sets 45 or 44.
float InGameBoosterView::GetPriceFontSizeMax() const {
    const VorelText* text = _boosterPriceText.Get();
    const engine::ui::Text* label = text != nullptr ? text->GetMainText() : nullptr;
    return label != nullptr ? label->FontSizeMax() : 0.0f;
}
