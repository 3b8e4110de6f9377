/*
 * Backs the level-completed screen: it answers the panel's questions from the data layer, starts
 * the coin flight and the dictionary popup, and hands the rest to three helpers it owns. Bind must
 * come first, because it gives the flights, the popup chain and the word feedback their
 * dependencies; until then the pointers are null and the guarded calls do nothing or answer 0 or
 * false. Showing and hiding the panel both give back the flights' input locks. Coin amounts are
 * read from the inventory each time, never added up here.
 */
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelCompletedController.h"

#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/ILevelCompletedPanel.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/TextUtf.h"

// The braced lists fill the helpers' Dependencies by position, so their order has to follow the
// field order of those structs.
void LevelCompletedController::Bind(Dependencies dependencies, ILevelCompletedPanel* panel, Rules rules) {
    _deps = dependencies;
    _panel = panel;
    _rules = std::move(rules);
    _flights.Bind({_deps.Ui, _deps.VisualFX, _deps.DailyDash, _deps.Leaderboard, _deps.Connectivity, _deps.Resources}, panel);
    // The chain keeps a pointer to _flights, a member of this object, so the controller must stay
    // at its address after Bind; a copy's chain would still ask the old flights. The cast passes
    // the base part of _rules, which the chain stores as its own copy, so later changes to _rules
    // do not reach it.
    _popupChain.Bind({_deps.Ui, _deps.Data, _deps.Leaderboard, _deps.WeekendEvent, _deps.DailyDash, _deps.Connectivity,
                      _deps.Tutorial, _deps.VisualFX, &_flights},
                     static_cast<const LevelEndPopupChain::Rules&>(_rules));
    _wordFeedback.Bind(_deps.Data, _deps.Definitions);
}

void LevelCompletedController::OnPanelShown(bool isLevelCompletedEntry) {
    // Locks a hide did not give back (a show without a hide) go now, not at the next scene.
    _flights.ReleaseAll();
    _wordFeedback.SetPending(isLevelCompletedEntry);
}

void LevelCompletedController::OnPanelHidden() {
    _wordFeedback.SendCompletedLevelDictionaryFeedback();
    _flights.ReleaseAll();
}

void LevelCompletedController::BeforeMenuStateFromLevelCompleted() {
    _wordFeedback.SendCompletedLevelDictionaryFeedback();
    if (_deps.Background != nullptr) _deps.Background->ShowMainMenuBackground();
    // A true result from RefreshForNewDay is the signal to read the coin amount again; otherwise
    // the counter is left alone.
    if (_deps.DailyDash != nullptr && _deps.DailyDash->RefreshForNewDay()) RefreshCoinCounter();
}

void LevelCompletedController::AfterMenuStateFromLevelCompleted() {
    // The expired reward is settled before the forced popups start, so they open over a counter
    // that is already up to date.
    if (_deps.WeekendEvent != nullptr && _deps.WeekendEvent->TrySettleExpiredReward()) RefreshCoinCounter();
    if (_rules.TryStartMainMenuForceShowFlow) _rules.TryStartMainMenuForceShowFlow();
}

// Overwrites the counter with the inventory's amount, so a second call in a row changes nothing
// more.
void LevelCompletedController::RefreshCoinCounter() {
    CoinHolderView* holder = _panel != nullptr ? _panel->GetCoinHolderView() : nullptr;
    if (holder != nullptr && _deps.Data != nullptr)
        holder->SetCoinAmount(_deps.Data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)));
}

// ---- the level-end bar ----

int LevelCompletedController::GetLevelEndProgress() const {
    // Without data both the progress and its total are 0, so a caller that divides the two has to
    // test the total first.
    return _deps.Data != nullptr ? _deps.Data->GetLevelEndProgress() : 0;
}
int LevelCompletedController::GetLevelEndProgressTotal() const {
    return _deps.Data != nullptr ? _deps.Data->GetLevelEndProgressTotal() : 0;
}
int LevelCompletedController::GetLevelEndProgressReward() const {
    return _deps.Data != nullptr ? _deps.Data->GetLevelEndProgressReward() : 0;
}
bool LevelCompletedController::CanCollectLevelEndProgressReward() const {
    return _deps.Data != nullptr && _deps.Data->CanCollectLevelEndProgressReward();
}
bool LevelCompletedController::TryCollectLevelEndProgressReward() {
    return _deps.Data != nullptr && _deps.Data->TryCollectLevelEndProgressReward();
}
bool LevelCompletedController::ShouldShowNextChapter() const {
    return _deps.Data != nullptr && _deps.Data->ShouldShowNextChapter();
}

