/*
 * Builds the shop popup and runs it through opening, slide-in, unfolding and closing.
 * BuildTemplate creates the frame, and the first Initialize adds the offer views from the
 * controller's product lists. Each opening refreshes the views, folds the surplus ones away and
 * lays out the column; StartShowAnimation then slides the visible items in. Active flags decide
 * what counts: they are set first, and LayoutItems then places whatever is active.
 * _animatableItems and _finalPositions remember where sliding items belong, so an interrupted
 * slide can be put right.
 */
#include "ApplicationScope/UI/ShopPopup/ShopPopup.h"

#include <algorithm>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/ShopPopup/BundleOfferView.h"
#include "ApplicationScope/UI/ShopPopup/CoinPackView.h"
#include "ApplicationScope/UI/ShopPopup/FreeCoinPackView.h"
#include "ApplicationScope/UI/ShopPopup/NoAdsOfferView.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupOpenData.h"
#include "ApplicationScope/UI/ShopPopup/ShopSprites.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "DataScope/DataScope.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {
using engine::ui::Color;
using engine::ui::RectTransform;
constexpr const char* VIEW_NAME = "ShopPopup";
constexpr float BOX_WIDTH = 1000.0f;
constexpr float BOX_HEIGHT = 2160.0f;
constexpr float BAND_HEIGHT = 200.0f;
// Space kept above the offers for the header band and the coin holder row, measured from the top
// of the box.
constexpr float BODY_TOP = 340.0f;
constexpr float BODY_BOTTOM = 40.0f;
constexpr float COLUMN_WIDTH = 920.0f;
constexpr float MORE_OFFERS_HEIGHT = 130.0f;
constexpr Color HEADER_BAND_COLOR = Color::FromBytes(64, 112, 200);
constexpr Color LOADING_VEIL_COLOR = Color::FromBytes(20, 28, 48, 200);
constexpr Color LOADING_ELLIPSE_COLOR = Color::FromBytes(255, 214, 90);

}  // namespace

void ShopPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

