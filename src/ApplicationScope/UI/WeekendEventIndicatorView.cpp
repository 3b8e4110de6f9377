/*
 * Builds the meter's objects in code and moves them between progress states. Create comes first
 * and leaves the meter inactive, Initialize wires the button, and SetVisible shows it.
 * UpdateProgress then either sets the final state directly or plays one sequence for fill, pulse,
 * sparkle and badge. Each new update finishes the previous sequence first, and
 * SetNotificationVisible keeps the badge object and its flag in agreement.
 */
#include "ApplicationScope/UI/WeekendEventIndicatorView.h"

#include <algorithm>
#include <utility>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color BACK_COLOR = Color::FromBytes(16, 28, 58, 200);
constexpr Color FILL_COLOR = Color::FromBytes(255, 176, 46);
// The sparks a landing item or word throws off the meter.
}  // namespace

WeekendEventIndicatorView& WeekendEventIndicatorView::Create(engine::GameObject& parent) {
    VorelPressEffectButton& button = WidgetBuilder::CreatePressEffectButton("WeekendEventIndicator", parent, {0.5f, 1.0f},
                                                                            {0.0f, -75.0f}, {150.0f, 150.0f}, BACK_COLOR);
    engine::GameObject& root = button.GetGameObject();
    // The view sits on the button's own object, so hiding or scaling the view does the same to the
    // whole button with its icon, fill and badge.
    auto& view = root.AddComponent<WeekendEventIndicatorView>();
    view._showWeekendEventRewardPopupButton = &button;

    engine::ui::RectTransform& fill = UIBuilder::CreateRect("Fill", root, {0.5f, 0.0f}, {0.0f, 18.0f}, {120.0f, 20.0f});
    engine::ui::Image& fillImage = UIBuilder::AddImage(fill.GetGameObject(), UIBuilder::PILL_SPRITE, FILL_COLOR);
    fillImage.SetType(engine::ui::ImageType::Filled);
    fillImage.SetFillMethod(engine::ui::FillMethod::Horizontal);
    fillImage.SetFillAmount(0.0f);
    view._fillImage = &fillImage;

    engine::ui::RectTransform& icon = UIBuilder::CreateRect("Icon", root, {0.5f, 0.5f}, {0.0f, 12.0f}, {96.0f, 96.0f});
    engine::ui::RectTransform& shadow = UIBuilder::CreateStretched("IconShadow", icon.GetGameObject());
    view._iconShadowImage =
        &UIBuilder::AddImage(shadow.GetGameObject(), UIBuilder::CIRCLE_SPRITE, Color::Black().WithAlpha(0.25f));
    view._iconImage = &UIBuilder::AddImage(icon.GetGameObject(), UIBuilder::CIRCLE_SPRITE, FILL_COLOR);
    view._iconObject = &icon.GetGameObject();
    view._itemHitEffect = &EffectBuilder::AddHitSparkle(icon.GetGameObject(), FILL_COLOR, ToLayerName(UISortingLayer::Panel));

    engine::ui::RectTransform& badge =
        UIBuilder::CreateRect("Notification", root, {1.0f, 1.0f}, {-16.0f, -16.0f}, {44.0f, 44.0f});
    UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, UIBuilder::BADGE_COLOR);
    WidgetBuilder::AddLabel(badge.GetGameObject(), 34.0f, Color::White(), "!");
    view._notificationTransform = &badge.GetGameObject();
    // Matches the initial false of _isNotificationShown.
    badge.GetGameObject().SetActive(false);
    root.SetActive(false);
    return view;
}

void WeekendEventIndicatorView::Initialize(VorelLock* inputLock, std::function<void()> showRewardPopupAction) {
    if (VorelPressEffectButton* button = _showWeekendEventRewardPopupButton.Get()) {
        // Resetting comes before initialising, so a repeated call starts from a reset button and
        // not from one still in use.
        button->ResetButton();
        button->Initialize(inputLock, SoundType::UIClickNoSlide);
        // An empty function is not registered, since calling one would throw on the first click.
        if (showRewardPopupAction) button->AddListener(std::move(showRewardPopupAction));
    }
    SetNotificationVisible(false);
}

void WeekendEventIndicatorView::Reset() {
    Hide();
    if (VorelPressEffectButton* button = _showWeekendEventRewardPopupButton.Get()) button->ResetButton();
}

// Clears the meter's state but leaves its object active; SetVisible decides whether it is seen.
void WeekendEventIndicatorView::Hide() {
    // Stopped without completing and before the values below are set, so that no fill step can
    // write over the 0.
    if (_itemHitSequence.IsActive()) _itemHitSequence.Kill(false);
    _itemHitSequence = {};
    if (engine::ui::ParticleSystem* effect = _itemHitEffect.Get()) effect->Stop(true, true);
    // A pulse stopped half-way would otherwise leave the meter small.
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::ui::Image* image = _fillImage.Get()) image->SetFillAmount(0.0f);
    SetNotificationVisible(false);
}

