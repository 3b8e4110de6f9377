#pragma once
#include <optional>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/Animations/TutorialArrowData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/SpriteRenderer.h"

namespace engine {
class Transform;
}

// The bobbing arrow that points at one spotlighted element from its placement's side. It hangs
// under its target while shown. Pooled; the tutorial manager owns the one shown. Main thread only.
class TutorialArrow final : public engine::Component, public IPoolable {
public:
    static constexpr float LEADERBOARD_ICON_EDGE_GAP = 80.0f;
    static constexpr float LEADERBOARD_INFO_BUTTON_EDGE_GAP = 80.0f;
    static constexpr const char* ARROW_UP_SPRITE = "Tutorial/arrow_up";
    static constexpr const char* ARROW_DOWN_SPRITE = "Tutorial/arrow_down";
    static constexpr const char* ARROW_RIGHT_SPRITE = "Tutorial/arrow_right";
    static constexpr const char* SORTING_LAYER = "UpperOverlay";

    static TutorialArrow& CreateInstance(engine::GameObject& parent);

    // Parents the arrow to target at the placement's rest pose and starts the bob; nothing
    // without a target.
    void PointAt(engine::Transform* target, TutorialArrowPlacement placement);
    engine::Vector3 GetArrowWorldPosition() const;
    void Reset() override;

    const std::optional<TutorialArrowSettings>& ActiveSettings() const { return _activeSettings; }
    engine::Vector3 RestLocalPosition() const { return {_baseLocalX, _baseLocalY, 0.0f}; }
    bool IsBobbing() const { return _bobTween.IsActive(); }
    TutorialArrowData& Data() { return _data; }

private:
    void CacheArrowSpriteLocalY();
    void ApplyArrowVisual(const TutorialArrowSettings* settings);
    void StartBobTween();
    void StopBobTween();

    engine::WeakRef<engine::ui::SpriteRenderer> _arrowSpriteRenderer;
    TutorialArrowData _data;
    engine::Tween _bobTween;
    float _baseLocalX = 0.0f;
    float _baseLocalY = 0.0f;
    float _arrowSpriteDefaultLocalY = 0.0f;
    bool _hasCachedArrowSpriteLocalY = false;
    std::optional<TutorialArrowSettings> _activeSettings;
};
