/*
 * Builds the saga win screen out of simple sprites, a ribbon and a label, and runs its entrance
 * and exit. BuildTemplate lays out the objects and fills the weak references; Initialize records
 * the resting scale and positions, and RestoreVisualState goes back to them. StartShowAnimation
 * and StartHideAnimation each fill the shared _showHideSequence, so starting one ends the other,
 * while the animator moves the earth group alongside. The sequences report their milestones to the
 * controller. Initialize has to come before the first show, because the globe grows to the
 * recorded scale and the reports need the controller.
 */
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopup.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ApplicationScope/UI/Ribbon/RibbonView.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
using engine::ui::RectTransform;

constexpr const char* VIEW_NAME = "SagaJourneyWinFullScreenPopup";
constexpr float RIBBON_Y = 560.0f;
constexpr float EARTH_Y = -40.0f;
constexpr float EARTH_SIZE = 560.0f;
constexpr float CONFETTI_Y = 120.0f;           // low enough that no piece rises to the praise
constexpr float EARTH_ENTRANCE_LENGTH = 3.0f;  // one slow sway, looped
// Equal to RIBBON_ANIMATION_DURATION, so the earth has shrunk away at 0.9 s, halfway through the
// popup's own fade from 0.75 s to 1.05 s.
constexpr float EARTH_EXIT_LENGTH = 0.9f;

constexpr Color OCEAN_COLOR = Color::FromBytes(64, 150, 226);
constexpr Color LAND_COLOR = Color::FromBytes(96, 190, 110);
constexpr Color HIGHLIGHT_COLOR = Color::FromBytes(255, 255, 255, 70);
constexpr Color LEAF_COLOR = Color::FromBytes(80, 168, 86);
constexpr Color LEAF_LIGHT_COLOR = Color::FromBytes(132, 206, 112);
constexpr Color CONFETTI_COLORS[] = {Color::FromBytes(255, 200, 60), Color::FromBytes(240, 90, 140),
                                     Color::FromBytes(80, 170, 240)};

// Null both when the label has been destroyed and when it has no main text, so callers need only
// one check before they fade or read it.
engine::ui::Text* MainTextOf(const engine::WeakRef<VorelText>& text) {
    const VorelText* label = text.Get();
    return label != nullptr ? label->GetMainText() : nullptr;
}

// Places one tinted sprite by its offset from the parent's centre. As a child it follows the
// parent's scale and sway, so it needs no animation of its own.
void AddBlob(engine::GameObject& parent, const char* name, engine::Vector2 position, engine::Vector2 size, Color color,
             const char* sprite = UIBuilder::CIRCLE_SPRITE, float rotation = 0.0f) {
    RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, position, size);
    rect.SetLocalRotationZ(rotation);
    UIBuilder::AddImage(rect.GetGameObject(), sprite, color);
}

// Three leaves fanned out from one stem point; mirrored for the right side.
engine::GameObject& CreateLeaves(engine::GameObject& parent, const char* name, float x, float side) {
    // Each x offset and angle below is multiplied by side (-1 left, 1 right), which makes the
    // clusters mirror images: Leaf2 sits at x 80 turned by 52 degrees on the right, and at x -80
    // turned by -52 on the left.
    RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, {x, EARTH_Y - 230.0f}, {300.0f, 300.0f});
    engine::GameObject& leaves = rect.GetGameObject();
    AddBlob(leaves, "Leaf1", {side * 20.0f, 60.0f}, {90.0f, 230.0f}, LEAF_COLOR, UIBuilder::PILL_SPRITE, side * 18.0f);
    AddBlob(leaves, "Leaf2", {side * 80.0f, 20.0f}, {80.0f, 210.0f}, LEAF_LIGHT_COLOR, UIBuilder::PILL_SPRITE, side * 52.0f);
    AddBlob(leaves, "Leaf3", {side * -30.0f, 10.0f}, {70.0f, 180.0f}, LEAF_LIGHT_COLOR, UIBuilder::PILL_SPRITE, side * -16.0f);
    return leaves;
}

