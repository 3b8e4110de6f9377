#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class VorelButton;
class VorelLock;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

// The coin counter with its plus button (opens the shop) and the free-pack badge. Shared by the
// panels; a popup that grants coins may lift it onto another layer and put it back. Main thread.
class CoinHolderView final : public engine::Component {
public:
    // Builds the holder under parent: plate, coin icon, amount and plus button.
    static CoinHolderView& Create(engine::GameObject& parent);

    void Initialize(VorelLock* inputLock, std::function<void()> onPlusClicked, int level);
    void Reset();

    void SetCoinAmount(int amount);
    int GetDisplayedCoinAmount() const { return _displayedCoinAmount; }
    // Raises the shown amount without touching the inventory (a coin landed).
    void AddDisplayedCoinAmount(int amount);
    void SetNotificationActive(bool isActive);
    bool IsNotificationActive() const;
    void SetPlusButtonVisible(bool isVisible);
    void StartHitEffect();

    engine::Transform* GetCoinImageTransform() const;
    engine::ui::RectTransform* GetRectTransform() const;
    VorelButton* GetPlusButton() const;

    // Lifts the holder onto another parent keeping its place on screen; Restore puts it back.
    void DetachTo(engine::GameObject& parent);
    void RestoreParent();

private:
    void RefreshText();

    engine::WeakRef<engine::GameObject> _coinImage;
    engine::WeakRef<VorelText> _amountText;
    engine::WeakRef<VorelButton> _plusButton;
    engine::WeakRef<engine::GameObject> _notification;
    engine::WeakRef<engine::GameObject> _homeParent;
    int _homeSiblingIndex = 0;
    engine::Vector2 _homeAnchoredPosition{};
    int _displayedCoinAmount = 0;
    engine::Sequence _hitSequence;
};
