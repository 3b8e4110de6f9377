#pragma once
#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class VorelPressEffectButton;
namespace engine {
class GameObject;
}

// The level-completed screen's offer: watch a rewarded advertisement for coins. Shown only while
// one is ready; a watched advertisement grants once and keeps the button hidden, a failed one
// brings it back.
class FreeRewardMenuView final : public engine::Component, public IMenuView {
public:
    static constexpr const char* INPUT_LOCK_KEY = "FreeRewardMenuViewInputLock";
    static constexpr const char* PLACEMENT = "level_end_rewarded";
    static constexpr const char* OPPORTUNITY_EVENT = "rewarded_ad_opportunity";

    static FreeRewardMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    void SetButtonInteractable(bool isInteractable);
    bool IsRewardedButtonVisible() const;  // the tile and its button are both active
    VorelPressEffectButton* GetButton() const;

private:
    void OnClicked();

    MainPanelController* _controller = nullptr;
    engine::WeakRef<VorelPressEffectButton> _button;
};
