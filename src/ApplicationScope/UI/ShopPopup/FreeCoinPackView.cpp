/*
 * Builds the grid's free cell and switches it between two states that share one spot: a claim
 * button, or a plate with a countdown. OnShown asks the controller which state applies. The
 * cooldown state starts the controller's timer and registers the plate's text with it, and the
 * timer's completion brings the claim button back without the shop being reopened. _isAvailable
 * records the current state and guards the claim, and UnbindTimer takes the text off the timer
 * again.
 */
#include "ApplicationScope/UI/ShopPopup/FreeCoinPackView.h"

#include "ApplicationScope/UI/ShopPopup/CoinPackView.h"
#include "ApplicationScope/UI/ShopPopup/ShopOfferParts.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopPopup/ShopVisualsData.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimerListenerData.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color CELL_COLOR = Color::FromBytes(228, 242, 255);
constexpr Color TIMER_COLOR = Color::FromBytes(52, 70, 110);
}  // namespace

FreeCoinPackView& FreeCoinPackView::Create(engine::GameObject& parent) {
    // Uses the priced pack's cell size, because the popup lays out the whole grid with that one
    // size.
    engine::ui::RectTransform& cell =
        ShopOfferParts::CreateCard("FreeCoinPackView", parent, {CoinPackView::CELL_WIDTH, CoinPackView::CELL_HEIGHT}, CELL_COLOR);
    engine::GameObject& root = cell.GetGameObject();
    auto& view = root.AddComponent<FreeCoinPackView>();
    engine::ui::RectTransform& icon = UIBuilder::CreateRect("Icon", root, {0.5f, 0.5f}, {0.0f, 55.0f}, {150.0f, 150.0f});
    // The coin sprite is the default; Initialize replaces it only when the visuals name another
    // one.
    view._iconImage = &UIBuilder::AddImage(icon.GetGameObject(), UIBuilder::COIN_SPRITE, Color::White());
    view._iconImage.Get()->SetPreserveAspect(true);
    view._coinAmountText = &ShopOfferParts::CreateLabel("CoinAmountText", root, {0.0f, -60.0f}, {200.0f, 70.0f}, 48.0f,
                                                        ShopOfferParts::CARD_TEXT_COLOR);

    view._claimButton = &ShopOfferParts::CreateBuyButton(root, {0.0f, -150.0f}, {250.0f, 100.0f}, 48.0f);
    // CreateBuyButton names its object "BuyButton", so the claim button is renamed here.
    view._claimButton.Get()->GetGameObject().SetName("ClaimButton");
    view._claimText = view._claimButton.Get()->GetButtonText();

    // The countdown is a plate, not a button: there is nothing to press until the pack is back.
    engine::ui::RectTransform& plate = UIBuilder::CreateRect("TimerPlate", root, {0.5f, 0.5f}, {0.0f, -150.0f}, {250.0f, 100.0f});
    UIBuilder::AddImage(plate.GetGameObject(), UIBuilder::BUTTON_SPRITE, TIMER_COLOR);
    VorelText& label = WidgetBuilder::AddLabel(plate.GetGameObject(), 40.0f, Color::White());
    label.SetFontAutoSize(24.0f, 40.0f);
    auto& timer = plate.GetGameObject().AddComponent<VorelTimerText>();
    // The timer component gets the label, and the view keeps its own reference to the same label
    // for GetTimerText.
    timer.SetLabel(&label);
    view._timerPlate = &plate.GetGameObject();
    view._timerLabel = &label;
    view._timerText = &timer;
    // Until the first RefreshState the plate is hidden and _isAvailable is false, so a press on
    // the claim button does nothing yet.
    plate.GetGameObject().SetActive(false);
    return view;
}

