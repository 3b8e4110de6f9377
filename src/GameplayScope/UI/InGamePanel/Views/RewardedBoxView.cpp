/*
 * Offers a rewarded advertisement as a sliding box and turns a completed ad into a reward.
 * Visibility has one path: Show, the ad-loaded event and both ad outcomes call RefreshVisibility,
 * which asks ShouldDisplay and then hides the box or slides it in. Initialize must come before
 * Show, because without a controller and limits ShouldDisplay is false. A click takes the shared
 * gameplay input lock, which is held until the ad completes or fails, or until Reset or OnDestroy
 * releases it.
 */
#include "GameplayScope/UI/InGamePanel/Views/RewardedBoxView.h"

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/RewardedService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/core/Random.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color BOX_COLOR = Color::FromBytes(255, 190, 40);
constexpr Color RIBBON_COLOR = Color::FromBytes(214, 64, 84);
constexpr float BOX_SIZE = 150.0f;
}  // namespace

RewardedBoxView& RewardedBoxView::Create(engine::GameObject& parent) {
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect("RewardedBoxView", parent, {0.5f, 0.0f}, {0.0f, -110.0f}, {BOX_SIZE, BOX_SIZE});
    engine::GameObject& root = rect.GetGameObject();
    auto& view = root.AddComponent<RewardedBoxView>();
    // A gift box: the box, a ribbon across it and a play mark for the advertisement.
    VorelButton& button =
        WidgetBuilder::CreateButton("RewardedButton", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {BOX_SIZE, BOX_SIZE}, BOX_COLOR);
    engine::ui::RectTransform& ribbon =
        UIBuilder::CreateRect("Ribbon", button.GetGameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, {28.0f, BOX_SIZE});
    UIBuilder::AddImage(ribbon.GetGameObject(), UIBuilder::WHITE_SPRITE, RIBBON_COLOR);
    engine::ui::RectTransform& mark =
        UIBuilder::CreateRect("AdMark", button.GetGameObject(), {0.5f, 0.0f}, {0.0f, 8.0f}, {120.0f, 48.0f});
    UIBuilder::AddImage(mark.GetGameObject(), UIBuilder::PILL_SPRITE, Color::FromBytes(40, 52, 86));
    WidgetBuilder::AddLabel(mark.GetGameObject(), 32.0f, Color::White(), "AD");
    view._rewardedButton = &button;
    auto& animator = root.AddComponent<engine::ui::Animator>();
    animator.AddState(IDLE_STATE_NAME, IDLE_LENGTH, false, 0);
    view._animator = &animator;
    // The box has to start inactive, because RefreshVisibility plays the slide-in only for an
    // inactive object.
    root.SetActive(false);
    return view;
}

void RewardedBoxView::Initialize(InGamePanelController& controller) {
    _inGamePanelController = &controller;
    _rectTransform = dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
    // Call this while the box is at rest. In the middle of a slide-in, the stored x would be a
    // point on the way in, and later slides would end there.
    if (_rectTransform != nullptr) _finalAnchoredPosition = _rectTransform->AnchoredPosition();
    // Later remote updates do not reach a box already built.
    _levelWatchLimit = RemoteValues::RewardedBoxData.LevelWatchLimit;
    _dailyWatchLimit = RemoteValues::RewardedBoxData.DailyWatchLimit;
    if (VorelButton* button = _rewardedButton.Get()) {
        button->ResetButton();
        button->Initialize(&InputLock::GameplayUIInputLock(), SoundType::UIClickNoSlide);
        button->AddListener([this] { OnClicked(); });
    }
}

void RewardedBoxView::Show() {
    _levelWatchCount = 0;
    // The flag keeps repeated Show calls to one subscription, while the watch count above starts
    // again each time.
    if (!_isSubscribedToRewardedLoaded) {
        _rewardedLoadedConnection = RewardedService::OnRewardedLoaded.Subscribe([this] { RefreshVisibility(); });
        _isSubscribedToRewardedLoaded = true;
    }
    // An ad may have loaded before the subscription, and no event would tell of it, so the state
    // is checked at once.
    RefreshVisibility();
}

