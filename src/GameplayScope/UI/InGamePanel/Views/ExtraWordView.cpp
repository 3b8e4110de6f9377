/*
 * Draws the extra word meter: a button that fills from the bottom layer up to a full state with a
 * badge, plus a tooltip for repeated words. UpdateProgress is the entry for new numbers and either
 * writes them at once or hands them to PlayHitAnimation, which spreads fill, text, full state and
 * badge over one sequence. Whether the meter is full is not stored in a field but read from the
 * active flag of the full object, so the order in which that flag changes matters. Create builds
 * the parts, Initialize connects the controller, and Reset disconnects it again.
 */
#include "GameplayScope/UI/InGamePanel/Views/ExtraWordView.h"

#include <algorithm>
#include <string>

#include "ApplicationScope/Animations/EffectBuilder.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color METER_BACK_COLOR = Color::FromBytes(16, 28, 58, 200);
constexpr Color METER_FILL_COLOR = Color::FromBytes(46, 125, 50);
constexpr Color BADGE_COLOR = UIBuilder::BADGE_COLOR;
constexpr Color TOOLTIP_COLOR = Color::FromBytes(255, 255, 255, 240);
constexpr Color TOOLTIP_TEXT_COLOR = Color::FromBytes(30, 40, 70);

// Takes null so that the result of an expired weak reference can be passed straight in; callers
// check the returned pointer.
engine::ui::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? engine::ui::RectTransform::Of(*object) : nullptr;
}
// The sparks a landing item or word throws off the meter.
}  // namespace

