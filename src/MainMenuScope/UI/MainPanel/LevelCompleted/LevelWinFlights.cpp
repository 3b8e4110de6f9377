/*
 * Flies the rewards of a win from the level-completed screen to the menu tiles and blocks menu
 * input until they land. A flight takes its lock and a fresh number, starts an effect, and ends
 * through the effect's callback or through a watcher that notices the target is gone. Callbacks
 * carry their number, so one from a replaced or released flight is ignored, and they hold a weak
 * reference to _alive so that they do nothing once this object is destroyed. The tiles are first
 * drawn as they stood before the win, then refreshed when the flight lands. Main thread state,
 * with no locking of its own.
 */
#include "MainMenuScope/UI/MainPanel/LevelCompleted/LevelWinFlights.h"

#include <algorithm>
#include <utility>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "MainMenuScope/UI/MainPanel/LevelCompleted/ILevelCompletedPanel.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/scene/Transform.h"

// The watchers are stopped before the locks go back. The input lock's count is kept outside this
// object, so a lock still held here would stay raised after it.
LevelWinFlights::~LevelWinFlights() {
    *_alive = false;
    for (const auto& watch : _watches) watch->Stop();
    ReleaseAll();
}

void LevelWinFlights::Bind(Dependencies dependencies, ILevelCompletedPanel* panel) {
    _deps = dependencies;
    _panel = panel;
}

// ---- locks ----

void LevelWinFlights::AcquireBoosterCollectLock() {
    // Boosters fly several at a time but share one input lock: three flights bring the count to 3
    // with a single Increase, and the third release does the single Decrease.
    ++_boosterCollectLockCount;
    if (_boosterCollectLockCount == 1) InputLock::MainMenuInputLock().Increase(BOOSTER_COLLECT_INPUT_LOCK_KEY);
}

void LevelWinFlights::ReleaseBoosterCollectLock() {
    // Keeps a release that comes after ClearBoosterCollectLock from taking the count below zero.
    if (_boosterCollectLockCount <= 0) return;
    --_boosterCollectLockCount;
    if (_boosterCollectLockCount == 0) InputLock::MainMenuInputLock().Decrease(BOOSTER_COLLECT_INPUT_LOCK_KEY);
}

// Empties the flight list as well, so callbacks still to come do not find their number and return.
// One Decrease is enough whatever the count, because the count raised the input lock once.
void LevelWinFlights::ClearBoosterCollectLock() {
    _boosterFlights.clear();
    if (_boosterCollectLockCount <= 0) return;
    _boosterCollectLockCount = 0;
    InputLock::MainMenuInputLock().Decrease(BOOSTER_COLLECT_INPUT_LOCK_KEY);
}

// A flag, not a count: a second flight started while the first holds the lock takes it over, and
// the flight number tells which of them may release it.
void LevelWinFlights::AcquireDailyDashCollectLock() {
    if (_isDailyDashCollectLocked) return;
    _isDailyDashCollectLocked = true;
    InputLock::MainMenuInputLock().Increase(DAILY_DASH_COLLECT_INPUT_LOCK_KEY);
}

void LevelWinFlights::ReleaseDailyDashCollectLock() {
    if (!_isDailyDashCollectLocked) return;
    _isDailyDashCollectLocked = false;
    InputLock::MainMenuInputLock().Decrease(DAILY_DASH_COLLECT_INPUT_LOCK_KEY);
}

void LevelWinFlights::AcquireLeaderboardCollectLock() {
    if (_isLeaderboardCollectLocked) return;
    _isLeaderboardCollectLocked = true;
    InputLock::MainMenuInputLock().Increase(LEADERBOARD_COLLECT_INPUT_LOCK_KEY);
}

void LevelWinFlights::ReleaseLeaderboardCollectLock() {
    if (!_isLeaderboardCollectLocked) return;
    _isLeaderboardCollectLocked = false;
    InputLock::MainMenuInputLock().Decrease(LEADERBOARD_COLLECT_INPUT_LOCK_KEY);
}

