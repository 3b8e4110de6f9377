#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ApplicationScope/DebugOptions/SROptions.h"
#include "ApplicationScope/UI/ShopPopup/ShopVisualsData.h"
#include "Core/IAPSystem/IAPGroupType.h"
#include "Core/ScopeSystem/VorelLock.h"
#include "Core/UISystem/Popup/BasePopupController.h"
#include "engine/core/LifetimeToken.h"
#include "engine/loop/Clock.h"

class ConnectivityManager;
class IAPManager;
class ITimerText;
class ShopPopup;
class TimeManager;
class VisualFXManager;
struct IAPProductData;
struct RewardItemData;
struct TimerListenerData;
namespace engine {
class Transform;
}

// The shop: sells the catalogue through the purchases manager and hands out a free coin pack
// every eight hours. A purchase shows the loading panel; its outcome closes the shop and queues
// the result popup. Main thread only.
class ShopPopupController final : public BasePopupController {
public:
    static constexpr const char* VIEW_NAME = "ShopPopup";
    static constexpr const char* FREE_PACK_TIMER_ID = "FreePackTimer";
    static constexpr int64_t FREE_PACK_COOLDOWN_SECONDS = 28800;
    static constexpr int64_t DEBUG_FREE_PACK_COOLDOWN_SECONDS = 1800;
    static constexpr int FREE_PACK_COIN_REWARD = 25;
    // The debug options' switch for the short cooldown.
    static constexpr const char* DEBUG_SHORT_COOLDOWN_PREF_KEY = SROptions::SHORT_FREE_PACK_COOLDOWN_PREF_KEY;
    static constexpr const char* FREE_PACK_SOURCE = "free_pack";
    static constexpr const char* INPUT_LOCK_KEY = "ShopPopupController";

    std::string GetControllerName() const override { return "ShopPopupController"; }
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;
    void Reset() override;

    // ---- catalogue and look ----
    int GetCoinAmount() const;
    std::vector<const IAPProductData*> GetIAPProductData(IAPGroupType group) const;
    const BundleVisualData* GetBundleVisualData(const std::string& productId);
    const PackVisualData* GetPackVisualData(const std::string& productId);
    bool IsStarterPackAvailable() const;
    bool IsNoAdsPurchased() const;
    // The store's price text, or the catalogue's when the store gives none (with a warning).
    std::string GetProductPrice(const std::string& productId, const std::string& defaultPrice) const;

    // ---- buying ----
    void PurchaseProduct(const std::string& productId);
    void OnPurchaseSuccess(const std::string& productId, const std::vector<RewardItemData>& rewards);
    void OnPurchaseFail();
    void OnNoConnection();

    // ---- the free pack ----
    bool IsFreePackAvailable() const;
    int64_t GetActiveFreePackCooldownSeconds() const;
    engine::DateTime GetFreePackEndTime() const;
    void StartFreePackTimer(std::function<void()> onTimerComplete);
    void AddFreePackTimerListener(const TimerListenerData& listener);
    void RemoveFreePackTimerListener(const ITimerText* timerText);
    // Grants the pack (when available and no flight runs) and flies the coins from startTransform.
    void ClaimFreePack(engine::Transform* startTransform);
    void PlayFreeCoinCollectAnimation(engine::Transform* startTransform);
    void OnFreeCoinCollectComplete();
    void RefreshCoinAmounts();
    void ToggleFreePackNotification(bool state);

    ShopPopup* GetShopPopup() const { return _shopPopup; }
    bool IsFreeCoinAnimationPlaying() const { return _isFreeCoinAnimationPlaying; }

protected:
    SoundType OverlayClickSoundType() const override { return SoundType::Undefined; }
    bool OverlayClickHapticEnabled() const override { return false; }

private:
    void CloseWithResult(int result);
    const ShopVisualsData& VisualsData();

    IAPManager* _iapManager = nullptr;                    // injected
    TimeManager* _timeManager = nullptr;                  // injected
    ConnectivityManager* _connectivityManager = nullptr;  // injected
    VisualFXManager* _visualFXManager = nullptr;          // injected
    ShopPopup* _shopPopup = nullptr;
    bool _isFreeCoinAnimationPlaying = false;
    VorelLockHold _shopLockHold;  // during the free coin flight
    std::optional<ShopVisualsData> _visualsData;
    engine::LifetimeToken _lifetime;  // purchase answers that come after a reset go quiet
    // Every granted purchase, also one the store delivers later with no purchase in progress
    // (an order approved after the game was closed): the coin counters show what it paid.
    engine::Event<std::string>::Connection _grantedConnection;
};