// The order of creation matters: later siblings lie over earlier ones, so offers come first, then
// the loading veil, then header, close button and coin holder. The root is handed back through
// CreatePopupRoot's last argument.
engine::GameObject& ShopPopup::BuildTemplate(engine::GameObject* parent) {
    // Has to come before the widgets below that refer to the shop's sprites.
    ShopSprites::EnsureRegistered();
    engine::GameObject* root = nullptr;
    RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, {BOX_WIDTH, BOX_HEIGHT}, root);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<ShopPopup>();
    popup.SetTransformBase(&box);

    // The body first, so that the loading veil over it stays under the header and its close button.
    RectTransform& viewport = UIBuilder::CreateStretched("Viewport", base);
    // The side offsets come to 30 and -30: the viewport is 940 wide, 10 more on each side than the
    // 920 column, so the mask does not cut right at the cards' edges.
    viewport.SetOffsetMin({(BOX_WIDTH - COLUMN_WIDTH) / 2.0f - 10.0f, BODY_BOTTOM});
    viewport.SetOffsetMax({-(BOX_WIDTH - COLUMN_WIDTH) / 2.0f + 10.0f, -BODY_TOP});
    // Nearly invisible, but it takes touches, so a drag that begins between two cards still
    // reaches the scroll area.
    UIBuilder::AddImage(viewport.GetGameObject(), UIBuilder::WHITE_SPRITE, Color::White().WithAlpha(0.01f), true);
    viewport.GetGameObject().AddComponent<engine::ui::Mask>();
    RectTransform& content =
        UIBuilder::CreateRect("BundleContent", viewport.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, {COLUMN_WIDTH, 0.0f});
    // With the pivot at the top, a change of height in LayoutItems extends the content downwards
    // and leaves its top edge in place.
    content.SetPivot({0.5f, 1.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    auto& scroll = viewport.GetGameObject().AddComponent<engine::ui::ScrollRect>();
    scroll.SetViewport(&viewport);
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);
    // Vertical scrolling stays off while the offers are folded; OnClickMoreOfferButton turns it
    // on.
    scroll.SetVertical(false);
    popup._scrollRect = &scroll;
    popup._content = &content;
    RectTransform& grid =
        UIBuilder::CreateRect("PackGrid", content.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f}, {COLUMN_WIDTH, 0.0f});
    // The top pivot is what LayoutItems relies on when it places the grid by its top edge and the
    // other items by their centre.
    grid.SetPivot({0.5f, 1.0f});
    popup._packGrid = &grid;
    // The button rests in a holder that the layout moves: a pressed button sinks from the place
    // it had when it was set up, so it must not be moved itself.
    RectTransform& moreHolder = UIBuilder::CreateRect("MoreOffersButtonRoot", content.GetGameObject(), {0.5f, 1.0f}, {0.0f, 0.0f},
                                                      {600.0f, MORE_OFFERS_HEIGHT});
    popup._moreOffersRoot = &moreHolder.GetGameObject();
    popup._moreOffersButton =
        &VorelPressEffectButton::Create("MoreOffersButton", moreHolder.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                        {600.0f, MORE_OFFERS_HEIGHT}, UIBuilder::SECONDARY_BUTTON_COLOR, "", 60.0f);
    if (VorelText* text = popup._moreOffersButton.Get()->GetButtonText()) {
        text->SetFontAutoSize(30.0f, 60.0f);
        // The caption keeps clear of the button's rounded ends.
        if (engine::ui::Text* main = text->GetMainText()) {
            main->GetRectTransform().SetOffsetMin({32.0f, 0.0f});
            main->GetRectTransform().SetOffsetMax({-32.0f, 0.0f});
        }
    }

    RectTransform& loading = UIBuilder::CreateStretched("LoadingPanel", base);
    loading.SetOffsetMin({0.0f, 0.0f});
    // The veil starts 300 below the top of the box (-340 + 40), so it reaches 40 above the
    // viewport and leaves the header band free.
    loading.SetOffsetMax({0.0f, -BODY_TOP + 40.0f});
    // The veil takes the touches meant for the offers while a purchase runs.
    UIBuilder::AddImage(loading.GetGameObject(), UIBuilder::PANEL_SPRITE, LOADING_VEIL_COLOR, true);
    RectTransform& ellipse =
        UIBuilder::CreateRect("LoadingEllipse", loading.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    popup._loadingEllipse = &UIBuilder::AddImage(ellipse.GetGameObject(), ShopSprites::LOADING_ELLIPSE, LOADING_ELLIPSE_COLOR);
    // A child of the ellipse, so it turns with it; this small spot near the rim is what makes the
    // rotation visible.
    RectTransform& gap =
        UIBuilder::CreateRect("LoadingGap", ellipse.GetGameObject(), {0.5f, 1.0f}, {0.0f, -12.0f}, {44.0f, 44.0f});
    UIBuilder::AddImage(gap.GetGameObject(), UIBuilder::CIRCLE_SPRITE, LOADING_VEIL_COLOR);
    popup._loadingPanel = &loading.GetGameObject();
    loading.GetGameObject().SetActive(false);

    RectTransform& band =
        UIBuilder::CreateRect("HeaderBase", base, {0.5f, 1.0f}, {0.0f, -BAND_HEIGHT / 2.0f}, {BOX_WIDTH, BAND_HEIGHT});
    UIBuilder::AddImage(band.GetGameObject(), UIBuilder::PANEL_SPRITE, HEADER_BAND_COLOR);
    RectTransform& title =
        UIBuilder::CreateRect("HeaderText", band.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 130.0f});
    popup._headerText = &WidgetBuilder::AddLabel(title.GetGameObject(), 96.0f, Color::White());
    popup._closeButton = &PopupCardLook::AddCloseButton(base, "CloseButton", {1.0f, 1.0f}, {-90.0f, -BAND_HEIGHT / 2.0f});
    RectTransform& holderRow = UIBuilder::CreateRect("CoinHolderRow", base, {0.5f, 1.0f}, {0.0f, -270.0f}, {330.0f, 96.0f});
    popup._coinHolderView = &CoinHolderView::Create(holderRow.GetGameObject());
    return *root;
}

