#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/PointerEvents.h"
#include "services/Ads/IAdsMediation.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace services {

class LocalAdsMediation;

// The simulated network's full-screen card: where a real advertisement would run. A dark
// backdrop, a card with the kind, the unit and a countdown, and a close button (top right).
// Drawn above every game layer on its own overlay canvas. Built by Create, destroyed by the
// network when the ad ends.
class StandInAdScreen final : public engine::Component {
public:
    // `creative`: shown under the unit while the service's creative debugger is on.
    static StandInAdScreen& Create(LocalAdsMediation& network, bool isRewarded, const std::string& adUnitId,
                                   const std::optional<MediationAdInfo>& creative = std::nullopt);

    void Update() override;
    void OnCloseClicked();

private:
    LocalAdsMediation* _network = nullptr;  // the network outlives the card (it destroys it)
    engine::WeakRef<engine::ui::Text> _countdown;
    bool _isRewarded = false;
};

// The stand-in banner: a strip across the bottom of the window, behind it the backing colour
// the game asked for. Shown while the network's banner is created, loaded and shown.
class StandInBannerView final : public engine::Component {
public:
    static StandInBannerView& Create();
    // heightPixels: the strip's height in window pixels.
    void Apply(bool visible, float heightPixels, const float backing[4]);

private:
    engine::WeakRef<engine::ui::Image> _backing;
    engine::WeakRef<engine::ui::Image> _strip;
};

// The consent platform's form: what the game's data use is, and two answers. Drawn above
// everything; the network destroys it when answered.
class StandInConsentCard final : public engine::Component {
public:
    static StandInConsentCard& Create(LocalAdsMediation& network);
};

// The network's own mediation debugger: a sheet over everything with the service's state and the
// ad units it was asked for, refreshed while it shows, and a close button. The network destroys
// it when closed.
class StandInMediationDebugger final : public engine::Component {
public:
    static StandInMediationDebugger& Create(LocalAdsMediation& network);
    void Update() override;

private:
    LocalAdsMediation* _network = nullptr;  // the network outlives the sheet (it destroys it)
    engine::WeakRef<engine::ui::Text> _body;
    std::string _shown;
};

// A button face that runs its action on a click.
class StandInClickTarget final : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    std::function<void()> OnClick;
    void OnPointerClick(engine::ui::PointerEventData&) override {
        if (OnClick) OnClick();
    }
};

}  // namespace services