// One side's confetti: three colours, each its own emitter, shot up and toward the middle.
engine::GameObject& CreateConfetti(engine::GameObject& parent, const char* name, float x, float side) {
    RectTransform& rect = UIBuilder::CreateRect(name, parent, {0.5f, 0.5f}, {x, 0.0f}, {10.0f, 10.0f});
    engine::GameObject& emitter = rect.GetGameObject();
    int index = 0;
    for (Color color : CONFETTI_COLORS) {
        // The first colour uses the emitter object itself and the others get child objects, so one
        // object stands for the whole side: moving it to the screen edge moves all three colours.
        engine::GameObject& holder =
            index == 0 ? emitter
                       : UIBuilder::CreateRect("Colour", emitter, {0.5f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f}).GetGameObject();
        auto& particles = holder.AddComponent<engine::ui::ParticleSystem>();
        // Nothing may fire on its own: speeds and sizes are not set until ScaleConfetti runs, just
        // before the effect is played.
        particles.SetPlayOnAwake(false);
        particles.SetLoop(false);
        particles.SetDuration(0.3f);
        // With the steady rate at zero, the whole shot is this one burst at time 0: 26 pieces per
        // colour, 78 per side.
        particles.SetBursts({{0.0f, 26}});
        particles.SetRateOverTime(0.0f);
        particles.SetStartColor(color);
        // Same colour with zero alpha, so a piece fades out over its life instead of vanishing at
        // full strength.
        particles.SetEndColor(color.WithAlpha(0.0f));
        particles.SetStartRotation(0.0f, 360.0f);
        particles.SetAngularVelocity(side * 240.0f);
        // 140 is 180 - 40, the same upward slant mirrored, so the left cannon (side 1) fires to
        // the right and the right cannon to the left.
        particles.SetEmitDirection(side > 0.0f ? 40.0f : 140.0f);
        particles.SetEmitAngle(36.0f);
        particles.SetParticleSprite(UIBuilder::WHITE_SPRITE);
        // A different seed for each emitter: 17, 24 and 31 on the left, 20, 27 and 34 on the
        // right. Equal seeds would make the colours or the two sides fly in matching patterns.
        particles.SetRandomSeed(static_cast<uint32_t>(17 + index * 7 + (side > 0.0f ? 0 : 3)));
        ++index;
    }
    return emitter;
}

// Sizes and speeds are given in canvas units and turned into world units when played, since the
// canvas scale is only known once the view sits on its layer.
void ScaleConfetti(engine::GameObject& emitter, float worldPerCanvasUnit) {
    // The values are set outright, not multiplied into the old ones, so calling this before every
    // play does not build up. At 0.01 world units per canvas unit, speeds become 9 to 16, sizes
    // 0.22 to 0.36 and gravity -11.
    for (engine::ui::ParticleSystem* particles : emitter.GetComponentsInChildren<engine::ui::ParticleSystem>(true)) {
        particles->SetStartLifetime(1.8f, 2.8f);
        particles->SetStartSpeed(900.0f * worldPerCanvasUnit, 1600.0f * worldPerCanvasUnit);
        particles->SetStartSize(22.0f * worldPerCanvasUnit, 36.0f * worldPerCanvasUnit);
        particles->SetGravity({0.0f, -1100.0f * worldPerCanvasUnit});
        particles->SetDrag(0.9f);
    }
}
}  // namespace

void SagaJourneyWinFullScreenPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::FULL_SCREEN_POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& SagaJourneyWinFullScreenPopup::BuildTemplate(engine::GameObject* parent) {
    // Comes first because the images below refer to the builder's sprites by name.
    UIBuilder::EnsureSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>(VIEW_NAME, parent);
    dynamic_cast<RectTransform&>(root.GetTransform()).Stretch();
    auto& popup = root.AddComponent<SagaJourneyWinFullScreenPopup>();
    popup._popupCanvasGroup = &root.AddComponent<engine::ui::CanvasGroup>();

    // The earth with its leaves; the animator sways the group and takes it away on exit, while
    // the entrance sequence scales the globe itself.
    RectTransform& earthGroup = UIBuilder::CreateRect("EarthGroup", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {EARTH_SIZE, EARTH_SIZE});
    popup._leafsLeftObject = &CreateLeaves(earthGroup.GetGameObject(), "LeafsLeft", -250.0f, -1.0f);
    popup._leafsRightObject = &CreateLeaves(earthGroup.GetGameObject(), "LeafsRight", 250.0f, 1.0f);
    // The land and highlight are children of the globe, so scaling this one object from zero in
    // the entrance brings them all along.
    RectTransform& earth =
        UIBuilder::CreateRect("Earth", earthGroup.GetGameObject(), {0.5f, 0.5f}, {0.0f, EARTH_Y}, {EARTH_SIZE, EARTH_SIZE});
    UIBuilder::AddImage(earth.GetGameObject(), UIBuilder::CIRCLE_SPRITE, OCEAN_COLOR);
    AddBlob(earth.GetGameObject(), "LandNorth", {-90.0f, 120.0f}, {230.0f, 170.0f}, LAND_COLOR);
    AddBlob(earth.GetGameObject(), "LandEast", {130.0f, -20.0f}, {170.0f, 240.0f}, LAND_COLOR);
    AddBlob(earth.GetGameObject(), "LandSouth", {-70.0f, -150.0f}, {200.0f, 130.0f}, LAND_COLOR);
    AddBlob(earth.GetGameObject(), "Highlight", {-120.0f, 150.0f}, {140.0f, 90.0f}, HIGHLIGHT_COLOR, UIBuilder::CIRCLE_SPRITE,
            30.0f);
    popup._earthImageTransform = &earth.GetGameObject();

    // The animator sits on the group and the show sequence scales the globe inside it. Keeping
    // them on separate objects stops the two from overwriting each other's scale.
    auto& animator = earthGroup.GetGameObject().AddComponent<engine::ui::Animator>();
    animator.AddState(EARTH_ENTRANCE_STATE_NAME, EARTH_ENTRANCE_LENGTH, true, EARTH_BASE_ANIMATOR_LAYER);
    animator.AddState(EARTH_EXIT_STATE_NAME, EARTH_EXIT_LENGTH, false, EARTH_BASE_ANIMATOR_LAYER);
    animator.SetDefaultState(EARTH_ENTRANCE_STATE_NAME, EARTH_BASE_ANIMATOR_LAYER);
    // The samplers live on inside the animator, so they hold weak references and check each one,
    // in case an object is destroyed before them.
    engine::WeakRef<RectTransform> group = &earthGroup;
    engine::WeakRef<engine::GameObject> leftLeaves = popup._leafsLeftObject;
    engine::WeakRef<engine::GameObject> rightLeaves = popup._leafsRightObject;
    animator.SetStateSampler(EARTH_ENTRANCE_STATE_NAME, [group, leftLeaves, rightLeaves](float t) {
        // One full sine over the state. At t = 0.25 the wave is 1: the group is 14 units up and
        // the leaves are turned by 4 and -4 degrees. It is 0 at both t = 0 and t = 1, so the loop
        // joins without a jump.
        const float wave = std::sin(t * 2.0f * std::numbers::pi_v<float>);
        if (RectTransform* g = group.Get()) {
            // The exit leaves the group at scale zero; without this line a replayed entrance would
            // stay invisible.
            g->SetLocalScale(engine::Vector3::One());
            g->SetAnchoredPosition({0.0f, 14.0f * wave});
        }
        if (engine::GameObject* l = leftLeaves.Get()) l->GetTransform().SetLocalRotationZ(4.0f * wave);
        if (engine::GameObject* r = rightLeaves.Get()) r->GetTransform().SetLocalRotationZ(-4.0f * wave);
    });
    animator.SetStateSampler(EARTH_EXIT_STATE_NAME, [group](float t) {
        // InBack dips below 0 before it climbs to 1, so k first rises a little above 1 and the
        // group swells and lifts slightly. At t = 1, k is 0: the group has no size and sits 120
        // units lower.
        const float k = 1.0f - engine::Easing::Evaluate(engine::Ease::InBack, std::clamp(t, 0.0f, 1.0f));
        if (RectTransform* g = group.Get()) {
            g->SetLocalScale({k, k, 1.0f});
            g->SetAnchoredPosition({0.0f, -120.0f * (1.0f - k)});
        }
    });
    popup._winAnimator = &animator;

    // The screen-open effect is the pair of side cannons: playing it plays both. It emits nothing
    // itself; particles draw above the whole canvas, so none is shot near the ribbon's text.
    RectTransform& effect = UIBuilder::CreateRect("ScreenOpenEffect", root, {0.5f, 0.5f}, {0.0f, CONFETTI_Y}, {10.0f, 10.0f});
    auto& effectParticles = effect.GetGameObject().AddComponent<engine::ui::ParticleSystem>();
    effectParticles.SetPlayOnAwake(false);
    effectParticles.SetLoop(false);
    effectParticles.SetDuration(0.3f);
    effectParticles.SetBursts({});
    effectParticles.SetRateOverTime(0.0f);
    popup._screenOpenEffect = &effectParticles;
    // The x of -585 and 585 is only the resting place. Each play moves the emitters to the real
    // screen edges, and RestoreVisualState puts them back.
    popup._confettiLeftTransform = &CreateConfetti(effect.GetGameObject(), "ConfettiLeft", -585.0f, 1.0f);
    popup._confettiRightTransform = &CreateConfetti(effect.GetGameObject(), "ConfettiRight", 585.0f, -1.0f);
    RibbonView& ribbon = RibbonView::Create(root, 1040.0f, 230.0f);
    ribbon.SetColor(RibbonColor::Red);
    ribbon.ApplyColor();
    if (auto* ribbonRect = dynamic_cast<RectTransform*>(&ribbon.GetTransform()))
        ribbonRect->SetAnchoredPosition({0.0f, RIBBON_Y});
    popup._ribbonView = &ribbon;
    // The text is the ribbon's sibling, not its child, so the sequences can fade it on their own
    // timing.
    RectTransform& text = UIBuilder::CreateRect("WinText", root, {0.5f, 0.5f}, {0.0f, RIBBON_Y + 10.0f}, {860.0f, 150.0f});
    popup._winText = &WidgetBuilder::AddLabel(text.GetGameObject(), 110.0f);

    return root;
}

