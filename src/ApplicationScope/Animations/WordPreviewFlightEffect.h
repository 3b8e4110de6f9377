/*
 * Declares the parameters of a word flight and the pooled effect that plays them. A caller fills
 * the data object and passes it to Play through the base type; Play casts it back and asks the
 * provider functions for their values at that moment, not when the object was filled. The tuning
 * members keep their defaults unless code in the class changes them.
 */
#pragma once
#include <functional>
#include <string>

#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "GameplayScope/Board/Data/WordLetterColor.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

class WordPreviewFlightEffectData final : public VorelVisualFXData {
public:
    std::u16string Word;
    std::function<engine::Vector3()> SpawnPositionProvider;
    engine::Vector3 TargetPosition{};
    std::function<float()> SpawnScaleProvider;
    std::function<float()> SpawnFontSizeProvider;
    std::function<float()> TargetHeightProvider;  // may be empty: lands at the start scale
    // A factor on the landing scale, not an absolute size; the default 1 keeps the size during the
    // fade.
    float HitScaleDownScale = 1.0f;
    // Seconds for both the rescale and the fade after arrival; Play treats a negative value as 0.
    float HitScaleDownDuration = 0.0f;
    engine::Ease HitScaleDownEase = engine::Ease::OutQuad;
    WordLetterColor LetterColor{};
    std::string SortingLayerName;
    std::function<void()> OnSpawn;
    std::function<void()> OnHit;
    std::function<void()> OnComplete;
};

// The whole word preview flying to a saga goal group, squashing and fading as it lands. Pooled.
class WordPreviewFlightEffect final : public VorelVisualFX {
public:
    // Share of the target height that the stroke plate covers on landing.
    static constexpr float LANDING_SCALE_MULTIPLIER = 0.8f;
    // Applies to the scale before the landing multiplier, so the peak is 1.1 / 0.8 = 1.375 times
    // the landing scale.
    static constexpr float MID_FLIGHT_SCALE_MULTIPLIER = 1.1f;
    // Fraction of the flight time at which the peak is reached.
    static constexpr float MID_FLIGHT_SCALE_POINT = 0.5f;
    static constexpr float PLATE_HEIGHT = 1.0f;  // world units of the plate sprites at scale 1

    static WordPreviewFlightEffect& CreateInstance(engine::GameObject& parent);

    engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) override;
    void Stop() override;
    void ReturnToPool(ObjectPoolManager* pools) override;
    void Reset() override;

private:
    void SetAlpha(float alpha);

    // The components belong to child objects of the effect, hence the weak references.
    engine::WeakRef<engine::ui::Text> _previewText;
    engine::WeakRef<engine::ui::SpriteRenderer> _strokeSpriteRenderer;
    engine::WeakRef<engine::ui::SpriteRenderer> _baseSpriteRenderer;
    engine::WeakRef<engine::ui::SpriteRenderer> _bevelSpriteRenderer;
    engine::WeakRef<engine::ui::SpriteRenderer> _dropShadowSpriteRenderer;
    float _spritesWidthOffset = 0.4f;
    float _baseSpriteWidthReduction = 0.1f;
    float _moveDurationPerUnit = 0.12f;
    float _minMoveDuration = 0.3f;
    float _maxMoveDuration = 0.5f;
    engine::Ease _moveEase = engine::Ease::InOutSine;
    engine::Ease _flightScaleEase = engine::Ease::InQuad;
    engine::Ease _fadeOutEase = engine::Ease::InQuad;
    engine::Sequence _flightSequence;
    // CreateInstance overwrites this with the alpha of the shadow it creates.
    float _dropShadowAlpha = 0.3f;
    std::function<void()> _onHit;
    std::function<void()> _onComplete;
};