// ---- lifecycle ----

void ShopPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Null if the popup is given another kind of controller. The uses below check for that.
    _controller = dynamic_cast<ShopPopupController*>(&popupController);
    ShopPopupController* controller = _controller;
    if (VorelPressEffectButton* close = _closeButton.Get()) {
        close->Initialize(&InputLock::ShopInputLock(), SoundType::UIClickNoSlide);
        // A press while the popup is not open is ignored, so it cannot ask for a second hide.
        close->AddListener([controller] {
            if (controller != nullptr && controller->IsOpen()) controller->Hide(nullptr, nullptr);
        });
    }
    if (VorelPressEffectButton* more = _moreOffersButton.Get()) {
        more->Initialize(&InputLock::ShopInputLock(), SoundType::UIClickNoSlide);
        more->AddListener([this] { OnClickMoreOfferButton(); });
    }
    if (CoinHolderView* holder = _coinHolderView.Get()) {
        // Inside the shop the holder only shows the amount: its plus would open the shop again.
        holder->Initialize(&InputLock::ShopInputLock(), nullptr, 0);
        holder->TogglePlusButton(false);
    }
    // Initialize can run again on the same view; the flag keeps the offers from being created
    // twice.
    if (!_areOffersCreated) CreateOffers();
}

// Creates one view per offer. The order of children becomes the order on screen: starter pack,
// bundles, remove-ads card, grid, more-offers button. Missing products are skipped, so a section
// can be absent.
void ShopPopup::CreateOffers() {
    _areOffersCreated = true;
    engine::ui::RectTransform* content = _content.Get();
    engine::ui::RectTransform* grid = _packGrid.Get();
    if (_controller == nullptr || content == nullptr || grid == nullptr) return;
    engine::GameObject& column = content->GetGameObject();
    _visibleBundleOfferViewCount = DEFAULT_VISIBLE_BUNDLE_OFFER_VIEW_COUNT;

    const auto starter = _controller->GetIAPProductData(IAPGroupType::StarterPackProduct);
    if (!starter.empty() && starter.front() != nullptr) {
        BundleOfferView& view = BundleOfferView::Create(column, true);
        view.Initialize(_controller, *starter.front(), _controller->GetBundleVisualData(starter.front()->ID));
        _starterPackView = &view;
        // The starter pack takes one of the visible places, so one bundle fewer is shown beside
        // it.
        _visibleBundleOfferViewCount = DEFAULT_VISIBLE_BUNDLE_OFFER_VIEW_COUNT - 1;
    }
    const auto bundles = _controller->GetIAPProductData(IAPGroupType::Bundle);
    for (size_t i = 0; i < bundles.size(); ++i) {
        // Null entries are skipped before counting, so they do not use up a visible place.
        if (bundles[i] == nullptr) continue;
        BundleOfferView& view = BundleOfferView::Create(column, false);
        view.Initialize(_controller, *bundles[i], _controller->GetBundleVisualData(bundles[i]->ID));
        _bundleOfferViews.emplace_back(&view);
        // The view is already in the list, so the size is its place counted from one. Views past
        // the limit are created all the same and wait hidden for the unfolding.
        if (static_cast<int>(_bundleOfferViews.size()) > _visibleBundleOfferViewCount) view.Hide();
    }
    const auto noAds = _controller->GetIAPProductData(IAPGroupType::NoAdsProduct);
    // Only the first product of this group is used.
    if (!noAds.empty() && noAds.front() != nullptr) {
        NoAdsOfferView& view = NoAdsOfferView::Create(column);
        view.Initialize(_controller, *noAds.front());
        _noAdsOfferView = &view;
    }
    FreeCoinPackView& free = FreeCoinPackView::Create(grid->GetGameObject());
    // Keeps the free pack in the grid's top left cell, ahead of the priced packs.
    free.GetGameObject().SetAsFirstSibling();
    free.Initialize(_controller, _controller->GetPackVisualData(FREE_COIN_PACK_VISUAL_ID),
                    ShopPopupController::FREE_PACK_COIN_REWARD);
    _freeCoinPackView = &free;
    // The grid goes after the cards, and the more-offers button after the grid.
    grid->GetGameObject().SetAsLastSibling();
    if (engine::GameObject* more = _moreOffersRoot.Get()) more->SetAsLastSibling();
    const auto packs = _controller->GetIAPProductData(IAPGroupType::Pack);
    for (const IAPProductData* pack : packs) {
        if (pack == nullptr) continue;
        // A pack shows its first reward only. One without rewards gets a default RewardItemData,
        // so the view always has a value to print.
        const RewardItemData reward =
            pack->RewardItemData && !pack->RewardItemData->empty() ? pack->RewardItemData->front() : RewardItemData{};
        CoinPackView& view = CoinPackView::Create(grid->GetGameObject());
        view.Initialize(_controller, *pack, reward, _controller->GetPackVisualData(pack->ID));
        _coinPackViews.emplace_back(&view);
        if (static_cast<int>(_coinPackViews.size()) > VISIBLE_COIN_PACK_VIEW_COUNT) view.Hide();
    }
    LayoutItems();
    // Read after LayoutItems, because until then the holder still stands where BuildTemplate put
    // it.
    if (engine::ui::RectTransform* more = GetMoreOffersButtonRect()) _moreOffersButtonDefaultY = more->AnchoredPosition().y;
}

