#pragma once
#include <memory>

#include "Core/ScopeSystem/VorelService.h"
#include "TavrixSDK/Ads/Utility/AdsCallbacks.h"
#include "engine/scene/Rect.h"
#include "services/Ads/IAdsMediation.h"

class SafeAreaService;
class UILayerManager;

// The bottom banner and the strip the layout reserves for it: created once, shown and hidden,
// with an optional black backing. While shown through ToggleBanner the safe area gives up the
// banner's height (205 reference units until the real height is known, polled each frame
// within the search time-out), so fitted screens and the board sit above it. Main thread only.
class BannerService final : public VorelService {
public:
    static inline bool BannerActive = true;
    static constexpr float DEFAULT_RESERVED_BANNER_HEIGHT = 205.0f;

    void Initialize() override;  // connects to the ads layer's banner callbacks
    void Reset() override;

    void TryCreateBanner();
    void TryDestroyBanner();
    void ToggleBanner(bool isActive);
    void SetBannerAdVisible(bool isVisible);
    void LoadBanner() const;

    services::MediationRect GetBannerLayout() const;
    engine::Rect GetBannerRect() const;  // reference units
    float GetEffectiveBannerHeight();
    static float TimeoutDuration();  // seconds, at least 1

    bool IsBannerShown() const { return _isBannerShown; }
    bool IsBannerCreated() const { return _isBannerCreated; }
    static bool IsBannerActive() { return BannerActive; }
    bool HasUsableBannerLayout() const { return GetBannerLayout().height > 0.0f; }
    bool IsLayoutRefreshRunning() const { return _bannerLayoutRefreshTask != nullptr; }
    float LastKnownBannerHeight() const { return _lastKnownBannerHeight; }
    void SetUILayerManager(UILayerManager* uiLayerManager) { _uiLayerManager = uiLayerManager; }
    void SetSafeAreaService(SafeAreaService* safeAreaService) { _safeAreaService = safeAreaService; }

private:
    void ApplyBannerLayout();
    void ClearBannerLayout();
    void CacheBannerHeightIfReady();
    void StartBannerLayoutRefreshIfNeeded();
    void StopBannerLayoutRefresh();
    engine::Routine RefreshBannerLayoutUntilReady();
    void ApplyBackgroundColor() const;
    SafeAreaService* SafeArea();
    void OnBannerAdLoadedEvent();
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const AdErrorInfo* error);
    void OnBannerAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);

    UILayerManager* _uiLayerManager = nullptr;
    SafeAreaService* _safeAreaService = nullptr;  // from the scope when not set
    bool _isBannerCreated = false;
    bool _isBannerShown = false;
    bool _preserveBannerLayout = false;
    float _lastKnownBannerHeight = 0.0f;
    std::shared_ptr<VorelTask> _bannerLayoutRefreshTask;
    engine::Event<const std::string&, const AdInfo&>::Connection _loadedConnection;
    engine::Event<const std::string&, const AdErrorInfo*>::Connection _loadFailedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _clickedConnection;
    engine::Event<const std::string&, const AdInfo&>::Connection _revenuePaidConnection;
};