// Does not stop the effects; it makes their callbacks stale. If flight 7 was the last one started,
// the dash moves to 8 and the leaderboard to 9, so a callback carrying 7 no longer matches. With
// nothing held it changes just the numbers, since each release checks its own state first.
void LevelWinFlights::ReleaseAll() {
    _dailyDashFlight = ++_nextFlight;
    _leaderboardFlight = ++_nextFlight;
    _leaderboardPendingHitCount = 0;
    ClearBoosterCollectLock();
    ReleaseDailyDashCollectLock();
    ReleaseLeaderboardCollectLock();
}

bool LevelWinFlights::IsConnected() const { return _deps.Connectivity != nullptr && _deps.Connectivity->IsConnected(); }

namespace {
// Parameters live in the routine's frame, so the routine outlives the lambda that started it.
engine::Routine WatchFlightTarget(engine::WeakRef<engine::Transform> target, std::weak_ptr<bool> alive,
                                  std::function<bool()> isStillHeld, std::function<void()> release) {
    // The alive test has to come first: isStillHeld reads the members of the flights object, which
    // may be gone.
    co_await engine::WaitUntil([&] { return alive.expired() || !isStillHeld() || !target.IsAlive(); });
    // The wait also ends when the flight landed normally or the object went away. Release is due
    // just when the lock is still held, which leaves the lost target as the cause.
    if (!alive.expired() && isStillHeld()) release();
}
}  // namespace

// Covers a target destroyed in mid-flight, for instance with its tile, so that input does not stay
// blocked. isStillHeld must turn false as soon as the flight ends by its own callback, or the lock
// would be given back twice.
void LevelWinFlights::WatchTarget(engine::Transform* target, std::function<bool()> isStillHeld, std::function<void()> release) {
    // Without a target the effect lands where it started; its own callback releases the lock.
    if (_deps.Ui == nullptr || target == nullptr) return;
    // Finished watchers are dropped here, on the next flight, which keeps the list from growing
    // with every win.
    std::erase_if(_watches, [](const std::shared_ptr<VorelTask>& task) { return task->IsDone(); });
    // A plain pointer could not tell that the transform was destroyed; the weak reference can be
    // asked.
    engine::WeakRef<engine::Transform> watched = target;
    std::weak_ptr<bool> alive = _alive;
    auto task = _deps.Ui->GetNewTask([watched, alive, isStillHeld = std::move(isStillHeld), release = std::move(release)] {
        return WatchFlightTarget(watched, alive, isStillHeld, release);
    });
    // Stored before it starts, so the destructor can reach and stop it.
    _watches.push_back(task);
    task->Start();
}

// ---- tiles as before the win ----

void LevelWinFlights::ShowDailyDashMenuViewForLevelWin() {
    if (_panel == nullptr || _deps.DailyDash == nullptr) return;
    const DailyDashService& dash = *_deps.DailyDash;
    // Takes the new win off again: a displayed count of 3 with a registered win is drawn as 2, and
    // the landing redraws it as 3. The max keeps a displayed 0 from becoming -1.
    const int winCount = std::max(0, dash.DisplayedWinCount() - (dash.HasRegisteredLevelWin() ? 1 : 0));
    _panel->SetDailyDashMenuViewRewardVisuals(dash.CurrentRewardItemType());
    _panel->UpdateDailyDashProgress(winCount, dash.CurrentTarget(), true);
    _panel->SetDailyDashMenuViewVisible(dash.HasActiveEventProgress(), true);
}

void LevelWinFlights::ShowLeaderboardMenuViewForLevelWin() {
    if (_panel == nullptr || _deps.Leaderboard == nullptr) return;
    LeaderboardManager& leaderboard = *_deps.Leaderboard;
    // The old rank is shown while a win is registered, so the change can be seen when the tokens
    // land.
    const int rank = leaderboard.HasRegisteredLevelWin() ? leaderboard.RankBeforeLastScoreGain() : leaderboard.GetPlayerRank();
    if (IsConnected()) {
        _panel->UpdateLeaderboardRank(rank, true);
    } else {
        _panel->ShowLeaderboardMenuViewOffline();
    }
    _panel->SetLeaderboardMenuViewVisible(leaderboard.IsUnlocked());
    // Held on the same test that starts the token flight; CompleteLeaderboardCollect resumes the
    // idle animation.
    if (ShouldPlayLeaderboardTileCollect()) _panel->HoldLeaderboardMenuViewIdle();
}

