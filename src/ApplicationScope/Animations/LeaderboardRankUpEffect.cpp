/*
 * Shows a column of arrows that pop up, rise and fade in a staggered order, all driven by one
 * sequence. CreateInstance lays the arrows out at scale 0, and the first Play records that layout
 * before any tween moves it. Later plays and Stop return to the recorded layout, because the rise
 * is relative and would otherwise add up from play to play. Arrows, images and recorded positions
 * are separate lists tied together by index.
 */
#include "ApplicationScope/Animations/LeaderboardRankUpEffect.h"

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color ARROW_COLOR = engine::ui::Color::FromBytes(90, 210, 110);
constexpr engine::Vector2 ARROW_SIZE{56.0f, 56.0f};
// Less than the 56 unit arrow height, so neighbouring arrows at full scale overlap by 26 units.
constexpr float ARROW_SPACING = 30.0f;
}  // namespace

LeaderboardRankUpEffect& LeaderboardRankUpEffect::CreateInstance(engine::GameObject& parent) {
    EffectBuilder::EnsureSprites();
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("LeaderboardRankUpEffect", &parent);
    auto& effect = object.AddComponent<LeaderboardRankUpEffect>();
    engine::ui::RectTransform& column = UIBuilder::CreateRect("Arrows", object, {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 160.0f});
    effect._contentRectTransform = &column;
    // With three arrows, y comes out as -30, 0 and 30, which centres the column on its parent at
    // any count. Arrow and image are added in the same pass, so the same index in both lists means
    // the same arrow.
    for (int i = 0; i < ARROW_COUNT; ++i) {
        // Bottom to top, in play order.
        const float y = (static_cast<float>(i) - (ARROW_COUNT - 1) * 0.5f) * ARROW_SPACING;
        engine::ui::RectTransform& arrow =
            UIBuilder::CreateRect("Arrow", column.GetGameObject(), {0.5f, 0.5f}, {0.0f, y}, ARROW_SIZE);
        engine::ui::Image& image = UIBuilder::AddImage(arrow.GetGameObject(), ARROW_SPRITE, ARROW_COLOR);
        arrow.SetLocalRotationZ(90.0f);  // the arrow sprite points right
        arrow.SetLocalScale(engine::Vector3::Zero());
        effect._arrowRectTransforms.emplace_back(&arrow);
        effect._arrowImages.emplace_back(&image);
    }
    return effect;
}

// A destroyed arrow still gets an entry, a zero vector, so that the later positions keep matching
// their arrows by index.
void LeaderboardRankUpEffect::CaptureArrowInitialPositions() {
    _arrowInitialPositions.clear();
    for (const auto& arrow : _arrowRectTransforms) {
        _arrowInitialPositions.push_back(arrow.Get() != nullptr ? arrow->AnchoredPosition() : engine::Vector2{});
    }
}

// Undoes the three things Play animates: position, scale and alpha. Only the alpha is replaced, so
// the image keeps its tint. The loop stops at the shorter list, so nothing happens before the
// first capture.
void LeaderboardRankUpEffect::RestoreArrows() {
    for (size_t i = 0; i < _arrowRectTransforms.size() && i < _arrowInitialPositions.size(); ++i) {
        if (engine::ui::RectTransform* arrow = _arrowRectTransforms[i].Get()) {
            arrow->SetAnchoredPosition(_arrowInitialPositions[i]);
            arrow->SetLocalScale(engine::Vector3::Zero());
        }
        if (i < _arrowImages.size()) {
            if (engine::ui::Image* image = _arrowImages[i].Get()) {
                engine::ui::Color color = image->GetColor();
                color.a = 1.0f;
                image->SetColor(color);
            }
        }
    }
}

engine::Routine LeaderboardRankUpEffect::Play(std::shared_ptr<VorelVisualFXData> visualFXData) {
    auto data = std::dynamic_pointer_cast<LeaderboardRankUpEffectData>(visualFXData);
    engine::ui::RectTransform* column = _contentRectTransform.Get();
    if (!data || column == nullptr) co_return;
    engine::Transform& own = GetTransform();
    if (data->SetLayerAction) data->SetLayerAction(own, data->SortingLayer, true);
    own.SetLocalRotationZ(0.0f);
    // Captured once only. A second capture after a play would record raised arrows: the lowest one
    // would be stored at -30 + 48 = 18 instead of -30.
    if (_arrowInitialPositions.empty()) CaptureArrowInitialPositions();
    // Only the column is moved to the start point. The arrows are anchored inside it, so their
    // captured positions hold wherever the effect plays.
    column->SetPosition(data->StartWorldPosition);
    RestoreArrows();

    if (_rankUpSequence.IsActive()) _rankUpSequence.Kill(true);
    _rankUpSequence = engine::Tweens::CreateSequence();
    auto onStart = data->OnStart;
    // Inserted at time 0, when the arrows are still at scale 0. The lambda holds its own copy of
    // the callback, which may be empty.
    _rankUpSequence.InsertCallback(0.0f, [onStart] {
        if (onStart) onStart();
    });
    for (size_t i = 0; i < _arrowRectTransforms.size(); ++i) {
        engine::ui::RectTransform* arrow = _arrowRectTransforms[i].Get();
        if (arrow == nullptr) continue;
        // The start time follows the index, so a destroyed arrow leaves a gap in the rhythm
        // instead of moving the others forward. The third arrow starts at 0.2 s.
        const float at = static_cast<float>(i) * ARROW_STAGGER_DELAY;
        _rankUpSequence.Insert(at, engine::Tweens::Scale(*arrow, 1.0f, ARROW_APPEAR_DURATION).SetEase(engine::Ease::OutSine))
            .Insert(at, engine::Tweens::AnchorPosY(*arrow, ARROW_RISE_AMOUNT, ARROW_RISE_DURATION)
                            .SetRelative()
                            .SetEase(engine::Ease::OutSine));
        if (i < _arrowImages.size()) {
            if (engine::ui::Image* image = _arrowImages[i].Get()) {
                // The fade ends with the rise, as 0.35 + 0.35 = 0.7 s. For the third arrow it runs
                // from 0.55 s to 0.9 s, the end of the sequence.
                _rankUpSequence.Insert(at + ARROW_FADE_START_TIME,
                                       engine::Tweens::Fade(*image, 0.0f, ARROW_FADE_DURATION).SetEase(engine::Ease::InQuad));
            }
        }
    }
    _rankUpSequence.SetLink(GetGameObject());
    auto wait = _rankUpSequence.AwaitCompletion();
    co_await wait;
}

// Before the first Play there is no captured layout to restore, and the arrows still have the
// scale 0 that CreateInstance gave them.
void LeaderboardRankUpEffect::Stop() {
    if (_rankUpSequence.IsActive()) _rankUpSequence.Kill(false);
    if (engine::ui::RectTransform* column = _contentRectTransform.Get()) column->SetLocalPosition({});
    if (!_arrowInitialPositions.empty()) RestoreArrows();
}

void LeaderboardRankUpEffect::ReturnToPool(ObjectPoolManager* pools) {
    BoardObjectPools::Return<LeaderboardRankUpEffect>(pools, *this);
}
