/*
 * Flies one letter to its slot: Play waits for the letter's turn, reads the spawn point, then runs
 * a sequence that moves the object and swells the font size. On arrival the sequence hides the
 * letter and reports the landing, then lingers while the sparks die out. The landing callback is
 * kept in a member instead of in the sequence, so that Stop can withdraw it. Reset goes further
 * than Stop and also hides the letter, clears the trail and restores the default layers.
 */
#include "ApplicationScope/Animations/LetterCollectToTargetEffect.h"

#include <algorithm>
#include <cmath>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

// Built on the first call and shared by all instances. It runs from 0 to 1, so the move starts
// exactly at the spawn point and ends exactly on the target.
const engine::AnimationCurve& LetterCollectToTargetEffect::MoveCurve() {
    static const engine::AnimationCurve curve{{0.0f, 0.0f, 0.40934035f, 0.40934035f, 0.0f, 0.45605698f},
                                              {1.0f, 1.0f, 1.4672596f, 1.4672596f, 0.18952169f, 0.0f}};
    return curve;
}

LetterCollectToTargetEffect& LetterCollectToTargetEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("LetterCollectToTargetEffect", &parent);
    auto& effect = object.AddComponent<LetterCollectToTargetEffect>();
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(engine::ui::Color::White());
    text.SetSortingLayerName(DEFAULT_SORTING_LAYER);
    text.SetSortingOrder(30);
    engine::GameObject& trail = engine::GameObject::Create("Trail", &object);
    EffectBuilder::Particles sparks;
    sparks.loop = true;
    sparks.rate = 60.0f;
    sparks.speedMin = 0.0f;
    sparks.speedMax = 0.3f;
    sparks.sizeMin = 0.04f;
    sparks.sizeMax = 0.09f;
    sparks.lifetimeMin = 0.2f;
    sparks.lifetimeMax = 0.45f;
    sparks.color = engine::ui::Color::FromBytes(255, 240, 170);
    // One below the letter's 30, so the sparks draw behind it once Play has put both on the same
    // layer.
    sparks.sortingOrder = 29;
    effect._particleSystem = &EffectBuilder::AddParticles(trail, sparks);
    effect._letterText = &text;
    return effect;
}

// Distance in x and y only; z is ignored. A distance of 3 takes 0.36 s, anything up to 2.5 takes
// 0.3 s, and anything beyond about 4.17 takes 0.5 s.
float LetterCollectToTargetEffect::GetMoveDuration(engine::Vector3 from, engine::Vector3 to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    return std::clamp(BASE_MOVE_DURATION * std::sqrt(dx * dx + dy * dy), MIN_MOVE_DURATION, MAX_MOVE_DURATION);
}