// Works on a tile that is already visible and never brings back a hidden one; if the event has no
// active progress any more, the tile is hidden instead of updated.
void LevelWinFlights::RefreshDailyDashMenuView() {
    if (_panel == nullptr || _deps.DailyDash == nullptr || !_panel->IsDailyDashMenuViewVisible()) return;
    const DailyDashService& dash = *_deps.DailyDash;
    const bool visible = dash.HasActiveEventProgress();
    _panel->SetDailyDashMenuViewVisible(visible, false);
    if (visible) _panel->UpdateDailyDashProgress(dash.DisplayedWinCount(), dash.CurrentTarget(), false);
}

void LevelWinFlights::RefreshLeaderboardMenuView() {
    if (_panel == nullptr || _deps.Leaderboard == nullptr || !_panel->IsLeaderboardMenuViewVisible()) return;
    LeaderboardManager& leaderboard = *_deps.Leaderboard;
    const bool visible = leaderboard.IsUnlocked();
    _panel->SetLeaderboardMenuViewVisible(visible);
    if (!visible) return;
    if (IsConnected()) {
        _panel->UpdateLeaderboardRank(leaderboard.GetPlayerRank(), false);
    } else {
        _panel->ShowLeaderboardMenuViewOffline();
    }
}

// ---- daily dash ----

bool LevelWinFlights::PlayDailyDashCurrencyCollectAnimation() {
    if (_panel == nullptr || _deps.DailyDash == nullptr || _deps.VisualFX == nullptr) return false;
    if (!_deps.DailyDash->HasActiveEventProgress() || !_deps.DailyDash->HasRegisteredLevelWin()) return false;
    // The lock and the number are set before the effect starts, so a callback that came at once
    // would still find its flight valid.
    AcquireDailyDashCollectLock();
    const int flight = _dailyDashFlight = ++_nextFlight;
    engine::Transform* target = _panel->GetDailyDashMenuViewHitTargetTransform();
    const std::string sprite =
        _deps.Resources != nullptr ? _deps.Resources->GetItemSprite(ItemType::DailyDashCurrency) : std::string();
    std::weak_ptr<bool> alive = _alive;
    _deps.VisualFX->PlayMenuViewCollectAnimation(
        target, _panel->GetDailyDashCollectSpawnWorldPosition(), sprite,
        [this, alive, flight] {
            if (!alive.expired()) OnDailyDashCurrencyCollectComplete(flight);
        },
        UISortingLayer::Animation, CURRENCY_COLLECT_SCALE);
    // On a lost target just the lock goes back; there is no tile left to refresh.
    WatchTarget(
        target, [this, flight] { return _isDailyDashCollectLocked && _dailyDashFlight == flight; },
        [this] { ReleaseDailyDashCollectLock(); });
    return true;
}

void LevelWinFlights::OnDailyDashCurrencyCollectComplete(int flight) {
    // The number alone is not enough: after the watcher released the lock it still matches, and
    // the flag shows that the flight is over.
    if (flight != _dailyDashFlight || !_isDailyDashCollectLocked) return;
    RefreshDailyDashMenuView();
    ReleaseDailyDashCollectLock();
}

// ---- leaderboard ----

bool LevelWinFlights::ShouldPlayLeaderboardTileCollect() const {
    const LeaderboardManager* leaderboard = _deps.Leaderboard;
    return leaderboard != nullptr && IsConnected() && leaderboard->IsUnlocked() && leaderboard->HasRegisteredLevelWin() &&
           leaderboard->LastScoreGain() > 0;
}

// A rank of 0 or less means unranked, and a smaller number is better. From 12 to 9 is an
// improvement, as is from 0 to 40; from 9 to 9 or from 9 to 0 is not.
bool LevelWinFlights::HasLeaderboardRankImproved() const {
    if (_deps.Leaderboard == nullptr) return false;
    const int before = _deps.Leaderboard->RankBeforeLastScoreGain();
    const int now = _deps.Leaderboard->GetPlayerRank();
    return now > 0 && (before <= 0 || now < before);
}

// The player had no rank before this score and has one now, a narrower case than
// HasLeaderboardRankImproved.
bool LevelWinFlights::ShouldPlayStartedLabel() const {
    if (_deps.Leaderboard == nullptr) return false;
    return _deps.Leaderboard->RankBeforeLastScoreGain() <= 0 && _deps.Leaderboard->GetPlayerRank() > 0;
}

