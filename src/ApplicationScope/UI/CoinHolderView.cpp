/*
 * Builds the coin counter with its icon, amount, plus button and badge, and lets it be lifted onto
 * an animation layer and put back. Create makes the child objects and keeps references to them;
 * Initialize then records the resting pose, the level and the button's state. DetachForAnimation
 * and RestoreToPanel work as a pair through a counter, so overlapping animations can share one
 * lift. The badge's visibility is worked out in one place from three stored conditions, which the
 * setters update before asking for a refresh.
 */
#include "ApplicationScope/UI/CoinHolderView.h"

#include <string>
#include <utility>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color PLATE_COLOR = engine::ui::Color::FromBytes(20, 34, 66, 200);
constexpr engine::ui::Color PLUS_COLOR = UIBuilder::PRIMARY_BUTTON_COLOR;
constexpr engine::ui::Color PLUS_SHADOW_COLOR{0.0f, 0.0f, 0.0f, 0.35f};
constexpr engine::ui::Color BADGE_COLOR = UIBuilder::BADGE_COLOR;
constexpr engine::ui::Color SPARKLE_COLOR = engine::ui::Color::FromBytes(255, 226, 120);
}  // namespace

CoinHolderView& CoinHolderView::Create(engine::GameObject& parent) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("CoinHolder", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {WIDTH, HEIGHT});
    engine::GameObject& root = rect.GetGameObject();
    UIBuilder::AddImage(root, UIBuilder::PILL_SPRITE, PLATE_COLOR);
    auto& view = root.AddComponent<CoinHolderView>();

    engine::ui::RectTransform& coin = UIBuilder::CreateRect("CoinImage", root, {0.0f, 0.5f}, {48.0f, 0.0f}, {96.0f, 96.0f});
    UIBuilder::AddImage(coin.GetGameObject(), UIBuilder::COIN_SPRITE, engine::ui::Color::White());
    view._coinImage = &coin.GetGameObject();

    // As a child of the coin image, the sparkle moves with the icon wherever the holder is lifted.
    engine::GameObject& sparkle = engine::GameObject::Create("HitEffect", &coin.GetGameObject());
    EffectBuilder::Particles settings;
    settings.burst = 12;
    settings.duration = 0.1f;
    settings.speedMin = 0.5f;
    settings.speedMax = 1.5f;
    settings.lifetimeMin = 0.2f;
    settings.lifetimeMax = 0.4f;
    settings.color = SPARKLE_COLOR;
    // Starts on the panel layer, matching the resting state; UpdateLayer switches it on each lift
    // and return.
    settings.sortingLayer = ToLayerName(UISortingLayer::Panel);
    view._hitEffect = &EffectBuilder::AddParticles(sparkle, settings);

    engine::ui::RectTransform& amount = UIBuilder::CreateRect("Amount", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 80.0f});
    view._coinText = &WidgetBuilder::AddLabel(amount.GetGameObject(), 54.0f, engine::ui::Color::White(), "0");

    // The plus button's parent is what shows and hides, with the button's shadow.
    engine::ui::RectTransform& plusRoot =
        UIBuilder::CreateRect("PlusButtonRoot", root, {1.0f, 0.5f}, {-44.0f, 0.0f}, {76.0f, 76.0f});
    // Created before the button so that it lies behind it; the offset of -8 leaves its edge
    // showing below.
    engine::ui::RectTransform& shadow =
        UIBuilder::CreateRect("PlusShadow", plusRoot.GetGameObject(), {0.5f, 0.5f}, {0.0f, -8.0f}, {76.0f, 76.0f});
    view._plusButtonShadowImage = &UIBuilder::AddImage(shadow.GetGameObject(), UIBuilder::CIRCLE_SPRITE, PLUS_SHADOW_COLOR);
    view._plusButton = &WidgetBuilder::CreateButton("PlusButton", plusRoot.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f},
                                                    {76.0f, 76.0f}, PLUS_COLOR, "+", 60.0f);

    engine::ui::RectTransform& badge = UIBuilder::CreateRect("Notification", root, {1.0f, 1.0f}, {-12.0f, -8.0f}, {34.0f, 34.0f});
    UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, BADGE_COLOR);
    view._notification = &badge.GetGameObject();
    // Hidden from the start, because no notification has been requested yet;
    // RefreshNotificationVisibility decides from then on.
    badge.GetGameObject().SetActive(false);
    return view;
}

