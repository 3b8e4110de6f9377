/*
 * Passes requests between the level-completed screen, the main panel and the level-win flow.
 * Initialize must run first: it stores the panel pointer that the panel-facing methods dereference
 * without a test, and it creates the flow that the flow-facing methods do test for null. Views are
 * fetched from the panel again on every call instead of being kept here, so a view that is gone
 * turns the call into a no-op or a null, false or default result. The flags, such as whether the
 * win animation is complete, live in the panel, not in the bridge.
 */
#include "MainMenuScope/UI/MainPanel/LevelCompleted/MainPanelLevelCompletedBridge.h"

#include <utility>

#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/WeekendEventIndicatorView.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlow.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FreeRewardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
// A template, so each view type reaches its own GetGameObject. The test keeps a null view from
// being dereferenced and passes the null on to the caller.
template <class T>
engine::GameObject* ObjectOf(T* component) {
    return component != nullptr ? &component->GetGameObject() : nullptr;
}
}  // namespace

// The controller is bound before the flow receives a reference to it, and the panel learns of the
// bridge last, when both are ready. A second call rebinds the controller and the panel pointer but
// keeps the flow made by the first.
void MainPanelLevelCompletedBridge::Initialize(MainPanel& mainPanel, LevelCompletedController::Dependencies dependencies,
                                               LevelCompletedController::Rules rules) {
    _mainPanel = &mainPanel;
    // Passing `this` lets the controller reach the panel through the bridge. The rules are moved
    // from, so the parameter must not be read after this line.
    _controller.Bind(dependencies, this, std::move(rules));
    if (_flow == nullptr) {
        // The component is attached to the panel's object, so the bridge holds a plain pointer and
        // never deletes it.
        _flow = &mainPanel.GetGameObject().AddComponent<LevelWinFlow>();
        _flow->Initialize(_controller, *this);
    }
    // From here on the panel's ShowLevelCompletedState calls Start on the bridge instead of going
    // straight to the end state.
    mainPanel.SetLevelCompletedFlow(this);
}

// ---- ILevelCompletedFlow ----

void MainPanelLevelCompletedBridge::Start(MainPanel&) {
    // The panel argument goes unused, because the flow was given this bridge in Initialize and
    // reaches the panel through it.
    if (_flow != nullptr) _flow->Begin();
}

// The panel calls this from its reset, its hide and each entry to the menu, so it often comes when
// no run was started.
void MainPanelLevelCompletedBridge::Kill() {
    if (_flow != nullptr) _flow->Kill();
}

bool MainPanelLevelCompletedBridge::IsRunning() const { return _flow != nullptr && _flow->IsRunning(); }

// The panel passes its next-chapter decision as this argument, so true means that the next chapter
// is offered in place of the next level.
void MainPanelLevelCompletedBridge::ShowEndStateViews(bool wasBarFull) {
    if (_flow != nullptr) _flow->ShowLevelWinEndStateViews(wasBarFull);
}

engine::GameObject* MainPanelLevelCompletedBridge::GetLevelEndCharacterImage() const {
    return _mainPanel->GetLevelEndCharacterImage();
}

void MainPanelLevelCompletedBridge::PlayLevelEndCharacterOpenAnimation() { _mainPanel->PlayLevelEndCharacterOpenAnimation(); }

void MainPanelLevelCompletedBridge::PlayLevelEndProgressBarRewardEffect() { _mainPanel->PlayLevelEndProgressBarRewardEffect(); }

// ---- bottom buttons ----

engine::GameObject* MainPanelLevelCompletedBridge::GetBottomButton(LevelEndBottomButton button) const {
    // A value outside the three cases falls through to the null return, the same answer as for a
    // view that does not exist.
    switch (button) {
        case LevelEndBottomButton::StartLevel: return ObjectOf(_mainPanel->GetStartLevelMenuView());
        case LevelEndBottomButton::FreeReward: return ObjectOf(_mainPanel->GetFreeRewardMenuView());
        case LevelEndBottomButton::NextChapter: return ObjectOf(_mainPanel->GetNextChapterMenuView());
    }
    return nullptr;
}

void MainPanelLevelCompletedBridge::SetBottomButtonVisible(LevelEndBottomButton button, bool isVisible) {
    // The three views share the IMenuView interface, so the switch only picks one and the show or
    // hide step is written once.
    IMenuView* view = nullptr;
    switch (button) {
        case LevelEndBottomButton::StartLevel: view = _mainPanel->GetStartLevelMenuView(); break;
        case LevelEndBottomButton::FreeReward: view = _mainPanel->GetFreeRewardMenuView(); break;
        case LevelEndBottomButton::NextChapter: view = _mainPanel->GetNextChapterMenuView(); break;
    }
    // Covers both an absent view and a button value without a case.
    if (view == nullptr) return;
    if (isVisible) {
        view->Show();
    } else {
        view->Hide();
    }
}

