#pragma once
#include <string>

#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class MenuTimerText;
class VorelButton;
class VorelText;
namespace engine {
class GameObject;
}

// The fortune wheel tile of the events column. Three looks: locked below the wheel's first
// level, active with spins left (badge with their count), inactive with a countdown to the next
// midnight. The controller decides the look (RefreshFortuneWheelMenuView).
class FortuneWheelMenuView final : public engine::Component, public IMenuView {
public:
    enum class Look { Locked, Active, Inactive };

    static FortuneWheelMenuView& Create(engine::GameObject& parent, engine::Vector2 position);

    int SiblingIndex() const override { return _siblingIndex; }
    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;
    void ShowNotification(int count) override;  // badge with count when count > 0

    // ---- what the controller sets ----
    void ShowLockedLook(const std::string& levelText);
    void ShowActiveLook(const std::string& stateText, int remainingSpins);
    void ShowInactiveLook();  // the countdown text is driven by the time manager
    void ToggleActiveVisuals(bool isActive);
    MenuTimerText& GetActiveTimerText() const;
    MenuTimerText& GetInactiveTimerText() const;
    void SetButtonInteractable(bool isInteractable);

    // ---- queries ----
    Look GetLook() const { return _look; }
    bool IsVisible() const;
    bool IsBadgeShown() const;
    const std::string& GetBadgeText() const;
    const std::string& GetStateText() const;  // the text of the visible state
    VorelButton* GetButton() const;

private:
    void RestoreLook();
    void SetBadgeCountVisible(bool isVisible);

    MainPanelController* _controller = nullptr;
    int _siblingIndex = 0;
    Look _look = Look::Active;
    engine::WeakRef<VorelButton> _button;
    engine::WeakRef<engine::GameObject> _activeParent;
    engine::WeakRef<engine::GameObject> _inactiveParent;
    engine::WeakRef<engine::GameObject> _activeState;
    engine::WeakRef<engine::GameObject> _inactiveState;
    engine::WeakRef<VorelText> _activeText;
    engine::WeakRef<VorelText> _inactiveText;
    engine::WeakRef<MenuTimerText> _activeTimerText;
    engine::WeakRef<MenuTimerText> _inactiveTimerText;
    engine::WeakRef<engine::GameObject> _badge;
    engine::WeakRef<VorelText> _badgeText;
    engine::WeakRef<engine::GameObject> _lockImage;
};
