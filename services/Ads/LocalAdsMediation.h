#pragma once
#include <functional>
#include <vector>

#include "services/Ads/IAdsMediation.h"
#include "services/Local/JsonLinesFile.h"

namespace services {

// Stand-in ads mediation service: initialises on the next frame, outside the consent region.
// What it was asked is appended to services/ads_mediation.jsonl. Tests script the region, the
// consent state, a service that never initialises and a form that never completes.
class LocalAdsMediation final : public IAdsMediation {
public:
    LocalAdsMediation();

    void Initialize(std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return _initialized; }
    bool IsGdprRegion() const override { return _gdprRegion; }
    bool HasSupportedConsentPlatform() const override { return _consentPlatform; }
    bool IsUserConsentSet() const override { return _consentSet; }
    void ShowConsentForm(std::function<void()> onCompleted) override;

    // ---- test hooks ----
    void ScriptConsent(bool gdprRegion, bool consentPlatform, bool consentSet);
    void SetNeverInitializes(bool never) { _neverInitializes = never; }
    void SetFormNeverCompletes(bool never) { _formNeverCompletes = never; }
    int ConsentFormsShown() const { return _formsShown; }
    void ResetForTests();

private:
    JsonLinesFile _file;
    bool _initialized = false;
    bool _gdprRegion = false;
    bool _consentPlatform = false;
    bool _consentSet = false;
    bool _neverInitializes = false;
    bool _formNeverCompletes = false;
    int _formsShown = 0;
};

}  // namespace services
