/*
 * Builds the popup's object tree and plays its two card flights as tween sequences. BuildTemplate
 * creates the tree and leaves weak references in the popup, and the commands work through those.
 * The show flight starts at a given world pose and ends at the default pose, while the collect
 * flight starts wherever the card stands and ends at a world target. Both depend on
 * CacheDefaultPose having captured the resting pose before anything moved the card.
 * RestorePostcardVisualState kills both sequences and undoes what they left behind.
 */
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopup.h"

#include <algorithm>
#include <utility>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
using engine::ui::RectTransform;
constexpr Color CONGRATS_PLATE_COLOR = Color::FromBytes(46, 125, 50);
constexpr Color SPARKLE_COLOR = Color::FromBytes(255, 226, 120);
constexpr float CARD_SCALE = 2.4f;
constexpr float CARD_Y = 60.0f;
constexpr float CONGRATS_Y = 660.0f;
constexpr float COLLECTED_Y = -440.0f;
constexpr float TAP_TEXT_Y = -620.0f;
// Canvas units, turned into world units when played: the canvas scale is known only then.
constexpr float SPARKLE_SPEED_MIN = 60.0f;
constexpr float SPARKLE_SPEED_MAX = 160.0f;
constexpr float SPARKLE_SIZE_MIN = 14.0f;
constexpr float SPARKLE_SIZE_MAX = 30.0f;
constexpr float SPARKLE_RADIUS = 380.0f;
const std::string EMPTY;

engine::ui::CanvasGroup& AddGroup(engine::GameObject& object) { return object.AddComponent<engine::ui::CanvasGroup>(); }
}  // namespace

// Hands the registry the builder function, not a finished object.
void SagaJourneyPostcardPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& SagaJourneyPostcardPopup::BuildTemplate(engine::GameObject* parent) {
    UIBuilder::EnsureSprites();
    EffectBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>(VIEW_NAME, parent);
    RectTransform::Of(root)->Stretch();
    // Added before the children, because each step below stores its references in this component.
    auto& popup = root.AddComponent<SagaJourneyPostcardPopup>();

    // A tap anywhere collects: the button is the whole screen, under the card and the texts.
    popup.BuildCloseButton(root);

    RectTransform& congrats = UIBuilder::CreateRect("Congrats", root, {0.5f, 0.5f}, {0.0f, CONGRATS_Y}, {960.0f, 170.0f});
    UIBuilder::AddImage(congrats.GetGameObject(), UIBuilder::PANEL_SPRITE, CONGRATS_PLATE_COLOR);
    RectTransform& congratsText =
        UIBuilder::CreateRect("CongratsText", congrats.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {880.0f, 130.0f});
    popup._congratsText.Reset(&WidgetBuilder::AddLabel(congratsText.GetGameObject(), 96.0f));
    // Congrats goes into the list first; GetContentAlpha reads the front entry.
    popup._contentCanvasGroups.emplace_back(&AddGroup(congrats.GetGameObject()));

    RectTransform& effect = UIBuilder::CreateRect("PostcardEffect", root, {0.5f, 0.5f}, {0.0f, CARD_Y}, {10.0f, 10.0f});
    auto& sparkles = effect.GetGameObject().AddComponent<engine::ui::ParticleSystem>();
    // Must not start by itself: PlayEffect first has to set speed, size and radius for the current
    // canvas scale.
    sparkles.SetPlayOnAwake(false);
    sparkles.SetLoop(true);
    sparkles.SetDuration(1.0f);
    // With lifetimes of 0.8 to 1.4 seconds, 14 sparkles a second keep roughly 11 to 20 in the air.
    sparkles.SetRateOverTime(14.0f);
    sparkles.SetStartLifetime(0.8f, 1.4f);
    sparkles.SetEmitAngle(360.0f);
    sparkles.SetStartColor(SPARKLE_COLOR);
    sparkles.SetEndSizeFactor(0.2f);
    sparkles.SetParticleSprite(EffectBuilder::SPARK_SPRITE);
    sparkles.SetSortingLayerName(ToLayerName(UISortingLayer::Popup));
    sparkles.SetSortingOrder(5);
    sparkles.SetRandomSeed(31);
    popup._postcardEffect.Reset(&sparkles);

    popup.BuildPostcard(root, CARD_Y, CARD_SCALE);

    RectTransform& collected = UIBuilder::CreateRect("CollectedText", root, {0.5f, 0.5f}, {0.0f, COLLECTED_Y}, {960.0f, 120.0f});
    VorelText& collectedLabel = WidgetBuilder::AddLabel(collected.GetGameObject(), 64.0f);
    // The controller ends this text with a sprite tag, which needs rich text to be drawn as an
    // icon.
    if (engine::ui::Text* text = collectedLabel.GetMainText()) text->SetRichTextEnabled(true);
    popup._collectedText.Reset(&collectedLabel);
    popup._contentCanvasGroups.emplace_back(&AddGroup(collected.GetGameObject()));

    // Kept out of _contentCanvasGroups, because this line fades in only after the card has landed
    // while the other texts fade in during the flight.
    popup.BuildTapToContinue(root, TAP_TEXT_Y, {900.0f, 100.0f}, 52.0f);
    return root;
}

