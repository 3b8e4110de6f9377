/*
 * Builds and runs a popup that lists extra words and shows a reward meter, which can be claimed
 * when full, plainly or through a rewarded ad. BuildTemplate lays out the tree, Initialize wires
 * the buttons, and OnShown fills everything from the open data, animating the meter if it has
 * grown since the last open. A plain claim plays one timed sequence and waits for both its end and
 * the reward's landing before it refreshes the meter and buttons. The claim flags, cached meter
 * values and stored sequences are shared by these paths; OnHide and Reset stop the sequences and
 * so a running claim.
 */
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopup.h"

#include <algorithm>

#include <fmt/format.h>

#include "ApplicationScope/Extensions/WordDisplayExtensions.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/RewardClaimCurves.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupController.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupOpenData.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::Keyframe;
using engine::WeightedMode;
using engine::ui::Color;
constexpr const char* VIEW_NAME = "ExtraWordsPopup";
constexpr Color WORD_PLATE_COLOR = Color::FromBytes(236, 226, 206);
// Three columns with two gaps come to 948 units and three rows with two gaps to 306, which is the
// size of the word container.
constexpr float WORD_WIDTH = 300.0f;
constexpr float WORD_HEIGHT = 86.0f;
constexpr float WORD_GAP = 24.0f;

void SetScale(VorelPressEffectButton* button, float scale) {
    if (button != nullptr) button->GetTransform().SetLocalScale({scale, scale, 1.0f});
}
}  // namespace

// The middle key is below zero, so a tween eased by this first moves away from its target, by
// about a sixth of the distance at 31% of the time, and then runs to the end. For a change of 300
// units that is some 50 units the wrong way first.
const engine::AnimationCurve& ExtraWordsPopup::ResizeCurve() {
    static const engine::AnimationCurve curve{
        Keyframe(0.0f, 0.0f, -0.140548f, -0.140548f, 0.0f, 0.403335f, WeightedMode::Both),
        Keyframe(0.313115f, -0.165287f, -0.004701f, -0.004701f, 0.472063f, 0.333333f, WeightedMode::Both),
        Keyframe(1.0f, 1.0f, 0.0f, 0.0f, 0.548282f, 0.0f, WeightedMode::In)};
    return curve;
}

void ExtraWordsPopup::RegisterTemplate() {
    TemplateRegistry::RegisterView(UIResourcesManager::POPUPS_FOLDER, VIEW_NAME, &BuildTemplate);
}