// The lock and the watch count are left alone, so an ad still playing pays when it completes and
// releases the lock then.
void RewardedBoxView::Hide() {
    Unsubscribe();
    _showSequence.Kill(false);
    _showSequence = {};
    GetGameObject().SetActive(false);
}

void RewardedBoxView::Reset() {
    Unsubscribe();
    _showSequence.Kill(false);
    _showSequence = {};
    if (_rectTransform != nullptr) _rectTransform->SetAnchoredPosition(_finalAnchoredPosition);
    _levelWatchCount = 0;
    // Once the lock is released, a late completion of the running ad takes the early exit in
    // OnRewardedAdCompleted and pays nothing.
    ReleaseLock();
    if (VorelButton* button = _rewardedButton.Get()) button->ResetButton();
    GetGameObject().SetActive(false);
}

void RewardedBoxView::Unsubscribe() {
    _rewardedLoadedConnection = {};
    // Cleared together with the connection, so that the next Show subscribes again.
    _isSubscribedToRewardedLoaded = false;
}

// Ends the idle loop, which has no exit of its own. PlayShowAnimation starts a new one.
void RewardedBoxView::OnDisable() { StopAllRoutines(); }

void RewardedBoxView::OnDestroy() {
    Unsubscribe();
    // The lock is shared by the gameplay UI, and the ad callbacks can no longer reach a destroyed
    // view, so it must be given back here.
    ReleaseLock();
}

bool RewardedBoxView::IsVisible() const { return GetGameObject().ActiveSelf(); }

VorelButton* RewardedBoxView::GetButton() const { return _rewardedButton.Get(); }

// ---- visibility ----

bool RewardedBoxView::ShouldDisplay() const {
    // The active flag and first level are read live, while the two limits are the copies made in
    // Initialize.
    const auto& data = RemoteValues::RewardedBoxData;
    if (_inGamePanelController == nullptr || !data.IsActive) return false;
    if (_inGamePanelController->GetLevel() < data.FirstLevel) return false;
    if (!AdvertisementManager::IsRewardedAdAvailable()) return false;
    // A limit of 0 or less turns the box off; it does not mean unlimited.
    if (_levelWatchLimit <= 0 || _dailyWatchLimit <= 0) return false;
    // With a limit of 2, counts 0 and 1 pass and 2 hides the box.
    if (_levelWatchCount >= _levelWatchLimit) return false;
    if (_inGamePanelController->GetRewardedBoxDailyWatchCount() >= _dailyWatchLimit) return false;
    return AdvertisementManager::IsRewardedAdReady();
}

void RewardedBoxView::RefreshVisibility() {
    if (!ShouldDisplay()) {
        _showSequence.Kill(false);
        _showSequence = {};
        GetGameObject().SetActive(false);
        return;
    }
    // A box already on screen is left alone, so another loaded ad neither restarts the slide nor
    // sends the analytics event again.
    if (!GetGameObject().ActiveSelf()) PlayShowAnimation();
}

float RewardedBoxView::GetVisibleScreenWidthInCanvasUnits() const {
    const SafeAreaService* safeArea = _inGamePanelController != nullptr ? _inGamePanelController->GetSafeAreaService() : nullptr;
    const float screenWidth = static_cast<float>(engine::Screen::Width());
    // The fallback also keeps a zero screen width out of the division below.
    if (safeArea == nullptr || screenWidth <= 0.0f) return SafeAreaService::REF_WIDTH;
    // Scales the safe area's share of the screen to the reference width: 540 of 1080 pixels gives
    // half of REF_WIDTH.
    return safeArea->GetScaledSafeArea().width * SafeAreaService::REF_WIDTH / screenWidth;
}

float RewardedBoxView::GetVisibleScreenRightAnchoredX() const { return GetVisibleScreenWidthInCanvasUnits() * 0.5f; }