// FreeReward has no branch here, so asking for its particle does nothing.
void MainPanelLevelCompletedBridge::PlayBottomButtonParticle(LevelEndBottomButton button) {
    if (button == LevelEndBottomButton::StartLevel) {
        if (StartLevelMenuView* view = _mainPanel->GetStartLevelMenuView()) view->PlayParticle();
    } else if (button == LevelEndBottomButton::NextChapter) {
        if (NextChapterMenuView* view = _mainPanel->GetNextChapterMenuView()) view->PlayParticle();
    }
}

// The panel chooses between the next-chapter and start-level views by visibility, so the caller
// needs no LevelEndBottomButton value.
engine::Transform* MainPanelLevelCompletedBridge::GetActiveBottomMenuViewTransform() const {
    return _mainPanel->GetActiveBottomMenuViewTransform();
}
void MainPanelLevelCompletedBridge::PlayActiveBottomMenuViewParticle() { _mainPanel->PlayActiveBottomMenuViewParticle(); }
void MainPanelLevelCompletedBridge::PlayActiveBottomMenuViewPress() { _mainPanel->PlayActiveBottomMenuViewPress(); }
// Reaches further than the bottom buttons: the panel also switches the side tiles and the weekend
// indicator.
void MainPanelLevelCompletedBridge::SetLevelEndButtonsInteractable(bool isInteractable) {
    _mainPanel->SetLevelEndButtonsInteractable(isInteractable);
}

// ---- side tiles ----

void MainPanelLevelCompletedBridge::ShowFortuneWheelMenuView() {
    if (FortuneWheelMenuView* view = _mainPanel->GetFortuneWheelMenuView()) view->Show();
}

void MainPanelLevelCompletedBridge::ShowRemoveAdsMenuView() {
    if (RemoveAdsMenuView* view = _mainPanel->GetRemoveAdsMenuView()) view->Show();
}

// Slides both side columns in from their outer edges, or puts them in place at once when the panel
// is skipping its show animation.
void MainPanelLevelCompletedBridge::ShowEventsPanels() { _mainPanel->ShowEventsPanels(); }

bool MainPanelLevelCompletedBridge::IsDailyDashMenuViewVisible() const {
    const DailyDashMenuView* view = _mainPanel->GetDailyDashMenuView();
    return view != nullptr && view->IsVisible();
}

// Goes through the panel, not straight to the view, because the panel compares the visibility
// before and after to decide whether the columns slide in.
void MainPanelLevelCompletedBridge::SetDailyDashMenuViewVisible(bool isVisible, bool animateEventsPanels) {
    _mainPanel->SetDailyDashMenuViewVisible(isVisible, animateEventsPanels);
}

void MainPanelLevelCompletedBridge::SetDailyDashMenuViewRewardVisuals(ItemType rewardItemType) {
    if (DailyDashMenuView* view = _mainPanel->GetDailyDashMenuView()) view->SetRewardVisuals(rewardItemType);
}

void MainPanelLevelCompletedBridge::UpdateDailyDashProgress(int current, int total, bool isInstant) {
    if (DailyDashMenuView* view = _mainPanel->GetDailyDashMenuView()) view->UpdateProgress(current, total, isInstant);
}

engine::Transform* MainPanelLevelCompletedBridge::GetDailyDashMenuViewHitTargetTransform() const {
    const DailyDashMenuView* view = _mainPanel->GetDailyDashMenuView();
    return view != nullptr ? view->GetHitTargetTransform() : nullptr;
}

// An absent view gives a default vector, which cannot be told from a real position with the same
// value. A caller that needs the difference can ask IsDailyDashMenuViewVisible.
engine::Vector3 MainPanelLevelCompletedBridge::GetDailyDashCollectSpawnWorldPosition() const {
    const DailyDashMenuView* view = _mainPanel->GetDailyDashMenuView();
    return view != nullptr ? view->GetCollectSpawnWorldPosition() : engine::Vector3{};
}

bool MainPanelLevelCompletedBridge::IsLeaderboardMenuViewVisible() const {
    const LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView();
    return view != nullptr && view->IsVisible();
}

void MainPanelLevelCompletedBridge::SetLeaderboardMenuViewVisible(bool isVisible) {
    _mainPanel->SetLeaderboardMenuViewVisible(isVisible);
}

// The rank is not remembered here, so an update sent while the view is absent is lost.
void MainPanelLevelCompletedBridge::UpdateLeaderboardRank(int rank, bool isInstant) {
    if (LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView()) view->UpdateRank(rank, isInstant);
}

void MainPanelLevelCompletedBridge::ShowLeaderboardMenuViewOffline() {
    if (LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView()) view->ShowOffline();
}

void MainPanelLevelCompletedBridge::PlayLeaderboardMenuViewHit() {
    if (LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView()) view->PlayItemHit();
}

void MainPanelLevelCompletedBridge::PlayLeaderboardStartedLabelSequence() {
    if (LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView()) view->PlayStartedLabelSequence();
}