engine::GameObject& ExtraWordsPopup::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = nullptr;
    // The returned box holds the content, and root is set to the outer object. The popup component
    // goes on the root, while the widgets hang under the box, which is the part that is moved and
    // resized later.
    engine::ui::RectTransform& box = UIBuilder::CreatePopupRoot(VIEW_NAME, parent, DEFAULT_PANEL_SIZE, root);
    box.SetAnchoredPosition(DEFAULT_PANEL_POSITION);
    engine::GameObject& base = box.GetGameObject();
    auto& popup = root->AddComponent<ExtraWordsPopup>();
    popup.SetTransformBase(&box);
    popup._mainPanelRectTransform = &box;

    engine::ui::RectTransform& header = UIBuilder::CreateRect("Header", base, {0.5f, 1.0f}, {0.0f, -100.0f}, {760.0f, 110.0f});
    popup._headerText = &WidgetBuilder::AddLabel(header.GetGameObject(), 80.0f, UIBuilder::POPUP_TEXT_COLOR);
    popup._hideButton = &PopupCardLook::AddCloseButton(base, "HideButton", {1.0f, 1.0f}, {-80.0f, -80.0f});
    engine::ui::RectTransform& description =
        UIBuilder::CreateRect("Description", base, {0.5f, 1.0f}, {0.0f, -230.0f}, {900.0f, 120.0f});
    popup._descriptionText = &WidgetBuilder::AddLabel(description.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
    if (VorelText* text = popup._descriptionText.Get())
        text->SetFontAutoSize(engine::ui::CanvasScaler::ReadableMinimum(48.0f, PopupCardLook::BODY_SHRINK), 48.0f);

    // Three rows of three words; more labels are copies of the first, made when needed.
    engine::ui::RectTransform& words = UIBuilder::CreateRect("ExtraWordsContainer", base, {0.5f, 1.0f}, {0.0f, -470.0f},
                                                             {3 * WORD_WIDTH + 2 * WORD_GAP, 3 * WORD_HEIGHT + 2 * WORD_GAP});
    popup._extraWordsContainer = &words.GetGameObject();
    // This label sits where EnsureExtraWordObjectCount would put index 0, at x = 150 and y = -43,
    // so the labels made later line up with it. It stays inactive until a word needs it.
    engine::ui::RectTransform& first = UIBuilder::CreateRect("ExtraWord", words.GetGameObject(), {0.0f, 1.0f},
                                                             {WORD_WIDTH * 0.5f, -WORD_HEIGHT * 0.5f}, {WORD_WIDTH, WORD_HEIGHT});
    UIBuilder::AddImage(first.GetGameObject(), UIBuilder::PILL_SPRITE, WORD_PLATE_COLOR);
    popup._extraWordObject = &WidgetBuilder::AddLabel(first.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
    // Keep these limits equal to those in EnsureExtraWordObjectCount, or the first word would
    // shrink differently from the rest.
    if (VorelText* text = popup._extraWordObject.Get()) text->SetFontAutoSize(28.0f, 48.0f);
    first.GetGameObject().SetActive(false);

    engine::ui::RectTransform& barHolder =
        UIBuilder::CreateRect("ProgressBarHolder", base, {0.5f, 1.0f}, {-40.0f, -780.0f}, {760.0f, 80.0f});
    ProgressBar& bar = ProgressBar::Create(barHolder.GetGameObject(), {760.0f, 80.0f}, UIBuilder::COIN_SPRITE);
    popup._progressBar = &bar;
    popup._progressBarRewardImageTransform = bar.RewardVisualsParent();
    popup._progressBarResetCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    // At 420 wide and centred 235 to either side, the two buttons leave a gap of 50 units between
    // them.
    popup._collectButton = &VorelPressEffectButton::Create("CollectButton", base, {0.5f, 0.0f}, {-235.0f, 130.0f},
                                                           {420.0f, 140.0f}, UIBuilder::PRIMARY_BUTTON_COLOR, "", 60.0f);
    popup._rewardedButton = &VorelPressEffectButton::Create("RewardedButton", base, {0.5f, 0.0f}, {235.0f, 130.0f},
                                                            {420.0f, 140.0f}, UIBuilder::SECONDARY_BUTTON_COLOR, "", 56.0f);
    // Both begin hidden and without text: OnShown sets the labels, and UpdateCollectButtons shows
    // the buttons once the meter is full.
    for (VorelPressEffectButton* button : {popup._collectButton.Get(), popup._rewardedButton.Get()}) {
        if (VorelText* text = button->GetButtonText()) text->SetFontAutoSize(32.0f, 60.0f);
        button->GetGameObject().SetActive(false);
    }
    return *root;
}

// ---- lifecycle ----

void ExtraWordsPopup::Initialize(BasePopupController& popupController) {
    BasePopup::Initialize(popupController);
    // Null when another kind of controller is passed. The places that use the pointer test it
    // first, so the popup would still show, but its hide button and claims would have no effect on
    // a controller.
    _popupController = dynamic_cast<ExtraWordsPopupController*>(&popupController);
    // One lock is shared by the three buttons. It is not the gameplay lock that OnShown takes
    // while the popup is open.
    VorelLock* lock = &InputLock::GameplayUIInputLock();
    if (VorelPressEffectButton* hide = _hideButton.Get()) {
        hide->Initialize(lock, SoundType::UIClickNoSlide);
        hide->AddListener([this] { OnHideButtonClicked(); });
    }
    if (VorelPressEffectButton* collect = _collectButton.Get()) {
        collect->Initialize(lock, SoundType::UIClickNoSlide);
        collect->AddListener([this] { OnCollectButtonClicked(); });
    }
    if (VorelPressEffectButton* rewarded = _rewardedButton.Get()) {
        rewarded->Initialize(lock, SoundType::UIClickNoSlide);
        rewarded->AddListener([this] { OnRewardedButtonClicked(); });
    }
    // With no cached value the first open draws the meter directly at its current value instead of
    // animating from a number left by earlier use.
    _hasCachedRewardProgress = false;
}

void ExtraWordsPopup::Reset() {
    BasePopup::Reset();
    KillProgressBarRewardSequence();
    if (ProgressBar* bar = _progressBar.Get()) bar->Reset();
    KillButtonsScaleUpSequence();
    // A scale-up that was cut short leaves the buttons small and disabled, so both are put back to
    // their resting state by hand.
    SetCollectButtonsScale(1.0f);
    SetCollectButtonsInteractable(true);
    _popupController = nullptr;
    _popupOpenData = nullptr;
    _hasCachedRewardProgress = false;
    _isRewardedAdShowing = false;
    for (VorelPressEffectButton* button : {_hideButton.Get(), _collectButton.Get(), _rewardedButton.Get()}) {
        if (button != nullptr) button->ResetButton();
    }
}

void ExtraWordsPopup::OnDestroy() {
    KillProgressBarRewardSequence();
    KillButtonsScaleUpSequence();
    // The hold may still be taken if the popup is destroyed without OnHide having run.
    _inputLockHold.Release();
}

void ExtraWordsPopup::OnShown(const PopupOpenData* openData) {
    BasePopup::OnShown(openData);
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize("id_extra_words"));
    if (VorelText* description = _descriptionText.Get())
        description->SetText(LocalizationSystem::Localize("id_extra_words_description"));
    // Taken before the data check, so the lock is held even when the popup opens without usable
    // data; OnHide gives it back.
    _inputLockHold.Take(InputLock::GameplayInputLock(), INPUT_LOCK_SOURCE);
    // Only the pointer is kept, and UpdateCollectedRewardProgress reads through it again when a
    // claim ends. The object therefore has to outlive the open popup, and changes made to it in
    // the meantime are picked up.
    _popupOpenData = dynamic_cast<const ExtraWordsPopupOpenData*>(openData);
    if (_popupOpenData == nullptr) {
        TavrixLog::Log("Extra Words Popup Open Data is null", "Popup", TavrixLogType::UI);
        return;
    }
    // Whatever an earlier showing left running is stopped before the new values are applied, so an
    // old sequence cannot write over them.
    KillProgressBarRewardSequence();
    KillButtonsScaleUpSequence();
    SetCollectButtonsScale(1.0f);
    SetCollectButtonsInteractable(true);
    if (VorelPressEffectButton* collect = _collectButton.Get()) collect->SetButtonText(LocalizationSystem::Localize("id_claim"));
    if (VorelPressEffectButton* rewarded = _rewardedButton.Get()) {
        // The text is the multiplier, an inline sprite tag and the localized word; a multiplier of
        // 3 would give "3x", the icon and the word.
        rewarded->SetButtonText(
            fmt::format("{0}x <sprite=0> {1}", REWARDED_MULTIPLIER, LocalizationSystem::Localize("id_reward")));
    }
    ToggleProgressBarRewardIcon(true);
    // Filled in by the next call, which must come before UpdateCollectButtons: whether the buttons
    // scale up depends on whether the meter animates.
    bool shouldAnimateButtons = false;
    UpdateRewardProgressWithCache(_popupOpenData->CurrentProgress, _popupOpenData->TotalProgress, _popupOpenData->Reward,
                                  shouldAnimateButtons);
    UpdateCollectButtons(_popupOpenData->CurrentProgress, _popupOpenData->TotalProgress, true, shouldAnimateButtons);
    UpdateExtraWordsContainer();
}

