/*
 * Drives the screen shown after a won level as one coroutine that plays timed tween sequences and,
 * between them, waits on flags raised by callbacks. Begin sets the start poses and launches the
 * flow: intro, bar reward when the bar is full, dash flight, leaderboard flight, bottom buttons,
 * popups, then input is opened. The active flag is shared by all steps: the routine rechecks it
 * after each wait, and KillLevelWinFlow clears it, stops the timelines and books a reward still
 * pending. Initialize has to come first, since the panel and controller are held as plain pointers
 * and must outlive the flow. The way back hides the panel first, then kills the flow and hands
 * over to the menu state.
 */
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"

#include <algorithm>
#include <utility>

#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/ILevelCompletedPanel.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelCompletedController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
// Accepts null, so optional panel parts can be passed straight in without a check at each call.
void SetScale(engine::GameObject* object, float scale) {
    if (object != nullptr) object->GetTransform().SetLocalScale({scale, scale, scale});
}

// Null in gives null out, which lets a missing component flow on into SetScale or a null check.
engine::GameObject* ObjectOf(const engine::Component* component) {
    return component != nullptr ? &component->GetGameObject() : nullptr;
}

// Canvas units kept clear at each side of the screen while the title enters.
constexpr float CONGRATS_SCREEN_MARGIN = 40.0f;

// The title's entrance scale: as large as the timeline asks, but no wider than the screen (a
// long translation would otherwise start beyond both edges).
float CongratsStartScale(VorelText* congrats) {
    engine::ui::Text* text = congrats != nullptr ? congrats->GetMainText() : nullptr;
    engine::ui::Canvas* canvas = congrats != nullptr ? engine::ui::Canvas::FindFor(congrats->GetGameObject()) : nullptr;
    // The root canvas is measured, not a nested one, because the title has to fit the whole
    // screen.
    const auto* screen =
        canvas != nullptr ? dynamic_cast<const engine::ui::RectTransform*>(&canvas->RootCanvas().GetTransform()) : nullptr;
    if (text == nullptr || screen == nullptr) return LevelWinFlow::CONGRATS_START_SCALE;
    float width = 0.0f;
    // A translation may wrap, so the widest line decides how far the title can be enlarged.
    for (const engine::ui::TextLineInfo& line : text->GetTextInfo().lines) width = std::max(width, line.width);
    const float room = screen->GetRect().width - 2.0f * CONGRATS_SCREEN_MARGIN;
    // Without a measured line or any room the ratio means nothing, and a zero width would divide
    // by zero; the full start scale is used instead.
    if (width <= 0.0f || room <= 0.0f) return LevelWinFlow::CONGRATS_START_SCALE;
    // With a screen 1080 wide the room is 1000. A line of 800 starts at 1.25, a line of 500 would
    // give 2 and is held at 1.6, and a line of 1250 would give 0.8 and is raised to 1, the scale
    // at which the title comes to rest anyway.
    return std::clamp(room / width, LevelWinFlow::CONGRATS_END_SCALE_VALUE, LevelWinFlow::CONGRATS_START_SCALE);
}
}  // namespace