// ---- lifecycle ----

void SagaJourneyWinFullScreenPopup::CreateMembers() { BaseFullScreenPopup::CreateMembers(); }

// If the controller is of another type the cast gives null, and the animations still run but
// report to nobody. Call this while the view is at rest: whatever scale and positions it finds
// become the ones restored later.
void SagaJourneyWinFullScreenPopup::Initialize(BaseFullScreenPopupController& controller) {
    _popupController = dynamic_cast<SagaJourneyWinFullScreenPopupController*>(&controller);
    // Covers a view whose CreateMembers has not run yet, without running it twice.
    if (_rectTransform == nullptr) BaseFullScreenPopup::CreateMembers();
    if (engine::Transform* earth = GetEarthImageTransform()) _winIcon2OriginalScale = earth->LocalScale();
    if (engine::Transform* left = GetConfettiLeftTransform()) _confettiLeftOriginalLocalPosition = left->LocalPosition();
    if (engine::Transform* right = GetConfettiRightTransform()) _confettiRightOriginalLocalPosition = right->LocalPosition();
    // Must follow the three captures above. Run earlier, it would write the fields' defaults back
    // and move both confetti emitters to their parent's origin.
    RestoreVisualState();
}

void SagaJourneyWinFullScreenPopup::Reset() { RestoreVisualState(); }

void SagaJourneyWinFullScreenPopup::OnHide() {
    RestoreVisualState();
    BaseFullScreenPopup::OnHide();
}