// Returns the popup to its folded, resting state and resets each offer view, with the base class
// last. The lock is released here whether or not OnHide ran before.
void ShopPopup::Reset() {
    RestoreVisualState();
    _gameplayLockHold.Release();
    _openedFromGameplay = false;
    _wasBannerShown = false;
    if (VorelPressEffectButton* close = _closeButton.Get()) close->ResetButton();
    if (VorelPressEffectButton* more = _moreOffersButton.Get()) more->ResetButton();
    for (const auto& view : _bundleOfferViews) {
        if (BundleOfferView* bundle = view.Get()) bundle->Reset();
    }
    if (BundleOfferView* starter = _starterPackView.Get()) starter->Reset();
    if (NoAdsOfferView* noAds = _noAdsOfferView.Get()) noAds->Reset();
    for (const auto& view : _coinPackViews) {
        if (CoinPackView* pack = view.Get()) pack->Reset();
    }
    if (FreeCoinPackView* free = _freeCoinPackView.Get()) free->Reset();
    BasePopup::Reset();
}

// A popup destroyed while open must not leave gameplay input locked, nor a slide-in running on its
// items.
void ShopPopup::OnDestroy() {
    KillSequences();
    _gameplayLockHold.Release();
}

// ---- opening and closing ----

void ShopPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_shop"));
    if (VorelPressEffectButton* more = _moreOffersButton.Get()) {
        if (VorelText* text = more->GetButtonText()) text->SetText(LocalizationSystem::Localize("id_more_offers"));
    }
    // The views refresh their own content first; which of them are visible is settled further
    // down.
    if (BundleOfferView* starter = _starterPackView.Get()) starter->OnShown();
    for (const auto& view : _bundleOfferViews) {
        if (BundleOfferView* bundle = view.Get()) bundle->OnShown();
    }
    if (NoAdsOfferView* noAds = _noAdsOfferView.Get()) noAds->OnShown();
    for (const auto& view : _coinPackViews) {
        if (CoinPackView* pack = view.Get()) pack->OnShown();
    }
    if (FreeCoinPackView* free = _freeCoinPackView.Get()) free->OnShown();

    // Null when there is no open data or it is of another type; the shop then counts as opened
    // from outside gameplay.
    const auto* data = dynamic_cast<const ShopPopupOpenData*>(openData);
    _openedFromGameplay = data != nullptr && data->OpenedFromGameplay;
    // Held for as long as the shop is open over the board, and let go in OnHide, Reset or
    // OnDestroy.
    if (_openedFromGameplay) _gameplayLockHold.Take(InputLock::GameplayInputLock(), GAMEPLAY_INPUT_LOCK_SOURCE);
    if (_controller != nullptr) UpdateCoinAmount(_controller->GetCoinAmount());

    // Comes before HideFoldedOffers, because it may raise the number of visible bundles that the
    // folding uses. LayoutItems follows once all active flags are final.
    RefreshStarterPackSlot();
    if (NoAdsOfferView* noAds = _noAdsOfferView.Get())
        noAds->GetGameObject().SetActive(_controller == nullptr || !_controller->IsNoAdsPurchased());
    HideFoldedOffers();
    if (engine::GameObject* more = _moreOffersRoot.Get()) more->SetActive(true);
    LayoutItems();
    ScrollToTop();
    // No scrolling while folded, even if the last visit ended with the list unfolded.
    SetScrollEnabled(false);

    // Remembered before the banner is hidden, so that closing brings back only a banner that was
    // there.
    _wasBannerShown = AdvertisementManager::IsBannerShown();
    if (_openedFromGameplay) {
        // The strip stays reserved, so the board does not move under the shop.
        AdvertisementManager::SetBannerAdVisible(false);
    } else {
        AdvertisementManager::ToggleBanner(false);
    }
}

