/*
 * Builds a one-shot burst of sparkles on its own RectTransform and plays it over an area taken
 * from the play data. CreateInstance configures the emitter once; Play sizes the rect, derives the
 * emitter's radius from its width, starts the burst and hides the object once the last sparkle has
 * died. Stop and Reset touch the particles alone, so Play sets layout, rotation and scale again on
 * every use.
 */
#include "ApplicationScope/Animations/ComboScreenEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

ComboScreenEffect& ComboScreenEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("ComboScreenEffect", &parent);
    auto& effect = object.AddComponent<ComboScreenEffect>();
    EffectBuilder::Particles flash;
    flash.burst = 80;
    flash.duration = 0.2f;
    flash.speedMin = 300.0f;
    flash.speedMax = 900.0f;
    flash.sizeMin = 12.0f;
    flash.sizeMax = 30.0f;
    flash.lifetimeMin = 0.4f;
    // 0.9 - 0.2 = 0.7 s, so even a sparkle born at the end of the 0.2 s emission time is gone by
    // FLASH_DURATION.
    flash.lifetimeMax = FLASH_DURATION - 0.2f;
    flash.color = engine::ui::Color::FromBytes(255, 235, 150);
    flash.sortingLayer = "UIEffects";
    effect._particleSystem = &EffectBuilder::AddParticles(object, flash);
    return effect;
}

engine::Routine ComboScreenEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<ComboScreenEffectData>(visualFXData);
    if (!data) co_return;
    GetGameObject().SetActive(true);
    engine::Transform& own = GetTransform();
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&own)) {
        // Both sizes must be positive for the fixed, centred rect; a single zero falls through to
        // stretching over the parent.
        if (data->Width > 0.0f && data->Height > 0.0f) {
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetSizeDelta({data->Width, data->Height});
            rect->SetAnchoredPosition({0.0f, 0.0f});
        } else {
            rect->SetAnchorMin({0.0f, 0.0f});
            rect->SetAnchorMax({1.0f, 1.0f});
            rect->SetOffsetMin({0.0f, 0.0f});
            rect->SetOffsetMax({0.0f, 0.0f});
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
    own.SetLocalRotationZ(0.0f);
    own.SetLocalScale(engine::Vector3::One());
    engine::ui::ParticleSystem* particles = _particleSystem.Get();
    if (particles == nullptr) co_return;
    particles->Stop(false, true);
    // Sparkles spread over the area the flash covers.
    if (auto* rect = dynamic_cast<engine::ui::RectTransform*>(&own)) particles->SetShapeRadius(rect->Width() * 0.35f);
    particles->Play(false);
    ParticleRef flash = particles;
    // The wait polls its own ParticleRef, so it also ends if the particle system is destroyed
    // during the flash.
    auto finished = engine::WaitWhile([flash] { return flash.Get() != nullptr && flash->IsAlive(false); });
    co_await finished;
    GetGameObject().SetActive(false);
}

void ComboScreenEffect::Stop() {
    if (auto* particles = _particleSystem.Get()) particles->Stop(false, true);
}

void ComboScreenEffect::ReturnToPool(ObjectPoolManager* pools) { BoardObjectPools::Return<ComboScreenEffect>(pools, *this); }

void ComboScreenEffect::Reset() { Stop(); }