ExtraWordView& ExtraWordView::Create(engine::GameObject& parent) {
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect("ExtraWordView", parent, {0.5f, 0.5f}, {-440.0f, 0.0f}, {150.0f, 150.0f});
    engine::GameObject& root = rect.GetGameObject();
    auto& view = root.AddComponent<ExtraWordView>();

    VorelPressEffectButton& button = WidgetBuilder::CreatePressEffectButton("ShowExtraWordPopupButton", root, {0.5f, 0.5f},
                                                                            {0.0f, 0.0f}, {150.0f, 150.0f}, METER_BACK_COLOR);
    view._showExtraWordPopupButton = &button;
    engine::ui::RectTransform& fill =
        UIBuilder::CreateRect("Fill", button.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {128.0f, 128.0f});
    engine::ui::Image& fillImage = UIBuilder::AddImage(fill.GetGameObject(), UIBuilder::CIRCLE_SPRITE, METER_FILL_COLOR);
    // A filled image shows the share of itself given by the fill amount, so progress needs no
    // resizing of the rect. It starts empty.
    fillImage.SetType(engine::ui::ImageType::Filled);
    fillImage.SetFillMethod(engine::ui::FillMethod::Vertical);
    fillImage.SetFillAmount(0.0f);
    view._fillImage = &fillImage;
    engine::ui::RectTransform& amount =
        UIBuilder::CreateRect("Amount", button.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 80.0f});
    view._amountText = &WidgetBuilder::AddLabel(amount.GetGameObject(), 56.0f, Color::White(), "0");
    view._extraWordHitEffect = &EffectBuilder::AddHitSparkle(root, METER_FILL_COLOR, ToLayerName(UISortingLayer::Panel));

    engine::ui::RectTransform& full = UIBuilder::CreateRect("FullParent", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    engine::ui::RectTransform& fullAmount =
        UIBuilder::CreateRect("FullAmount", full.GetGameObject(), {0.5f, 0.0f}, {0.0f, -20.0f}, {150.0f, 44.0f});
    view._fullAmountText = &WidgetBuilder::AddLabel(fullAmount.GetGameObject(), 36.0f);
    view._fullParent = &full.GetGameObject();
    full.GetGameObject().SetActive(false);

    engine::ui::RectTransform& badge =
        UIBuilder::CreateRect("Notification", root, {1.0f, 1.0f}, {-16.0f, -16.0f}, {44.0f, 44.0f});
    UIBuilder::AddImage(badge.GetGameObject(), UIBuilder::CIRCLE_SPRITE, BADGE_COLOR);
    WidgetBuilder::AddLabel(badge.GetGameObject(), 34.0f, Color::White(), "!");
    view._notificationTransform = &badge.GetGameObject();
    badge.GetGameObject().SetActive(false);

    engine::ui::RectTransform& no3 = UIBuilder::CreateRect("No3LetterLevel", root, {0.0f, 1.0f}, {16.0f, -16.0f}, {56.0f, 40.0f});
    UIBuilder::AddImage(no3.GetGameObject(), UIBuilder::PILL_SPRITE, Color::FromBytes(255, 176, 46));
    WidgetBuilder::AddLabel(no3.GetGameObject(), 28.0f, UIBuilder::POPUP_TEXT_COLOR, "3+");
    view._no3LetterLevelObject = &no3.GetGameObject();
    no3.GetGameObject().SetActive(false);

    engine::ui::RectTransform& tooltip =
        UIBuilder::CreateRect("Tooltip", root, {0.5f, 1.0f}, {60.0f, 70.0f}, {STARTING_WIDTH, 90.0f});
    UIBuilder::AddImage(tooltip.GetGameObject(), UIBuilder::PILL_SPRITE, TOOLTIP_COLOR);
    engine::ui::RectTransform& left =
        UIBuilder::CreateRect("LeftPiece", tooltip.GetGameObject(), {0.0f, 0.5f}, {0.0f, 0.0f}, {100.0f, 90.0f});
    // Each side piece has its pivot on the tooltip's outer edge, where it is also anchored. When
    // ShowDuplicateExtraWordTooltip changes the widths, the pieces stay pinned to the ends and
    // grow inwards.
    left.SetPivot({0.0f, 0.5f});
    engine::ui::RectTransform& right =
        UIBuilder::CreateRect("RightPiece", tooltip.GetGameObject(), {1.0f, 0.5f}, {0.0f, 0.0f}, {100.0f, 90.0f});
    right.SetPivot({1.0f, 0.5f});
    view._tooltipLeftPiece = &left.GetGameObject();
    view._tooltipRightPiece = &right.GetGameObject();
    view._tooltipText = &WidgetBuilder::AddLabel(tooltip.GetGameObject(), 46.0f, TOOLTIP_TEXT_COLOR);
    view._tooltipObject = &tooltip.GetGameObject();
    tooltip.GetGameObject().SetActive(false);
    return view;
}

// Puts the tooltip and the level mark into their hidden state before the button is bound. The
// controller is held as a plain pointer, so it has to stay valid until Reset clears it.
void ExtraWordView::Initialize(InGamePanelController& controller) {
    _panelController = &controller;
    HideTooltip();
    SetNo3LetterLevelState(false);
    BindButton(true);
}

// Runs again at each switch of the tutorial mode, so the button is reset before it is set up and
// given its listener. Without the lock the button gets null instead of the gameplay input lock.
void ExtraWordView::BindButton(bool withInputLock) {
    VorelPressEffectButton* button = _showExtraWordPopupButton.Get();
    if (button == nullptr) return;
    button->ResetButton();
    button->Initialize(withInputLock ? &InputLock::GameplayUIInputLock() : nullptr, SoundType::UIClickNoSlide);
    // Looks up the controller at the press, not at binding time, so a press after Reset does
    // nothing.
    button->AddListener([this] {
        if (_panelController != nullptr) _panelController->ShowExtraWordsPopup();
    });
}

// Both sequences are killed before the visual state is written, so that none of their callbacks
// can bring back the badge or the tooltip afterwards. The total of 0 is not displayed, because
// ApplyFullState writes that label only when full.
void ExtraWordView::Reset() {
    _panelController = nullptr;
    if (_extraWordHitSequence.IsActive()) _extraWordHitSequence.Kill(true);
    if (_tooltipSequence.IsActive()) _tooltipSequence.Kill(true);
    HideTooltip();
    if (engine::ui::ParticleSystem* effect = _extraWordHitEffect.Get()) effect->Stop(true, true);
    ApplyFullState(false, 0, true);
    SetNo3LetterLevelState(false);
    if (VorelPressEffectButton* button = _showExtraWordPopupButton.Get()) button->ResetButton();
}

