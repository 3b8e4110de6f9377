#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"

class VorelText;
namespace engine::ui {
class CanvasGroup;
}

// "Loading" with a highlight running along a row of sticks, while no rewarded ad is ready.
class LoadingRewardedView final : public engine::Component {
public:
    static constexpr float ANIMATION_DURATION = 1.0f;
    static constexpr int STICK_COUNT = 5;

    static LoadingRewardedView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Initialize();  // records the sticks' alphas and hides
    void Show();
    void Hide();
    void Reset() { Hide(); }
    bool IsShown() const;
    float StickAlpha(int index) const;

private:
    std::array<engine::WeakRef<engine::ui::CanvasGroup>, STICK_COUNT> _sticks;
    std::array<float, STICK_COUNT> _initialAlphas{};
    engine::WeakRef<VorelText> _text;
    engine::Tween _loop;
};