// Shows the starter pack while it can be bought. Once it cannot, the freed place goes to one more
// bundle: with four bundles and two visible, the third appears. The flag allows that step only
// once, so reopening the shop does not reveal further bundles, and the count never passes the
// number of bundles.
void ShopPopup::RefreshStarterPackSlot() {
    BundleOfferView* starter = _starterPackView.Get();
    if (starter == nullptr || _controller == nullptr) return;
    const bool available = _controller->IsStarterPackAvailable();
    starter->GetGameObject().SetActive(available);
    if (available || _starterPackSlotReplacedByBundle) return;
    // Bought: the next bundle takes its slot, for the life of the view.
    _starterPackSlotReplacedByBundle = true;
    if (_visibleBundleOfferViewCount < static_cast<int>(_bundleOfferViews.size())) ++_visibleBundleOfferViewCount;
}

// Sets each flag from the view's index alone, so it works from any earlier state and can be
// repeated. It does not move anything; a LayoutItems call has to follow.
void ShopPopup::HideFoldedOffers() {
    for (size_t i = 0; i < _bundleOfferViews.size(); ++i) {
        if (BundleOfferView* view = _bundleOfferViews[i].Get())
            view->GetGameObject().SetActive(static_cast<int>(i) < _visibleBundleOfferViewCount);
    }
    for (size_t i = 0; i < _coinPackViews.size(); ++i) {
        if (CoinPackView* view = _coinPackViews[i].Get())
            view->GetGameObject().SetActive(static_cast<int>(i) < VISIBLE_COIN_PACK_VIEW_COUNT);
    }
}

// Undoes what OnShown did, using the matching banner call for each way of opening.
// _openedFromGameplay must still hold the value from that opening; Reset clears it.
void ShopPopup::OnHide() {
    RestoreVisualState();
    if (_openedFromGameplay) _gameplayLockHold.Release();
    if (_wasBannerShown) {
        if (_openedFromGameplay) {
            AdvertisementManager::SetBannerAdVisible(true);
        } else {
            AdvertisementManager::ToggleBanner(true);
        }
    }
    BasePopup::OnHide();
}

