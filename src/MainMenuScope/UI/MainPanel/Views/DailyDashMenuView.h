/*
 * Declares the tile as a scene component that the panel can also handle through IMenuView. Create
 * is the way to get one with its widgets wired; Initialize has to follow before clicks reach the
 * controller. The constants set the timeline of the hit that UpdateProgress plays, and the weak
 * references point at the widgets Create built.
 */
#pragma once
#include <string>

#include "ApplicationScope/Data/ItemType.h"
#include "MainMenuScope/UI/MainPanel/Views/IMenuView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class VorelButton;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class ParticleSystem;
}

// The daily dash tile: today's wins over the target ("{0}/{1}") and the reward's icon (hint,
// firework, else coin). Visible while the dash has active progress. A win flight lands on its
// icon with a short squeeze.
class DailyDashMenuView final : public engine::Component, public IMenuView {
public:
    enum class RewardIcon { Coin, Firework, Hint };

    static constexpr const char* PROGRESS_TEXT_FORMAT = "{0}/{1}";
    static constexpr float VIEW_HIT_START_TIME = 0.0f;
    static constexpr float CURRENCY_COLLECT_SCALE = 0.5f;
    static constexpr float HIT_SCALE_DOWN_VALUE = 0.9f;
    static constexpr float HIT_SCALE_DOWN_DURATION = 0.15f;
    // Has to stay at or after the end of the shrink, or two scale tweens would run on one
    // transform. Now the shrink ends at 0.15, the tile holds until 0.2 and is back at full size at
    // 0.4.
    static constexpr float HIT_SCALE_UP_START_TIME = 0.2f;
    static constexpr float HIT_SCALE_UP_DURATION = 0.2f;

    static DailyDashMenuView& Create(engine::GameObject& parent, engine::Vector2 position);
    static RewardIcon IconFor(ItemType rewardType);

    void Initialize(MainPanelController& mainPanelController) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    void SetRewardVisuals(ItemType rewardType);
    void UpdateProgress(int current, int total, bool isInstant);
    void SetButtonInteractable(bool isInteractable);
    bool IsVisible() const;
    RewardIcon GetRewardIcon() const { return _rewardIcon; }
    std::string GetRewardIconSprite() const;  // the picture of the shown icon
    const std::string& GetProgressText() const;
    engine::Transform* GetHitTargetTransform() const;
    engine::Vector3 GetCollectSpawnWorldPosition() const;
    float GetCurrencyCollectScale() const { return CURRENCY_COLLECT_SCALE; }
    VorelButton* GetButton() const;

private:
    void SetProgressText(int current, int total);
    void StopHit();

    MainPanelController* _controller = nullptr;
    // Weak, because the scene objects own the widgets: one that is destroyed reads as null, which
    // the methods test before they touch it.
    engine::WeakRef<VorelButton> _button;
    engine::WeakRef<engine::ui::ParticleSystem> _hitEffect;
    engine::WeakRef<engine::GameObject> _icon;
    engine::WeakRef<engine::GameObject> _coinIcon;
    engine::WeakRef<engine::GameObject> _fireworkIcon;
    engine::WeakRef<engine::GameObject> _hintIcon;
    engine::WeakRef<VorelText> _progressText;
    engine::WeakRef<engine::GameObject> _collectSpawn;
    engine::Sequence _hitSequence;
    // Stands at one until Initialize reads the real scale, so StopHit has a sane value before
    // that.
    engine::Vector3 _defaultScale{1.0f, 1.0f, 1.0f};
    RewardIcon _rewardIcon = RewardIcon::Coin;
};
