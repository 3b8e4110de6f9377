// Advertisements in the whole game, headless, from start-up on an empty persistent folder: the
// interstitial on the way from a won level to the main menu (the game stands still under the
// stand-in card, then runs with its music again), a rewarded ad watched and one closed early
// during a level, and the banner's strip taken from and given back to the board.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "TavrixSDK/Ads/Managers/TavrixAds.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "services/Ads/LocalAdsMediation.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/ProcessStateGuard.h"

namespace {

// Drives the real game frame by frame through a FrameLoop over a headless backend, with
// LocalAdsMediation as the ad network. SetUp boots to a running level with ads unlocked; each test
// then triggers an ad through AdvertisementManager or by winning, steps frames until Network()
// reports the expected state, and checks time scale, music, stored data or board position. Pointer
// input is queued on the backend and takes effect as the loop steps. The mediation, remote values,
// time and preferences are process-wide, so TearDown puts them back for the next test.
class AdsE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's data. Tests
        // in one process share the path, so the folder is emptied first; otherwise an earlier
        // test's progress would change where start-up lands.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_ads_e2e_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        Network().ResetForTests();
        // A fatal failure here or below makes GoogleTest skip the test body but still run
        // TearDown, which therefore has to cope with a half-built fixture.
        ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
        _backend = std::make_unique<engine::platform::HeadlessBackend>();
        _loop = std::make_unique<engine::FrameLoop>(*_backend);
        _app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        ASSERT_NE(_app, nullptr);
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "start-up never entered level 1";
        ASSERT_TRUE(AdvertisementManager::IsInitialized()) << "advertisements did not start after consent";
        // Ads from level 1 on, as the remote records could say.
        RemoteValues::InterstitialAdData.FirstLevel = 1;
        RemoteValues::RewardedAdData.FirstLevel = 1;
        RemoteValues::BannerAdData.FirstLevel = 1;
    }

    void TearDown() override {
        // Null when SetUp stopped before building the loop. The loop shuts down first, while the
        // backend and the scene still exist, and its preferences are closed before the folder
        // holding the data is deleted.
        if (_loop != nullptr) _loop->Shutdown();
        engine::io::Prefs::Close();
        _loop.reset();
        _backend.reset();
        engine::Scene::Clear();
        Network().ResetForTests();
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
    }

    // The reference cast throws std::bad_cast if another mediation is current, so a wrong set-up
    // fails here and not in a later check. Being static, it can be used from the captureless
    // lambdas below.
    static services::LocalAdsMediation& Network() {
        return dynamic_cast<services::LocalAdsMediation&>(services::IAdsMediation::Current());
    }

    template <class F>
    bool StepUntil(F done, int maxFrames = 4000) {
        // The condition is tested before each step, so one that already holds costs no frame. With
        // maxFrames at 300 there are at most 300 steps and a 301st test after the last of them.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop->Step();
        }
        return done();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) _loop->Step();
    }

    // Null whenever the active scope is something else, such as the main menu. Fetch it again
    // after stepping, since a step can replace the scope.
    GameplayScope* Gameplay() const { return dynamic_cast<GameplayScope*>(_app->ActiveScope()); }
    bool LevelRunning() const {
        GameplayScope* scope = Gameplay();
        // A scope alone is not enough: the scene may still be opening, or the level may not have
        // started yet.
        return scope != nullptr && !_app->IsSceneOpening() && scope->GetGameManager().IsGameStarted();
    }

    // The word a tutorial forces, else the first pending one, dragged along a live path.
    void PlayNextWord() {
        // Needs an active level with a word still pending: the scope is dereferenced unchecked and
        // front() is undefined on an empty list.
        GameplayScope& scope = *Gameplay();
        const auto* tutorial = scope.GetDependencyInjector().GetDependency<TutorialManager>();
        const std::u16string word = tutorial->IsForcedCollectionActive()
                                        ? tutorial->AllowedWord()
                                        : scope.GetObjectiveService().PendingTargetWords().front();
        const GridManager& grid = scope.GetGridManager();
        WordPath path;
        std::vector<WordLetter*> forced;
        // If the tutorial forces a word but the grid has no letters for it, the else branch
        // searches for that same word like an ordinary one.
        if (tutorial->IsForcedCollectionActive() && grid.TryGetTutorialWordPathLetters(word, forced)) {
            for (const WordLetter* letter : forced) path.push_back(letter->Cell()->Index());
        } else {
            // A word can have several paths; the first whose cells are all usable wins.
            for (const WordPath& candidate : scope.GetWordPathService().CurrentResult()->GetPaths(word)) {
                bool live = true;
                for (const Vorel2Int& cell : candidate) {
                    WordLetter* letter = nullptr;
                    // The leading test of live short-circuits: after one bad cell the rest are not
                    // looked up, and letter is dereferenced only after the grid has filled it in.
                    live = live && grid.TryGetWordLetterAtCell(cell, letter) && letter->IsLive() && letter->Cell()->IsActive();
                }
                if (live) {
                    path = candidate;
                    break;
                }
            }
        }
        ASSERT_FALSE(path.empty());
        // The screen points are worked out before any frame is stepped, so the whole drag is aimed
        // at the board as it stands now.
        std::vector<engine::Vector2> points;
        for (const Vorel2Int& cell : path) points.push_back(ScreenPointOf(grid, cell));
        // The drag is queued as a script, one pointer event per frame. A three-letter word gives a
        // press, two moves and a release, with NextFrame between them three times.
        _backend->PointerDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            _backend->NextFrame();
            _backend->PointerMove(points[i]);
        }
        _backend->NextFrame();
        _backend->PointerUp(points.back());
        ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 200));
        // A won level may already be under the interstitial, which holds the flights.
        ASSERT_TRUE(StepUntil(
            [&] {
                // The null test comes first because the scene may change during the wait, and the
                // last test dereferences the scope.
                return Gameplay() == nullptr || Network().IsShowing() ||
                       Gameplay()->GetCollectManager().HeldCollectLockCount() == 0;
            },
            600));
    }

    engine::Vector2 ScreenPointOf(const GridManager& grid, const Vorel2Int& cell) const {
        WordLetter* letter = nullptr;
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions need a function returning
        // void. PlayNextWord passes cells it took from letters found on the grid.
        EXPECT_TRUE(grid.TryGetWordLetterAtCell(cell, letter));
        const engine::Vector3 screen = engine::ui::Camera::Main()->WorldToScreenPoint(grid.GetLetterWorldPosition(*letter));
        return {screen.x, screen.y};
    }

    bool MusicPlaying() const {
        const engine::AudioSource* source = _app->GetMusicManager()->Source();
        // A missing source counts as silence.
        return source != nullptr && source->IsClipPlaying();
    }

    std::filesystem::path _dir;
    // Declared before _loop so that it is destroyed after it, as the loop is built on a reference
    // to this backend.
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    ApplicationScope* _app = nullptr;
};