// Ends in the same landed callback on each path: after the effect, after a 0.6 second wait when
// the effect cannot play, or at once when there is no UI manager to run the wait. In that last
// case onComplete runs before this method returns.
void LevelCompletedController::PlayCoinCollectAnimation(engine::Transform* start, std::function<void()> onComplete) {
    CoinHolderView* holder = _panel != nullptr ? _panel->GetCoinHolderView() : nullptr;
    DataScope* data = _deps.Data;
    // Captures plain pointers and not this, so the counter view and the data must outlive the
    // flight. The amount is read on landing, which also picks up coins added while the flight ran.
    auto landed = [holder, data, onComplete = std::move(onComplete)] {
        if (holder != nullptr && data != nullptr)
            holder->SetCoinAmount(data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)));
        if (onComplete) onComplete();
    };
    engine::Transform* target = holder != nullptr ? holder->GetCoinImageTransform() : nullptr;
    if (_deps.VisualFX == nullptr || target == nullptr || start == nullptr) {
        if (_deps.Ui == nullptr) {
            landed();
            return;
        }
        // The lambda is a coroutine and captures nothing: captures would live in the lambda
        // object, which can be gone by the time the wait resumes.
        _deps.Ui->GetNewTask([]() -> engine::Routine { co_await engine::WaitForSeconds(COIN_FLIGHT_FALLBACK_DURATION); })
            ->Start(std::move(landed));
        return;
    }
    auto onHit = [holder] {
        if (holder != nullptr) holder->StartHitEffect();
    };
    _deps.VisualFX->PlayCoinCollectAnimation(target, start, nullptr, std::move(landed), std::move(onHit),
                                             UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, false);
}

// ---- screen parts ----

void LevelCompletedController::ShowWeekendEventIndicator() {
    WeekendEventService* weekend = _deps.WeekendEvent;
    if (_panel == nullptr || weekend == nullptr || !weekend->HasActiveEventProgress()) return;
    const int itemId = weekend->CurrentItemId();
    const auto sprite = _deps.Resources != nullptr ? _deps.Resources->GetWeekendEventItemSprite(itemId) : std::nullopt;
    // A missing sprite costs the icon and logs a warning; the progress is still filled in and the
    // indicator still shown.
    if (sprite) {
        _panel->SetWeekendEventIndicatorIcon(*sprite);
    } else {
        TavrixLog::WarningLog(fmt::format("Missing weekend event item sprite for item id: {0}", itemId), LOG_TAG);
    }
    _panel->UpdateWeekendEventProgress(weekend->DisplayedCollectedCount(), weekend->CurrentStageTarget(), true);
    _panel->SetWeekendEventIndicatorVisible(true);
}

bool LevelCompletedController::ShouldShowCompletedLevelDictionaryButton() const {
    return _deps.Data != nullptr && _deps.Data->IsDictionaryAvailable();
}

// Applies the button's own availability test again, so a call that does not come from the button
// obeys the same rule.
void LevelCompletedController::ShowCompletedLevelDictionaryPopup() {
    if (!ShouldShowCompletedLevelDictionaryButton() || _deps.Ui == nullptr || _deps.Definitions == nullptr) return;
    const auto& words = _deps.Definitions->GetCompletedLevelTargetWords();
    // Leaving on an empty list also keeps lastWord from becoming -1 below.
    if (!words || words->empty()) return;
    std::vector<std::u16string> found;
    for (const std::string& word : *words) found.push_back(engine::text::Utf8ToUtf16(word));
    // Index of the last word, not a count: five words give 4.
    const int lastWord = static_cast<int>(found.size()) - 1;
    _deps.Ui->ShowInGameDictionaryPopup(LOG_TAG, found, _deps.Definitions->GetCompletedLevelDefinitions(),
                                        _deps.Definitions->GetCompletedLevelWordFeedback(), lastWord);
}

void LevelCompletedController::TryStartLeaderboardIconTutorial() {
    if (_rules.TryStartLeaderboardIconTutorial) _rules.TryStartLeaderboardIconTutorial();
}

void LevelCompletedController::PlaySound(SoundType soundType) const {
    if (_deps.Sound != nullptr) _deps.Sound->PlaySound(soundType);
}