// The slide-in is killed first, otherwise it would go on moving items that are put back here.
// Unfolded offers are folded again, so the next opening starts from the short list.
void ShopPopup::RestoreVisualState() {
    KillSequences();
    ToggleLoadingPanel(false);
    // Every moved item back where the layout puts it.
    for (size_t i = 0; i < _animatableItems.size() && i < _finalPositions.size(); ++i) {
        if (engine::ui::RectTransform* item = _animatableItems[i].Get()) item->SetAnchoredPosition(_finalPositions[i]);
    }
    _animatableItems.clear();
    _finalPositions.clear();
    SetScrollEnabled(true);
    ScrollToTop();
    if (engine::GameObject* more = _moreOffersRoot.Get()) more->SetActive(true);
    HideFoldedOffers();
    LayoutItems();
}

// The member is cleared before the kill, so the popup no longer holds the sequence while it is
// being stopped. Killing leaves items wherever they were, which is why callers set them back from
// _finalPositions.
void ShopPopup::KillSequences() {
    engine::Sequence show = _showSequence;
    _showSequence = {};
    show.Kill(false);
}

// ---- the slide-in ----

void ShopPopup::StartShowAnimation() {
    // A call during a running slide starts over: the old sequence is stopped, the items go back to
    // their places, and the layout is redone before new end positions are read. Without that,
    // shifted positions would be recorded as final ones.
    SetScrollEnabled(false);
    KillSequences();
    for (size_t i = 0; i < _animatableItems.size() && i < _finalPositions.size(); ++i) {
        if (engine::ui::RectTransform* item = _animatableItems[i].Get()) item->SetAnchoredPosition(_finalPositions[i]);
    }
    LayoutItems();
    _animatableItems.clear();
    _finalPositions.clear();
    _finalPositions.reserve(INITIAL_FINAL_POSITIONS_CAPACITY);
    engine::ui::RectTransform* content = _content.Get();
    engine::ui::RectTransform* grid = _packGrid.Get();
    if (content == nullptr || grid == nullptr) return;
    engine::GameObject* moreObject = _moreOffersRoot.Get();
    for (int i = 0; i < content->GetGameObject().ChildCount(); ++i) {
        engine::GameObject& child = content->GetGameObject().GetChild(i);
        // The grid is left out because its cells slide one by one; moving it too would shift them
        // twice. The more-offers holder is added later so that it comes last.
        if (!child.ActiveSelf() || &child == &grid->GetGameObject() || &child == moreObject) continue;
        if (engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(child)) _animatableItems.emplace_back(rect);
    }
    for (int i = 0; i < grid->GetGameObject().ChildCount(); ++i) {
        engine::GameObject& child = grid->GetGameObject().GetChild(i);
        if (!child.ActiveSelf()) continue;
        if (engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(child)) _animatableItems.emplace_back(rect);
    }
    // Taken before the button is added, so that index itemCount means the button in the timing
    // below.
    const size_t itemCount = _animatableItems.size();
    if (moreObject != nullptr && moreObject->ActiveSelf())
        _animatableItems.emplace_back(engine::ui::RectTransform::Of(*moreObject));

    engine::Sequence sequence = engine::Tweens::CreateSequence();
    for (size_t i = 0; i < _animatableItems.size(); ++i) {
        engine::ui::RectTransform* item = _animatableItems[i].Get();
        if (item == nullptr) continue;
        // The place given by LayoutItems is the end of the slide; the item is then moved left by
        // MOVE_AMOUNT, and only x is animated.
        const engine::Vector2 final = item->AnchoredPosition();
        _finalPositions.push_back(final);
        item->SetAnchoredPosition({final.x - MOVE_AMOUNT, final.y});
        // The more-offers button comes one step after the last item.
        const float at = static_cast<float>(i < itemCount ? i : itemCount + 1) * MOVE_EACH_DELAY;
        // With five items, they start after 0 to 4 delays and the button after 6.
        sequence.Insert(at, engine::Tweens::AnchorPosX(*item, final.x, MOVE_DURATION).SetEase(engine::Ease::OutCubic));
    }
    // Ties the sequence to the popup's object.
    sequence.SetLink(GetGameObject());
    _showSequence = sequence;
}

