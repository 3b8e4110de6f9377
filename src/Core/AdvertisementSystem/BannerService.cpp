/*
 * Ties the ads layer's banner events to the strip reserved in the safe area and the UI layers. A
 * show goes to TavrixAds, then the strip is sized from the best height known; while no height is
 * measurable, a per-frame routine or the loaded event applies it later. _isBannerShown decides
 * whether those late arrivals may still act, and _preserveBannerLayout keeps them from touching
 * the strip. Initialize has to follow the start of the ads layer, or no event is connected.
 */
#include "Core/AdvertisementSystem/BannerService.h"

#include <algorithm>

#include <fmt/format.h>

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/platform/Screen.h"

namespace {
constexpr const char* TAG = "Ads";
void Info(const std::string& message, const char* tag = TAG) { TavrixLog::Log(message, tag, TavrixLogType::Ads); }
}  // namespace

// The loaded, load-failed and revenue handlers capture this, so their connections are kept as
// members and have to be cut in Reset while the service still exists.
void BannerService::Initialize() {
    VorelService::Initialize();
    AdsCallbacks* callbacks = TavrixAds::BannerCallbacks();
    if (callbacks == nullptr) {
        TavrixLog::WarningLog("The ads layer has not started; banner callbacks are not connected.", TAG);
        return;
    }
    _loadedConnection =
        callbacks->OnAdLoadedEvent.Subscribe([this](const std::string&, const AdInfo&) { OnBannerAdLoadedEvent(); });
    _loadFailedConnection = callbacks->OnAdLoadFailedEvent.Subscribe(
        [this](const std::string& id, const AdErrorInfo* error) { OnBannerAdLoadFailedEvent(id, error); });
    _clickedConnection = callbacks->OnAdClickedEvent.Subscribe(
        [](const std::string&, const AdInfo&) { TavrixAnalytics::SendEvent("ad_clicked"); });
    _revenuePaidConnection = callbacks->OnAdRevenuePaidEvent.Subscribe(
        [this](const std::string& id, const AdInfo& info) { OnBannerAdRevenuePaidEvent(id, info); });
}

// Puts each instance field back to its starting value, so a later Initialize inherits no old
// height, strip mode or injected pointer. BannerActive is static and keeps its value.
void BannerService::Reset() {
    VorelService::Reset();
    StopBannerLayoutRefresh();
    // The banner this service created goes with it; otherwise the service would go on saying
    // "created" and the next application would never create one of its own.
    if (_isBannerCreated) {
        _isBannerCreated = false;
        TavrixAds::DestroyBanner();
    }
    _uiLayerManager = nullptr;
    _safeAreaService = nullptr;
    _isBannerShown = false;
    _preserveBannerLayout = false;
    _lastKnownBannerHeight = 0.0f;
    _loadedConnection.Disconnect();
    _loadFailedConnection.Disconnect();
    _clickedConnection.Disconnect();
    _revenuePaidConnection.Disconnect();
}

// The remote value is read on each call and floored: 0 or a negative number gives 1 second, 5
// gives 5.
float BannerService::TimeoutDuration() { return std::max(1.0f, RemoteValues::BannerAdData.BannerSearchTimeoutDuration); }

// A service set by hand wins over the scope's. The scope lookup is not cached, and null comes back
// when neither has one, so callers test the result.
SafeAreaService* BannerService::SafeArea() {
    if (_safeAreaService != nullptr) return _safeAreaService;
    BaseScope* scope = Scope();
    if (scope == nullptr || !scope->GetDependencyInjector().HasDependency(typeid(SafeAreaService))) return nullptr;
    return scope->GetDependencyInjector().GetDependency<SafeAreaService>();
}

// The colour is black either way; only the alpha follows the remote flag. Repeating the call after
// a create or show picks up a flag that has changed since.
void BannerService::ApplyBackgroundColor() const {
    TavrixAds::SetBannerBackgroundColor(0.0f, 0.0f, 0.0f, RemoteValues::BannerAdData.IsBackgroundVisible ? 1.0f : 0.0f);
}