void ExtraWordView::SetNo3LetterLevelState(bool isNo3LetterLevel) {
    if (engine::GameObject* mark = _no3LetterLevelObject.Get()) mark->SetActive(isNo3LetterLevel);
}

// Turns the counts into a fill between 0 and 1: 3 of 10 gives 0.3, and 12 of 10 is clamped to 1
// while the amount text still reads 12. A total of 0 or less gives an empty meter that is never
// full, which also avoids dividing by zero.
void ExtraWordView::UpdateProgress(int current, int total, bool isInstant) {
    const float fill = total > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(total), 0.0f, 1.0f) : 0.0f;
    const bool isFull = total > 0 && current >= total;
    // Must be read before the branches below, since both of them change the object that IsFull
    // looks at.
    const bool wasFull = IsFull();
    if (isInstant) {
        // The running hit goes first, so that its delayed text and badge steps cannot replace the
        // values written here.
        if (_extraWordHitSequence.IsActive()) _extraWordHitSequence.Kill(true);
        if (engine::ui::Image* image = _fillImage.Get()) image->SetFillAmount(fill);
        if (VorelText* text = _amountText.Get()) text->SetText(std::to_string(current));
        ApplyFullState(isFull, total, true);
        return;
    }
    // Sparks play as long as the meter was not full before this update, and the badge pops just on
    // the step that fills it. Going from 9 to 10 of 10 gives both; going from 10 to 11 gives
    // neither, and the badge is simply kept shown.
    PlayHitAnimation(fill, current, total, !wasFull, isFull && !wasFull);
}

// Has three outcomes for the badge: not full hides it at scale 0, full with isBadgeInstant shows
// it at scale 1, and full without isBadgeInstant leaves it untouched, because the pop in
// PlayHitAnimation will show it later. The full object and its label are updated even when the
// badge is gone.
void ExtraWordView::ApplyFullState(bool isFull, int total, bool isBadgeInstant) {
    if (engine::GameObject* full = _fullParent.Get()) full->SetActive(isFull);
    if (VorelText* fullText = _fullAmountText.Get()) {
        fullText->GetGameObject().SetActive(isFull);
        if (isFull) fullText->SetText(std::to_string(total));
    }
    engine::GameObject* badge = _notificationTransform.Get();
    if (badge == nullptr) return;
    if (!isFull) {
        badge->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        badge->SetActive(false);
    } else if (isBadgeInstant) {
        badge->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        badge->SetActive(true);
    }
}

