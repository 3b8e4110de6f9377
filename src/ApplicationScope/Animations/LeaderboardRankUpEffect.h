#pragma once
#include <functional>
#include <vector>

#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"

namespace engine::ui {
class RectTransform;
}

class LeaderboardRankUpEffectData final : public VorelVisualFXData {
public:
    UISortingLayer SortingLayer = UISortingLayer::Animation;
    std::function<void(engine::Transform&, UISortingLayer, bool)> SetLayerAction;
    engine::Vector3 StartWorldPosition{};
    std::function<void()> OnStart;  // before any arrow shows (the caller refreshes the rank)
};

// A column of arrows that grow, rise and fade one after another when the rank improved; with n
// arrows it lasts (n - 1) x 0.1 + 0.7 s. Pooled.
class LeaderboardRankUpEffect final : public VorelVisualFX {
public:
    static constexpr int ARROW_COUNT = 3;
    static constexpr float ARROW_STAGGER_DELAY = 0.1f;
    static constexpr float ARROW_APPEAR_DURATION = 0.2f;
    static constexpr float ARROW_RISE_AMOUNT = 48.0f;  // anchored units
    static constexpr float ARROW_RISE_DURATION = 0.7f;
    static constexpr float ARROW_FADE_START_TIME = 0.35f;
    static constexpr float ARROW_FADE_DURATION = 0.35f;
    static constexpr const char* ARROW_SPRITE = "VisualFX/rank_up_arrow";

    static LeaderboardRankUpEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override { Stop(); }

    // The template layout, captured on the first play and kept for the instance's life.
    void CaptureArrowInitialPositions();
    // Every arrow back at its captured place, scale 0 and fully opaque.
    void RestoreArrows();
    const std::vector<engine::WeakRef<engine::ui::RectTransform>>& Arrows() const { return _arrowRectTransforms; }

private:
    engine::WeakRef<engine::ui::RectTransform> _contentRectTransform;
    std::vector<engine::WeakRef<engine::ui::RectTransform>> _arrowRectTransforms;
    std::vector<engine::WeakRef<engine::ui::Image>> _arrowImages;
    std::vector<engine::Vector2> _arrowInitialPositions;
    engine::Sequence _rankUpSequence;
};