void CoinHolderView::Initialize(VorelLock* inputLock, std::function<void()> openShopPopupAction, int currentLevel) {
    // Recorded before anything can lift the holder, since this pose is what ForceRestoreToPanel
    // returns to.
    CacheInitialTransform();
    _currentLevel = currentLevel;
    if (VorelButton* plus = _plusButton.Get()) {
        const engine::GameObject* plusRoot = plus->GetGameObject().Parent();
        // Takes the button's state from the scene, so a plus root hidden before this call also
        // keeps the badge hidden. The root is asked first because it is the object
        // TogglePlusButton switches.
        _isPlusButtonActive = plusRoot != nullptr ? plusRoot->ActiveSelf() : plus->GetGameObject().ActiveSelf();
        // The reset comes before the listener is added, so a repeated Initialize sets the button
        // up afresh. An empty action leaves the button without a listener from here.
        plus->ResetButton();
        plus->Initialize(inputLock, SoundType::UIClickInstantOpen);
        if (openShopPopupAction) plus->AddListener(std::move(openShopPopupAction));
    }
    RefreshNotificationVisibility();
}

void CoinHolderView::Reset() {
    if (_hitSequence.IsActive()) _hitSequence.Kill(true);
    // Ignores how many lifts are still open. A RestoreToPanel that arrives later finds the counter
    // at zero and merely applies the resting pose again.
    ForceRestoreToPanel();
    if (VorelButton* plus = _plusButton.Get()) plus->ResetButton();
    _isNotificationRequested = false;
    RefreshNotificationVisibility();
}

// ---- amount ----

void CoinHolderView::SetCoinAmount(int amount) {
    _displayedAmount = amount;
    RefreshText();
}

// Adds to the number on display, not to any stored balance: 120 shown plus 5 gives 125.
void CoinHolderView::AddDisplayedCoinAmount(int amount) { SetCoinAmount(_displayedAmount + amount); }

void CoinHolderView::RefreshText() {
    if (VorelText* text = _coinText.Get()) text->SetText(std::to_string(_displayedAmount));
}

// Null once the coin image is gone, so callers must check before aiming at it.
engine::Transform* CoinHolderView::GetCoinImageTransform() const {
    engine::GameObject* coin = _coinImage.Get();
    return coin != nullptr ? &coin->GetTransform() : nullptr;
}

void CoinHolderView::StartHitEffect() {
    if (engine::ui::ParticleSystem* sparkle = _hitEffect.Get()) sparkle->Play(true);
    // The icon also gives a small bounce, so a hit reads even where particles are not drawn.
    engine::GameObject* coin = _coinImage.Get();
    if (coin == nullptr) return;
    if (_hitSequence.IsActive()) _hitSequence.Kill(true);
    // A hit during an earlier bounce may catch the icon at any scale; setting it to one makes each
    // bounce start from rest instead of building up.
    coin->GetTransform().SetLocalScale(engine::Vector3::One());
    _hitSequence = engine::Tweens::CreateSequence();
    // The two steps run one after the other: up to 1.2 in 0.08 seconds, back to 1.0 in 0.12, so
    // 0.2 seconds in all.
    _hitSequence.Append(engine::Tweens::Scale(coin->GetTransform(), 1.2f, 0.08f).SetEase(engine::Ease::OutSine));
    _hitSequence.Append(engine::Tweens::Scale(coin->GetTransform(), 1.0f, 0.12f).SetEase(engine::Ease::InOutSine));
}

// ---- plus button and badge ----

void CoinHolderView::TogglePlusButton(bool state) {
    // Stored even when the button is gone, because the badge rule reads this flag and not the
    // scene.
    _isPlusButtonActive = state;
    if (VorelButton* plus = _plusButton.Get()) {
        if (engine::GameObject* plusRoot = plus->GetGameObject().Parent()) plusRoot->SetActive(state);
    }
    // The shadow has an active flag of its own besides its parent's, so it is switched too;
    // otherwise one turned off earlier would stay hidden when the root returns.
    if (engine::ui::Image* shadow = _plusButtonShadowImage.Get()) shadow->GetGameObject().SetActive(state);
    RefreshNotificationVisibility();
}