void BannerService::TryCreateBanner() {
    if (!BannerActive || _isBannerCreated || !TavrixAds::IsMaxSdkInitialized()) return;
    Info("Creating banner ad...");
    // Marked before the call, so a nested TryCreateBanner would return early. When the SDK is not
    // initialized nothing is marked, and a later attempt can still create the banner.
    _isBannerCreated = true;
    TavrixAds::CreateBanner();
    ApplyBackgroundColor();
    Info("Banner ad created");
}

void BannerService::TryDestroyBanner() {
    if (!_isBannerCreated) return;
    StopBannerLayoutRefresh();
    _isBannerCreated = false;
    _isBannerShown = false;
    _preserveBannerLayout = false;
    TavrixAds::DestroyBanner();
    // Hands the strip back even when SetBannerAdVisible had been preserving it.
    ClearBannerLayout();
}

// Owns both the ad and the strip: clearing the preserve flag first lets ApplyBannerLayout take
// effect again after a spell of SetBannerAdVisible.
void BannerService::ToggleBanner(bool isActive) {
    if (!BannerActive) return;
    _preserveBannerLayout = false;
    if (isActive) {
        if (!_isBannerShown) Info("Banner ad toggled, isActive: True", "Banner");
        _isBannerShown = true;
        TavrixAds::ShowBanner();
        ApplyBackgroundColor();
        ApplyBannerLayout();
        StartBannerLayoutRefreshIfNeeded();
        return;
    }
    if (_isBannerShown) Info("Banner ad toggled, isActive: False", "Banner");
    _isBannerShown = false;
    StopBannerLayoutRefresh();
    TavrixAds::HideBanner();
    ClearBannerLayout();
}

// Shows or hides the ad alone. The strip keeps its present size, so fitted screens do not jump;
// the preserve flag holds until ToggleBanner, TryDestroyBanner or Reset clears it.
void BannerService::SetBannerAdVisible(bool isVisible) {
    if (!BannerActive) return;
    _preserveBannerLayout = true;
    if (isVisible) {
        if (!_isBannerShown) Info("Banner ad visibility changed, isVisible: True", "Banner");
        _isBannerShown = true;
        TavrixAds::ShowBanner();
        ApplyBackgroundColor();
        return;
    }
    if (_isBannerShown) Info("Banner ad visibility changed, isVisible: False", "Banner");
    _isBannerShown = false;
    StopBannerLayoutRefresh();
    TavrixAds::HideBanner();
}

void BannerService::LoadBanner() const { TavrixAds::LoadBanner(); }

services::MediationRect BannerService::GetBannerLayout() const {
    if (!TavrixAds::IsMaxSdkInitialized()) return {};
    return TavrixAds::GetBannerLayout();
}

// Scales the layout's share of the screen to reference units. With layout y 1900 and height 100
// the fraction is 0.05; on a 2000-pixel-high screen that is all safe area, y is 0.05 of REF_HEIGHT
// and the returned height 0.8 of that, 0.04 of REF_HEIGHT.
engine::Rect BannerService::GetBannerRect() const {
    const engine::Rect safe = engine::Screen::SafeArea();
    const services::MediationRect layout = GetBannerLayout();
    // The floor of 1 avoids a division by zero for an empty layout.
    const float fraction = layout.height / std::max(layout.y + layout.height, 1.0f);
    const float screenHeight = std::max(1.0f, static_cast<float>(engine::Screen::Height()));
    const float screenWidth = std::max(1.0f, static_cast<float>(engine::Screen::Width()));
    const float y = (safe.height * fraction + safe.y) * SafeAreaService::REF_HEIGHT / screenHeight;
    return {0.0f, y, safe.width * SafeAreaService::REF_WIDTH / screenWidth, 0.8f * y};
}