void ExtraWordsPopup::OnHide() {
    // Hiding in the middle of a claim drops its remaining steps, because this clears the flags
    // that the late callbacks test.
    KillProgressBarRewardSequence();
    KillButtonsScaleUpSequence();
    SetCollectButtonsScale(1.0f);
    SetCollectButtonsInteractable(true);
    _inputLockHold.Release();
    BasePopup::OnHide();
}

// ---- meter ----

void ExtraWordsPopup::UpdateRewardProgressWithCache(int current, int total, int reward, bool& shouldAnimateButtons) {
    ProgressBar* bar = _progressBar.Get();
    shouldAnimateButtons = false;
    if (bar != nullptr) {
        // Animates only real growth against the same goal. With 4 of 10 cached and 7 of 10 now,
        // the bar is first drawn at 4 and then runs to 7; a lower value, a changed goal or an
        // empty cache sets the bar directly.
        if (total > 0 && _hasCachedRewardProgress && _cachedTotalProgress == total && _cachedCurrentProgress < current) {
            bar->Initialize(_cachedCurrentProgress, total, reward);
            if (_popupController != nullptr) _popupController->PlayBarFillSound();
            bar->AnimateInitialize(current, total, reward, OPEN_PROGRESS_ANIMATION_DURATION, engine::Ease::InOutSine);
            shouldAnimateButtons = true;
        } else {
            bar->Initialize(current, total, reward);
        }
    }
    // Stored even when there is no bar, so the next open compares against the latest values given
    // here.
    _hasCachedRewardProgress = true;
    _cachedCurrentProgress = current;
    _cachedTotalProgress = total;
}

