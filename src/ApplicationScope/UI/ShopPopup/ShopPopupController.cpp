/*
 * Runs the logic behind the shop view: it looks up prices and visuals, sends purchases to the IAP
 * manager and hands out the free coin pack. A purchase starts in PurchaseProduct and ends in a
 * success, failure or no-connection handler, all of which finish in CloseWithResult. A free claim
 * stores the coins and the claim time first, then plays the coin flight under the shop input lock
 * until OnFreeCoinCollectComplete releases it. The stored claim time is the one source for both
 * the pack's availability and its timer's end. The managers, the data scope and the popup may each
 * be null, so they are checked before use.
 */
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"

#include <fmt/format.h>

#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/ShopPopup/FreeCoinPackView.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopup.h"
#include "ApplicationScope/UI/ShopResultPopup/PurchaseResultEnum.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/IAPSystem/IAPManager.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "DataScope/PlayerPrefsManager.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Prefs.h"

namespace Keys = PlayerConfigKeyConstants;

void ShopPopupController::DeclareMembers(InjectionMembers& members) {
    // Optional: scopes built for tests of other screens carry no store; the shop then sells
    // nothing and says there is no connection.
    members.Of<ShopPopupController, BasePopupController>()
        .InjectOptional(_iapManager)
        .InjectOptional(_timeManager)
        .InjectOptional(_connectivityManager)
        .InjectOptional(_visualFXManager);
}

void ShopPopupController::Initialize() {
    BasePopupController::Initialize();
    _shopPopup = dynamic_cast<ShopPopup*>(_popup);
    // Coin displays also refresh on the grant event, apart from the purchase callbacks. When both
    // run for one purchase the repeat changes nothing, because RefreshCoinAmounts passes on the
    // current total, not a difference.
    if (_iapManager != nullptr)
        _grantedConnection = _iapManager->OnPurchaseGranted.Subscribe([this](const std::string&) { RefreshCoinAmounts(); });
}

void ShopPopupController::Reset() {
    // Disconnected first, so a grant cannot reach a controller that is half reset.
    _grantedConnection.Disconnect();
    _lifetime.Renew();
    // The flag tells whether the free pack still holds the shop lock, so it must be read before
    // the next line clears it. A reset in mid-flight would otherwise leave the shop input locked.
    if (_isFreeCoinAnimationPlaying) _shopLockHold.Release();
    _isFreeCoinAnimationPlaying = false;
    BasePopupController::Reset();
    _shopPopup = nullptr;
}

// ---- catalogue and look ----

int ShopPopupController::GetCoinAmount() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0;
}

std::vector<const IAPProductData*> ShopPopupController::GetIAPProductData(IAPGroupType group) const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetIAPProductDataList(group) : std::vector<const IAPProductData*>{};
}

// Loads the visuals on first use and keeps them; Reset does not drop them. If the asset is missing
// or does not parse, an empty set is stored in its place, so the error is logged once and the load
// is not tried again.
const ShopVisualsData& ShopPopupController::VisualsData() {
    if (!_visualsData) {
        const ResourcesScope* resources = GetResourcesScope();
        const std::optional<nlohmann::json> asset = resources != nullptr ? resources->GetShopVisualsData() : std::nullopt;
        _visualsData = asset ? ShopVisualsData::FromJson(*asset) : std::nullopt;
        if (!_visualsData) {
            TavrixLog::ErrorLog("The shop visuals could not be read.", "UI");
            _visualsData = ShopVisualsData{};
        }
    }
    return *_visualsData;
}

const BundleVisualData* ShopPopupController::GetBundleVisualData(const std::string& productId) {
    return VisualsData().GetBundleVisualDataByID(productId);
}

const PackVisualData* ShopPopupController::GetPackVisualData(const std::string& productId) {
    return VisualsData().GetPackVisualDataByID(productId);
}

bool ShopPopupController::IsStarterPackAvailable() const {
    // Without a store the starter pack counts as available.
    return _iapManager == nullptr || _iapManager->IsStarterPackAvailable();
}

bool ShopPopupController::IsNoAdsPurchased() const {
    const DataScope* data = GetDataScope();
    // Only the exact value 1 means purchased; with no data scope the answer is no.
    return data != nullptr && data->GetPlayerConfig(Keys::IS_REMOVE_ADS_PLAYER_KEY) == 1;
}

