#pragma once
#include <vector>

#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/ShopPopup/BundleOfferView.h"
#include "ApplicationScope/UI/ShopPopup/CoinPackView.h"
#include "ApplicationScope/UI/ShopPopup/FreeCoinPackView.h"
#include "ApplicationScope/UI/ShopPopup/NoAdsOfferView.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopup.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class ShopPopupController;

// The shop's view: a header with the coin holder and close button over a scroll list. The
// list's column holds the starter pack, the bundles, the remove-ads card and the grid of the
// free pack and the coin packs; the short page shows two bundle slots and two coin packs, and
// "more offers" unfolds the rest. The column lays itself out in code (LayoutItems), so the
// slide-in can move its items freely between two layouts.
class ShopPopup final : public BasePopup {
public:
    static constexpr float MOVE_EACH_DELAY = 0.03f;
    static constexpr float MOVE_AMOUNT = 1100.0f;
    static constexpr float MOVE_DURATION = 0.4f;
    static constexpr float LOADING_ELLIPSE_ROTATION_DURATION = 1.0f;
    static constexpr int DEFAULT_VISIBLE_BUNDLE_OFFER_VIEW_COUNT = 2;
    static constexpr int VISIBLE_COIN_PACK_VIEW_COUNT = 2;
    static constexpr int INITIAL_FINAL_POSITIONS_CAPACITY = 8;
    static constexpr const char* FREE_COIN_PACK_VISUAL_ID = "free_coin_pack";
    static constexpr const char* GAMEPLAY_INPUT_LOCK_SOURCE = "ShopPopup";
    static constexpr int GRID_COLUMNS = 3;
    static constexpr float ITEM_SPACING = 24.0f;

    static void RegisterTemplate();
    static engine::GameObject& BuildTemplate(engine::GameObject* parent);

    void Initialize(BasePopupController& popupController) override;
    void Reset() override;
    void OnShown(const PopupOpenData* openData) override;
    void OnHide() override;
    void StartShowAnimation() override;
    void OnDestroy() override;

    void ToggleLoadingPanel(bool state);
    void UpdateCoinAmount(int amount);
    CoinHolderView* GetCoinHolderView() const { return _coinHolderView.Get(); }
    void OnClickMoreOfferButton();

    // ---- queries (tests and the window checks) ----
    VorelPressEffectButton* GetCloseButton() const { return _closeButton.Get(); }
    VorelPressEffectButton* GetMoreOffersButton() const { return _moreOffersButton.Get(); }
    bool IsMoreOffersButtonShown() const;
    bool IsLoadingPanelShown() const;
    bool IsScrollEnabled() const;
    bool IsShowAnimationRunning() const { return _showSequence.IsActive(); }
    BundleOfferView* GetStarterPackView() const { return _starterPackView.Get(); }
    std::vector<BundleOfferView*> GetBundleOfferViews() const;
    NoAdsOfferView* GetNoAdsOfferView() const { return _noAdsOfferView.Get(); }
    FreeCoinPackView* GetFreeCoinPackView() const { return _freeCoinPackView.Get(); }
    std::vector<CoinPackView*> GetCoinPackViews() const;
    engine::ui::RectTransform* GetMoreOffersButtonRect() const;
    float GetMoreOffersButtonDefaultY() const { return _moreOffersButtonDefaultY; }
    engine::ui::ScrollRect* GetScrollRect() const { return _scrollRect.Get(); }

private:
    void CreateOffers();
    void RefreshStarterPackSlot();
    void HideFoldedOffers();
    // Places the column's active items top-down and the grid's cells in rows; sizes the content.
    void LayoutItems();
    void RestoreVisualState();
    void KillSequences();
    void SetScrollEnabled(bool enabled);
    void ScrollToTop();

    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<CoinHolderView> _coinHolderView;
    engine::WeakRef<VorelPressEffectButton> _closeButton;
    engine::WeakRef<VorelPressEffectButton> _moreOffersButton;
    engine::WeakRef<engine::GameObject> _moreOffersRoot;  // what the layout moves
    engine::WeakRef<engine::ui::ScrollRect> _scrollRect;
    engine::WeakRef<engine::ui::RectTransform> _content;  // the bundle column
    engine::WeakRef<engine::ui::RectTransform> _packGrid;
    engine::WeakRef<engine::GameObject> _loadingPanel;
    engine::WeakRef<engine::ui::Image> _loadingEllipse;

    engine::WeakRef<BundleOfferView> _starterPackView;
    std::vector<engine::WeakRef<BundleOfferView>> _bundleOfferViews;
    engine::WeakRef<NoAdsOfferView> _noAdsOfferView;
    engine::WeakRef<FreeCoinPackView> _freeCoinPackView;
    std::vector<engine::WeakRef<CoinPackView>> _coinPackViews;
    int _visibleBundleOfferViewCount = DEFAULT_VISIBLE_BUNDLE_OFFER_VIEW_COUNT;
    bool _starterPackSlotReplacedByBundle = false;
    bool _areOffersCreated = false;

    bool _openedFromGameplay = false;
    bool _wasBannerShown = false;
    engine::Sequence _showSequence;
    engine::Tween _loadingRotation;
    std::vector<engine::WeakRef<engine::ui::RectTransform>> _animatableItems;
    std::vector<engine::Vector2> _finalPositions;
    float _moreOffersButtonDefaultY = 0.0f;

    ShopPopupController* _controller = nullptr;
    VorelLockHold _gameplayLockHold;
};