// Neither the cache nor the buttons change here, so a later open still compares with the values
// stored before.
void ExtraWordsPopup::AnimateRewardProgress(int current, int total, int reward) {
    ProgressBar* bar = _progressBar.Get();
    if (bar == nullptr) return;
    if (_popupController != nullptr) _popupController->PlayBarFillSound();
    bar->AnimateInitialize(current, total, reward, COLLECTED_PROGRESS_DURATION, engine::Ease::OutCubic);
}

void ExtraWordsPopup::UpdateCollectedRewardProgress() {
    if (_popupOpenData == nullptr) return;
    if (ProgressBar* bar = _progressBar.Get()) {
        bar->Initialize(_popupOpenData->CurrentProgress, _popupOpenData->TotalProgress, _popupOpenData->Reward);
    }
    // The cache takes the value after the claim; otherwise the next open would compare with the
    // full meter and miss growth from the new, lower value.
    _hasCachedRewardProgress = true;
    _cachedCurrentProgress = _popupOpenData->CurrentProgress;
    _cachedTotalProgress = _popupOpenData->TotalProgress;
    // The layout flag is false because the claim sequence has already tweened the panel to its
    // small size.
    UpdateCollectButtons(_popupOpenData->CurrentProgress, _popupOpenData->TotalProgress, false, false);
}

void ExtraWordsPopup::ToggleProgressBarRewardIcon(bool isVisible) {
    ProgressBar* bar = _progressBar.Get();
    engine::Transform* visuals = bar != nullptr ? bar->RewardVisualsParent() : nullptr;
    if (visuals != nullptr) visuals->GetGameObject().SetActive(isVisible);
}

engine::Transform* ExtraWordsPopup::GetProgressBarRewardImageTransform() const { return _progressBarRewardImageTransform.Get(); }

// ---- buttons ----