// An empty string stands for "no localized price". A missing IAP manager yields the same empty
// string, so both cases fall back to the default price.
std::string ShopPopupController::GetProductPrice(const std::string& productId, const std::string& defaultPrice) const {
    const std::string price = _iapManager != nullptr ? _iapManager->GetProductLocalizedPrice(productId) : std::string();
    if (price.empty()) {
        TavrixLog::WarningLog(
            "Localized price not available for product: " + productId + ". Falling back to default price: " + defaultPrice,
            "IAP");
        return defaultPrice;
    }
    TavrixLog::Log("Localized price resolved for product: " + productId + ". Price: " + price, "IAP");
    return price;
}

// ---- buying ----

void ShopPopupController::PurchaseProduct(const std::string& productId) {
    // The null checks come before the calls they protect. A missing store is reported to the
    // player in the same way as a lost connection.
    if (_connectivityManager == nullptr || !_connectivityManager->IsConnected() || _iapManager == nullptr) {
        OnNoConnection();
        return;
    }
    // The panel goes up before the request. If a callback fired during the call, raising the panel
    // afterwards would leave it showing over a finished purchase.
    if (_shopPopup != nullptr) _shopPopup->ToggleLoadingPanel(true);
    _iapManager->PurchaseProduct(productId,
                                 _lifetime.Guard([this](const std::string& id, const std::vector<RewardItemData>& rewards) {
                                     OnPurchaseSuccess(id, rewards);
                                 }),
                                 _lifetime.Guard([this] { OnPurchaseFail(); }));
}

// Neither argument is used: nothing is granted here, and the displays are refreshed from the
// totals in the data scope.
void ShopPopupController::OnPurchaseSuccess(const std::string& productId, const std::vector<RewardItemData>& rewards) {
    (void)productId;
    (void)rewards;
    if (_shopPopup != nullptr) _shopPopup->ToggleLoadingPanel(false);
    RefreshCoinAmounts();
    if (_uiManager != nullptr) {
        _uiManager->RefreshInGameBoosterViews();
        // Tests the stored flag, not the product just bought, so a coin purchase by a player who
        // already owns remove-ads refreshes this view too.
        if (IsNoAdsPurchased()) _uiManager->RefreshRemoveAdsMenuView();
    }
    CloseWithResult(static_cast<int>(PurchaseResultEnum::Completed));
}

void ShopPopupController::OnPurchaseFail() {
    if (_shopPopup != nullptr) _shopPopup->ToggleLoadingPanel(false);
    CloseWithResult(static_cast<int>(PurchaseResultEnum::Failed));
}

void ShopPopupController::OnNoConnection() {
    if (_shopPopup != nullptr) _shopPopup->ToggleLoadingPanel(false);
    CloseWithResult(static_cast<int>(PurchaseResultEnum::NoConnection));
}

void ShopPopupController::CloseWithResult(int result) {
    if (_uiManager == nullptr) return;
    _uiManager->ShowShopResultPopup(result);
    // The shop may already be closed when a purchase ends, so it is hidden only if still open.
    if (IsOpen()) Hide(nullptr, nullptr);
}

// ---- the free pack ----

int64_t ShopPopupController::GetActiveFreePackCooldownSeconds() const {
    // The preference is read on each call, so switching it also changes a cooldown that is already
    // running.
    return engine::io::Prefs::GetInt(DEBUG_SHORT_COOLDOWN_PREF_KEY, 0) == 1 ? DEBUG_FREE_PACK_COOLDOWN_SECONDS
                                                                            : FREE_PACK_COOLDOWN_SECONDS;
}

bool ShopPopupController::IsFreePackAvailable() const {
    const DataScope* data = GetDataScope();
    if (data == nullptr) return false;
    const int64_t lastClaim = data->GetPlayerConfigInt64(Keys::FREE_PACK_LAST_CLAIM_TIME_KEY);
    const int64_t now = _timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic();
    // A claim time of 0 means never claimed. The end is inclusive: with a claim at 1000 and a
    // cooldown of 600, the pack is available again from 1600.
    return lastClaim == 0 || now >= lastClaim + GetActiveFreePackCooldownSeconds();
}

engine::DateTime ShopPopupController::GetFreePackEndTime() const {
    const DataScope* data = GetDataScope();
    const int64_t lastClaim = data != nullptr ? data->GetPlayerConfigInt64(Keys::FREE_PACK_LAST_CLAIM_TIME_KEY) : 0;
    // With no claim stored, this is one cooldown after the Unix epoch.
    return engine::DateTimeFromUnixSeconds(lastClaim + GetActiveFreePackCooldownSeconds());
}