void WeekendEventIndicatorView::UpdateProgress(int current, int total, bool isInstant) {
    // 3 of 10 gives 0.3, and 12 of 10 is held at 1. A total of zero or less gives an empty meter
    // that never counts as full.
    const float fill = total > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
    const bool isFull = total > 0 && current >= total;
    if (isInstant) {
        if (_itemHitSequence.IsActive()) _itemHitSequence.Kill(true);
        if (engine::ui::ParticleSystem* effect = _itemHitEffect.Get()) effect->Stop(true, true);
        GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (engine::ui::Image* image = _fillImage.Get()) image->SetFillAmount(fill);
        SetNotificationVisible(isFull);
        return;
    }
    if (_itemHitSequence.IsActive()) _itemHitSequence.Kill(true);
    // Read after the kill, because finishing the previous sequence may have changed the flag. The
    // badge pops only on becoming full, not for each further item.
    const bool popBadge = isFull && !_isNotificationShown;
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::ui::ParticleSystem* effect = _itemHitEffect.Get()) effect->Stop(true, true);
    // A badge already up stays while the meter remains full; in other cases it is hidden, either
    // for good or until its pop.
    if (!(isFull && _isNotificationShown)) SetNotificationVisible(false);
    _itemHitSequence = engine::Tweens::CreateSequence();
    if (engine::ui::Image* image = _fillImage.Get()) {
        _itemHitSequence.Insert(
            0.0f, engine::Tweens::FillAmount(*image, fill, VIEW_PROGRESS_FILL_DURATION).SetEase(engine::Ease::OutCubic));
    }
    // The pulse shrinks from 0 to 0.15 s, holds until 0.2 s and is back at full size at 0.4 s.
    // OutBack overshoots, so the scale briefly passes 0.85 and 1.0.
    _itemHitSequence.Insert(0.0f, engine::Tweens::Scale(GetTransform(), 0.85f, 0.15f).SetEase(engine::Ease::OutBack));
    _itemHitSequence.Insert(0.2f, engine::Tweens::Scale(GetTransform(), 1.0f, 0.2f).SetEase(engine::Ease::OutBack));
    _itemHitSequence.InsertCallback(0.0f, [this] {
        if (engine::ui::ParticleSystem* effect = _itemHitEffect.Get()) {
            effect->Stop(true, true);
            effect->Play(true);
        }
    });
    engine::GameObject* badge = _notificationTransform.Get();
    if (popBadge && badge != nullptr) {
        // The badge waits for the fill to end, so IsNotificationShown() still answers false during
        // those first 0.3 s.
        _itemHitSequence.InsertCallback(VIEW_PROGRESS_FILL_DURATION, [this] {
            SetNotificationVisible(true);
            // SetNotificationVisible has just set full scale; it goes back to zero so that the pop
            // grows from nothing.
            if (engine::GameObject* b = _notificationTransform.Get()) b->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        });
        _itemHitSequence.Insert(
            VIEW_PROGRESS_FILL_DURATION,
            engine::Tweens::Scale(badge->GetTransform(), 1.0f, VIEW_NOTIFICATION_SCALE_DURATION).SetEase(engine::Ease::OutBack));
    }
}

void WeekendEventIndicatorView::SetVisible(bool isVisible) { GetGameObject().SetActive(isVisible); }

bool WeekendEventIndicatorView::IsVisible() const { return GetGameObject().ActiveSelf(); }

void WeekendEventIndicatorView::SetIconSprite(const std::string& spriteName) {
    if (engine::ui::Image* icon = _iconImage.Get()) {
        icon->SetSprite(spriteName);
        // The placeholder circle was tinted with the fill colour, which would also tint the new
        // sprite. The shadow keeps its dark tint and takes only the new shape.
        icon->SetColor(Color::White());
    }
    if (engine::ui::Image* shadow = _iconShadowImage.Get()) shadow->SetSprite(spriteName);
}

VorelPressEffectButton* WeekendEventIndicatorView::GetButton() const { return _showWeekendEventRewardPopupButton.Get(); }

void WeekendEventIndicatorView::SetButtonInteractable(bool interactable) {
    if (VorelPressEffectButton* button = _showWeekendEventRewardPopupButton.Get()) button->SetInteractable(interactable);
}

// Null once the icon is gone, so callers must check before aiming an item at it.
engine::Transform* WeekendEventIndicatorView::GetHitTargetTransform() const {
    engine::GameObject* icon = _iconObject.Get();
    return icon != nullptr ? &icon->GetTransform() : nullptr;
}

// Reads the image itself, so during an animated update this is the amount on screen and not the
// target.
float WeekendEventIndicatorView::GetFillAmount() const {
    const engine::ui::Image* image = _fillImage.Get();
    return image != nullptr ? image->FillAmount() : 0.0f;
}

void WeekendEventIndicatorView::SetNotificationVisible(bool isVisible) {
    // Set even if the badge object is gone, so the flag records the requested state.
    _isNotificationShown = isVisible;
    if (engine::GameObject* badge = _notificationTransform.Get()) {
        badge->GetTransform().SetLocalScale(isVisible ? engine::Vector3{1.0f, 1.0f, 1.0f} : engine::Vector3{0.0f, 0.0f, 1.0f});
        badge->SetActive(isVisible);
    }
}