void ExtraWordsPopup::UpdateCollectButtons(int currentProgress, int totalProgress, bool canUpdateMainPanelLayout,
                                           bool shouldAnimateButtonsScaleUp) {
    // A goal lowered by the remote values leaves the meter above it: still full.
    const bool isFull = totalProgress > 0 && currentProgress >= totalProgress;
    // A goal of zero or less never counts as full, so the buttons stay hidden for an unset goal.
    if (VorelPressEffectButton* collect = _collectButton.Get()) collect->GetGameObject().SetActive(isFull);
    if (VorelPressEffectButton* rewarded = _rewardedButton.Get()) rewarded->GetGameObject().SetActive(isFull);
    if (isFull) {
        // Sent on each call that finds the meter full, so also after a claim that still leaves
        // enough progress for another.
        TavrixAnalytics::SendEvent("rewarded_ad_opportunity");
        if (shouldAnimateButtonsScaleUp) {
            PlayCollectButtonsScaleUpAnimation(BUTTONS_SCALE_UP_START_DELAY);
        } else {
            // Stopping a scale-up midway would leave the buttons at a partial scale and not
            // interactable, hence the explicit reset after it.
            KillButtonsScaleUpSequence();
            SetCollectButtonsScale(1.0f);
            SetCollectButtonsInteractable(true);
        }
    } else {
        KillButtonsScaleUpSequence();
        SetCollectButtonsScale(1.0f);
        SetCollectButtonsInteractable(true);
    }
    if (canUpdateMainPanelLayout) UpdateMainPanelLayout(isFull);
}

void ExtraWordsPopup::UpdateMainPanelLayout(bool isFull) {
    engine::ui::RectTransform* panel = _mainPanelRectTransform.Get();
    if (panel == nullptr) return;
    _panelPositionTween.Kill(false);
    // Applied at once, without a tween. The way back to the default size during a claim is
    // animated by InsertPanelShrink, which aims at the same default values.
    panel->SetAnchoredPosition(isFull ? BUTTONS_VISIBLE_PANEL_POSITION : DEFAULT_PANEL_POSITION);
    panel->SetSizeDelta(isFull ? BUTTONS_VISIBLE_PANEL_SIZE : DEFAULT_PANEL_SIZE);
}

void ExtraWordsPopup::PlayCollectButtonsScaleUpAnimation(float startDelay) {
    KillButtonsScaleUpSequence();
    SetCollectButtonsScale(0.0f);
    // The buttons take no input while they grow; the completion callback below, or any of the
    // resets that follow a kill, enables them again.
    SetCollectButtonsInteractable(false);
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    if (VorelPressEffectButton* collect = _collectButton.Get()) {
        // Insert takes a time on the sequence's own clock, so the two buttons are placed
        // independently and may overlap. With a start delay of 0.5 and a button delay of 0.1, that
        // button would begin at 0.6.
        sequence.Insert(startDelay + COLLECT_BUTTON_SCALE_UP_DELAY,
                        engine::Tweens::Scale(collect->GetTransform(), 1.0f, SCALE_UP_DURATION)
                            .SetEase(RewardClaimCurves::ScaleUpAnimationCurve()));
    }
    if (VorelPressEffectButton* rewarded = _rewardedButton.Get()) {
        sequence.Insert(startDelay + REWARDED_BUTTON_SCALE_UP_DELAY,
                        engine::Tweens::Scale(rewarded->GetTransform(), 1.0f, SCALE_UP_DURATION)
                            .SetEase(RewardClaimCurves::ScaleUpAnimationCurve()));
    }
    // The completion callback captures a plain this, so the sequence must not outlive the popup:
    // it is linked to the game object, and OnDestroy kills it too.
    sequence.SetLink(GetGameObject());
    sequence.OnComplete([this] {
        SetCollectButtonsScale(1.0f);
        SetCollectButtonsInteractable(true);
    });
    _buttonsScaleUpSequence = sequence;
}

