#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ApplicationScope/Animations/ParticleRef.h"
#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"

class LetterCollectToTargetEffectData final : public VorelVisualFXData {
public:
    std::u16string Letter;
    int LetterIndex = 0;
    std::function<engine::Vector3()> SpawnPositionProvider;
    engine::Vector3 TargetPosition{};
    std::function<float()> SpawnFontSizeProvider;
    float TargetFontSize = 0.0f;
    std::string SortingLayerName;  // empty: the template's layers
    std::function<void()> OnSpawn;
    std::function<void()> OnMoveComplete;
};

// One letter of a found word flying from the word preview into its target-word slot, swelling
// on the way and leaving a short spark trail. Pooled.
class LetterCollectToTargetEffect final : public VorelVisualFX {
public:
    static constexpr float DELAY_BETWEEN_LETTERS = 0.035f;
    static constexpr float BASE_MOVE_DURATION = 0.12f;  // seconds per unit of distance
    static constexpr float MIN_MOVE_DURATION = 0.3f;
    static constexpr float MAX_MOVE_DURATION = 0.5f;
    static constexpr float SCALE_UP_VALUE = 2.0f;
    static constexpr float SCALE_UP_POINT = 0.387f;
    static constexpr float PARTICLE_LINGER = 0.5f;
    static constexpr const char* DEFAULT_SORTING_LAYER = "Board";

    static LetterCollectToTargetEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;  // no landing is reported
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

    static float GetMoveDuration(engine::Vector3 from, engine::Vector3 to);
    static const engine::AnimationCurve& MoveCurve();

private:
    engine::WeakRef<engine::ui::Text> _letterText;
    ParticleRef _particleSystem;
    engine::Sequence _collectSequence;
    std::function<void()> _onMoveComplete;
};
