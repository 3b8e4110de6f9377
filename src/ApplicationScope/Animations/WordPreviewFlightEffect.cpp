/*
 * Builds and plays a pooled word plate that flies from a spawn point to a target, then rescales
 * and fades out on arrival. CreateInstance assembles four stacked sprites and a text once; Play
 * restyles them from its data object, fits the plates to the word and runs one tween sequence,
 * with the hit callback at arrival and the completion callback after the sequence has been
 * awaited. Both callbacks sit in members, so Stop can drop them mid-flight. Reset calls Stop and
 * then restores what a later Play might not overwrite. The parts are weak references, checked for
 * null before use.
 */
#include "ApplicationScope/Animations/WordPreviewFlightEffect.h"

#include <algorithm>
#include <cmath>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr const char* DEFAULT_LAYER = "Board";

// The width of 1 is a placeholder: Play resizes each plate to the word and keeps the height given
// here.
engine::ui::SpriteRenderer& AddPlate(engine::GameObject& parent, const char* name, int order, engine::ui::Color color) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    auto& plate = EffectBuilder::AddSprite(object, EffectBuilder::PLATE_SPRITE, {1.0f, WordPreviewFlightEffect::PLATE_HEIGHT},
                                           DEFAULT_LAYER, order);
    plate.SetColor(color);
    return plate;
}

void SetLayer(engine::ui::SpriteRenderer* sprite, const std::string& layer) {
    if (sprite != nullptr) sprite->SetSortingLayerName(layer);
}
}  // namespace

WordPreviewFlightEffect& WordPreviewFlightEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("WordPreviewFlightEffect", &parent);
    auto& effect = object.AddComponent<WordPreviewFlightEffect>();
    // The parts take the consecutive sorting orders 30 to 34, shadow first and text last, so their
    // stacking inside one layer does not rest on creation order.
    effect._dropShadowSpriteRenderer = &AddPlate(object, "DropShadow", 30, {0.0f, 0.0f, 0.0f, 0.3f});
    effect._dropShadowSpriteRenderer->GetTransform().SetLocalPosition({0.0f, -0.06f, 0.0f});
    effect._strokeSpriteRenderer = &AddPlate(object, "Stroke", 31, engine::ui::Color::White());
    effect._bevelSpriteRenderer = &AddPlate(object, "Bevel", 32, engine::ui::Color::White());
    effect._bevelSpriteRenderer->GetTransform().SetLocalPosition({0.0f, -0.03f, 0.0f});
    effect._baseSpriteRenderer = &AddPlate(object, "Base", 33, engine::ui::Color::White());
    engine::GameObject& textObject = engine::GameObject::Create("Text", &object);
    auto& text = textObject.AddComponent<engine::ui::Text>();
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetSortingLayerName(DEFAULT_LAYER);
    text.SetSortingOrder(34);
    // The text stays off until Play has a word for it, and Reset turns it off again.
    text.SetEnabled(false);
    effect._previewText = &text;
    // Read back from the sprite so that SetAlpha scales the alpha the shadow was really created
    // with.
    effect._dropShadowAlpha = effect._dropShadowSpriteRenderer->GetColor().a;
    return effect;
}

void WordPreviewFlightEffect::SetAlpha(float alpha) {
    for (auto* sprite : {_strokeSpriteRenderer.Get(), _baseSpriteRenderer.Get(), _bevelSpriteRenderer.Get()}) {
        if (sprite != nullptr) sprite->SetAlpha(alpha);
    }
    // The shadow is translucent even at rest, so its alpha is scaled instead of set: with a
    // resting 0.3, an alpha of 0.5 gives 0.15.
    if (auto* shadow = _dropShadowSpriteRenderer.Get()) shadow->SetAlpha(alpha * _dropShadowAlpha);
    if (auto* text = _previewText.Get()) text->SetAlpha(alpha);
}