// The level is won with real drags, so the ad comes from the game's own win flow and not from a
// direct call. The checks follow its order: frozen game, close, stored time, reward popup, menu.
TEST_F(AdsE2ETest, AWonLevelShowsTheInterstitialWithTheGameAndMusicStillThenResumesAndGoesToTheMenu) {
    // The player has music on (a fresh install starts with it off).
    _app->GetDataScope()->UpdatePlayerConfig(PlayerConfigKeyConstants::MUSIC_ENABLED_KEY, 1);
    _app->GetMusicManager()->ToggleEnabled(true, true);
    if (engine::AudioSource* source = _app->GetMusicManager()->Source(); source != nullptr && !source->IsClipPlaying()) {
        source->SetClip(engine::AudioLibrary::Get("music_gameplay"));  // the built-in loop when no list names one
        source->Play();
    }
    // Requested before the first drag because loading takes frames, and the ad should be ready by
    // the time the level is won.
    AdvertisementManager::LoadInterstitial();
    ASSERT_TRUE(StepUntil([] { return TavrixAds::IsInterstitialReady(); }, 300));
    // Checked ahead of the ad, so that silence under the card later means the music was stopped
    // and not that it never started.
    ASSERT_TRUE(MusicPlaying()) << "the level's music is not playing";
    // Left to itself the card could close during the 60 frames stepped below, and the standstill
    // check would then measure a running game.
    Network().SetAutoClose(false);  // the card waits for its button, as a person may let it
    while (Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon()) PlayNextWord();

    ASSERT_TRUE(StepUntil([] { return Network().IsShowing(); })) << "no interstitial on the way to the menu";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_FALSE(MusicPlaying()) << "the music played under the ad";
    const double gameTime = engine::Time::GameTime();
    Steps(60);
    // At a time scale of 0 a frame adds nothing to game time, so the value has to match after 60
    // steps.
    EXPECT_DOUBLE_EQ(engine::Time::GameTime(), gameTime);

    Network().CloseShowing(true);
    // No frame is stepped between the close and these checks, so time and music have to be back by
    // the time CloseShowing returns.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(MusicPlaying()) << "the music did not come back after the ad";
    DataScope& data = *_app->GetDataScope();
    EXPECT_GT(data.GetPlayerConfigInt64(PlayerConfigKeyConstants::LAST_AD_SHOWN_TIME_KEY), 0);
    UIManager& ui = _app->Get<UIManager>();
    ASSERT_TRUE(StepUntil([&] { return ui.IsAnyPopupOpen(); }, 300)) << "no interstitial reward popup";
    // The day is claimed as the popup grants its coins.
    EXPECT_TRUE(StepUntil(
        [&] { return data.GetPlayerConfig(PlayerConfigKeyConstants::INTERSTITIAL_REWARD_LAST_CLAIM_DATE_KEY) != 0; }, 300))
        << "the first interstitial of the day earned no reward";
    // The test sends no input to the reward popup; the game has to reach the menu by itself within
    // the default 4000 frames.
    ASSERT_TRUE(
        StepUntil([&] { return dynamic_cast<MainMenuScope*>(_app->ActiveScope()) != nullptr && !_app->IsSceneOpening(); }));
}