// ---- lifecycle ----

void SagaJourneyPostcardPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Null when the controller is of another type; taps then do nothing and Sound() returns null.
    _popupController = dynamic_cast<SagaJourneyPostcardPopupController*>(&popupController);
    // Has to happen before the first flight, while the card still stands where the template put
    // it.
    CacheDefaultPose();
    SagaJourneyPostcardPopupController* controller = _popupController;
    InitializeCloseButton([controller] {
        if (controller != nullptr) controller->CollectPostcard();
    });
}

void SagaJourneyPostcardPopup::CacheDefaultPose() {
    // A second capture could record a card in mid-flight, or an effect already shrunk to zero, as
    // the default. Callers can therefore call this freely.
    if (_defaultPose) return;
    CachePostcardPose();
    if (engine::ui::ParticleSystem* effect = _postcardEffect.Get()) _effectDefaultScale = effect->GetTransform().LocalScale();
}

// ---- commands ----

void SagaJourneyPostcardPopup::SetTexts(const std::string& congrats, const std::string& collected,
                                        const std::string& tapToContinue) {
    if (VorelText* text = _congratsText.Get()) text->SetText(congrats);
    if (VorelText* text = _collectedText.Get()) text->SetText(collected);
    if (VorelText* text = _tapToContinueText.Get()) text->SetText(tapToContinue);
}

