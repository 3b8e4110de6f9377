#pragma once
#include "TavrixSDK/Ads/Services/TavrixFullScreenLoader.h"

// The interstitial loader of the ads layer: the full-screen machine reporting to
// TavrixAds::InterstitialCallbacks under the interstitial settings.
class TavrixInterstitial final : public TavrixFullScreenLoader {
public:
    TavrixInterstitial() : TavrixFullScreenLoader(AdType::Interstitial) {}

    void LoadInterstitial(const AdUnit* adUnit) { LoadAdUnit(adUnit); }
    bool IsInterstitialReady(const AdUnit* adUnit) { return IsAdUnitReady(adUnit); }
    void ShowInterstitial(const AdUnit* adUnit) { ShowAdUnit(adUnit); }
};