engine::Routine LetterCollectToTargetEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<LetterCollectToTargetEffectData>(visualFXData);
    if (!data) co_return;
    // Letter 4 waits 0.14 s. Index 0 skips the wait and starts at once.
    if (data->LetterIndex > 0) co_await engine::WaitForSeconds(static_cast<float>(data->LetterIndex) * DELAY_BETWEEN_LETTERS);
    // Read now, after the stagger: the preview may have moved meanwhile.
    const engine::Vector3 spawn = data->SpawnPositionProvider ? data->SpawnPositionProvider() : GetTransform().Position();
    // Without a provider the letter starts at its target size and still swells on the way.
    const float spawnFontSize = data->SpawnFontSizeProvider ? data->SpawnFontSizeProvider() : data->TargetFontSize;
    engine::Transform& own = GetTransform();
    GetGameObject().SetActive(true);
    own.SetPosition(spawn);
    own.SetLocalRotationZ(0.0f);
    // The transform scale stays at 1 throughout; the swelling is done through the font size.
    own.SetLocalScale(engine::Vector3::One());
    auto* text = _letterText.Get();
    if (text != nullptr) {
        text->SetEnabled(true);
        text->SetText(engine::text::Utf16ToUtf8(data->Letter));
        text->SetFontSize(spawnFontSize);
        text->SetAlpha(1.0f);
        text->SetSortingLayerName(data->SortingLayerName.empty() ? DEFAULT_SORTING_LAYER : data->SortingLayerName);
    }
    if (auto* particles = _particleSystem.Get()) {
        particles->SetSortingLayerName(data->SortingLayerName.empty() ? DEFAULT_SORTING_LAYER : data->SortingLayerName);
        particles->Clear();
        particles->Play();
    }
    // Stored before the sequence exists, so the landing step finds it there unless Stop has
    // emptied it.
    _onMoveComplete = data->OnMoveComplete;
    // Called once the letter is visible at its spawn point, so a caller can hide the original
    // without a gap.
    if (data->OnSpawn) data->OnSpawn();

    const float duration = GetMoveDuration(spawn, data->TargetPosition);
    // A weak reference, because the landing step may run when the effect no longer exists.
    engine::WeakRef<LetterCollectToTargetEffect> self = this;
    _collectSequence = engine::Tweens::CreateSequence();
    _collectSequence.Insert(0.0f, engine::Tweens::Move(own, data->TargetPosition, duration).SetEase(MoveCurve()));
    if (text != nullptr) {
        engine::WeakRef<engine::ui::Text> label = text;
        auto getter = [label] { return label.Get() != nullptr ? label->FontSize() : 0.0f; };
        auto setter = [label](float size) {
            if (auto* t = label.Get()) t->SetFontSize(size);
        };
        // Two font size tweens back to back. For a target size of 40 and a duration of 0.4 s, the
        // size reaches 80 after about 0.155 s and is back at 40 on arrival, about 0.245 s later.
        _collectSequence
            .Insert(0.0f, engine::Tweens::To(getter, setter, data->TargetFontSize * SCALE_UP_VALUE, duration * SCALE_UP_POINT)
                              .SetEase(engine::Ease::InOutSine)
                              .SetTarget(*text))
            .Insert(duration * SCALE_UP_POINT,
                    engine::Tweens::To(getter, setter, data->TargetFontSize, duration * (1.0f - SCALE_UP_POINT))
                        .SetEase(engine::Ease::InSine)
                        .SetTarget(*text));
    }
    // The landing is reported at the end of the move, not at the end of Play. The added 0.5 s
    // outlasts the longest spark lifetime of 0.45 s, so the trail can fade before the routine
    // finishes.
    _collectSequence
        .InsertCallback(duration,
                        [self] {
                            LetterCollectToTargetEffect* effect = self.Get();
                            if (effect == nullptr) return;
                            if (auto* label = effect->_letterText.Get()) label->SetEnabled(false);
                            if (auto* particles = effect->_particleSystem.Get()) particles->Stop(true);
                            // The member is emptied before the call, so the landing is reported
                            // once at most, even if the callback stops or replays this effect.
                            if (auto landed = std::exchange(effect->_onMoveComplete, {})) landed();
                        })
        .AppendInterval(PARTICLE_LINGER);
    _collectSequence.SetLink(GetGameObject());
    auto wait = _collectSequence.AwaitCompletion();
    co_await wait;
}

void LetterCollectToTargetEffect::Stop() {
    // Emptied before the sequence is ended, so no landing can be reported from here on.
    _onMoveComplete = {};
    if (_collectSequence.IsActive()) _collectSequence.Kill(false);
    _collectSequence = {};
}

void LetterCollectToTargetEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<LetterCollectToTargetEffect>(pools, *this);
}

// The layers go back to the default because Play may have switched both the letter and the trail
// to a layer named in the data.
void LetterCollectToTargetEffect::Reset() {
    Stop();
    if (auto* text = _letterText.Get()) {
        text->SetSortingLayerName(DEFAULT_SORTING_LAYER);
        text->SetEnabled(false);
    }
    if (auto* particles = _particleSystem.Get()) {
        particles->Stop(true, true);
        particles->SetSortingLayerName(DEFAULT_SORTING_LAYER);
    }
}
