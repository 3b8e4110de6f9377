/*
 * Declares the score label effect and the data one play of it needs. The caller fills the data
 * object and passes it to Play as the base type, which casts it back and does nothing if the type
 * is wrong.
 */
#pragma once
#include <functional>

#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class VorelText;
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

class LeaderboardScoreGainEffectData final : public VorelVisualFXData {
public:
    UISortingLayer SortingLayer = UISortingLayer::Animation;
    // May be empty. Otherwise Play calls it with the effect's own transform, SortingLayer and
    // true, before the label is placed.
    std::function<void(engine::Transform&, UISortingLayer, bool)> SetLayerAction;
    engine::Vector3 StartWorldPosition{};
    int ScoreGain = 0;
};

// "+N" rising 70 units and fading out over 0.9 s beside the leaderboard tile. Pooled.
class LeaderboardScoreGainEffect final : public VorelVisualFX {
public:
    static constexpr const char* SCORE_GAIN_TEXT_PREFIX = "+";
    static constexpr float RISE_AMOUNT = 70.0f;  // anchored units
    static constexpr float RISE_DURATION = 0.9f;
    static constexpr float FADE_START_TIME = 0.35f;
    // Together with FADE_START_TIME this equals RISE_DURATION; change them together, or one tween
    // outlasts the other.
    static constexpr float FADE_DURATION = 0.55f;

    static LeaderboardScoreGainEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override { Stop(); }

    // Null once the label has been destroyed, as it is read from a weak reference.
    VorelText* ScoreGainText() const;
    engine::ui::CanvasGroup* Group() const;

private:
    engine::WeakRef<VorelText> _scoreGainText;
    engine::WeakRef<engine::ui::RectTransform> _scoreGainRectTransform;
    engine::WeakRef<engine::ui::CanvasGroup> _canvasGroup;
    engine::Sequence _scoreGainSequence;
};