void ExtraWordsPopup::KillButtonsScaleUpSequence() {
    // The member is emptied before the kill, so code that runs because of the kill finds no stored
    // sequence and cannot stop it a second time.
    engine::Sequence running = _buttonsScaleUpSequence;
    _buttonsScaleUpSequence = {};
    running.Kill(false);
}

void ExtraWordsPopup::SetCollectButtonsScale(float scale) {
    SetScale(_collectButton.Get(), scale);
    SetScale(_rewardedButton.Get(), scale);
}

void ExtraWordsPopup::SetCollectButtonsInteractable(bool interactable) {
    if (VorelPressEffectButton* collect = _collectButton.Get()) collect->SetInteractable(interactable);
    if (VorelPressEffectButton* rewarded = _rewardedButton.Get()) rewarded->SetInteractable(interactable);
}

// ---- the claim ----

void ExtraWordsPopup::OnCollectButtonClicked() {
    // One claim at a time: a second tap before the buttons hide must not pay again.
    if (_popupOpenData == nullptr || _isClaimInProgress || _isRewardedAdShowing) return;
    // A progress of 0 makes the meter count as not full, which hides both buttons at once without
    // touching the open data. The panel layout is left alone because the sequence shrinks it
    // gradually.
    UpdateCollectButtons(0, _popupOpenData->TotalProgress, false, false);
    _isClaimInProgress = true;
    _isClaimSequenceDone = false;
    _isClaimFlightDone = false;
    PlayProgressBarRewardAnimation();
}

// Places all the steps of the claim on one timeline: the reward image shrinks, the controller is
// asked to collect, the meter runs back to zero, the image grows again and the panel shrinks. The
// end of this timeline is only one of the two conditions TryFinishClaim waits for.
void ExtraWordsPopup::PlayProgressBarRewardAnimation() {
    KillProgressBarRewardSequence();
    // The kill above has just cleared the claim flags, so this one must be set again or the
    // callbacks below would all return early.
    _isClaimInProgress = true;
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    ProgressBar* bar = _progressBar.Get();
    engine::Transform* visuals = bar != nullptr ? bar->RewardVisualsParent() : nullptr;
    if (visuals != nullptr) {
        sequence.Insert(REWARD_IMAGE_SCALE_DOWN_START_TIME,
                        engine::Tweens::Scale(*visuals, REWARD_IMAGE_SCALE_DOWN_VALUE, REWARD_IMAGE_SCALE_DOWN_DURATION)
                            .SetEase(RewardClaimCurves::RewardImageScaleDownCurve()));
    }
    // The reward's landing is reported through the controller and may come after the popup is
    // gone, so the callbacks hold a weak reference instead of this.
    engine::WeakRef<ExtraWordsPopup> self = this;
    sequence.InsertCallback(COIN_COLLECT_START_TIME, [self] {
        ExtraWordsPopup* view = self.Get();
        if (view == nullptr || !view->_isClaimInProgress || view->_popupController == nullptr) return;
        view->_popupController->CollectExtraWordsReward(
            [self] {
                ExtraWordsPopup* landed = self.Get();
                // A hide or reset in the meantime has cleared the flag, and the landing is then
                // ignored.
                if (landed == nullptr || !landed->_isClaimInProgress) return;
                landed->_isClaimFlightDone = true;
                landed->TryFinishClaim();
            },
            false);
    });
    sequence.InsertCallback(PROGRESS_RESET_START_TIME, [self] {
        ExtraWordsPopup* view = self.Get();
        ProgressBar* progress = view != nullptr ? view->_progressBar.Get() : nullptr;
        // A non-null progress implies a non-null view, so the curve can be read from view in the
        // same call.
        if (progress != nullptr) progress->AnimateProgress(0, PROGRESS_RESET_DURATION, view->_progressBarResetCurve, nullptr);
    });
    if (visuals != nullptr) {
        sequence.Insert(REWARD_IMAGE_SCALE_UP_START_TIME,
                        engine::Tweens::Scale(*visuals, REWARD_IMAGE_SCALE_UP_VALUE, REWARD_IMAGE_SCALE_UP_DURATION)
                            .SetEase(RewardClaimCurves::RewardImageScaleUpCurve()));
    }
    // Part of the same sequence, so a single kill stops the panel together with the rest of the
    // claim.
    InsertPanelShrink(sequence);
    sequence.SetLink(GetGameObject());
    sequence.OnComplete([self] {
        ExtraWordsPopup* view = self.Get();
        if (view == nullptr || !view->_isClaimInProgress) return;
        view->_isClaimSequenceDone = true;
        view->TryFinishClaim();
    });
    _progressBarRewardSequence = sequence;
}