// Returns the view to its resting look from any point of the entrance or exit, and may be called
// repeatedly. The sequence is stopped first, as its tweens would otherwise go on writing over the
// values restored here.
void SagaJourneyWinFullScreenPopup::RestoreVisualState() {
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = {};
    if (engine::ui::CanvasGroup* group = _popupCanvasGroup.Get()) group->SetAlpha(1.0f);
    if (RibbonView* ribbon = _ribbonView.Get()) ribbon->Hide();
    if (engine::ui::ParticleSystem* effect = _screenOpenEffect.Get()) effect->Stop(true, true);
    // Comes before the animator check: it also activates the leaves' parent, the earth group that
    // carries the animator, which would otherwise be skipped as inactive.
    ActivateExitToggledObjects();
    if (engine::ui::Animator* animator = _winAnimator.Get(); animator != nullptr && animator->IsActiveAndEnabled()) {
        animator->Play(EARTH_ENTRANCE_STATE_NAME, EARTH_BASE_ANIMATOR_LAYER, 0.0f);
    }
    SetWinTextAlpha(1.0f);
    if (engine::Transform* earth = GetEarthImageTransform()) earth->SetLocalScale(_winIcon2OriginalScale);
    if (engine::Transform* left = GetConfettiLeftTransform()) left->SetLocalPosition(_confettiLeftOriginalLocalPosition);
    if (engine::Transform* right = GetConfettiRightTransform()) right->SetLocalPosition(_confettiRightOriginalLocalPosition);
}

// ---- entrance ----

void SagaJourneyWinFullScreenPopup::StartShowAnimation() {
    // Expects a view at rest. The popup's group alpha is not raised here, so after an exit
    // RestoreVisualState must have run, or the entrance would play at alpha zero.
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    SetWinTextAlpha(0.0f);
    engine::Transform* earth = GetEarthImageTransform();
    // Only x and y are flattened. The sway moves the group and never the globe, so the globe stays
    // hidden until its own tween starts.
    if (earth != nullptr) earth->SetLocalScale({0.0f, 0.0f, 1.0f});
    if (RibbonView* ribbon = _ribbonView.Get()) ribbon->Show();
    ActivateExitToggledObjects();
    PlayEarthAnimation();
    PlayScreenOpenEffect();

    _showHideSequence = engine::Tweens::CreateSequence();
    if (engine::ui::Text* text = MainTextOf(_winText)) {
        _showHideSequence.Insert(TEXT_FADE_DELAY, engine::Tweens::Fade(*text, 1.0f, TEXT_FADE_DURATION));
    }
    // 0.35 + 0.25 + 0.05 + 0.08 = 0.73 s. The globe then grows until 1.18 s, and the 0.6 s hold
    // puts the completion callback at 1.78 s. The times are fixed, so a missing text or globe does
    // not shift the callback.
    const float iconTime = TEXT_FADE_DELAY + TEXT_FADE_DURATION + ICON_DELAY_AFTER_TEXT + ICON_SECOND_DELAY;
    if (earth != nullptr) {
        _showHideSequence.Insert(
            iconTime, engine::Tweens::Scale(*earth, _winIcon2OriginalScale, ICON_SCALE_DURATION).SetEase(ICON_SCALE_EASE));
    }
    _showHideSequence.InsertCallback(iconTime + ICON_SCALE_DURATION + HOLD_DURATION, [this] { OnShowAnimationCompleted(); });
    // The callback captures this, so the sequence is tied to the game object and ends with it.
    _showHideSequence.SetLink(GetGameObject());
}

// Turns the leaves, the group that holds them and the globe back on, so both a restore and a new
// entrance start with all of them active, whatever switched them off.
void SagaJourneyWinFullScreenPopup::ActivateExitToggledObjects() {
    for (const engine::WeakRef<engine::GameObject>* leaves : {&_leafsLeftObject, &_leafsRightObject}) {
        engine::GameObject* object = leaves->Get();
        if (object == nullptr) continue;
        object->SetActive(true);
        if (engine::GameObject* parent = object->Parent()) parent->SetActive(true);
    }
    if (engine::GameObject* earth = _earthImageTransform.Get()) earth->SetActive(true);
}