// ---- more offers ----

void ShopPopup::OnClickMoreOfferButton() {
    TavrixLog::Log("More offers unfolded.", "UI");
    // The unfolded list can be taller than the viewport, so scrolling is allowed from here until
    // the popup is restored or shown again.
    SetScrollEnabled(true);
    if (engine::GameObject* more = _moreOffersRoot.Get()) more->SetActive(false);
    // Items still sliding in land at once, so the unfolded list lays out from their places.
    KillSequences();
    for (size_t i = 0; i < _animatableItems.size() && i < _finalPositions.size(); ++i) {
        if (engine::ui::RectTransform* item = _animatableItems[i].Get()) item->SetAnchoredPosition(_finalPositions[i]);
    }
    // Activates every bundle and pack whatever the visible count. The count itself is unchanged,
    // which lets HideFoldedOffers fold the list again later.
    for (const auto& view : _bundleOfferViews) {
        if (BundleOfferView* bundle = view.Get()) bundle->GetGameObject().SetActive(true);
    }
    for (const auto& view : _coinPackViews) {
        if (CoinPackView* pack = view.Get()) pack->GetGameObject().SetActive(true);
    }
    LayoutItems();
}

// ---- layout ----

void ShopPopup::LayoutItems() {
    // Places the active children only, so it must run after every change of an active flag. The
    // grid is done first, because the column needs its finished height.
    engine::ui::RectTransform* content = _content.Get();
    engine::ui::RectTransform* grid = _packGrid.Get();
    if (content == nullptr || grid == nullptr) return;
    // The grid: cells of the coin pack size in rows of three, filled from the top left.
    int cell = 0;
    const float cellWidth = CoinPackView::CELL_WIDTH;
    const float cellHeight = CoinPackView::CELL_HEIGHT;
    // What the cells leave free is shared among the gaps: (920 - 3 * 290) / 2 = 25, so the cell
    // centres lie at 145, 460 and 775.
    const float gridSpacing = (COLUMN_WIDTH - GRID_COLUMNS * cellWidth) / (GRID_COLUMNS - 1);
    for (int i = 0; i < grid->GetGameObject().ChildCount(); ++i) {
        engine::GameObject& child = grid->GetGameObject().GetChild(i);
        engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(child);
        if (!child.ActiveSelf() || rect == nullptr) continue;
        const int row = cell / GRID_COLUMNS;
        const int column = cell % GRID_COLUMNS;
        // Cards are created with a top-centre anchor; the positions below count from the grid's
        // top left corner.
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect->SetAnchoredPosition(
            {column * (cellWidth + gridSpacing) + cellWidth / 2.0f, -(row * (cellHeight + ITEM_SPACING) + cellHeight / 2.0f)});
        ++cell;
    }
    // Rounds up to whole rows: four cells give (4 + 2) / 3 = 2, and an empty grid gives 0.
    const int rows = (cell + GRID_COLUMNS - 1) / GRID_COLUMNS;
    // Spacing lies only between rows, and the zero case avoids a negative height.
    grid->SetSizeDelta({COLUMN_WIDTH, rows > 0 ? rows * cellHeight + (rows - 1) * ITEM_SPACING : 0.0f});

    // The column: every active child under the one before it.
    float y = 0.0f;
    for (int i = 0; i < content->GetGameObject().ChildCount(); ++i) {
        engine::GameObject& child = content->GetGameObject().GetChild(i);
        engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(child);
        if (!child.ActiveSelf() || rect == nullptr) continue;
        const float height = rect->SizeDelta().y;
        // y is the next item's top edge. The grid is placed by that edge; other items hang from
        // their centre, so a 400 high card at the top goes to -200.
        if (rect == grid) {
            rect->SetAnchoredPosition({0.0f, -y});
        } else {
            rect->SetAnchoredPosition({0.0f, -(y + height / 2.0f)});
        }
        y += height + ITEM_SPACING;
    }
    // Removes the spacing counted after the last item. For an empty column that would be negative,
    // hence the limit at 0.
    content->SetSizeDelta({COLUMN_WIDTH, std::max(0.0f, y - ITEM_SPACING)});
}