// Called from both the sequence's end and the reward's landing, in either order. If the sequence
// ends at 1.5 seconds and the reward lands at 2.0, the first call returns and the second finishes
// the claim.
void ExtraWordsPopup::TryFinishClaim() {
    if (!_isClaimInProgress || !_isClaimSequenceDone || !_isClaimFlightDone) return;
    // Cleared before the refresh so that the claim finishes once and the buttons, if shown again,
    // accept a new one.
    _isClaimInProgress = false;
    UpdateCollectedRewardProgress();
}

void ExtraWordsPopup::InsertPanelShrink(engine::Sequence& sequence) {
    engine::ui::RectTransform* panel = _mainPanelRectTransform.Get();
    if (panel == nullptr) return;
    // Position and size share one delay, duration and curve, so the panel moves and shrinks as a
    // single motion.
    sequence.Insert(RESIZE_DELAY,
                    engine::Tweens::AnchorPos(*panel, DEFAULT_PANEL_POSITION, RESIZE_DURATION).SetEase(ResizeCurve()));
    sequence.Insert(RESIZE_DELAY, engine::Tweens::SizeDelta(*panel, DEFAULT_PANEL_SIZE, RESIZE_DURATION).SetEase(ResizeCurve()));
}

// Used after a rewarded ad. It is stored in the same member as the claim sequence, so the existing
// kill calls stop it too; the claim flags stay false, as nothing waits for its end.
void ExtraWordsPopup::PlayPanelShrinkAnimation() {
    KillProgressBarRewardSequence();
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    InsertPanelShrink(sequence);
    sequence.SetLink(GetGameObject());
    _progressBarRewardSequence = sequence;
}

void ExtraWordsPopup::KillProgressBarRewardSequence() {
    // The flags go first so the killed sequence's callbacks find nothing to do.
    _isClaimInProgress = false;
    _isClaimSequenceDone = false;
    _isClaimFlightDone = false;
    engine::Sequence running = _progressBarRewardSequence;
    _progressBarRewardSequence = {};
    running.Kill(false);
}

void ExtraWordsPopup::OnRewardedButtonClicked() {
    if (_isClaimInProgress || _isRewardedAdShowing) return;
    // Returns before the flag is set, so a tap while no ad is available leaves both claim buttons
    // usable.
    if (!AdvertisementManager::IsRewardedAdAvailable()) return;
    // Set before the call because a callback could arrive while ShowRewardedAd is still running;
    // set afterwards, it would stay true and block later claims.
    _isRewardedAdShowing = true;
    engine::WeakRef<ExtraWordsPopup> self = this;
    AdvertisementManager::ShowRewardedAd(
        REWARDED_SOURCE,
        [self] {
            if (ExtraWordsPopup* view = self.Get()) view->OnRewardedAdCompleted();
        },
        [self] {
            if (ExtraWordsPopup* view = self.Get()) {
                view->_isRewardedAdShowing = false;
                view->OnRewardedAdFailed();
            }
        });
}