// Reaches the congrats and collected texts only; the tap line has its own group and is set
// separately.
void SagaJourneyPostcardPopup::SetContentAlpha(float alpha) {
    for (const auto& group : _contentCanvasGroups) {
        if (engine::ui::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
    }
}

void SagaJourneyPostcardPopup::StopEffect() {
    engine::ui::ParticleSystem* effect = _postcardEffect.Get();
    if (effect == nullptr) return;
    // The second flag also clears the sparkles still in the air; the collect flight passes false
    // to let them live out.
    effect->Stop(true, true);
    // The collect flight shrinks the effect to zero, so the scale must be put back before the next
    // use.
    effect->GetTransform().SetLocalScale(_effectDefaultScale);
}

void SagaJourneyPostcardPopup::PlayEffect() {
    engine::ui::ParticleSystem* effect = _postcardEffect.Get();
    if (effect == nullptr) return;
    effect->GetTransform().SetLocalScale(_effectDefaultScale);
    const engine::GameObject* parent = effect->GetGameObject().Parent();
    // World size of one canvas unit, taken from the parent's x scale. At 0.01 the speeds become
    // 0.6 to 1.6, the sizes 0.14 to 0.3 and the radius 3.8. Without a parent the factor is 1, and
    // the floor keeps it above zero.
    const float world = std::max(1e-6f, parent != nullptr ? parent->GetTransform().LossyScale().x : 1.0f);
    effect->SetStartSpeed(SPARKLE_SPEED_MIN * world, SPARKLE_SPEED_MAX * world);
    effect->SetStartSize(SPARKLE_SIZE_MIN * world, SPARKLE_SIZE_MAX * world);
    effect->SetShapeRadius(SPARKLE_RADIUS * world);
    effect->Play(true);
}

// Null before Initialize, and also when the controller was given no sound manager.
SoundManager* SagaJourneyPostcardPopup::Sound() const {
    return _popupController != nullptr ? _popupController->GetSoundManager() : nullptr;
}

// Places the card at the source pose and flies it to the default one. The texts fade in from 0 to
// 0.45 s, the card lands at 0.55 s, and the tap line fades in from then until 0.8 s. onComplete
// runs at the landing, not at the end of the sequence.
void SagaJourneyPostcardPopup::PlayPostcardShowAnimation(engine::Vector3 sourceWorldCenter, float sourceWorldRotation,
                                                         float sourceWorldScale, std::function<void()> onComplete) {
    CacheDefaultPose();
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    RectTransform* card = _postcardTransform.Get();
    // With nothing to fly, the end state is shown at once. onComplete must still run, since the
    // controller waits for it before it accepts a tap.
    if (card == nullptr || !_defaultPose) {
        ShowContentInstantly();
        if (onComplete) onComplete();
        return;
    }
    // The card jumps to the source first, so the flight tweens from there back to the default
    // pose.
    SagaPostcardPose::PlaceAtWorldPose(*card, sourceWorldCenter, sourceWorldRotation, sourceWorldScale);
    SetContentAlpha(0.0f);
    // Clears sparkles left from an earlier showing; new ones start only when the card lands.
    StopEffect();
    engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get();
    if (tap != nullptr) tap->SetAlpha(0.0f);
    EffectBuilder::PlaySound(Sound(), SoundType::SagaPostcardAppear);

    _postcardShowSequence = engine::Tweens::CreateSequence();
    // The move, scale and turn share one ease (OutCubic each).
    _defaultPose->InsertFlight(_postcardShowSequence, 0.0f, *card, POSTCARD_MOVE_DURATION, POSTCARD_MOVE_EASE);
    for (const auto& group : _contentCanvasGroups) {
        if (engine::ui::CanvasGroup* g = group.Get())
            _postcardShowSequence.Insert(0.0f, engine::Tweens::Fade(*g, 1.0f, CONTENT_FADE_DURATION).SetEase(CONTENT_FADE_EASE));
    }
    _postcardShowSequence.InsertCallback(POSTCARD_MOVE_DURATION, [this, onComplete = std::move(onComplete)] {
        PlayEffect();
        if (onComplete) onComplete();
    });
    if (tap != nullptr)
        _postcardShowSequence.Insert(POSTCARD_MOVE_DURATION, engine::Tweens::Fade(*tap, 1.0f, TAP_TO_CONTINUE_FADE_DURATION));
    // Ties the sequence to the popup's object, as the landing callback uses this.
    _postcardShowSequence.SetLink(GetGameObject());
}

// Jumps to the state the show flight ends in, without sound or callback. Serves a popup with no
// source pose and a flight that cannot be played.
void SagaJourneyPostcardPopup::ShowContentInstantly() {
    CacheDefaultPose();
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    if (RectTransform* card = _postcardTransform.Get(); card != nullptr && _defaultPose) _defaultPose->ApplyTo(*card);
    SetContentAlpha(1.0f);
    if (engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get()) tap->SetAlpha(1.0f);
    // Stopping first clears old sparkles, so the effect starts afresh.
    StopEffect();
    PlayEffect();
}

// Runs in two halves. From 0 to 0.5 s the card shrinks to its rest scale and turns upright in
// place; from 0.5 to 1.0 s it moves to the target while scaling to fit it. Texts and sparkles go
// during the first half.
void SagaJourneyPostcardPopup::PlayPostcardCollectAnimation(engine::Vector3 targetWorldCenter, engine::Vector2 targetWorldSize,
                                                            std::function<void()> onComplete) {
    CacheDefaultPose();
    // A show flight still running would pull on the same card and fades.
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    if (_postcardCollectSequence.IsActive()) _postcardCollectSequence.Kill(false);
    RectTransform* card = _postcardTransform.Get();
    // Completion is reported even without a card, because the controller holds an input lock until
    // it hears of it.
    if (card == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    const engine::GameObject* parent = card->GetGameObject().Parent();
    // The scale tween sets a local scale, so the world-sized result must be divided by what the
    // parent already contributes. The floor prevents a division by zero.
    const float parentScale = std::max(1e-6f, parent != nullptr ? parent->GetTransform().LossyScale().x : 1.0f);
    const engine::Vector2 size = card->Size();
    // Measured before any tween runs. The move later shifts the card by target minus this centre,
    // so its centre lands on the target wherever its pivot is: from (0, 1) to (3, 5) the shift is
    // (3, 4).
    const engine::Vector3 center = card->WorldCenter();
    // The smaller ratio keeps the card's proportions and fits it inside the target. A 200 by 300
    // card and a 1.0 by 1.2 target give 0.005 and 0.004, so fit is 0.004; under a parent scale of
    // 0.01 the final local scale is 0.4. A side of zero counts as ratio 1 instead of being divided
    // by.
    const float fit =
        std::min(size.x > 0.0f ? targetWorldSize.x / size.x : 1.0f, size.y > 0.0f ? targetWorldSize.y / size.y : 1.0f);

    _postcardCollectSequence = engine::Tweens::CreateSequence();
    _postcardCollectSequence.Insert(0.0f,
                                    engine::Tweens::Scale(*card, POSTCARD_COLLECT_REST_SCALE, POSTCARD_COLLECT_SCALE_DURATION)
                                        .SetEase(POSTCARD_COLLECT_SCALE_EASE));
    _postcardCollectSequence.Insert(
        0.0f, engine::Tweens::LocalRotate(*card, 0.0f, POSTCARD_COLLECT_SCALE_DURATION).SetEase(POSTCARD_COLLECT_SCALE_EASE));
    if (engine::ui::ParticleSystem* effect = _postcardEffect.Get()) {
        // No new sparkles once the card leaves; those in the air fade out on their own.
        effect->Stop(true, false);
        _postcardCollectSequence.Insert(0.0f, engine::Tweens::Scale(effect->GetTransform(), 0.0f, POSTCARD_EFFECT_HIDE_DURATION)
                                                  .SetEase(POSTCARD_EFFECT_HIDE_EASE));
    }
    // These fades take 0.45 s, so the texts are gone before the card sets off at 0.5 s.
    for (const auto& group : _contentCanvasGroups) {
        if (engine::ui::CanvasGroup* g = group.Get())
            _postcardCollectSequence.Insert(0.0f,
                                            engine::Tweens::Fade(*g, 0.0f, CONTENT_FADE_DURATION).SetEase(CONTENT_FADE_EASE));
    }
    if (engine::ui::CanvasGroup* tap = _tapToContinueCanvasGroup.Get())
        _postcardCollectSequence.Insert(0.0f, engine::Tweens::Fade(*tap, 0.0f, CONTENT_FADE_DURATION).SetEase(CONTENT_FADE_EASE));
    // Scaling and turning about the centre leave it where it was measured.
    _postcardCollectSequence.Insert(
        POSTCARD_COLLECT_SCALE_DURATION,
        engine::Tweens::Move(*card, card->Position() + (targetWorldCenter - center), POSTCARD_COLLECT_MOVE_DURATION)
            .SetEase(POSTCARD_COLLECT_MOVE_EASE));
    // Begins just as the first scale tween ends, so the two follow each other instead of competing
    // for the card's scale.
    _postcardCollectSequence.Insert(
        POSTCARD_COLLECT_SCALE_DURATION,
        engine::Tweens::Scale(*card, fit / parentScale, POSTCARD_COLLECT_MOVE_DURATION).SetEase(POSTCARD_COLLECT_MOVE_EASE));
    // Fires at 0.5 + 0.5 = 1.0 s, when the card has reached the target.
    _postcardCollectSequence.InsertCallback(POSTCARD_COLLECT_SCALE_DURATION + POSTCARD_COLLECT_MOVE_DURATION,
                                            [onComplete = std::move(onComplete)] {
                                                if (onComplete) onComplete();
                                            });
    _postcardCollectSequence.SetLink(GetGameObject());
}

// Readies the view for another showing. A finished collect flight leaves the card small at its
// target, the texts at alpha 0 and the effect at scale 0.
void SagaJourneyPostcardPopup::RestorePostcardVisualState() {
    if (_postcardShowSequence.IsActive()) _postcardShowSequence.Kill(false);
    // Both must stop before the pose is restored, or a running tween would move the card off it
    // again.
    if (_postcardCollectSequence.IsActive()) _postcardCollectSequence.Kill(false);
    _postcardShowSequence = {};
    _postcardCollectSequence = {};
    // If the pose could not be restored, the alpha and the effect are left as they are.
    if (!RestorePostcardPose()) return;
    SetContentAlpha(1.0f);
    StopEffect();
}

// ---- queries ----

const std::string& SagaJourneyPostcardPopup::GetCollectedText() const {
    // A reference is returned, so a missing label needs a string that outlives the call; EMPTY is
    // that string.
    const VorelText* text = _collectedText.Get();
    return text != nullptr ? text->GetText() : EMPTY;
}

float SagaJourneyPostcardPopup::GetContentAlpha() const {
    // The first group stands for both, as they are always set and faded together. With no group
    // left the answer is 0.
    const engine::ui::CanvasGroup* group = _contentCanvasGroups.empty() ? nullptr : _contentCanvasGroups.front().Get();
    return group != nullptr ? group->Alpha() : 0.0f;
}