void MainPanelLevelCompletedBridge::HoldLeaderboardMenuViewIdle() {
    if (LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView()) view->HoldIdleAnimation();
}

void MainPanelLevelCompletedBridge::ResumeLeaderboardMenuViewIdle() {
    if (LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView()) view->ResumeIdleAnimation();
}

engine::Transform* MainPanelLevelCompletedBridge::GetLeaderboardMenuViewHitTargetTransform() const {
    const LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView();
    return view != nullptr ? view->GetHitTargetTransform() : nullptr;
}

engine::ui::RectTransform* MainPanelLevelCompletedBridge::GetLeaderboardCollectSpawnArea() const {
    const LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView();
    return view != nullptr ? view->GetCollectSpawnArea() : nullptr;
}

// Falls back to a default vector in the same way as the daily dash spawn position.
engine::Vector3 MainPanelLevelCompletedBridge::GetLeaderboardScoreGainWorldPosition() const {
    const LeaderboardMenuView* view = _mainPanel->GetLeaderboardMenuView();
    return view != nullptr ? view->GetScoreGainWorldPosition() : engine::Vector3{};
}

// ---- weekend indicator ----

void MainPanelLevelCompletedBridge::SetWeekendEventIndicatorIcon(const std::string& sprite) {
    // The icon goes straight to the view, while progress and visibility below use the panel's own
    // wrappers, which make the same null test.
    if (WeekendEventIndicatorView* view = _mainPanel->GetWeekendEventIndicatorView()) view->SetIconSprite(sprite);
}

void MainPanelLevelCompletedBridge::UpdateWeekendEventProgress(int current, int total, bool isInstant) {
    _mainPanel->UpdateWeekendEventProgress(current, total, isInstant);
}

void MainPanelLevelCompletedBridge::SetWeekendEventIndicatorVisible(bool isVisible) {
    _mainPanel->SetWeekendEventIndicatorVisible(isVisible);
}

// ---- parts ----

VorelText* MainPanelLevelCompletedBridge::GetCongratsText() const { return _mainPanel->GetCongratsText(); }
// These getters return the panel's current pointers, which are null once the part is destroyed, so
// callers must test them.
engine::GameObject* MainPanelLevelCompletedBridge::GetLevelEndCelebrationObject() const {
    return _mainPanel->GetLevelEndCelebrationObject();
}
VorelText* MainPanelLevelCompletedBridge::GetLevelEndCelebrationText() const { return _mainPanel->GetLevelEndCelebrationText(); }
engine::ui::RectTransform* MainPanelLevelCompletedBridge::GetLevelEndCelebrationTextImage() const {
    return _mainPanel->GetLevelEndCelebrationTextImage();
}
engine::GameObject* MainPanelLevelCompletedBridge::GetProgressObject() const { return _mainPanel->GetProgressObject(); }
ProgressBar* MainPanelLevelCompletedBridge::GetLevelEndProgressBar() const { return _mainPanel->GetLevelEndProgressBar(); }
VorelButton* MainPanelLevelCompletedBridge::GetBackToMainMenuButton() const { return _mainPanel->GetBackToMainMenuButton(); }
void MainPanelLevelCompletedBridge::SetDictionaryButtonVisible(bool isVisible) {
    _mainPanel->SetDictionaryButtonVisible(isVisible);
}
bool MainPanelLevelCompletedBridge::IsLevelCompletedState() const { return _mainPanel->IsLevelCompletedState(); }
bool MainPanelLevelCompletedBridge::IsNextChapterLevelCompleted() const { return _mainPanel->IsNextChapterLevelCompleted(); }
bool MainPanelLevelCompletedBridge::IsLevelWinAnimationComplete() const { return _mainPanel->IsLevelWinAnimationComplete(); }
// The panel sets this flag to false when it starts the flow and to true when it jumps to the end
// state. A running flow has this method to report its own finish.
void MainPanelLevelCompletedBridge::SetLevelWinAnimationComplete(bool isComplete) {
    _mainPanel->SetLevelWinAnimationComplete(isComplete);
}
CoinHolderView* MainPanelLevelCompletedBridge::GetCoinHolderView() const { return _mainPanel->GetCoinHolderView(); }
// True during a show as well as a hide, since the panel runs both in one sequence.
bool MainPanelLevelCompletedBridge::IsShowHideSequenceActive() const { return _mainPanel->ShowHideSequence().IsActive(); }
// This is the panel's own hide routine, so the panel's one-time skip flag makes it finish without
// animating.
engine::Routine MainPanelLevelCompletedBridge::PlayHideAnimation() { return _mainPanel->StartHideAnimation(); }
// Control comes back into this class: the panel's method begins by calling Kill on the bridge. A
// caller inside the flow must expect the flow to have been stopped by the time this returns.
void MainPanelLevelCompletedBridge::EnterMenuStateFromLevelCompleted() { _mainPanel->EnterMenuStateFromLevelCompleted(); }