void SagaJourneyWinFullScreenPopup::PlayEarthAnimation() {
    engine::ui::Animator* animator = _winAnimator.Get();
    if (animator == nullptr) return;
    animator->Play(EARTH_ENTRANCE_STATE_NAME, EARTH_BASE_ANIMATOR_LAYER, 0.0f);
    // Advancing by zero applies the first pose at once, so no frame shows the group as the last
    // exit left it.
    animator->Advance(0.0f);
}

// The order matters: old pieces are cleared, then the emitters are moved and scaled, and only then
// played, because the burst comes at time 0 and would use the old place and speeds.
void SagaJourneyWinFullScreenPopup::PlayScreenOpenEffect() {
    engine::ui::ParticleSystem* effect = _screenOpenEffect.Get();
    if (effect == nullptr) return;
    effect->Stop(true, true);
    AlignConfettiToPhysicalScreenEdges();
    // The effect's world scale is the size of one canvas unit. The lower limit keeps a view scaled
    // to zero from giving zero sizes and speeds.
    const float worldPerCanvasUnit = std::max(1e-6f, effect->GetTransform().LossyScale().x);
    for (engine::WeakRef<engine::GameObject>* confetti : {&_confettiLeftTransform, &_confettiRightTransform}) {
        if (engine::GameObject* emitter = confetti->Get()) ScaleConfetti(*emitter, worldPerCanvasUnit);
    }
    effect->Play(true);
}

void SagaJourneyWinFullScreenPopup::AlignConfettiToPhysicalScreenEdges() {
    if (engine::Transform* left = GetConfettiLeftTransform()) AlignToPhysicalScreenEdgeX(*left, 0.0f);
    if (engine::Transform* right = GetConfettiRightTransform())
        AlignToPhysicalScreenEdgeX(*right, static_cast<float>(engine::Screen::Width()));
}

// Moves the transform sideways to the screen column screenX and keeps its local y and z. For
// example, with the parent centred on a screen 2340 pixels wide and half a canvas unit per pixel,
// column 0 gives x = -585 and column 2340 gives 585; at 2800 pixels they are -700 and 700.
void SagaJourneyWinFullScreenPopup::AlignToPhysicalScreenEdgeX(engine::Transform& transform, float screenX) {
    engine::GameObject* parentObject = transform.GetGameObject().Parent();
    auto* parent = parentObject != nullptr ? dynamic_cast<RectTransform*>(&parentObject->GetTransform()) : nullptr;
    if (parent == nullptr) return;
    const engine::ui::Camera* camera = _screenCamera.Get();
    // Only the height is taken from the current position, so that the point converted back lies
    // level with the emitter. Both conversions have to use the same camera.
    const engine::Vector2 own = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, transform.Position());
    engine::Vector2 local;
    // When the point cannot be converted, the emitter keeps the x it had.
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, {screenX, own.y}, camera, local)) return;
    engine::Vector3 position = transform.LocalPosition();
    position.x = local.x;
    transform.SetLocalPosition(position);
}

// ---- exit ----