void FreeCoinPackView::Initialize(ShopPopupController* controller, const PackVisualData* visuals, int coinReward) {
    _controller = controller;
    if (engine::ui::Image* icon = _iconImage.Get(); icon != nullptr && visuals != nullptr && !visuals->PackIconSprite.empty())
        icon->SetSprite(engine::ui::Sprite(visuals->PackIconSprite));
    if (VorelText* text = _coinAmountText.Get()) text->SetText(std::to_string(coinReward));
    if (VorelPressEffectButton* claim = _claimButton.Get()) {
        claim->Initialize(&InputLock::ShopInputLock(), SoundType::UIClickNoSlide);
        // Captures this, unlike the buy listeners of the priced cards, because the state has to be
        // read at the moment of the press.
        claim->AddListener([this] {
            if (_controller == nullptr || !_isAvailable) return;
            VorelPressEffectButton* button = _claimButton.Get();
            // The button's transform goes along with the claim, or null if the button is gone.
            _controller->ClaimFreePack(button != nullptr ? &button->GetTransform() : nullptr);
        });
    }
}

void FreeCoinPackView::OnShown() {
    // Drops a binding left from an earlier opening. The cooldown path adds a listener without
    // removing the old one, so this has to come first.
    UnbindTimer();
    RefreshState();
}

// Without a controller this falls to the cooldown state, which then shows the plate but starts no
// timer.
void FreeCoinPackView::RefreshState() {
    if (_controller != nullptr && _controller->IsFreePackAvailable()) {
        ShowFreeState();
    } else {
        ShowCooldownState();
    }
}

void FreeCoinPackView::ShowFreeState() {
    _isAvailable = true;
    // The text is taken off the timer before the plate that holds it is hidden.
    UnbindTimer();
    if (VorelPressEffectButton* claim = _claimButton.Get()) claim->GetGameObject().SetActive(true);
    if (VorelText* text = _claimText.Get()) text->SetText(LocalizationSystem::Localize("id_free"));
    if (engine::GameObject* plate = _timerPlate.Get()) plate->SetActive(false);
}

void FreeCoinPackView::ShowCooldownState() {
    // Cleared first, so the claim listener already refuses presses while the widgets are being
    // switched.
    _isAvailable = false;
    if (VorelPressEffectButton* claim = _claimButton.Get()) claim->GetGameObject().SetActive(false);
    if (engine::GameObject* plate = _timerPlate.Get()) plate->SetActive(true);
    if (_controller == nullptr) return;
    // The callback captures this, so the view has to be alive when the timer runs out. It is
    // separate from the listener below, which only ties the plate's text to the timer by its id.
    _controller->StartFreePackTimer([this] { OnTimerComplete(); });
    TimerListenerData listener;
    listener.TimerId = ShopPopupController::FREE_PACK_TIMER_ID;
    listener.TimerText = _timerText.Get();
    listener.TimerPrefix = TIMER_PREFIX;
    _controller->AddFreePackTimerListener(listener);
}

// Switches to the free state without asking IsFreePackAvailable again; the end of the timer is
// taken as the answer. The notification is turned on as well.
void FreeCoinPackView::OnTimerComplete() {
    ShowFreeState();
    if (_controller != nullptr) _controller->ToggleFreePackNotification(true);
}

// Leaves _isAvailable and the visible widget as they are; the next OnShown works them out again.
void FreeCoinPackView::Reset() {
    UnbindTimer();
    if (VorelPressEffectButton* claim = _claimButton.Get()) claim->ResetButton();
}

// The timer text is the key for the removal. This also runs when nothing was bound, as on the
// first OnShown, so the controller must accept a listener it does not hold.
void FreeCoinPackView::UnbindTimer() {
    if (_controller != nullptr && _timerText.Get() != nullptr) _controller->RemoveFreePackTimerListener(_timerText.Get());
}

// Looks at the button's own active flag, not at _isAvailable or at whether the popup is visible.
bool FreeCoinPackView::IsClaimButtonShown() const {
    const VorelPressEffectButton* claim = _claimButton.Get();
    return claim != nullptr && claim->GetGameObject().ActiveSelf();
}

bool FreeCoinPackView::IsTimerShown() const {
    const engine::GameObject* plate = _timerPlate.Get();
    return plate != nullptr && plate->ActiveSelf();
}

std::string FreeCoinPackView::GetTimerText() const {
    const VorelText* label = _timerLabel.Get();
    return label != nullptr ? label->GetText() : std::string();
}

std::string FreeCoinPackView::GetClaimText() const {
    const VorelText* text = _claimText.Get();
    return text != nullptr ? text->GetText() : std::string();
}
