/*
 * Builds the screens of the simulated ad network: ad card, consent card, debugger sheet and banner
 * strip, each on its own overlay canvas that survives scene loads. The network object holds the
 * state; the ad card and the sheet read it again in Update, and clicks return to it through
 * CloseShowing, AnswerConsentForm or HideMediationDebugger. The banner works the other way round:
 * it knows no network and draws what Apply hands it. The network must outlive the other three,
 * since they or their click callbacks keep plain pointers to it.
 */
#include "services/Ads/StandInAdViews.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"
#include "services/Ads/LocalAdsMediation.h"

namespace services {
namespace {

using engine::Vector2;
using engine::ui::Color;
using engine::ui::RectTransform;

constexpr const char* CARD_SPRITE = "StandInAd/Card";
constexpr const char* BUTTON_SPRITE = "StandInAd/Button";
constexpr const char* ACCEPT_SPRITE = "StandInAd/AcceptButton";
constexpr const char* SECONDARY_SPRITE = "StandInAd/SecondaryButton";
// The four orders share TOP_LAYER and so stack against each other: banner 31000, ad card 32000,
// debugger 32200, consent 32500. A new overlay needs a value that fits this sequence.
constexpr int CONSENT_ORDER = 32500;
constexpr int DEBUGGER_ORDER = 32200;
// In front of every game layer, the loading screen and the banner backing included.
constexpr const char* TOP_LAYER = "BannerBackground";
constexpr int CARD_ORDER = 32000;
constexpr int BANNER_ORDER = 31000;

// Runs at the start of each card's Create; the Has checks make repeated calls harmless. The banner
// skips it because its images are plain colours. The last argument of Register is the slice
// border, which must cover the rounded corner or stretching would distort it: the card has radius
// 48 inside a border of 56, leaving 200 - 2 * 56 = 88 units in the middle to stretch.
void RegisterSprites() {
    if (!engine::ui::SpriteRegistry::Has(CARD_SPRITE)) {
        engine::ui::SpriteRecipe card;
        card.shape = engine::ui::SpriteShape::RoundedRect;
        card.fill = Color(0.16f, 0.19f, 0.27f);
        card.secondary = Color(0.95f, 0.78f, 0.25f);
        card.radius = 48.0f;
        card.outline = 6.0f;
        engine::ui::SpriteRegistry::Register(CARD_SPRITE, {200.0f, 200.0f}, card, {56, 56, 56, 56});
    }
    if (!engine::ui::SpriteRegistry::Has(BUTTON_SPRITE)) {
        engine::ui::SpriteRecipe button;
        button.shape = engine::ui::SpriteShape::RoundedRect;
        button.fill = Color(0.85f, 0.27f, 0.33f);
        button.secondary = Color(1.0f, 1.0f, 1.0f);
        button.radius = 36.0f;
        button.outline = 4.0f;
        engine::ui::SpriteRegistry::Register(BUTTON_SPRITE, {120.0f, 120.0f}, button, {40, 40, 40, 40});
    }
    if (!engine::ui::SpriteRegistry::Has(ACCEPT_SPRITE)) {
        engine::ui::SpriteRecipe button;
        button.shape = engine::ui::SpriteShape::RoundedRect;
        button.fill = Color(0.18f, 0.55f, 0.98f);
        button.secondary = Color(1.0f, 1.0f, 1.0f);
        button.radius = 36.0f;
        button.outline = 0.0f;
        engine::ui::SpriteRegistry::Register(ACCEPT_SPRITE, {120.0f, 120.0f}, button, {40, 40, 40, 40});
    }
    if (!engine::ui::SpriteRegistry::Has(SECONDARY_SPRITE)) {
        engine::ui::SpriteRecipe button;
        button.shape = engine::ui::SpriteShape::RoundedRect;
        button.fill = Color(0.93f, 0.94f, 0.96f);
        button.secondary = Color(0.18f, 0.55f, 0.98f);
        button.radius = 36.0f;
        button.outline = 4.0f;
        engine::ui::SpriteRegistry::Register(SECONDARY_SPRITE, {120.0f, 120.0f}, button, {40, 40, 40, 40});
    }
}

// The cast is unchecked: the object must have been created with CreateWith<RectTransform>, as
// Child and OverlayRoot do.
RectTransform& RectOf(engine::GameObject& object) { return static_cast<RectTransform&>(object.GetTransform()); }

// The size is relative to the anchors. With both anchors on one point it is the plain width and
// height; with anchors (0,0) to (1,1) a size of zero fills the parent, which is how the backdrops
// cover the screen.
engine::GameObject& Child(engine::GameObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                          Vector2 size) {
    engine::GameObject& object = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    RectTransform& rect = RectOf(object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return object;
}

// Places bold, centred text relative to the parent's middle. The given font size is the upper
// limit: text too long for its box shrinks to no less than half, so 84 may go down to 42. Callers
// with body text change weight, alignment or minimum afterwards.
engine::ui::Text& Label(engine::GameObject& parent, const char* name, Vector2 position, Vector2 size, float fontSize,
                        std::string text, Color color = Color(1.0f, 1.0f, 1.0f)) {
    engine::GameObject& object = Child(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& label = object.AddComponent<engine::ui::Text>();
    label.SetFontSize(fontSize);
    label.SetAutoSize(true);
    label.SetFontSizeMin(fontSize * 0.5f);
    label.SetFontSizeMax(fontSize);
    label.SetFontWeight(700);
    label.SetAlignment(engine::ui::TextAlignment::Center);
    label.SetColor(color);
    // A touch on a caption has to reach the button image beneath it, whose object carries the
    // click target.
    label.SetRaycastTarget(false);
    label.SetText(std::move(text));
    return label;
}

// The root has no parent and is kept across scene loads, so an overlay does not disappear with the
// scene that was running when it opened; it has to be hidden or destroyed explicitly.
engine::GameObject& OverlayRoot(const char* name, int order) {
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>(name, nullptr);
    engine::GameObject::DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingLayerName(TOP_LAYER);
    canvas.SetSortingOrder(order);
    root.AddComponent<engine::ui::CanvasScaler>();
    return root;
}

// The reference canvas is 2532 units high; its width follows the window's aspect.
float CanvasUnitsPerPixel() {
    const int height = engine::Screen::Height();
    // A window 1266 pixels high gives 2 canvas units per pixel. A height of zero falls back to 1
    // and avoids the division.
    return height > 0 ? 2532.0f / static_cast<float>(height) : 1.0f;
}

}  // namespace

StandInAdScreen& StandInAdScreen::Create(LocalAdsMediation& network, bool isRewarded, const std::string& adUnitId,
                                         const std::optional<MediationAdInfo>& creative) {
    RegisterSprites();
    engine::GameObject& root = OverlayRoot("StandInAdScreen", CARD_ORDER);

    // The backdrop takes every touch: nothing of the game under the ad reacts.
    engine::GameObject& backdrop = Child(root, "Backdrop", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto& shade = backdrop.AddComponent<engine::ui::Image>();
    shade.SetColor(Color(0.02f, 0.03f, 0.06f, 0.94f));

    engine::GameObject& card = Child(backdrop, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {980.0f, 1500.0f});
    auto& cardImage = card.AddComponent<engine::ui::Image>();
    cardImage.SetSprite(CARD_SPRITE);
    cardImage.SetType(engine::ui::ImageType::Sliced);

    Label(card, "Kind", {0.0f, 520.0f}, {860.0f, 120.0f}, 84.0f, isRewarded ? "Rewarded ad" : "Advertisement",
          Color(0.95f, 0.78f, 0.25f));
    Label(card, "Body", {0.0f, 180.0f}, {860.0f, 320.0f}, 56.0f,
          isRewarded ? "Watch to the end to earn the reward" : "An advertisement would play here");
    Label(card, "Unit", {0.0f, -80.0f}, {860.0f, 80.0f}, 36.0f, "ad unit " + adUnitId, Color(0.7f, 0.75f, 0.85f));
    if (creative) {
        Label(card, "Creative", {0.0f, -160.0f}, {860.0f, 80.0f}, 36.0f,
              fmt::format("{0} / {1}", creative->NetworkName, creative->CreativeId), Color(0.7f, 0.75f, 0.85f));
    }

    StandInAdScreen& screen = root.AddComponent<StandInAdScreen>();
    screen._network = &network;
    screen._isRewarded = isRewarded;
    screen._countdown = &Label(card, "Countdown", {0.0f, -380.0f}, {860.0f, 140.0f}, 96.0f, "");

    engine::GameObject& close = Child(card, "CloseButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {-90.0f, -90.0f}, {120.0f, 120.0f});
    auto& face = close.AddComponent<engine::ui::Image>();
    face.SetSprite(BUTTON_SPRITE);
    face.SetType(engine::ui::ImageType::Sliced);
    Label(close, "Cross", {0.0f, 0.0f}, {100.0f, 100.0f}, 72.0f, "X");
    auto& target = close.AddComponent<StandInClickTarget>();
    // The callback holds the screen weakly, so a click that arrives after the screen is gone does
    // nothing.
    engine::WeakRef<StandInAdScreen> self(&screen);
    target.OnClick = [self] {
        if (StandInAdScreen* s = self.Get()) s->OnCloseClicked();
    };
    // The countdown label was created empty; this fills it before the card is first drawn.
    screen.Update();
    return screen;
}

// Keeps no timer of its own: the remaining time comes from the network on each call, so the text
// cannot drift from the moment the reward is due.
void StandInAdScreen::Update() {
    engine::ui::Text* countdown = _countdown.Get();
    if (countdown == nullptr || _network == nullptr) return;
    const double left = _network->ShowingSecondsLeft();
    if (left > 0.0) {
        // Rounding up keeps a zero off the card: 4.2 seconds left shows 5 and 0.3 shows 1, then
        // the text changes to its final form.
        const int seconds = static_cast<int>(std::ceil(left));
        countdown->SetText(_isRewarded ? fmt::format("Reward in {0}", seconds) : fmt::format("Closes in {0}", seconds));
    } else {
        countdown->SetText(_isRewarded ? "Reward earned" : "Tap X to close");
    }
}

// Reports whether the countdown had run out and leaves ending the show to the network. On a
// 5-second card, a click after 3 seconds leaves 2 and passes false; a click at 5 seconds or later
// passes true. Interstitials take the same path.
void StandInAdScreen::OnCloseClicked() {
    if (_network == nullptr) return;
    // A rewarded card closed before its countdown ends forfeits the reward.
    _network->CloseShowing(_network->ShowingSecondsLeft() <= 0.0);
}

// The card has no close button, so a player can leave it only by choosing one of the two answers.
// The view itself stores nothing; the network pointer lives in the button callbacks.
StandInConsentCard& StandInConsentCard::Create(LocalAdsMediation& network) {
    RegisterSprites();
    engine::GameObject& root = OverlayRoot("StandInConsentCard", CONSENT_ORDER);
    engine::GameObject& backdrop = Child(root, "Backdrop", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    backdrop.AddComponent<engine::ui::Image>().SetColor(Color(0.02f, 0.03f, 0.06f, 0.72f));

    engine::GameObject& card = Child(backdrop, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 1560.0f});
    card.AddComponent<engine::ui::Image>().SetColor(Color(1.0f, 1.0f, 1.0f));
    const Color ink(0.12f, 0.14f, 0.2f);
    Label(card, "Title", {0.0f, 620.0f}, {880.0f, 130.0f}, 72.0f, "Your privacy", ink);
    engine::ui::Text& body =
        Label(card, "Body", {0.0f, 240.0f}, {860.0f, 560.0f}, 44.0f,
              "We and our partners use your device's identifier and data about how you play to show personalised "
              "ads, measure them and improve the game. You can change your choice later in the settings.",
              Color(0.3f, 0.33f, 0.4f));
    // Label makes everything bold; running text goes back to the regular weight.
    body.SetFontWeight(400);
    Label(card, "Partners", {0.0f, -120.0f}, {860.0f, 80.0f}, 36.0f, "Advertising, attribution and analytics partners",
          Color(0.45f, 0.48f, 0.55f));

    StandInConsentCard& view = root.AddComponent<StandInConsentCard>();
    LocalAdsMediation* owner = &network;
    // This helper is used only within Create and may capture the card by reference. The click
    // callback it installs runs long after Create returns, so that one copies the pointer and the
    // answer.
    auto button = [&card, owner](const char* name, const char* sprite, float y, const char* text, Color textColor, bool accepts) {
        engine::GameObject& object = Child(card, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, y}, {820.0f, 150.0f});
        auto& face = object.AddComponent<engine::ui::Image>();
        face.SetSprite(sprite);
        face.SetType(engine::ui::ImageType::Sliced);
        Label(object, "Label", {0.0f, 0.0f}, {760.0f, 110.0f}, 56.0f, text, textColor);
        // The network outlives its card: it destroys the card when answered.
        object.AddComponent<StandInClickTarget>().OnClick = [owner, accepts] { owner->AnswerConsentForm(accepts); };
    };
    button("AcceptButton", ACCEPT_SPRITE, -360.0f, "Accept", Color(1.0f, 1.0f, 1.0f), true);
    button("DeclineButton", SECONDARY_SPRITE, -560.0f, "Do not consent", Color(0.18f, 0.55f, 0.98f), false);
    return view;
}

StandInMediationDebugger& StandInMediationDebugger::Create(LocalAdsMediation& network) {
    RegisterSprites();
    engine::GameObject& root = OverlayRoot("StandInMediationDebugger", DEBUGGER_ORDER);
    // Over the game and the debug panel: the sheet takes every touch while it shows.
    engine::GameObject& backdrop = Child(root, "Backdrop", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    backdrop.AddComponent<engine::ui::Image>().SetColor(Color(0.02f, 0.03f, 0.06f, 0.94f));
    engine::GameObject& card = Child(backdrop, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {1040.0f, 1800.0f});
    auto& cardImage = card.AddComponent<engine::ui::Image>();
    cardImage.SetSprite(CARD_SPRITE);
    cardImage.SetType(engine::ui::ImageType::Sliced);
    // Clear of the close button in the top-right corner.
    Label(card, "Title", {-60.0f, 760.0f}, {720.0f, 120.0f}, 72.0f, "Mediation Debugger", Color(0.95f, 0.78f, 0.25f));
    engine::ui::Text& body = Label(card, "Body", {0.0f, -60.0f}, {940.0f, 1400.0f}, 40.0f, "", Color(0.93f, 0.94f, 0.96f));
    body.SetFontWeight(400);
    body.SetAlignment(engine::ui::TextAlignment::TopLeft);
    body.SetWordWrapping(true);
    // Raises the minimum that Label derived, 40 * 0.5 = 20, so a long list of ad units stops
    // shrinking at 24.
    body.SetFontSizeMin(24.0f);

    StandInMediationDebugger& screen = root.AddComponent<StandInMediationDebugger>();
    screen._network = &network;
    screen._body = &body;

    // With centred pivots the button's left edge is 520 - 90 - 60 = 370 units right of the card's
    // middle, and the title ends at -60 + 360 = 300. Widening either one uses up that gap of 70.
    engine::GameObject& close = Child(card, "CloseButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {-90.0f, -90.0f}, {120.0f, 120.0f});
    auto& face = close.AddComponent<engine::ui::Image>();
    face.SetSprite(BUTTON_SPRITE);
    face.SetType(engine::ui::ImageType::Sliced);
    Label(close, "Cross", {0.0f, 0.0f}, {100.0f, 100.0f}, 72.0f, "X");
    LocalAdsMediation* owner = &network;
    close.AddComponent<StandInClickTarget>().OnClick = [owner] { owner->HideMediationDebugger(); };
    screen.Update();
    return screen;
}

void StandInMediationDebugger::Update() {
    if (_network != nullptr && engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        // The back key closes the sheet, and only it.
        engine::Input::UseKeyDown(engine::KeyCode::Escape);
        // Hiding ends this sheet, so the method returns at once and touches none of its members
        // afterwards.
        _network->HideMediationDebugger();
        return;
    }
    engine::ui::Text* body = _body.Get();
    if (body == nullptr || _network == nullptr) return;
    std::string text;
    for (const std::string& line : _network->MediationDebuggerLines()) text += line + "\n";
    // The lines are gathered again on every call to keep the sheet live, but the label is touched
    // only when they differ from the last text, which spares it needless layout work.
    if (text == _shown) return;
    _shown = text;
    body->SetText(text);
}

StandInBannerView& StandInBannerView::Create() {
    engine::GameObject& root = OverlayRoot("StandInBanner", BANNER_ORDER);
    StandInBannerView& view = root.AddComponent<StandInBannerView>();
    engine::GameObject& backing = Child(root, "Backing", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // Anchored and pivoted on the bottom edge, the backing grows upward when Apply sets its
    // height. A centred pivot would push half of it below the screen. The strip is set up the same
    // way.
    RectOf(backing).SetPivot({0.5f, 0.0f});
    auto& backingImage = backing.AddComponent<engine::ui::Image>();
    backingImage.SetRaycastTarget(false);
    view._backing = &backingImage;
    engine::GameObject& strip = Child(root, "Strip", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    RectOf(strip).SetPivot({0.5f, 0.0f});
    auto& stripImage = strip.AddComponent<engine::ui::Image>();
    stripImage.SetColor(Color(0.93f, 0.93f, 0.88f));
    view._strip = &stripImage;
    Label(strip, "Text", {0.0f, 0.0f}, {900.0f, 100.0f}, 48.0f, "Banner ad", Color(0.2f, 0.22f, 0.3f));
    RectOf(*strip.FindDescendant("Text")).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Both images still have zero size here, so the banner stays inactive until Apply gives it a
    // height and shows it.
    root.SetActive(false);
    return view;
}

// Takes the height in window pixels and the backing colour as four floats: red, green, blue,
// alpha. A hidden banner returns before reading either, so each call that shows it must pass
// current values.
void StandInBannerView::Apply(bool visible, float heightPixels, const float backing[4]) {
    GetGameObject().SetActive(visible);
    if (!visible) return;
    const float height = heightPixels * CanvasUnitsPerPixel();
    if (engine::ui::Image* image = _backing.Get()) {
        RectOf(image->GetGameObject()).SetSizeDelta({0.0f, height});
        image->SetColor(Color(backing[0], backing[1], backing[2], backing[3]));
    }
    // A phone banner is 320 x 50 points: narrower than the screen, centred on the backing.
    if (engine::ui::Image* image = _strip.Get()) RectOf(image->GetGameObject()).SetSizeDelta({height * 6.4f, height});
}

}  // namespace services