void ShopPopupController::StartFreePackTimer(std::function<void()> onTimerComplete) {
    if (_timeManager == nullptr) return;
    // One timer exists under this id. Replacing the old one makes the end time follow the latest
    // claim.
    if (_timeManager->DoesTimerExist(FREE_PACK_TIMER_ID)) _timeManager->RemoveTimer(FREE_PACK_TIMER_ID);
    TimerData timer;
    timer.TimerId = FREE_PACK_TIMER_ID;
    timer.EndTime = GetFreePackEndTime();
    timer.OnComplete = _lifetime.Guard(std::move(onTimerComplete));
    _timeManager->AddTimer(std::move(timer));
}

void ShopPopupController::AddFreePackTimerListener(const TimerListenerData& listener) {
    if (_timeManager != nullptr) _timeManager->AddTimerListener(listener);
}

void ShopPopupController::RemoveFreePackTimerListener(const ITimerText* timerText) {
    if (_timeManager != nullptr) _timeManager->RemoveTimerListener(FREE_PACK_TIMER_ID, timerText);
}

// The reward is stored before the flight starts, so an interrupted animation costs the player
// nothing.
void ShopPopupController::ClaimFreePack(engine::Transform* startTransform) {
    // A second press during the flight, or once claimed, finds nothing to claim.
    if (_isFreeCoinAnimationPlaying || InputLock::ShopInputLock().IsLocked() || !IsFreePackAvailable()) return;
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    {
        // The coins and the claim time are one commit: a kill leaves both or neither.
        DataScope::Booking booking(data);
        data->UpdateInventoryItemAmount(static_cast<int>(ItemType::Coin), FREE_PACK_COIN_REWARD, FREE_PACK_SOURCE);
        data->UpdatePlayerConfigInt64(Keys::FREE_PACK_LAST_CLAIM_TIME_KEY,
                                      _timeManager != nullptr ? _timeManager->GetTime() : TimeManager::GetTimeStatic());
        data->GetPlayerPrefsManager().Save();
    }
    ToggleFreePackNotification(false);
    PlayFreeCoinCollectAnimation(startTransform);
    if (_shopPopup != nullptr) {
        // Runs after the new claim time is stored, so an availability check made from here on sees
        // the cooldown.
        if (FreeCoinPackView* free = _shopPopup->GetFreeCoinPackView()) free->RefreshState();
    }
}

void ShopPopupController::PlayFreeCoinCollectAnimation(engine::Transform* startTransform) {
    // Set before anything can finish, because OnFreeCoinCollectComplete ignores calls while the
    // flag is false.
    _isFreeCoinAnimationPlaying = true;
    _shopLockHold.Take(InputLock::ShopInputLock(), INPUT_LOCK_KEY);
    CoinHolderView* holder = _shopPopup != nullptr ? _shopPopup->GetCoinHolderView() : nullptr;
    engine::Transform* target = holder != nullptr ? holder->GetCoinImageTransform() : nullptr;
    // With nothing to animate, the claim completes at once, which releases the lock just taken.
    if (_visualFXManager == nullptr || target == nullptr || startTransform == nullptr) {
        OnFreeCoinCollectComplete();
        return;
    }
    _visualFXManager->PlayCoinCollectAnimation(
        target, startTransform, [] {}, _lifetime.Guard([this] { OnFreeCoinCollectComplete(); }),
        [holder] {
            if (holder != nullptr) holder->StartHitEffect();
        },
        UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, false);
}

void ShopPopupController::OnFreeCoinCollectComplete() {
    // Lets each flight complete once; a repeated call neither releases the lock nor refreshes
    // again.
    if (!_isFreeCoinAnimationPlaying) return;
    _isFreeCoinAnimationPlaying = false;
    _shopLockHold.Release();
    RefreshCoinAmounts();
}

void ShopPopupController::RefreshCoinAmounts() {
    const int coins = GetCoinAmount();
    if (_shopPopup != nullptr) _shopPopup->UpdateCoinAmount(coins);
    // The shop's own counter is already updated by now, so it stays right even without a UI
    // manager.
    if (_uiManager == nullptr) return;
    _uiManager->UpdateMainPanelCoinAmount(coins);
    _uiManager->UpdateInGameCoinAmount(coins);
    _uiManager->UpdateSagaJourneyCoinAmount(coins);
}

void ShopPopupController::ToggleFreePackNotification(bool state) {
    if (_uiManager != nullptr) _uiManager->ToggleFreePackNotification(state);
}