// Builds one sequence for the whole hit, with each part placed at its own start time. A hit that
// interrupts another starts from a known state: scale 1, sparks stopped and, when the badge is
// about to pop, the badge hidden.
void ExtraWordView::PlayHitAnimation(float fill, int current, int total, bool playParticles, bool popBadge) {
    if (_extraWordHitSequence.IsActive()) _extraWordHitSequence.Kill(true);
    engine::Transform& target = GetTransform();
    target.SetLocalScale({1.0f, 1.0f, 1.0f});
    if (engine::ui::ParticleSystem* effect = _extraWordHitEffect.Get()) effect->Stop(true, true);
    engine::GameObject* badge = _notificationTransform.Get();
    if (popBadge && badge != nullptr) {
        badge->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
        badge->SetActive(false);
    }
    const bool isFull = total > 0 && current >= total;
    _extraWordHitSequence = engine::Tweens::CreateSequence();
    if (engine::ui::Image* image = _fillImage.Get()) {
        _extraWordHitSequence.Insert(
            0.0f, engine::Tweens::FillAmount(*image, fill, VIEW_PROGRESS_FILL_DURATION).SetEase(engine::Ease::OutCubic));
    }
    _extraWordHitSequence.Insert(
        VIEW_HIT_SCALE_UP_START_TIME,
        engine::Tweens::Scale(target, VIEW_HIT_SCALE_UP_VALUE, VIEW_HIT_SCALE_UP_DURATION).SetEase(engine::Ease::OutBack));
    _extraWordHitSequence.Insert(
        VIEW_HIT_SCALE_DOWN_START_TIME,
        engine::Tweens::Scale(target, VIEW_HIT_SCALE_DOWN_VALUE, VIEW_HIT_SCALE_DOWN_DURATION).SetEase(engine::Ease::OutBack));
    // The numbers are captured by value, so the callback writes those of this hit. The full state
    // switches here, not at the start, and an update that comes before this moment therefore still
    // sees the meter as not full. Passing !popBadge leaves a badge that is due to pop to the later
    // step and shows it at once otherwise.
    _extraWordHitSequence.InsertCallback(VIEW_HIT_TEXT_CHANGE_START_TIME, [this, current, total, isFull, popBadge] {
        if (VorelText* text = _amountText.Get()) text->SetText(std::to_string(current));
        ApplyFullState(isFull, total, !popBadge);
    });
    if (playParticles) {
        _extraWordHitSequence.InsertCallback(0.0f, [this] {
            if (engine::ui::ParticleSystem* effect = _extraWordHitEffect.Get()) {
                effect->Stop(true, true);
                effect->Play(true);
            }
        });
    }
    if (popBadge && badge != nullptr) {
        // The badge waits until the fill has reached its end, plus a short delay.
        const float popTime = VIEW_PROGRESS_FILL_DURATION + VIEW_NOTIFICATION_SCALE_DELAY;
        // Activates the badge at scale 0 at the same time as the tween below starts, so that it
        // grows from nothing. It goes through the weak reference again because the callback runs
        // later than the check above.
        _extraWordHitSequence.InsertCallback(popTime, [this] {
            if (engine::GameObject* b = _notificationTransform.Get()) {
                b->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
                b->SetActive(true);
            }
        });
        _extraWordHitSequence.Insert(
            popTime,
            engine::Tweens::Scale(badge->GetTransform(), 1.0f, VIEW_NOTIFICATION_SCALE_DURATION).SetEase(engine::Ease::OutBack));
    }
    // Drops the finished sequence, so that the IsActive checks elsewhere deal with an empty
    // handle.
    _extraWordHitSequence.OnComplete([this] { _extraWordHitSequence = {}; });
}

void ExtraWordView::SetVisible(bool isVisible) { GetGameObject().SetActive(isVisible); }

bool ExtraWordView::IsVisible() const { return GetGameObject().ActiveSelf(); }

// The flag is inverted: turning the tutorial mode on binds the button without the input lock,
// turning it off restores the lock.
void ExtraWordView::SetTutorialClickMode(bool enabled) { BindButton(!enabled); }

// Words up to STARTING_WIDTH_LETTER_AMOUNT letters keep the starting width, and each letter beyond
// that adds WIDTH_OFFSET_EACH_LETTER: two letters over adds it twice. The clamp then holds the
// result between the minimum and maximum widths.
float ExtraWordView::GetTooltipWidth(int letterCount) {
    const float width =
        STARTING_WIDTH + WIDTH_OFFSET_EACH_LETTER * static_cast<float>(std::max(0, letterCount - STARTING_WIDTH_LETTER_AMOUNT));
    return std::clamp(width, TOOLTIP_MIN_WIDTH, TOOLTIP_MAX_WIDTH);
}