// Runs in stages under one lock and one number: token hits, score gain, rank-up if the rank
// improved, then CompleteLeaderboardCollect. Each stage is started by the callback of the one
// before, so a stage that cannot play must go straight to the end or the lock would stay.
bool LevelWinFlights::PlayLeaderboardTileCollectAnimation() {
    if (_deps.Leaderboard == nullptr) return false;
    if (!ShouldPlayLeaderboardTileCollect() || _panel == nullptr || _deps.VisualFX == nullptr) {
        // The win is cleared even though nothing is played, so it is not kept for a later visit.
        _deps.Leaderboard->ClearRegisteredLevelWin();
        return false;
    }
    _leaderboardPendingHitCount = LEADERBOARD_CURRENCY_COLLECT_ITEM_COUNT;
    AcquireLeaderboardCollectLock();
    const int flight = _leaderboardFlight = ++_nextFlight;
    engine::Transform* target = _panel->GetLeaderboardMenuViewHitTargetTransform();
    std::weak_ptr<bool> alive = _alive;
    _deps.VisualFX->PlayLeaderboardCurrencyCollectAnimation(
        target, _panel->GetLeaderboardCollectSpawnArea(), LEADERBOARD_CURRENCY_COLLECT_ITEM_COUNT,
        [this, alive, flight] {
            if (!alive.expired()) OnLeaderboardTileCollectHit(flight);
        },
        [this, alive, flight] {
            if (!alive.expired()) OnLeaderboardTokensEnded(flight);
        },
        UISortingLayer::Animation, CURRENCY_COLLECT_SCALE);
    // A lost target ends the whole sequence, not just the lock: the idle animation resumes and the
    // registered win is cleared too.
    WatchTarget(
        target, [this, flight] { return _isLeaderboardCollectLocked && _leaderboardFlight == flight; },
        [this, flight] { CompleteLeaderboardCollect(flight); });
    return true;
}

// Each token that lands makes the tile react; the one that brings the count to 0 starts the score
// gain.
void LevelWinFlights::OnLeaderboardTileCollectHit(int flight) {
    if (flight != _leaderboardFlight || _leaderboardPendingHitCount <= 0) return;
    --_leaderboardPendingHitCount;
    if (_panel != nullptr) _panel->PlayLeaderboardMenuViewHit();
    if (_leaderboardPendingHitCount == 0) PlayLeaderboardScoreGain(flight);
}

// After a full run the last hit has already brought the count to 0 and this returns, so the score
// gain starts once whichever callback comes last.
void LevelWinFlights::OnLeaderboardTokensEnded(int flight) {
    // Tokens that never landed (a stopped run) still end the flight.
    if (flight != _leaderboardFlight || _leaderboardPendingHitCount <= 0) return;
    // Set to 0 before the next stage, so a late hit of the same flight is ignored.
    _leaderboardPendingHitCount = 0;
    PlayLeaderboardScoreGain(flight);
}