void ExtraWordsPopup::OnRewardedAdCompleted() {
    // Cleared before the controller check, so a missing controller does not leave the claim
    // buttons blocked.
    _isRewardedAdShowing = false;
    if (_popupController == nullptr) return;
    // No landing callback is passed, since this path has no claim to finish; the second argument
    // is true here and false for the plain claim.
    _popupController->CollectExtraWordsReward(nullptr, true);
    PlayPanelShrinkAnimation();
}

void ExtraWordsPopup::OnHideButtonClicked() {
    if (_popupController != nullptr) _popupController->Hide(nullptr, nullptr);
}

// ---- the word list ----

void ExtraWordsPopup::UpdateExtraWordsContainer() {
    // Words beyond MAX_SHOWN_WORDS are left out, and without open data the count is 0.
    const int count =
        _popupOpenData != nullptr ? std::min(static_cast<int>(_popupOpenData->ExtraWords.size()), MAX_SHOWN_WORDS) : 0;
    EnsureExtraWordObjectCount(count);
    // Runs over every label made so far, not just the needed ones: with 7 labels from an earlier
    // open and 4 words now, labels 4 to 6 are switched off.
    for (int i = 0; i < static_cast<int>(_extraWordObjects.size()); ++i) {
        VorelText* label = _extraWordObjects[static_cast<size_t>(i)].Get();
        if (label == nullptr) continue;
        engine::GameObject& plate = label->GetGameObject();
        const bool shown = i < count;
        plate.SetActive(shown);
        if (shown)
            label->SetText(WordDisplayExtensions::ToDisplayWord(
                engine::text::Utf16ToUtf8(_popupOpenData->ExtraWords[static_cast<size_t>(i)])));
    }
}

void ExtraWordsPopup::EnsureExtraWordObjectCount(int count) {
    // The template's own label becomes index 0, so new labels are made only from the second word
    // on.
    if (_extraWordObjects.empty()) {
        if (VorelText* first = _extraWordObject.Get()) _extraWordObjects.emplace_back(first);
    }
    engine::GameObject* container = _extraWordsContainer.Get();
    VorelText* first = _extraWordObject.Get();
    if (container == nullptr || first == nullptr) return;
    // The list grows but does not shrink; labels that are not needed are kept for the next open
    // and merely hidden.
    while (static_cast<int>(_extraWordObjects.size()) < count) {
        const int index = static_cast<int>(_extraWordObjects.size());
        // Fills rows of three from the top left, with y going down from the container's top. Index
        // 4 is column 1 of row 1: x = 150 + 324 = 474 and y = -43 - 110 = -153.
        const float x = WORD_WIDTH * 0.5f + static_cast<float>(index % 3) * (WORD_WIDTH + WORD_GAP);
        const float y = -WORD_HEIGHT * 0.5f - static_cast<float>(index / 3) * (WORD_HEIGHT + WORD_GAP);
        engine::ui::RectTransform& plate =
            UIBuilder::CreateRect("ExtraWord", *container, {0.0f, 1.0f}, {x, y}, {WORD_WIDTH, WORD_HEIGHT});
        UIBuilder::AddImage(plate.GetGameObject(), UIBuilder::PILL_SPRITE, WORD_PLATE_COLOR);
        VorelText& label = WidgetBuilder::AddLabel(plate.GetGameObject(), 48.0f, UIBuilder::POPUP_TEXT_COLOR);
        label.SetFontAutoSize(28.0f, 48.0f);
        _extraWordObjects.emplace_back(&label);
    }
}

std::vector<std::string> ExtraWordsPopup::GetShownWords() const {
    std::vector<std::string> words;
    for (const auto& ref : _extraWordObjects) {
        const VorelText* label = ref.Get();
        // Hidden labels keep their old text, so the active state decides. It is tested through the
        // hierarchy, which makes the result empty while the popup itself is inactive.
        if (label != nullptr && label->GetGameObject().ActiveInHierarchy()) words.push_back(label->GetText());
    }
    return words;
}
