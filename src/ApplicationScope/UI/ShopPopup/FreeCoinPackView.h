#pragma once
#include <string>

#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class ShopPopupController;
struct PackVisualData;

// The free coin pack in the shop's grid: its claim button while available, otherwise a plate
// counting down to the next one.
class FreeCoinPackView final : public engine::Component {
public:
    static constexpr const char* TIMER_PREFIX = "<sprite=1>";

    static FreeCoinPackView& Create(engine::GameObject& parent);

    void Initialize(ShopPopupController* controller, const PackVisualData* visuals, int coinReward);
    void OnShown();  // unbinds the countdown, then RefreshState
    void RefreshState();
    void ShowFreeState();
    void ShowCooldownState();
    void OnTimerComplete();
    void Reset();  // unbinds the countdown and resets the claim button

    bool IsAvailable() const { return _isAvailable; }
    VorelPressEffectButton* GetClaimButton() const { return _claimButton.Get(); }
    bool IsClaimButtonShown() const;
    bool IsTimerShown() const;
    std::string GetTimerText() const;
    std::string GetClaimText() const;

private:
    void UnbindTimer();

    engine::WeakRef<engine::ui::Image> _iconImage;
    engine::WeakRef<VorelText> _coinAmountText;
    engine::WeakRef<VorelPressEffectButton> _claimButton;
    engine::WeakRef<VorelText> _claimText;
    engine::WeakRef<engine::GameObject> _timerPlate;
    engine::WeakRef<VorelText> _timerLabel;
    engine::WeakRef<VorelTimerText> _timerText;
    ShopPopupController* _controller = nullptr;
    bool _isAvailable = false;
};