float BannerService::GetEffectiveBannerHeight() {
    // The raw layout is tested first because GetBannerRect can return a positive height without a
    // banner: a fraction of 0 still leaves safe.y in the sum.
    if (GetBannerLayout().height > 0.0f) {
        const float height = GetBannerRect().height;
        if (height > 0.0f) {
            _lastKnownBannerHeight = height;
            return height;
        }
    }
    // Fallback order is the measured height, then the last measured one, then the default of 205.
    if (_lastKnownBannerHeight > 0.0f) return _lastKnownBannerHeight;
    return DEFAULT_RESERVED_BANNER_HEIGHT;
}

// Unlike GetEffectiveBannerHeight it stores real measurements only and never falls back, so the
// default cannot pass for a known height.
void BannerService::CacheBannerHeightIfReady() {
    if (GetBannerLayout().height <= 0.0f) return;
    const float height = GetBannerRect().height;
    if (height > 0.0f) _lastKnownBannerHeight = height;
}

void BannerService::ApplyBannerLayout() {
    if (_preserveBannerLayout) return;
    const float height = GetEffectiveBannerHeight();
    // Safe area and backing get the same height, so the backing covers exactly the strip given up.
    if (SafeAreaService* safeArea = SafeArea()) safeArea->SetBannerHeightOffset(height);
    if (_uiLayerManager != nullptr)
        _uiLayerManager->ToggleBannerBackground(RemoteValues::BannerAdData.IsBackgroundVisible, height);
}

void BannerService::ClearBannerLayout() {
    if (SafeAreaService* safeArea = SafeArea()) safeArea->SetBannerHeightOffset(0.0f);
    if (_uiLayerManager != nullptr) _uiLayerManager->ToggleBannerBackground(false, 0.0f);
}

// Needed only while the height is unknown. Without a scope no routine is started, and the strip
// waits for the loaded event.
void BannerService::StartBannerLayoutRefreshIfNeeded() {
    if (HasUsableBannerLayout() || Scope() == nullptr) return;
    StopBannerLayoutRefresh();
    _bannerLayoutRefreshTask = GetNewTask([this] { return RefreshBannerLayoutUntilReady(); });
    _bannerLayoutRefreshTask->Start();
}

void BannerService::StopBannerLayoutRefresh() {
    if (_bannerLayoutRefreshTask != nullptr) _bannerLayoutRefreshTask->Stop();
    _bannerLayoutRefreshTask = nullptr;
}

// Ends in one of three ways: the banner is hidden and nothing is applied, the layout becomes
// usable, or time runs out and the fallback height is applied.
engine::Routine BannerService::RefreshBannerLayoutUntilReady() {
    double elapsed = 0.0;
    const double timeout = TimeoutDuration();
    while (true) {
        if (!_isBannerShown) break;
        if (elapsed >= timeout || HasUsableBannerLayout()) {
            ApplyBannerLayout();
            break;
        }
        co_await engine::NextFrame();
        // Unscaled time keeps the time-out running while a full-screen ad holds the time scale at
        // 0.
        elapsed += engine::Time::UnscaledDeltaTime();
    }
    _bannerLayoutRefreshTask = nullptr;
}

void BannerService::OnBannerAdLoadedEvent() {
    Info("Banner ad loaded successfully");
    // Cached even for a hidden banner, so the next ToggleBanner can reserve the real height at
    // once.
    CacheBannerHeightIfReady();
    if (!_isBannerShown) return;
    TavrixAds::ShowBanner();
    ApplyBannerLayout();
    StopBannerLayoutRefresh();
}

void BannerService::OnBannerAdLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo* error) {
    Info(fmt::format("Failed to load banner ad. AdUnitId: {0}, ErrorCode: {1}, ErrorMessage: {2}", adUnitId, ErrorCodeName(error),
                     ErrorMessage(error)));
}

// Each paid impression goes both to analytics and to the running total under the banner's own key.
void BannerService::OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    TavrixAnalytics::SendAdImpressionEvent(adUnitId, info.NetworkName, info.Placement, info.Revenue, "USD", "banner", "", "");
    AdvertisementManager::UpdateAdRevenueValue(PlayerConfigKeyConstants::BANNER_REVENUE_KEY, info.Revenue);
}