// Stores the two partners and builds the easing curves for the reward timeline; until it has run,
// Begin returns without doing anything.
void LevelWinFlow::Initialize(LevelCompletedController& controller, ILevelCompletedPanel& panel) {
    _controller = &controller;
    _panel = &panel;
    // The dip to -0.15 drives the tween backwards first: an image at scale 1 heading for 0 swells
    // to 1.15 at 40% of the time, then collapses.
    _rewardImageScaleDownCurve =
        engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 0.0f}, {0.4f, -0.15f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 0.0f}};
    // Overshoots before settling: growing from 0 to 1, the image reaches 1.12 at 70% of the time
    // and then eases back to 1.
    _rewardImageScaleUpCurve =
        engine::AnimationCurve{{0.0f, 0.0f, 0.0f, 3.0f}, {0.7f, 1.12f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    _progressResetCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

void LevelWinFlow::Begin() {
    if (_controller == nullptr || _panel == nullptr) return;
    const int progress = _controller->GetLevelEndProgress();
    if (ProgressBar* bar = _panel->GetLevelEndProgressBar()) {
        // One short, so the fill shows the win just counted.
        bar->Initialize(std::max(progress - 1, 0), _controller->GetLevelEndProgressTotal(),
                        _controller->GetLevelEndProgressReward());
    }
    // Asked once and handed down the whole flow, because the reward is booked midway while later
    // steps still have to pick the buttons and end state for a full bar.
    const bool canCollectReward = _controller->CanCollectLevelEndProgressReward();
    // The poses come before the flow: the intro tweens start from the scales and the plate width
    // set here.
    SetInitialAnimationStates();
    StartLevelWinFlow(progress, canCollectReward);
}

// Puts the title, the bar and the celebration plate where the intro expects them. It can run again
// for a later win, as the pivot is moved just once.
void LevelWinFlow::SetInitialAnimationStates() {
    VorelText* congrats = _panel->GetCongratsText();
    SetScale(ObjectOf(congrats), CongratsStartScale(congrats));
    SetScale(_panel->GetProgressObject(), 0.0f);
    if (engine::ui::RectTransform* plate = _panel->GetLevelEndCelebrationTextImage()) {
        // The plate grows from its left edge; moving its pivot there must not move the plate.
        const engine::Vector2 pivot = plate->Pivot();
        // The shift uses the plate's current width, so it must come before the width is set to its
        // start value. With pivot 0.5, width 800 and x 100, the left edge lies at 100 - 0.5 * 800
        // = -300, which becomes the new x for pivot 0. On a later win the pivot is already 0 and
        // the position is left alone.
        if (pivot.x != 0.0f) {
            const engine::Vector2 at = plate->AnchoredPosition();
            plate->SetPivot({0.0f, pivot.y});
            plate->SetAnchoredPosition({at.x - pivot.x * plate->SizeDelta().x, at.y});
        }
        plate->SetSizeDelta({CELEBRATION_IMAGE_START_WIDTH, plate->SizeDelta().y});
    }
}

// ---- the flow ----

void LevelWinFlow::StartLevelWinFlow(int currentProgress, bool canCollectReward) {
    // Has to come first: it books a reward the previous flow still owes before the pending flag is
    // overwritten below, and it stops the win melody, which is started again afterwards.
    KillLevelWinFlow();
    // All flags are reset before the routine starts, since its waits read them and a leftover true
    // would let a step pass too early.
    _isLevelWinFlowActive = true;
    _isProgressFillComplete = false;
    _isCoinCollectComplete = false;
    _isLevelWinRewardPending = canCollectReward;
    if (SoundManager* sound = _controller->GetSoundManager())
        sound->StartWinScreenBackgroundSound(SoundType::WellDoneSequencePadBackgroundMelody);
    // The text stays transparent until its fade in the intro, which begins at 0.8 + 0.45 = 1.25
    // seconds.
    SetCelebrationTextAlpha(0.0f);
    PrepareBottomMenuViewsForLevelWin(canCollectReward);
    _levelWinFlowRoutine = StartRoutine(RunLevelWinFlow(currentProgress, canCollectReward));
    _hasLevelWinFlowRoutine = true;
}

// Chooses the bottom buttons for this win and makes them visible at scale zero;
// PlayBottomButtonsAnimation later grows them from there.
void LevelWinFlow::PrepareBottomMenuViewsForLevelWin(bool canCollectReward) {
    if (canCollectReward) {
        // Cleared explicitly, as an earlier win may have left it true.
        _isLevelWinFreeRewardShown = false;
        SetBottomButton(LevelEndBottomButton::NextChapter, true, 0.0f);
        return;
    }
    // Decided once and remembered, so an ad that becomes ready or runs out during the intro does
    // not change which buttons are animated later.
    _isLevelWinFreeRewardShown =
        AdvertisementManager::IsRewardedAdReady() && _controller->PopupChain().CanShowLevelEndFreeReward();
    SetBottomButton(LevelEndBottomButton::StartLevel, true, 0.0f);
    if (_isLevelWinFreeRewardShown) SetBottomButton(LevelEndBottomButton::FreeReward, true, 0.0f);
}

// Books the bar's reward at most once per flow. Both the coin step of the reward timeline and
// KillLevelWinFlow call it; the flag is lowered before the controller is called, so whichever
// comes second finds nothing to do.
void LevelWinFlow::CollectPendingRewardNow() {
    if (!_isLevelWinRewardPending) return;
    _isLevelWinRewardPending = false;
    if (_controller != nullptr) _controller->TryCollectLevelEndProgressReward();
}

// Ends the flow from any point and may be called repeatedly. The back button fade and the melody
// are dealt with even when no flow is active; the rest runs once per started flow.
void LevelWinFlow::KillLevelWinFlow() {
    KillBackToMainMenuButtonFade();
    // The win melody ends with the screen: on the menu state, a hide and a reset alike.
    if (SoundManager* sound = _controller != nullptr ? _controller->GetSoundManager() : nullptr)
        sound->StopWinScreenBackgroundSound();
    if (!_isLevelWinFlowActive) return;
    _isLevelWinFlowActive = false;
    // A flow that played to its end has already lowered the routine flag but is still active, so
    // its finished routine is not stopped a second time while the rest of the cleanup still
    // happens.
    if (_hasLevelWinFlowRoutine) StopRoutine(_levelWinFlowRoutine);
    _hasLevelWinFlowRoutine = false;
    _levelWinIntroSequence.Kill();
    _levelWinRewardSequence.Kill();
    _levelWinBottomButtonsSequence.Kill();
    // Leaving the screen early never loses the bar's reward.
    CollectPendingRewardNow();
}

// Polls once a frame until the signal is up, the flow is killed or the time has run out. It does
// not report which of these happened, so callers recheck the active flag, and a timeout simply
// lets the flow go on. A signal that is already up costs no frame. The predicate is taken by value
// so the coroutine owns it while suspended.
engine::Routine LevelWinFlow::WaitForLevelWinSignal(std::function<bool()> isSignalReady, float timeoutSeconds) {
    float elapsed = 0.0f;
    while (_isLevelWinFlowActive && !isSignalReady() && elapsed < timeoutSeconds) {
        elapsed += engine::Time::DeltaTime();
        co_await engine::WaitFrames(1);
    }
}

// The order of the whole screen. Each wait is followed by a check of the active flag, because a
// kill may have come while the routine was suspended and the next step would then start animations
// on a screen being left.
engine::Routine LevelWinFlow::RunLevelWinFlow(int currentProgress, bool canCollectReward) {
    BuildLevelWinIntroSequence(currentProgress);
    if (_levelWinIntroSequence.IsActive()) {
        auto introDone = _levelWinIntroSequence.AwaitCompletion();
        co_await introDone;
    }
    if (!_isLevelWinFlowActive) co_return;
    // The intro's last entry is the callback at 2.4 seconds that starts the bar's fill, and the
    // fill itself takes another 0.6. Its end therefore needs a wait of its own. Without a progress
    // object no signal comes and the timeout ends the wait.
    co_await WaitForLevelWinSignal([this] { return _isProgressFillComplete; }, LEVEL_WIN_SIGNAL_WAIT_TIMEOUT);
    if (!_isLevelWinFlowActive) co_return;
    if (canCollectReward) {
        PlayLevelWinProgressBarRewardAnimation();
        if (_levelWinRewardSequence.IsActive()) {
            auto rewardDone = _levelWinRewardSequence.AwaitCompletion();
            co_await rewardDone;
        }
        if (!_isLevelWinFlowActive) co_return;
        // The coins fly on their own time, begun at 0.17 seconds in the reward timeline, and may
        // still be in the air when that timeline ends at 1.25.
        co_await WaitForLevelWinSignal([this] { return _isCoinCollectComplete; }, LEVEL_WIN_SIGNAL_WAIT_TIMEOUT);
        if (!_isLevelWinFlowActive) co_return;
    }
    LevelWinFlights& flights = _controller->Flights();
    // The result is not needed: when nothing flies no lock is held, and the wait below ends at
    // once. The leaderboard flight works the same way and starts after this one, so the two do not
    // overlap unless this wait times out.
    flights.PlayDailyDashCurrencyCollectAnimation();
    co_await WaitForLevelWinSignal([&flights] { return !flights.IsDailyDashCollectInFlight(); }, LEVEL_WIN_SIGNAL_WAIT_TIMEOUT);
    if (!_isLevelWinFlowActive) co_return;
    flights.PlayLeaderboardTileCollectAnimation();
    co_await WaitForLevelWinSignal([&flights] { return !flights.IsLeaderboardCollectInFlight(); }, LEVEL_WIN_SIGNAL_WAIT_TIMEOUT);
    if (!_isLevelWinFlowActive) co_return;

    PrepareLevelWinEndState(canCollectReward);
    PlayBottomButtonsAnimation(canCollectReward);
    if (_levelWinBottomButtonsSequence.IsActive()) {
        auto buttonsDone = _levelWinBottomButtonsSequence.AwaitCompletion();
        co_await buttonsDone;
    }
    if (!_isLevelWinFlowActive) co_return;

    LevelEndPopupChain& chain = _controller->PopupChain();
    chain.ShowLevelEndPopups(canCollectReward);
    // Popups get a longer limit than the animation signals, 60 seconds against 5; after that the
    // buttons are opened regardless.
    co_await WaitForLevelWinSignal([&chain] { return !chain.IsLevelEndPopupFlowActive(); }, LEVEL_WIN_POPUP_WAIT_TIMEOUT);
    if (!_isLevelWinFlowActive) co_return;

    // Undoes the block set in ShowLevelWinEventsMenuViews when the bar appeared.
    _panel->SetLevelEndButtonsInteractable(true);
    _controller->TryStartLeaderboardIconTutorial();
    // One of the conditions of CanReturnFromLevelCompletedState, which therefore stays false while
    // the flow is still playing.
    _panel->SetLevelWinAnimationComplete(true);
    // The active flag is left up on purpose of the later cleanup: the flow counts as active until
    // KillLevelWinFlow, while IsRunning turns false here.
    _hasLevelWinFlowRoutine = false;
}

void LevelWinFlow::PrepareLevelWinEndState(bool canCollectReward) {
    ShowLevelWinEndStateViews(canCollectReward);
    // Some devices drop the sound after the long win jingle; a fresh output brings it back.
    engine::AudioMixer::RestartOutput();
}

// Lays the title, celebration and bar parts onto one timeline at absolute times, so they overlap
// freely and a missing part leaves the others' timing unchanged.
void LevelWinFlow::BuildLevelWinIntroSequence(int currentProgress) {
    _levelWinIntroSequence.Kill();
    _levelWinIntroSequence = engine::Tweens::CreateSequence();
    _levelWinIntroSequence.SetLink(GetGameObject());
    InsertCongratsAnimation();
    InsertCelebrationAnimation();
    InsertProgressAnimation(currentProgress);
}

// The title drops from its start scale to 0.75 between 0.35 and 0.5 seconds, with the sound on
// that impact, then springs back to 1 by 0.8, just as the character enters.
void LevelWinFlow::InsertCongratsAnimation() {
    engine::GameObject* congrats = ObjectOf(_panel->GetCongratsText());
    if (congrats == nullptr) return;
    engine::WeakRef<engine::GameObject> ref = congrats;
    LevelCompletedController* controller = _controller;
    _levelWinIntroSequence.InsertCallback(CONGRATS_START_TIME, [ref] {
        if (engine::GameObject* object = ref.Get()) object->SetActive(true);
    });
    _levelWinIntroSequence.Insert(
        CONGRATS_START_TIME,
        engine::Tweens::Scale(congrats->GetTransform(), CONGRATS_PEAK_SCALE_VALUE, CONGRATS_PEAK_SCALE_DURATION)
            .SetEase(engine::Ease::InSine)
            .OnComplete([controller] { controller->PlaySound(SoundType::WellDoneSequenceCongrats); }));
    _levelWinIntroSequence.Insert(
        CONGRATS_START_TIME + CONGRATS_PEAK_SCALE_DURATION,
        engine::Tweens::Scale(congrats->GetTransform(), CONGRATS_END_SCALE_VALUE, CONGRATS_END_SCALE_DURATION)
            .SetEase(engine::Ease::OutSine));
}

void LevelWinFlow::InsertCelebrationAnimation() {
    ILevelCompletedPanel* panel = _panel;
    // Hidden while the timeline is built, so a character left visible does not show before its
    // entrance at 0.8 seconds.
    if (engine::GameObject* character = panel->GetLevelEndCharacterImage()) character->SetActive(false);
    LevelCompletedController* controller = _controller;
    _levelWinIntroSequence.InsertCallback(CELEBRATION_CHARACTER_START_TIME, [panel, controller] {
        controller->PlaySound(SoundType::CharacterAppear);
        if (engine::GameObject* celebration = panel->GetLevelEndCelebrationObject()) celebration->SetActive(true);
        if (engine::GameObject* character = panel->GetLevelEndCharacterImage()) character->SetActive(true);
        panel->PlayLevelEndCharacterOpenAnimation();
    });
    engine::ui::RectTransform* plate = panel->GetLevelEndCelebrationTextImage();
    if (plate == nullptr) return;
    engine::WeakRef<engine::ui::RectTransform> plateRef = plate;
    // Read now and kept, so the tween changes the width alone.
    const float height = plate->SizeDelta().y;
    // OutBack carries the plate a little past 800 before it settles. The plate is switched on at
    // the tween's start, when its width is still zero.
    _levelWinIntroSequence.Insert(
        CELEBRATION_CHARACTER_START_TIME,
        engine::Tweens::SizeDelta(*plate, {CELEBRATION_IMAGE_END_WIDTH, height}, CELEBRATION_IMAGE_WIDTH_DURATION)
            .SetEase(engine::Ease::OutBack)
            .OnStart([plateRef] {
                if (auto* rect = plateRef.Get()) rect->GetGameObject().SetActive(true);
            }));
    // The text waits until the plate has finished opening, at 1.25 seconds.
    const float textTime = CELEBRATION_CHARACTER_START_TIME + CELEBRATION_IMAGE_WIDTH_DURATION;
    _levelWinIntroSequence.InsertCallback(textTime, [panel] {
        if (engine::GameObject* text = ObjectOf(panel->GetLevelEndCelebrationText())) text->SetActive(!HideCelebrationText);
    });
    if (VorelText* text = panel->GetLevelEndCelebrationText()) {
        engine::WeakRef<VorelText> textRef = text;
        // Alpha is driven through a virtual tween because the text has to set it on all its
        // colours together.
        _levelWinIntroSequence.Insert(textTime,
                                      engine::Tweens::Virtual(0.0f, 1.0f, CELEBRATION_TEXT_FADE_DURATION, [textRef](float alpha) {
                                          if (VorelText* current = textRef.Get()) current->SetAllColorAlpha(alpha);
                                      }).SetEase(engine::Ease::OutBack));
    }
}

// Brings in the bar at 1.6 seconds, the menu tiles with it, and starts the fill at 2.4, after the
// bar's growth has ended at 2.1.
void LevelWinFlow::InsertProgressAnimation(int currentProgress) {
    engine::GameObject* progress = _panel->GetProgressObject();
    if (progress == nullptr) return;
    LevelCompletedController* controller = _controller;
    _levelWinIntroSequence.Insert(PROGRESS_START_TIME,
                                  engine::Tweens::Scale(progress->GetTransform(), PROGRESS_SCALE_VALUE, PROGRESS_SCALE_DURATION)
                                      .SetEase(engine::Ease::OutBack)
                                      .OnStart([controller] { controller->PlaySound(SoundType::BarAppear); }));
    _levelWinIntroSequence.InsertCallback(PROGRESS_START_TIME, [this] { ShowLevelWinEventsMenuViews(); });
    _levelWinIntroSequence.InsertCallback(PROGRESS_FILL_START_TIME, [this, controller, currentProgress] {
        ProgressBar* bar = _panel->GetLevelEndProgressBar();
        if (bar == nullptr) {
            // With no bar to fill, the signal is given here; otherwise the flow would sit out the
            // full timeout.
            _isProgressFillComplete = true;
            return;
        }
        // The bar's own sequence may outlive this flow: the callback checks it is still there.
        engine::WeakRef<LevelWinFlow> self = this;
        // Fills from the value Begin set, one short, up to the counted progress. The controller is
        // touched only after the flow is found alive.
        bar->AnimateProgress(currentProgress, PROGRESS_FILL_DURATION, engine::Ease::OutCubic, [self, controller] {
            LevelWinFlow* flow = self.Get();
            if (flow == nullptr) return;
            flow->_isProgressFillComplete = true;
            // The coin sound belongs to a full bar, so it is skipped when the fill stops short.
            if (controller->CanCollectLevelEndProgressReward()) controller->PlaySound(SoundType::WellDoneSequenceCoinMusical);
        });
    });
}

// Shows the menu tiles around the bar. Buttons are blocked from here until the flow's last steps,
// and the dash and leaderboard tiles appear with their values from before the win, so the later
// flights have a change to show.
void LevelWinFlow::ShowLevelWinEventsMenuViews() {
    _panel->ShowFortuneWheelMenuView();
    _panel->ShowRemoveAdsMenuView();
    _panel->SetLevelEndButtonsInteractable(false);
    _controller->Flights().ShowDailyDashMenuViewForLevelWin();
    _controller->Flights().ShowLeaderboardMenuViewForLevelWin();
}

// Timeline for a full bar: effect at 0, reward image shrinking from 0.05 to 0.25, coins off at
// 0.17, bar reset from 0.9 to 1.25, image growing back from 1.0 to 1.25. Parts of the bar that are
// missing are left out; the booking of the reward does not depend on them.
void LevelWinFlow::PlayLevelWinProgressBarRewardAnimation() {
    ProgressBar* bar = _panel->GetLevelEndProgressBar();
    engine::Transform* visuals = bar != nullptr ? bar->RewardVisualsParent() : nullptr;
    _levelWinRewardSequence.Kill();
    _levelWinRewardSequence = engine::Tweens::CreateSequence();
    _levelWinRewardSequence.SetLink(GetGameObject());
    _levelWinRewardSequence.InsertCallback(REWARD_EFFECT_START_TIME, [this] { _panel->PlayLevelEndProgressBarRewardEffect(); });
    if (visuals != nullptr) {
        _levelWinRewardSequence.Insert(
            REWARD_IMAGE_SCALE_DOWN_START_TIME,
            engine::Tweens::Scale(*visuals, REWARD_IMAGE_SCALE_DOWN_VALUE, REWARD_IMAGE_SCALE_DOWN_DURATION)
                .SetEase(_rewardImageScaleDownCurve));
    }
    _levelWinRewardSequence.InsertCallback(COIN_COLLECT_START_TIME, [this] {
        // Booked before the coins fly: the flight is only the picture.
        CollectPendingRewardNow();
        ProgressBar* current = _panel->GetLevelEndProgressBar();
        engine::WeakRef<LevelWinFlow> self = this;
        // A missing bar passes a null start point. The callback holds a weak reference, since the
        // coins may land after this component is gone.
        _controller->PlayCoinCollectAnimation(current != nullptr ? current->GetRewardImageTransform() : nullptr, [self] {
            if (LevelWinFlow* flow = self.Get()) flow->_isCoinCollectComplete = true;
        });
    });
    _levelWinRewardSequence.InsertCallback(PROGRESS_RESET_START_TIME, [this] {
        if (ProgressBar* current = _panel->GetLevelEndProgressBar()) {
            // Total and reward are read when this step runs, after the booking at 0.17 seconds, so
            // the bar is reset with the controller's values of that moment.
            current->AnimateProgressReset(_controller->GetLevelEndProgressTotal(), _controller->GetLevelEndProgressReward(),
                                          PROGRESS_RESET_DURATION, _progressResetCurve);
        }
    });
    if (visuals != nullptr) {
        engine::WeakRef<engine::Transform> visualsRef = visuals;
        // Set to zero right before the growth, so the tween starts from nothing whatever scale the
        // image had by then.
        _levelWinRewardSequence.InsertCallback(REWARD_IMAGE_SCALE_UP_START_TIME, [visualsRef] {
            if (engine::Transform* target = visualsRef.Get()) target->SetLocalScale({0.0f, 0.0f, 0.0f});
        });
        _levelWinRewardSequence.Insert(
            REWARD_IMAGE_SCALE_UP_START_TIME,
            engine::Tweens::Scale(*visuals, REWARD_IMAGE_SCALE_UP_VALUE, REWARD_IMAGE_SCALE_UP_DURATION)
                .SetEase(_rewardImageScaleUpCurve));
    }
}

void LevelWinFlow::ShowLevelWinEndStateViews(bool canCollectReward) {
    // A full bar leads on through the next chapter button, so the back button and the weekend
    // indicator are not brought in.
    if (!canCollectReward) {
        ShowBackToMainMenuButtonWithFade();
        _controller->ShowWeekendEventIndicator();
    }
    _panel->SetDictionaryButtonVisible(_controller->ShouldShowCompletedLevelDictionaryButton());
}

// Pops in the buttons that PrepareBottomMenuViewsForLevelWin made visible, following the same
// choice. The two must agree, or a visible button would be left at scale zero.
void LevelWinFlow::PlayBottomButtonsAnimation(bool canCollectReward) {
    _levelWinBottomButtonsSequence.Kill();
    _levelWinBottomButtonsSequence = engine::Tweens::CreateSequence();
    _levelWinBottomButtonsSequence.SetLink(GetGameObject());
    LevelCompletedController* controller = _controller;
    ILevelCompletedPanel* panel = _panel;
    // The helper captures by reference because it is used within this call alone; the callbacks it
    // creates run later and so copy the pointers they need.
    auto buttonScale = [&](LevelEndBottomButton which, float at, float particleAt) {
        engine::GameObject* button = panel->GetBottomButton(which);
        if (button == nullptr) return;
        SetScale(button, 0.0f);
        _levelWinBottomButtonsSequence.Insert(
            at, engine::Tweens::Scale(button->GetTransform(), START_LEVEL_SCALE_VALUE, START_LEVEL_SCALE_DURATION)
                    .SetEase(engine::Ease::OutBack)
                    .OnStart([controller] { controller->PlaySound(SoundType::WellDoneSequenceButton); }));
        _levelWinBottomButtonsSequence.InsertCallback(particleAt, [panel, which] { panel->PlayBottomButtonParticle(which); });
    };
    if (canCollectReward) {
        buttonScale(LevelEndBottomButton::NextChapter, NEXT_CHAPTER_START_TIME, NEXT_CHAPTER_PARTICLE_START_TIME);
    } else if (_isLevelWinFreeRewardShown) {
        // With two buttons the free reward comes first and the start button follows 0.2 seconds
        // later; alone, the start button below comes in at once.
        buttonScale(LevelEndBottomButton::FreeReward, FREE_REWARD_START_TIME, FREE_REWARD_START_TIME);
        buttonScale(LevelEndBottomButton::StartLevel, START_LEVEL_START_TIME, START_LEVEL_PARTICLE_START_TIME);
    } else {
        buttonScale(LevelEndBottomButton::StartLevel, 0.0f, 0.0f);
    }
}

// Adds a canvas group on first use and reuses it afterwards. Null comes back just when there is no
// back button, which is why callers check the button and then use the group directly.
engine::ui::CanvasGroup* LevelWinFlow::BackButtonGroup() {
    VorelButton* back = _panel->GetBackToMainMenuButton();
    if (back == nullptr) return nullptr;
    engine::GameObject& object = back->GetGameObject();
    if (auto* group = object.GetComponent<engine::ui::CanvasGroup>()) return group;
    return &object.AddComponent<engine::ui::CanvasGroup>();
}

void LevelWinFlow::ShowBackToMainMenuButtonWithFade() {
    // Killing the old fade leaves the button opaque and clickable, so this must come before the
    // alpha and raycasts are lowered.
    KillBackToMainMenuButtonFade();
    engine::GameObject* back = ObjectOf(_panel->GetBackToMainMenuButton());
    if (back == nullptr) return;
    engine::ui::CanvasGroup* group = BackButtonGroup();
    // Made transparent before it is activated, so it does not flash at full strength.
    group->SetAlpha(0.0f);
    group->SetBlocksRaycasts(false);
    back->SetActive(true);
    engine::WeakRef<engine::ui::CanvasGroup> ref = group;
    _backToMainMenuButtonFadeSequence = engine::Tweens::CreateSequence();
    _backToMainMenuButtonFadeSequence.SetLink(GetGameObject());
    _backToMainMenuButtonFadeSequence.Append(
        engine::Tweens::Fade(*group, 1.0f, BACK_TO_MAIN_MENU_FADE_DURATION).SetEase(engine::Ease::OutSine));
    // Clicks are accepted once the half-second fade is over.
    _backToMainMenuButtonFadeSequence.AppendCallback([ref] {
        if (auto* current = ref.Get()) current->SetBlocksRaycasts(true);
    });
}

// Stops the fade and puts the button in its final state, so an interrupted fade does not leave it
// half transparent or deaf to clicks. It does not change whether the button is active.
void LevelWinFlow::KillBackToMainMenuButtonFade() {
    _backToMainMenuButtonFadeSequence.Kill();
    if (_panel == nullptr || _panel->GetBackToMainMenuButton() == nullptr) return;
    engine::ui::CanvasGroup* group = BackButtonGroup();
    group->SetAlpha(1.0f);
    group->SetBlocksRaycasts(true);
}

// ---- the way back ----

bool LevelWinFlow::CanReturnFromLevelCompletedState() const {
    // Stricter than the test in ReturnToMainMenuState, which does not look at the win animation or
    // the next chapter state; callers that care about those have to ask here first.
    return _panel != nullptr && _panel->IsLevelCompletedState() && !_panel->IsNextChapterLevelCompleted() &&
           _panel->IsLevelWinAnimationComplete();
}

void LevelWinFlow::ReturnToMainMenuState() {
    // A second press is ignored while a return is under way or the panel is still showing or
    // hiding.
    if (_panel == nullptr || !_panel->IsLevelCompletedState() || _isReturningToMainMenu || _panel->IsShowHideSequenceActive())
        return;
    _isReturningToMainMenu = true;
    StartRoutine(TransitionToMainMenu());
}

// The flow is left running during the hide animation and killed after it, so a reward still
// pending is booked before the controller's and panel's menu steps begin.
engine::Routine LevelWinFlow::TransitionToMainMenu() {
    auto hide = _panel->PlayHideAnimation();
    co_await std::move(hide);
    // Lowered before the menu state is entered, since this routine may be ended there and the flag
    // would then block later returns.
    _isReturningToMainMenu = false;
    // Copied to locals because members of the flow are not to be read after the menu state is
    // entered.
    LevelCompletedController* controller = _controller;
    ILevelCompletedPanel* panel = _panel;
    KillLevelWinFlow();
    controller->BeforeMenuStateFromLevelCompleted();
    // The menu state may deactivate the panel's parts and with them this routine: nothing of
    // the flow is touched after it.
    panel->EnterMenuStateFromLevelCompleted();
    controller->AfterMenuStateFromLevelCompleted();
}

void LevelWinFlow::OnDictionaryButtonClicked() {
    if (_controller != nullptr) _controller->ShowCompletedLevelDictionaryPopup();
}

// ---- parts ----

void LevelWinFlow::SetCelebrationTextAlpha(float alpha) {
    if (VorelText* text = _panel->GetLevelEndCelebrationText()) text->SetAllColorAlpha(alpha);
}

void LevelWinFlow::SetBottomButton(LevelEndBottomButton button, bool isVisible, float scale) {
    engine::GameObject* object = _panel->GetBottomButton(button);
    if (object == nullptr) return;
    // Scaled before it is made visible, so a button meant to start at zero does not appear at full
    // size first.
    SetScale(object, scale);
    _panel->SetBottomButtonVisible(button, isVisible);
}