void ExtraWordView::ShowDuplicateExtraWordTooltip(const std::u16string& word) {
    engine::GameObject* tooltip = _tooltipObject.Get();
    if (tooltip == nullptr) return;
    if (VorelText* text = _tooltipText.Get()) text->SetText(engine::text::Utf16ToUtf8(word));
    // The size counts UTF-16 code units, so a character outside the basic plane counts as two
    // letters here.
    const float width = GetTooltipWidth(static_cast<int>(word.size()));
    // What the middle piece leaves over is split between the two sides: a width of 300 around a
    // middle of 100 would give 100 each. The lower bound of 0 covers a tooltip narrower than its
    // middle.
    const float sideWidth = std::max(0.0f, (width - MIDDLE_PIECE_WIDTH) / 2.0f);
    if (auto* rect = RectOf(tooltip)) rect->SetSizeDelta({width, rect->SizeDelta().y});
    for (engine::GameObject* piece : {_tooltipLeftPiece.Get(), _tooltipRightPiece.Get()}) {
        if (auto* rect = RectOf(piece)) rect->SetSizeDelta({sideWidth, rect->SizeDelta().y});
    }
    // The old sequence hides the tooltip on completion, so it is killed before the tooltip is
    // activated again; a repeated word then restarts the full display time.
    if (_tooltipSequence.IsActive()) _tooltipSequence.Kill(true);
    tooltip->GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    tooltip->SetActive(true);
    const engine::AnimationCurve easeInOut = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    _tooltipSequence = engine::Tweens::CreateSequence();
    _tooltipSequence.Append(engine::Tweens::Scale(tooltip->GetTransform(), 1.0f, TOOLTIP_SCALE_UP_DURATION).SetEase(easeInOut));
    _tooltipSequence.AppendInterval(TOOLTIP_VISIBLE_DURATION);
    _tooltipSequence.Append(engine::Tweens::Scale(tooltip->GetTransform(), 0.0f, TOOLTIP_SCALE_DOWN_DURATION).SetEase(easeInOut));
    _tooltipSequence.OnComplete([this] { HideTooltip(); });
}

void ExtraWordView::HideTooltip() {
    if (engine::GameObject* tooltip = _tooltipObject.Get()) tooltip->SetActive(false);
}

engine::ui::RectTransform* ExtraWordView::GetRectTransform() const { return engine::ui::RectTransform::Of(GetGameObject()); }

// Gives the button's transform, not the root's that the hit animation scales; null once the button
// is gone.
engine::Transform* ExtraWordView::GetHitTargetTransform() const {
    VorelPressEffectButton* button = _showExtraWordPopupButton.Get();
    return button != nullptr ? &button->GetTransform() : nullptr;
}

// Reads the image itself, so during a hit this is the animated value and not yet the target.
float ExtraWordView::GetFillAmount() const {
    const engine::ui::Image* image = _fillImage.Get();
    return image != nullptr ? image->FillAmount() : 0.0f;
}

const std::string& ExtraWordView::GetAmountText() const {
    static const std::string empty;
    const VorelText* text = _amountText.Get();
    return text != nullptr ? text->GetText() : empty;
}

// The full object's own active flag is the state, so this also works while the whole view is
// hidden by SetVisible. A missing object counts as not full.
bool ExtraWordView::IsFull() const {
    const engine::GameObject* full = _fullParent.Get();
    return full != nullptr && full->ActiveSelf();
}

// Can be false while IsFull is true, because the badge appears later than the full state when the
// meter has just filled.
bool ExtraWordView::IsNotificationShown() const {
    const engine::GameObject* badge = _notificationTransform.Get();
    return badge != nullptr && badge->ActiveSelf();
}

// Stays true while the tooltip shrinks, until the end of the sequence deactivates it.
bool ExtraWordView::IsTooltipVisible() const {
    const engine::GameObject* tooltip = _tooltipObject.Get();
    return tooltip != nullptr && tooltip->ActiveSelf();
}

const std::string& ExtraWordView::GetTooltipText() const {
    static const std::string empty;
    const VorelText* text = _tooltipText.Get();
    return text != nullptr ? text->GetText() : empty;
}

const engine::ui::ParticleSystem* ExtraWordView::GetHitEffect() const { return _extraWordHitEffect.Get(); }