// Runs until the whole sequence has completed. OnSpawn fires before any tween is created, OnHit at
// arrival and OnComplete last.
engine::Routine WordPreviewFlightEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    // Null data or data of another type ends the routine before anything is changed, and none of
    // the callbacks run.
    auto data = std::dynamic_pointer_cast<WordPreviewFlightEffectData>(visualFXData);
    if (!data) co_return;
    engine::Transform& own = GetTransform();
    // The providers are asked once, so a source that moves later is not followed. Empty ones fall
    // back to the current position, scale 1 and font size 0.5.
    const engine::Vector3 spawn = data->SpawnPositionProvider ? data->SpawnPositionProvider() : own.Position();
    const float spawnScale = data->SpawnScaleProvider ? data->SpawnScaleProvider() : 1.0f;
    const float fontSize = data->SpawnFontSizeProvider ? data->SpawnFontSizeProvider() : 0.5f;
    const engine::Transform* parent = own.Parent();
    const float parentScale = parent != nullptr ? parent->LossyScale().x : 1.0f;

    GetGameObject().SetActive(true);
    own.SetPosition(spawn);
    own.SetLocalRotationZ(0.0f);
    // The requested scale is a world scale, so the parent's is divided out: 0.5 under a parent of
    // scale 2 becomes a local 0.25. A parent scale of zero or less cannot be divided out, and the
    // value is used as it is.
    const float scale = parentScale > 0.0f ? spawnScale / parentScale : spawnScale;
    own.SetLocalScale(engine::Vector3::One() * scale);

    auto* text = _previewText.Get();
    const WordLetterColor& colors = data->LetterColor;
    if (auto* stroke = _strokeSpriteRenderer.Get()) stroke->SetColor(colors.StrokeColor);
    if (auto* base = _baseSpriteRenderer.Get()) base->SetColor(colors.BaseColor);
    if (auto* bevel = _bevelSpriteRenderer.Get()) bevel->SetColor(colors.BevelColor);
    float textWidth = 0.0f;
    if (text != nullptr) {
        text->SetEnabled(true);
        text->SetText(engine::text::Utf16ToUtf8(data->Word));
        text->SetFontSize(fontSize);
        text->SetColor(colors.TextColor);
        // Measured only after the word and the font size are set, since the width follows from
        // both.
        textWidth = text->GetPreferredWidth();
    }
    // Must follow the colours above, whose own alpha it replaces; it also undoes the fade an
    // earlier flight left on the shadow.
    SetAlpha(1.0f);
    // A text 2.0 wide gives 2.4 for stroke, bevel and shadow and 2.3 for the base, so the stroke
    // shows past the base's ends.
    const float width = std::max(0.0f, textWidth + _spritesWidthOffset);
    for (auto* sprite : {_strokeSpriteRenderer.Get(), _bevelSpriteRenderer.Get(), _dropShadowSpriteRenderer.Get()}) {
        if (sprite != nullptr) sprite->SetSize({width, sprite->Size().y});
    }
    if (auto* base = _baseSpriteRenderer.Get())
        base->SetSize({std::max(0.0f, width - _baseSpriteWidthReduction), base->Size().y});
    // An empty name leaves the layer alone, which is why Reset has to put the default one back.
    if (!data->SortingLayerName.empty()) {
        SetLayer(_strokeSpriteRenderer.Get(), data->SortingLayerName);
        SetLayer(_baseSpriteRenderer.Get(), data->SortingLayerName);
        SetLayer(_bevelSpriteRenderer.Get(), data->SortingLayerName);
        SetLayer(_dropShadowSpriteRenderer.Get(), data->SortingLayerName);
        if (text != nullptr) text->SetSortingLayerName(data->SortingLayerName);
    }
    _onHit = data->OnHit;
    _onComplete = data->OnComplete;
    if (data->OnSpawn) data->OnSpawn();

    const engine::Vector3 delta{data->TargetPosition.x - spawn.x, data->TargetPosition.y - spawn.y,
                                data->TargetPosition.z - spawn.z};
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    // With the default tuning, 3 units take 0.36 s, while 1 unit is raised to 0.3 s and 10 units
    // are cut to 0.5 s.
    const float duration = std::clamp(_moveDurationPerUnit * distance, _minMoveDuration, _maxMoveDuration);
    const float targetHeight = data->TargetHeightProvider ? data->TargetHeightProvider() : 0.0f;
    const auto* stroke = _strokeSpriteRenderer.Get();
    const float strokeHeight = stroke != nullptr ? stroke->Size().y * stroke->GetTransform().LocalScale().y : 0.0f;
    float landing = scale;
    // Solves for the local scale at which the stroke plate covers 0.8 of the target height: height
    // 1.2, stroke 1.0 and parent scale 2 give 1.2 / 2 * 0.8 = 0.48. If one of the three is missing
    // or not positive, the word lands at its start scale.
    if (parentScale > 0.0f && targetHeight > 0.0f && strokeHeight > 0.0f) {
        landing = targetHeight / (strokeHeight * parentScale) * LANDING_SCALE_MULTIPLIER;
    }

    // The arrival callback may run after the effect is gone, so it holds a weak reference and
    // checks it.
    engine::WeakRef<WordPreviewFlightEffect> self = this;
    const float half = duration * MID_FLIGHT_SCALE_POINT;
    _flightSequence = engine::Tweens::CreateSequence();
    // The move spans the whole flight while two scale tweens share it: up to the peak in the first
    // half, down to the landing scale in the second. A landing scale of 0.48 peaks at 0.48 / 0.8 *
    // 1.1 = 0.66.
    _flightSequence.Insert(0.0f, engine::Tweens::Move(own, data->TargetPosition, duration).SetEase(_moveEase))
        .Insert(0.0f, engine::Tweens::Scale(own, landing / LANDING_SCALE_MULTIPLIER * MID_FLIGHT_SCALE_MULTIPLIER, half)
                          .SetEase(engine::Ease::OutQuad))
        .Insert(half, engine::Tweens::Scale(own, landing, duration - half).SetEase(_flightScaleEase))
        .InsertCallback(duration, [self] {
            WordPreviewFlightEffect* effect = self.Get();
            if (effect == nullptr) return;
            if (auto hit = std::exchange(effect->_onHit, {})) hit();
        });
    const float squash = std::max(0.0f, data->HitScaleDownDuration);
    // The hit scale is relative to the landing scale: 0.48 with a factor of 0.5 ends at 0.24. The
    // fades below start at the same moment and last equally long.
    _flightSequence.Insert(duration,
                           engine::Tweens::Scale(own, landing * data->HitScaleDownScale, squash).SetEase(data->HitScaleDownEase));
    for (auto* sprite :
         {_strokeSpriteRenderer.Get(), _baseSpriteRenderer.Get(), _bevelSpriteRenderer.Get(), _dropShadowSpriteRenderer.Get()}) {
        if (sprite != nullptr)
            _flightSequence.Insert(duration, engine::Tweens::Fade(*sprite, 0.0f, squash).SetEase(_fadeOutEase));
    }
    if (text != nullptr) _flightSequence.Insert(duration, engine::Tweens::Fade(*text, 0.0f, squash).SetEase(_fadeOutEase));
    _flightSequence.SetLink(GetGameObject());
    auto wait = _flightSequence.AwaitCompletion();
    co_await wait;
    // If Stop ran in the meantime the member is empty and nothing is reported. Emptying it before
    // the call keeps the callback to one run even if it calls back into this effect.
    if (auto done = std::exchange(_onComplete, {})) done();
}

// The callbacks are cleared before the kill, so a stopped flight reports neither a hit nor a
// completion.
void WordPreviewFlightEffect::Stop() {
    _onHit = {};
    _onComplete = {};
    if (_flightSequence.IsActive()) _flightSequence.Kill(false);
    _flightSequence = {};
}

void WordPreviewFlightEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<WordPreviewFlightEffect>(pools, *this);
}

// Colours, plate widths and the word itself are left as they are, because the next Play overwrites
// them anyway.
void WordPreviewFlightEffect::Reset() {
    Stop();
    SetLayer(_strokeSpriteRenderer.Get(), DEFAULT_LAYER);
    SetLayer(_baseSpriteRenderer.Get(), DEFAULT_LAYER);
    SetLayer(_bevelSpriteRenderer.Get(), DEFAULT_LAYER);
    SetLayer(_dropShadowSpriteRenderer.Get(), DEFAULT_LAYER);
    SetAlpha(1.0f);
    if (auto* text = _previewText.Get()) {
        text->SetSortingLayerName(DEFAULT_LAYER);
        text->SetEnabled(false);
    }
    GetTransform().SetLocalScale(engine::Vector3::One());
}