float RewardedBoxView::GetShowAnimationStartPositionX(float rectWidth) const {
    // For a rect centred on its x, 0.5 of the width would just touch the edge. With 150 the offset
    // is 90, which leaves a gap of 15 outside.
    return rectWidth * 0.6f + GetVisibleScreenRightAnchoredX();
}

void RewardedBoxView::PlayShowAnimation() {
    _showSequence.Kill(false);
    GetGameObject().SetActive(true);
    TavrixAnalytics::SendEvent("rewarded_ad_opportunity");
    // Without a rect the box simply appears in place, with neither the slide nor the idle
    // animation.
    if (_rectTransform == nullptr) return;
    _rectTransform->SetAnchoredPosition(
        {GetShowAnimationStartPositionX(_rectTransform->SizeDelta().x), _finalAnchoredPosition.y});
    _showSequence = engine::Tweens::CreateSequence();
    _showSequence.Append(engine::Tweens::AnchorPosX(*_rectTransform, _finalAnchoredPosition.x, SHOW_ANIMATION_DURATION)
                             .SetEase(engine::Ease::OutBack));
    _showSequence.SetLink(GetGameObject());
    // Stopping first keeps a single idle loop running.
    StopAllRoutines();
    StartRoutine(IdleRoutine());
}

engine::Routine RewardedBoxView::IdleRoutine() {
    // Only the first wait is random. If it is 3 seconds, the animation plays at about 3, 13 and 23
    // seconds.
    co_await engine::WaitForSeconds(engine::Random::Range(IDLE_FIRST_DELAY_MIN, IDLE_FIRST_DELAY_MAX));
    while (true) {
        if (engine::ui::Animator* animator = _animator.Get()) animator->Play(IDLE_STATE_NAME, 0, 0.0f);
        co_await engine::WaitForSeconds(IDLE_INTERVAL);
    }
}

// ---- the advertisement ----

void RewardedBoxView::OnClicked() {
    // Readiness and limits may have changed since the box appeared, so they are checked again
    // before the ad is requested.
    if (_isLocked || !ShouldDisplay()) return;
    // The lock is taken before the ad call, so that a callback arriving during that call finds it
    // held and can release it.
    _isLocked = true;
    InputLock::GameplayUIInputLock().Increase(INPUT_LOCK_KEY);
    // The ad can outlast the view, so the callbacks hold a weak reference and do nothing once the
    // view is gone.
    engine::WeakRef<RewardedBoxView> self = this;
    AdvertisementManager::ShowRewardedAd(
        REWARDED_SOURCE,
        [self] {
            if (RewardedBoxView* view = self.Get()) view->OnRewardedAdCompleted();
        },
        [self] {
            if (RewardedBoxView* view = self.Get()) view->OnRewardedAdFailed();
        });
}

void RewardedBoxView::OnRewardedAdCompleted() {
    // A second completion of the same ad pays nothing.
    if (!_isLocked || _inGamePanelController == nullptr) {
        ReleaseLock();
        return;
    }
    // Read once, so that the amount granted and the amount in the popup are the same.
    const int reward = _inGamePanelController->GetRewardedBoxReward();
    _inGamePanelController->GiveRewardedBoxReward(reward, REWARDED_SOURCE);
    // Counted before the refresh below, so a level limit of 1 hides the box right after the first
    // ad.
    ++_levelWatchCount;
    // Released before the popup is requested, so the popup does not open under this lock.
    ReleaseLock();
    _inGamePanelController->ShowRewardPopup(reward, REWARDED_SOURCE);
    RefreshVisibility();
}

void RewardedBoxView::OnRewardedAdFailed() {
    // A failed ad does not use up a watch, so the box stays if another ad is ready.
    ReleaseLock();
    RefreshVisibility();
}

void RewardedBoxView::ReleaseLock() {
    // Several paths end here, and this test pairs each Increase with exactly one Decrease.
    if (!_isLocked) return;
    _isLocked = false;
    InputLock::GameplayUIInputLock().Decrease(INPUT_LOCK_KEY);
}