// Records only the wish; the badge stays hidden while the level or the plus button rules it out.
void CoinHolderView::ToggleNotificationIcon(bool state) {
    _isNotificationRequested = state;
    RefreshNotificationVisibility();
}

void CoinHolderView::RefreshNotificationVisibility() {
    // All three must hold. A request made while the plus button is hidden is kept, so
    // TogglePlusButton(true) brings the badge up without a second request.
    const bool visible = _currentLevel >= NOTIFICATION_MIN_LEVEL && _isPlusButtonActive && _isNotificationRequested;
    if (engine::GameObject* badge = _notification.Get()) badge->SetActive(visible);
}

bool CoinHolderView::IsNotificationVisible() const {
    const engine::GameObject* badge = _notification.Get();
    return badge != nullptr && badge->ActiveSelf();
}

// ---- lifting onto the animation layer ----

void CoinHolderView::CacheInitialTransform() {
    // The first recording wins. Without this guard, a second lift would record the animation layer
    // as the holder's home.
    if (_hasCachedInitialTransform) return;
    engine::ui::RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    _initialParent = GetTransform().Parent();
    _initialSiblingIndex = GetGameObject().GetSiblingIndex();
    _initialAnchoredPosition = rect->AnchoredPosition();
    _initialLocalScale = rect->LocalScale();
    _initialLocalRotation = rect->LocalRotationZ();
    _hasCachedInitialTransform = true;
}

void CoinHolderView::DetachForAnimation(engine::Transform& animationLayerParent) {
    CacheInitialTransform();
    // Counts open lifts: after two detaches the first RestoreToPanel lowers the count to 1 and
    // returns, and the second puts the holder back.
    ++_animationDetachCount;
    GetGameObject().SetParent(&animationLayerParent.GetGameObject(), true);
    GetGameObject().SetSiblingIndex(0);  // below what the layer already shows (the flying coins)
    UpdateLayer(UISortingLayer::Animation);
}

void CoinHolderView::RestoreToPanel() {
    // A restore without a matching detach skips the decrement, so the count never drops below
    // zero.
    if (_animationDetachCount > 0) {
        --_animationDetachCount;
        if (_animationDetachCount > 0) return;
    }
    ForceRestoreToPanel();
}

void CoinHolderView::ForceRestoreToPanel() {
    _animationDetachCount = 0;
    if (!_hasCachedInitialTransform) return;
    engine::Transform* parent = _initialParent.Get();
    // If the original parent no longer exists, the holder stays where it is and keeps its current
    // sorting layer, though the count is already cleared.
    if (parent == nullptr) return;
    // The exact resting pose: the lifted holder may have sat on a canvas of another scale.
    GetGameObject().SetParent(&parent->GetGameObject(), false);
    // The index refers to the parent's list of children, so it can only be set after the parent is
    // back.
    GetGameObject().SetSiblingIndex(_initialSiblingIndex);
    if (engine::ui::RectTransform* rect = GetRectTransform()) {
        rect->SetAnchoredPosition(_initialAnchoredPosition);
        rect->SetLocalRotationZ(_initialLocalRotation);
        rect->SetLocalScale(_initialLocalScale);
    }
    UpdateLayer(UISortingLayer::Panel);
}

// Particle systems carry their own sorting layer name, so moving the holder to another parent is
// not enough and each system under the sparkle is renamed.
void CoinHolderView::UpdateLayer(UISortingLayer sortingLayer) {
    engine::ui::ParticleSystem* sparkle = _hitEffect.Get();
    if (sparkle == nullptr) return;
    for (engine::ui::ParticleSystem* system :
         sparkle->GetGameObject().GetComponentsInChildren<engine::ui::ParticleSystem>(true)) {
        system->SetSortingLayerName(ToLayerName(sortingLayer));
    }
}

engine::ui::RectTransform* CoinHolderView::GetRectTransform() const { return engine::ui::RectTransform::Of(GetGameObject()); }

VorelButton* CoinHolderView::GetPlusButton() const { return _plusButton.Get(); }

engine::ui::ParticleSystem* CoinHolderView::HitEffect() const { return _hitEffect.Get(); }