void LevelWinFlights::PlayLeaderboardScoreGain(int flight) {
    if (_deps.VisualFX == nullptr || _panel == nullptr || _deps.Leaderboard == nullptr) {
        CompleteLeaderboardCollect(flight);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    _deps.VisualFX->PlayLeaderboardScoreGainAnimation(
        _panel->GetLeaderboardScoreGainWorldPosition(), _deps.Leaderboard->LastScoreGain(),
        [this, alive, flight] {
            if (!alive.expired()) OnLeaderboardScoreGainComplete(flight);
        },
        UISortingLayer::Animation);
}

void LevelWinFlights::OnLeaderboardScoreGainComplete(int flight) {
    if (flight != _leaderboardFlight) return;
    // Without a better rank, or without the means to show one, the tile takes its final values
    // here and the flight ends.
    if (!HasLeaderboardRankImproved() || _deps.VisualFX == nullptr || _panel == nullptr) {
        RefreshLeaderboardMenuView();
        CompleteLeaderboardCollect(flight);
        return;
    }
    engine::Transform* icon = _panel->GetLeaderboardMenuViewHitTargetTransform();
    // Falls back to the score gain's position when the tile has no hit target.
    const engine::Vector3 position = icon != nullptr ? icon->Position() : _panel->GetLeaderboardScoreGainWorldPosition();
    std::weak_ptr<bool> alive = _alive;
    // Two callbacks: the first redraws the tile with the new rank while the flight is still open,
    // the second ends it.
    _deps.VisualFX->PlayLeaderboardRankUpAnimation(
        position,
        [this, alive, flight] {
            if (!alive.expired() && flight == _leaderboardFlight) RefreshLeaderboardMenuView();
        },
        [this, alive, flight] {
            if (!alive.expired()) OnLeaderboardRankUpComplete(flight);
        },
        UISortingLayer::Animation);
}

void LevelWinFlights::OnLeaderboardRankUpComplete(int flight) {
    if (flight != _leaderboardFlight) return;
    // The label's test reads the rank from before the win, so it is made before
    // CompleteLeaderboardCollect clears that win.
    if (ShouldPlayStartedLabel() && _panel != nullptr) _panel->PlayLeaderboardStartedLabelSequence();
    CompleteLeaderboardCollect(flight);
}

// The common end of the leaderboard flight, whichever stage it stopped at. The number check keeps
// an old flight from releasing the lock of a newer one.
void LevelWinFlights::CompleteLeaderboardCollect(int flight) {
    if (flight != _leaderboardFlight) return;
    _leaderboardPendingHitCount = 0;
    if (_panel != nullptr) _panel->ResumeLeaderboardMenuViewIdle();
    if (_deps.Leaderboard != nullptr) _deps.Leaderboard->ClearRegisteredLevelWin();
    ReleaseLeaderboardCollectLock();
}

// Adds real score, then goes the same way as a win: the tile is drawn with its old rank first,
// then the tokens fly. It refuses while a flight holds the lock. A false from the later tests
// comes after the score was added.
bool LevelWinFlights::DebugPlayLeaderboardCurrencyCollect(int scoreGain) {
    if (_deps.Leaderboard == nullptr || _isLeaderboardCollectLocked || !_deps.Leaderboard->IsUnlocked()) return false;
    _deps.Leaderboard->AddPlayerScore(scoreGain);
    if (!_deps.Leaderboard->HasRegisteredLevelWin()) return false;
    ShowLeaderboardMenuViewForLevelWin();
    return PlayLeaderboardTileCollectAnimation();
}

// ---- boosters ----

void LevelWinFlights::PlayBoosterCollectAnimation(const std::string& boosterSprite, engine::Vector3 startWorldPosition,
                                                  float startDelay, float sourceWorldWidth) {
    if (_deps.VisualFX == nullptr || _panel == nullptr) return;
    AcquireBoosterCollectLock();
    const int flight = ++_nextFlight;
    // Several boosters can be in the air together, so each number is kept in a list, unlike the
    // dash and the leaderboard, which remember just their latest flight.
    _boosterFlights.push_back(flight);
    engine::Transform* target = _panel->GetActiveBottomMenuViewTransform();
    std::weak_ptr<bool> alive = _alive;
    _deps.VisualFX->PlayBoosterCollectAnimation(
        target, startWorldPosition, boosterSprite,
        [this, alive, flight] {
            if (!alive.expired()) OnBoosterCollectComplete(flight);
        },
        UISortingLayer::Animation, BOOSTER_COLLECT_SCALE, startDelay, sourceWorldWidth);
    auto isFlying = [this, flight] {
        return std::find(_boosterFlights.begin(), _boosterFlights.end(), flight) != _boosterFlights.end();
    };
    // The watcher and the landing callback both take the number out of the list before releasing.
    // Whichever comes first wins and the other finds nothing, so one flight gives back one lock.
    WatchTarget(target, isFlying, [this, flight] {
        std::erase(_boosterFlights, flight);
        ReleaseBoosterCollectLock();
    });
}

void LevelWinFlights::OnBoosterCollectComplete(int flight) {
    const auto found = std::find(_boosterFlights.begin(), _boosterFlights.end(), flight);
    if (found == _boosterFlights.end()) return;  // released meanwhile
    _boosterFlights.erase(found);
    // The particle and the press belong to a real landing; a flight ended by its watcher skips
    // them.
    if (_panel != nullptr) {
        _panel->PlayActiveBottomMenuViewParticle();
        _panel->PlayActiveBottomMenuViewPress();
    }
    ReleaseBoosterCollectLock();
}
