/*
 * Builds a reward badge, fills it from an entry and animates its change from uncollected to
 * collected. Create lays out the icon, a hidden copy of it for the animation, the amount panel and
 * the check panel. Bind first returns the badge to its cached default look, then picks the icon
 * and one of the two panels. PlayCollectedAnimation starts from the same defaults, so these have
 * to be cached before a tween has touched the parts. The running sequence is kept in a member so
 * that a later bind, reset or replay can stop it.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepRewardView.h"

#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaRoadArt.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::ui::Color;
constexpr Color AMOUNT_PANEL_COLOR = Color::FromBytes(255, 200, 64);
constexpr Color AMOUNT_TEXT_COLOR = Color::FromBytes(64, 36, 6);
constexpr Color COLLECTED_PANEL_COLOR = Color::FromBytes(40, 128, 56);
constexpr float AMOUNT_PANEL_HEIGHT = 76.0f;
constexpr engine::Vector2 ICON_SIZE{96.0f, 96.0f};
constexpr engine::Vector2 ICON_POSITION{-62.0f, 0.0f};
constexpr engine::Vector2 PANEL_POSITION{44.0f, 0.0f};
// GetAmountText returns a reference, so its fallback must be an object that outlives the call.
const std::string EMPTY;
}  // namespace

SagaStepRewardView& SagaStepRewardView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    SagaRoadArt::EnsureSprites();
    engine::ui::RectTransform& root = UIBuilder::CreateRect("SagaStepRewardView", parent, {0.5f, 0.5f}, position, SIZE);
    auto& view = root.GetGameObject().AddComponent<SagaStepRewardView>();
    engine::GameObject& object = root.GetGameObject();

    engine::ui::RectTransform& amount =
        UIBuilder::CreateRect("AmountPanel", object, {0.5f, 0.5f}, PANEL_POSITION, {130.0f, AMOUNT_PANEL_HEIGHT});
    // The amount panel is 130 wide only until Bind fits it to its text; the height of 76 is kept.
    UIBuilder::AddImage(amount.GetGameObject(), UIBuilder::PILL_SPRITE, AMOUNT_PANEL_COLOR);
    view._amountPanel.Reset(&amount);
    VorelText& text = WidgetBuilder::AddLabel(amount.GetGameObject(), 48.0f, AMOUNT_TEXT_COLOR);
    view._rewardAmountText.Reset(&text);

    // Shares its position with the amount panel, because one takes the place of the other.
    engine::ui::RectTransform& collected =
        UIBuilder::CreateRect("CollectedPanel", object, {0.5f, 0.5f}, PANEL_POSITION, {84.0f, 84.0f});
    UIBuilder::AddImage(collected.GetGameObject(), UIBuilder::CIRCLE_SPRITE, COLLECTED_PANEL_COLOR);
    engine::ui::RectTransform& check =
        UIBuilder::CreateRect("Check", collected.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f});
    UIBuilder::AddImage(check.GetGameObject(), SagaRoadArt::COLLECTED_SPRITE, Color::White());
    view._collectedPanel.Reset(&collected);

    engine::ui::RectTransform& icon = UIBuilder::CreateRect("Icon", object, {0.5f, 0.5f}, ICON_POSITION, ICON_SIZE);
    view._rewardIconImage.Reset(&UIBuilder::AddImage(icon.GetGameObject(), SagaRoadArt::COIN_ICON_SPRITE, Color::White()));
    // Starts exactly over the icon and is made after it, so it can rise out of the badge while the
    // icon stays in place.
    engine::ui::RectTransform& rising = UIBuilder::CreateRect("RisingIcon", object, {0.5f, 0.5f}, ICON_POSITION, ICON_SIZE);
    view._rewardIconAnimationImage.Reset(
        &UIBuilder::AddImage(rising.GetGameObject(), SagaRoadArt::COIN_ICON_SPRITE, Color::White()));
    rising.GetGameObject().SetActive(false);
    collected.GetGameObject().SetActive(false);
    return view;
}

// Runs once per badge. A second capture could take place after an animation, when the amount panel
// is scaled to 0, and would make that the default.
void SagaStepRewardView::CacheDefaultVisualState() {
    if (_hasCachedDefaultVisualState) return;
    _hasCachedDefaultVisualState = true;
    if (engine::ui::RectTransform* amount = _amountPanel.Get()) {
        _amountDefaultScale = amount->LocalScale();
        _amountDefaultSizeDelta = amount->SizeDelta();
    }
    if (engine::ui::RectTransform* collected = _collectedPanel.Get()) _collectedDefaultScale = collected->LocalScale();
    if (engine::ui::Image* rising = _rewardIconAnimationImage.Get()) {
        auto* rect = engine::ui::RectTransform::Of(rising->GetGameObject());
        _risingIconDefaultScale = rect->LocalScale();
        _risingIconDefaultPosition = rect->AnchoredPosition();
        _risingIconDefaultColor = rising->GetColor();
    }
}

// Puts the copy back over the icon with its colour restored, as the fade leaves it transparent,
// and hides it.
void SagaStepRewardView::RestoreRisingIcon() {
    engine::ui::Image* rising = _rewardIconAnimationImage.Get();
    if (rising == nullptr) return;
    auto* rect = engine::ui::RectTransform::Of(rising->GetGameObject());
    rect->SetLocalScale(_risingIconDefaultScale);
    rect->SetAnchoredPosition(_risingIconDefaultPosition);
    rising->SetColor(_risingIconDefaultColor);
    rising->GetGameObject().SetActive(false);
}

// Restores scales, size and the rising icon, but not which of the two panels is active; Bind
// decides that afterwards.
void SagaStepRewardView::ResetView() {
    CacheDefaultVisualState();
    // The sequence is stopped before anything is restored, since a live tween would overwrite the
    // restored values.
    if (_collectedSequence.IsActive()) _collectedSequence.Kill(true);
    _collectedSequence = {};
    RestoreRisingIcon();
    if (engine::ui::RectTransform* amount = _amountPanel.Get()) {
        // A finished animation leaves this panel at scale 0, so without this step a reused badge
        // would show no amount.
        amount->SetLocalScale(_amountDefaultScale);
        amount->SetSizeDelta(_amountDefaultSizeDelta);
    }
    if (engine::ui::RectTransform* collected = _collectedPanel.Get()) collected->SetLocalScale(_collectedDefaultScale);
}

void SagaStepRewardView::Bind(const SagaJourneyStepRewardEntry& entry) {
    ResetView();
    GetGameObject().SetActive(entry.IsVisible);
    // A hidden badge has already been reset but keeps its old icon and text, which the next
    // visible bind replaces.
    if (!entry.IsVisible) return;
    // The coin stands for every item type other than the two tested below.
    const char* sprite = SagaRoadArt::COIN_ICON_SPRITE;
    if (entry.ItemType == ItemType::Hint) sprite = SagaRoadArt::HINT_ICON_SPRITE;
    if (entry.ItemType == ItemType::Firework) sprite = SagaRoadArt::ROCKET_ICON_SPRITE;
    if (engine::ui::Image* icon = _rewardIconImage.Get()) icon->SetSprite(sprite);
    VorelText* text = _rewardAmountText.Get();
    engine::ui::RectTransform* amount = _amountPanel.Get();
    if (text != nullptr && amount != nullptr) {
        text->SetText(std::to_string(entry.Amount));
        float width = 0.0f;
        if (engine::ui::Text* main = text->GetMainText()) {
            // The text has just changed, so its mesh is rebuilt before the width is read.
            main->ForceMeshUpdate();
            width = main->GetPreferredWidth();
        }
        // Text 60 wide plus the padding of 70 gives a panel of 130; without a main text the width
        // is the padding alone.
        amount->SetSizeDelta({width + _amountPanelPadding, amount->SizeDelta().y});
    }
    // The two panels get opposite states, so a visible badge shows either the amount or the check.
    if (amount != nullptr) amount->GetGameObject().SetActive(!entry.IsCollected);
    if (engine::ui::RectTransform* collected = _collectedPanel.Get()) collected->GetGameObject().SetActive(entry.IsCollected);
}

// Moves the badge from the amount to the check. It sets up both panels itself, so it can play
// whatever state the last Bind left them in.
void SagaStepRewardView::PlayCollectedAnimation(std::function<void()> onComplete) {
    CacheDefaultVisualState();
    if (_collectedSequence.IsActive()) _collectedSequence.Kill(true);
    engine::ui::Image* icon = _rewardIconImage.Get();
    engine::ui::Image* rising = _rewardIconAnimationImage.Get();
    engine::ui::RectTransform* amount = _amountPanel.Get();
    engine::ui::RectTransform* collected = _collectedPanel.Get();
    // With a part gone there is nothing to animate, but the caller is still told at once so that
    // it doesn't wait for an end that never comes.
    if (icon == nullptr || rising == nullptr || amount == nullptr || collected == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    auto& risingRect = *engine::ui::RectTransform::Of(rising->GetGameObject());
    // The copy takes the icon's present sprite, so it matches the item last bound.
    rising->SetSprite(icon->GetSprite());
    rising->SetColor(_risingIconDefaultColor);
    risingRect.SetAnchoredPosition(_risingIconDefaultPosition);
    risingRect.SetLocalScale(_risingIconDefaultScale);
    rising->GetGameObject().SetActive(true);
    amount->SetLocalScale(_amountDefaultScale);
    amount->GetGameObject().SetActive(true);
    // The check panel is active from the start but has no size until its own tween begins at 0.18
    // s.
    collected->SetLocalScale({0.0f, 0.0f, 0.0f});
    collected->GetGameObject().SetActive(true);

    // 0.9 s times 0.5 is 0.45 s: the copy grows to 1.15 times its size by then and shrinks back by
    // 0.9 s, while it rises all along.
    const float half = RISING_ICON_RISE_DURATION * RISING_ICON_BOUNCE_UP_PORTION;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    // The distance is relative to the default position set above, so the copy ends 142.5 units
    // higher than it began.
    sequence.Insert(0.0f, engine::Tweens::AnchorPosY(risingRect, RISING_ICON_DISTANCE, RISING_ICON_RISE_DURATION)
                              .SetRelative()
                              .SetEase(engine::Ease::OutCubic));
    sequence.Insert(0.0f, engine::Tweens::Scale(risingRect, _risingIconDefaultScale * RISING_ICON_BOUNCE_SCALE, half)
                              .SetEase(engine::Ease::OutQuad));
    sequence.Insert(half, engine::Tweens::Scale(risingRect, _risingIconDefaultScale, RISING_ICON_RISE_DURATION - half)
                              .SetEase(engine::Ease::InOutSine));
    // Fading runs from 0.6 to 0.9 s and so ends together with the rise;
    // GetCollectedFadeEndDuration returns this same sum and has to follow if the timing changes.
    sequence.Insert(RISING_ICON_MOVE_DURATION,
                    engine::Tweens::Fade(*rising, 0.0f, RISING_ICON_FADE_DURATION).SetEase(engine::Ease::InQuad));
    sequence.Insert(0.0f, engine::Tweens::Scale(*amount, 0.0f, AMOUNT_PANEL_SCALE_DOWN_DURATION).SetEase(engine::Ease::InBack));
    // Begins 0.04 s before the amount panel has shrunk away at 0.22 s, so the two overlap briefly,
    // and ends at 0.58 s.
    sequence.Insert(COLLECTED_PANEL_SCALE_UP_DELAY,
                    engine::Tweens::Scale(*collected, _collectedDefaultScale, COLLECTED_PANEL_SCALE_UP_DURATION)
                        .SetEase(engine::Ease::OutBack));
    // The callback holds a weak reference because the badge may be destroyed first; onComplete
    // doesn't depend on the badge and is called either way.
    engine::WeakRef<SagaStepRewardView> self(this);
    sequence.OnComplete([self, onComplete = std::move(onComplete)] {
        if (SagaStepRewardView* view = self.Get()) {
            if (engine::ui::RectTransform* panel = view->_amountPanel.Get()) panel->GetGameObject().SetActive(false);
            view->RestoreRisingIcon();
        }
        if (onComplete) onComplete();
    });
    sequence.SetLink(GetGameObject());
    // Kept so that ResetView and a repeated play can find and stop it.
    _collectedSequence = sequence;
}

bool SagaStepRewardView::IsAmountPanelShown() const {
    return _amountPanel.IsAlive() && _amountPanel.Get()->GetGameObject().ActiveSelf();
}

bool SagaStepRewardView::IsCollectedPanelShown() const {
    return _collectedPanel.IsAlive() && _collectedPanel.Get()->GetGameObject().ActiveSelf();
}

// Reads the resting icon, not the rising copy; an empty sprite is returned once the image is gone.
engine::ui::Sprite SagaStepRewardView::GetIconSprite() const {
    return _rewardIconImage.IsAlive() ? _rewardIconImage.Get()->GetSprite() : engine::ui::Sprite{};
}

const std::string& SagaStepRewardView::GetAmountText() const {
    return _rewardAmountText.IsAlive() ? _rewardAmountText.Get()->GetText() : EMPTY;
}
