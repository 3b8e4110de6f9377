#pragma once
#include <functional>

#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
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
class Image;
class ParticleSystem;
class RectTransform;
}  // namespace engine::ui

// The coin counter with its plus button (opens the shop), a hit sparkle and the free-pack badge.
// Shared by the panels. A popup that flies coins into it lifts it onto the animation layer and
// puts it back; lifts nest, and ForceRestoreToPanel ends them all. Main thread only.
class CoinHolderView final : public engine::Component {
public:
    static constexpr int NOTIFICATION_MIN_LEVEL = 15;
    static constexpr float WIDTH = 330.0f;
    static constexpr float HEIGHT = 96.0f;

    // Builds the holder under parent: plate, coin icon, amount, plus button, badge and sparkle.
    static CoinHolderView& Create(engine::GameObject& parent);

    void Initialize(VorelLock* inputLock, std::function<void()> openShopPopupAction, int currentLevel);
    void Reset();  // back in its panel, plus button reset, badge withdrawn

    // ---- amount ----
    void SetCoinAmount(int amount);
    int GetDisplayedCoinAmount() const { return _displayedAmount; }
    // Raises the shown amount without touching the inventory (a coin landed).
    void AddDisplayedCoinAmount(int amount);
    engine::Transform* GetCoinImageTransform() const;
    void StartHitEffect();

    // ---- plus button and badge ----
    void TogglePlusButton(bool state);
    bool IsPlusButtonActive() const { return _isPlusButtonActive; }
    // The shop asks for the badge while its free pack is available.
    void ToggleNotificationIcon(bool state);
    // The badge shows from level 15 on, with the plus button shown and the badge asked for.
    void RefreshNotificationVisibility();
    bool IsNotificationVisible() const;

    // ---- lifting onto the animation layer ----
    // Moves under animationLayerParent as its first child, keeping its place on screen.
    void DetachForAnimation(engine::Transform& animationLayerParent);
    // Ends one lift; back in the panel when none remains.
    void RestoreToPanel();
    // Ends every lift: back at its sibling index, position, rotation and scale in the panel.
    void ForceRestoreToPanel();
    void UpdateLayer(UISortingLayer sortingLayer);  // the sparkle's particle renderers
    void CacheInitialTransform();                   // the panel place, first call only
    int AnimationDetachCount() const { return _animationDetachCount; }

    engine::ui::RectTransform* GetRectTransform() const;
    VorelButton* GetPlusButton() const;
    engine::ui::ParticleSystem* HitEffect() const;

private:
    void RefreshText();

    engine::WeakRef<VorelText> _coinText;
    engine::WeakRef<VorelButton> _plusButton;
    engine::WeakRef<engine::ui::Image> _plusButtonShadowImage;
    engine::WeakRef<engine::GameObject> _coinImage;
    engine::WeakRef<engine::ui::ParticleSystem> _hitEffect;
    engine::WeakRef<engine::GameObject> _notification;

    engine::WeakRef<engine::Transform> _initialParent;
    int _initialSiblingIndex = 0;
    engine::Vector2 _initialAnchoredPosition{};
    engine::Vector3 _initialLocalScale{1.0f, 1.0f, 1.0f};
    float _initialLocalRotation = 0.0f;
    bool _hasCachedInitialTransform = false;
    int _animationDetachCount = 0;

    int _currentLevel = 0;
    int _displayedAmount = 0;
    bool _isPlusButtonActive = true;
    bool _isNotificationRequested = false;
    engine::Sequence _hitSequence;
};