TEST_F(AdsE2ETest, ARewardedAdDuringALevelGrantsWhenWatchedAndNotWhenClosedEarly) {
    AdvertisementManager::LoadRewardedAd();
    ASSERT_TRUE(StepUntil([] { return AdvertisementManager::IsRewardedAdReady(); }, 300));
    int completed = 0;
    int failed = 0;
    // Both callbacks are counted, not just flagged, so a double call or a call of the wrong one
    // shows up. The counters are captured by reference and add up over both ads.
    AdvertisementManager::ShowRewardedAd(
        "rewarded_hint", [&] { ++completed; }, [&] { ++failed; });
    ASSERT_TRUE(Network().IsShowing());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // Auto-close was not switched off here, so the card runs to its end unaided; that is the
    // watched case.
    ASSERT_TRUE(StepUntil([] { return !Network().IsShowing(); }, 600));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    // The next one loads after the quiet time; this one the player closes with the card's button.
    ASSERT_TRUE(StepUntil([] { return AdvertisementManager::IsRewardedAdReady(); }, 1200));
    AdvertisementManager::ShowRewardedAd(
        "rewarded_hint", [&] { ++completed; }, [&] { ++failed; });
    // The ad runs for a moment but must not finish: a finished one would bring completed to 2.
    // Closed early, completed stays at 1 and failed goes from 0 to 1.
    Steps(30);
    Network().CloseShowing(false);
    Steps(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(LevelRunning());
}

TEST_F(AdsE2ETest, TheBannerTakesItsStripUnderTheBoardAndGivesItBack) {
    GameplayScope& scope = *Gameplay();
    SafeAreaService& safeArea = *_app->GetSafeAreaService();
    const GridManager& grid = scope.GetGridManager();
    // Measures the board afresh on each call: the smallest world y among the letters, where a
    // larger y is higher up. The start value of 1e9 gives way to the first letter found, and would
    // be returned unchanged for a board with no letters.
    auto lowestLetterY = [&] {
        float lowest = 1e9f;
        const WordGrid* board = grid.Grid();
        for (int y = 0; y < board->CellRows(); ++y) {
            for (int x = 0; x < board->CellColumns(); ++x) {
                const WordCell* cell = (*board)(x, y);
                // A position may have no cell, and a cell may hold no letter; both are passed
                // over.
                if (cell != nullptr && cell->GetWordLetter() != nullptr) {
                    lowest = std::min(lowest, grid.GetLetterWorldPosition(*cell->GetWordLetter()).y);
                }
            }
        }
        return lowest;
    };
    const float before = lowestLetterY();
    ASSERT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), 0.0f);

    AdvertisementManager::ToggleBanner(true);  // as the in-game panel does when it shows
    ASSERT_TRUE(StepUntil([] { return Network().IsBannerVisible(); }, 300));
    // A few frames let the safe area and the board follow the banner before they are measured.
    Steps(5);
    EXPECT_GT(safeArea.GetBannerHeightOffset(), 0.0f);
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), AdvertisementManager::GetBannerRect().height);
    EXPECT_GT(lowestLetterY(), before) << "the board did not move up out of the banner's strip";

    AdvertisementManager::ToggleBanner(false);
    Steps(5);
    EXPECT_FLOAT_EQ(safeArea.GetBannerHeightOffset(), 0.0f);
    EXPECT_FALSE(Network().IsBannerVisible());
    // The height is compared with a small tolerance because the positions are computed again in
    // floating point after moving up and down.
    EXPECT_NEAR(lowestLetterY(), before, 1e-3f);
}

}  // namespace