void SagaJourneyWinFullScreenPopup::StartHideAnimation() {
    // Hiding before the entrance is over drops its remaining steps, including the completion
    // callback, so the controller cannot count on hearing OnShowAnimationCompleted before a hide.
    if (_showHideSequence.IsActive()) _showHideSequence.Kill(false);
    _showHideSequence = engine::Tweens::CreateSequence();
    _showHideSequence.InsertCallback(0.0f, [this] { PlayRibbonAndEarthExit(); });
    if (engine::ui::Text* text = MainTextOf(_winText)) {
        _showHideSequence.Insert(EXIT_TEXT_FADE_TIME, engine::Tweens::Fade(*text, 0.0f, TEXT_FADE_DURATION));
    }
    // 0.9 - 0.15 = 0.75 s: the popup starts to fade shortly before the ribbon's time is up and is
    // gone at 1.05 s. The controller is told at the start of the fade, so it can act while the
    // popup is still partly visible.
    const float fadeStart = RIBBON_ANIMATION_DURATION - POPUP_FADE_OUT_LEAD;
    _showHideSequence.InsertCallback(fadeStart, [this] { OnPopupFadeOutStarted(); });
    // This fade is the last step and sets the exit's length. Without the group the sequence ends
    // with the text fade at 0.83 s, and completion is still reported.
    if (engine::ui::CanvasGroup* group = _popupCanvasGroup.Get()) {
        _showHideSequence.Insert(fadeStart,
                                 engine::Tweens::Fade(*group, 0.0f, POPUP_FADE_OUT_DURATION).SetEase(POPUP_FADE_OUT_EASE));
    }
    _showHideSequence.OnComplete([this] {
        // The finished exit is forgotten before the hide restores the view.
        _showHideSequence = {};
        OnHideAnimationCompleted();
    });
    _showHideSequence.SetLink(GetGameObject());
}

// Both exits start in the same callback, so the ribbon and the earth leave together.
void SagaJourneyWinFullScreenPopup::PlayRibbonAndEarthExit() {
    if (RibbonView* ribbon = _ribbonView.Get()) ribbon->PlayDisappear();
    if (engine::ui::Animator* animator = _winAnimator.Get())
        animator->Play(EARTH_EXIT_STATE_NAME, EARTH_BASE_ANIMATOR_LAYER, 0.0f);
}

void SagaJourneyWinFullScreenPopup::OnShowAnimationCompleted() {
    if (_popupController != nullptr) _popupController->OnShowAnimationCompleted();
}

void SagaJourneyWinFullScreenPopup::OnPopupFadeOutStarted() {
    if (_popupController != nullptr) _popupController->OnPopupFadeOutStarted();
}

// Reached only when the exit runs to its end; a sequence killed by RestoreVisualState or a new
// show does not report here.
void SagaJourneyWinFullScreenPopup::OnHideAnimationCompleted() {
    if (_popupController != nullptr) _popupController->OnHideAnimationCompleted();
}

// ---- texts ----

void SagaJourneyWinFullScreenPopup::SetWinText(const std::string& text) {
    if (VorelText* label = _winText.Get()) label->SetText(text);
}

const std::string& SagaJourneyWinFullScreenPopup::GetWinText() const {
    // The method returns a reference, so the empty result must outlive the call; a local string
    // would leave the caller with a dangling one.
    static const std::string empty;
    const VorelText* label = _winText.Get();
    return label != nullptr ? label->GetText() : empty;
}

void SagaJourneyWinFullScreenPopup::SetWinTextAlpha(float alpha) {
    if (engine::ui::Text* text = MainTextOf(_winText)) text->SetAlpha(alpha);
}

// Reads 0 when there is no text, the same as a fully faded one, so 0 alone does not prove that the
// label exists.
float SagaJourneyWinFullScreenPopup::GetWinTextAlpha() const {
    const engine::ui::Text* text = MainTextOf(_winText);
    return text != nullptr ? text->GetColor().a : 0.0f;
}

engine::Transform* SagaJourneyWinFullScreenPopup::GetEarthImageTransform() const {
    engine::GameObject* earth = _earthImageTransform.Get();
    return earth != nullptr ? &earth->GetTransform() : nullptr;
}

engine::Transform* SagaJourneyWinFullScreenPopup::GetConfettiLeftTransform() const {
    engine::GameObject* confetti = _confettiLeftTransform.Get();
    return confetti != nullptr ? &confetti->GetTransform() : nullptr;
}

engine::Transform* SagaJourneyWinFullScreenPopup::GetConfettiRightTransform() const {
    engine::GameObject* confetti = _confettiRightTransform.Get();
    return confetti != nullptr ? &confetti->GetTransform() : nullptr;
}