void ShopPopup::SetScrollEnabled(bool enabled) {
    if (engine::ui::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->SetVertical(enabled);
        // Stops leftover movement, so a fling does not carry on after the switch.
        scroll->SetVelocity({0.0f, 0.0f});
    }
}

void ShopPopup::ScrollToTop() {
    // 1 is the top end of the normalised range, 0 the bottom.
    if (engine::ui::ScrollRect* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
}

// ---- loading and coins ----

void ShopPopup::ToggleLoadingPanel(bool state) {
    engine::GameObject* panel = _loadingPanel.Get();
    engine::ui::Image* ellipse = _loadingEllipse.Get();
    // Stops the earlier rotation before another starts, so repeated calls do not leave two tweens
    // turning the same ellipse. The angle goes back to 0 so that each spin begins alike.
    if (_loadingRotation.IsActive()) _loadingRotation.Kill(false);
    _loadingRotation = {};
    if (ellipse != nullptr) ellipse->GetTransform().SetLocalRotationZ(0.0f);
    if (panel != nullptr) panel->SetActive(state);
    if (!state || ellipse == nullptr) return;
    // One full turn, repeated without end until the next call kills it. The linear ease keeps the
    // speed even across each restart.
    _loadingRotation = engine::Tweens::LocalRotate(ellipse->GetTransform(), -360.0f, LOADING_ELLIPSE_ROTATION_DURATION)
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(-1, engine::LoopType::Restart);
}

void ShopPopup::UpdateCoinAmount(int amount) {
    if (CoinHolderView* holder = _coinHolderView.Get()) holder->SetCoinAmount(amount);
}

// ---- queries ----

bool ShopPopup::IsMoreOffersButtonShown() const {
    // Reads the holder's flag, since it is the holder that is switched on and off, not the button
    // in it.
    const engine::GameObject* more = _moreOffersRoot.Get();
    return more != nullptr && more->ActiveSelf();
}

bool ShopPopup::IsLoadingPanelShown() const {
    const engine::GameObject* panel = _loadingPanel.Get();
    return panel != nullptr && panel->ActiveSelf();
}

bool ShopPopup::IsScrollEnabled() const {
    const engine::ui::ScrollRect* scroll = _scrollRect.Get();
    return scroll != nullptr && scroll->Vertical();
}

// Includes bundles that are folded away, but not the starter pack, which is kept apart. Views that
// are gone are left out, so an index here need not match the internal list.
std::vector<BundleOfferView*> ShopPopup::GetBundleOfferViews() const {
    std::vector<BundleOfferView*> views;
    for (const auto& view : _bundleOfferViews) {
        if (BundleOfferView* bundle = view.Get()) views.push_back(bundle);
    }
    return views;
}

// Holds the priced packs only, hidden ones included; the free pack is not among them.
std::vector<CoinPackView*> ShopPopup::GetCoinPackViews() const {
    std::vector<CoinPackView*> views;
    for (const auto& view : _coinPackViews) {
        if (CoinPackView* pack = view.Get()) views.push_back(pack);
    }
    return views;
}

// Returns the holder's rect, as that is what the layout and the slide-in move. Null if the holder
// is gone.
engine::ui::RectTransform* ShopPopup::GetMoreOffersButtonRect() const {
    engine::GameObject* more = _moreOffersRoot.Get();
    return more != nullptr ? engine::ui::RectTransform::Of(*more) : nullptr;
}
