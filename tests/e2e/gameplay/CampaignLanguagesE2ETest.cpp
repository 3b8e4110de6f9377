// The first campaign levels of every language played headless through the real input path: each
// level by scripted drags of its target words, back to the main menu on the win, and into the
// next level by a tap on the menu's Play button. One start-up per language.
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Managers/FirebaseManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/InputManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/LeaderboardIntroDriver.h"
#include "tests/support/ProcessStateGuard.h"

namespace {

// Plays this many consecutive levels in one run for each language, using nothing but pointer input
// to move the game on. The test boots the game, then alternates between the menu, where it checks
// the captions, clicks away a due leaderboard intro and taps Play, and WinLevel, which repeats
// choosing a word, dragging it and waiting for the move to settle. Input is queued on the backend
// and consumed as StepUntil steps the loop. Stepping can swap the active scope, so Gameplay() and
// Menu() are asked again after waits and not held across them.
constexpr int LEVELS_PER_LANGUAGE = 20;

// One run of the suite. The name becomes part of the data folder and of the test's name, so it
// must be unique and, by GoogleTest's rules, made of ASCII letters, digits or underscores.
struct LanguageCase {
    SystemLanguage language;
    const char* name;
};

// SetUp just prepares an empty folder; the test calls Boot itself and has to check that it
// succeeded before stepping, because StepUntil and the scope getters use _loop and _app unchecked.
class CampaignLanguagesE2ETest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        // Language name and process id together keep runs apart, even when languages are tested in
        // parallel processes.
        _dir = std::filesystem::temp_directory_path() /
               ("letterbreak_campaign_e2e_" + std::string(GetParam().name) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }

    void TearDown() override {
        // The loop is missing if Boot failed early. When it exists, it shuts down before the
        // preferences close and goes before the backend it was built on.
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
        }
        engine::Scene::Clear();
        TavrixLog::ResetForTests();
        // The device and network overrides are process-wide, so without these resets the next
        // language in the same process would inherit them.
        engine::Device::Reset();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
    }

    // An English device in the US, with the language under test already chosen, so start-up
    // skips the first-launch choice and reads that language's levels.
    void Boot() {
        ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
        // Has to come before the loading scene is built, since start-up decides from the stored
        // choice whether to ask for a language.
        LocalizationSystem::SetSelectedLanguage(GetParam().language);
        _backend = std::make_unique<engine::platform::HeadlessBackend>();
        _loop = std::make_unique<engine::FrameLoop>(*_backend);
        _app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        ASSERT_NE(_app, nullptr);
    }

    template <class F>
    bool StepUntil(F done, int maxFrames = 4000) {
        // Tests the condition before each step and once more at the end. A condition that is never
        // true makes this a plain delay: a limit of 30 steps exactly 30 frames, which some callers
        // below use on purpose.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop->Step();
        }
        return done();
    }

    GameplayScope* Gameplay() const { return dynamic_cast<GameplayScope*>(_app->ActiveScope()); }
    MainMenuScope* Menu() const { return dynamic_cast<MainMenuScope*>(_app->ActiveScope()); }

    bool LevelRunning() const {
        GameplayScope* scope = Gameplay();
        return scope != nullptr && !_app->IsSceneOpening() && scope->GetGameManager().IsGameStarted();
    }

    // The menu scope can be active before its screen is up, so the scene must have finished
    // opening and the menu must report itself shown.
    bool MenuReady() const { return Menu() != nullptr && !_app->IsSceneOpening() && Menu()->IsShown(); }

    bool MoveSettled() const {
        // No gameplay scope counts as settled, because a winning move can end with the level
        // already left.
        GameplayScope* scope = Gameplay();
        // Tutorials hold the interface lock for their own steps; the move's part is the collect
        // manager's count.
        return scope == nullptr || scope->GetCollectManager().HeldCollectLockCount() == 0;
    }

    static engine::Vector2 ToScreen(engine::ui::Camera* camera, engine::Vector3 world) {
        return engine::ui::RectTransformUtility::WorldToScreenPoint(camera, world);
    }

    // The word a player would swipe next with its path: the tutorial's word along the path it
    // points at while a tutorial forces one; otherwise the first pending word that still has a
    // path over live tiles under no closed curtain.
    static std::pair<std::u16string, WordPath> NextPlayableWord(GameplayScope& scope) {
        const GridManager& grid = scope.GetGridManager();
        const WordPathService& paths = scope.GetWordPathService();
        const WordPathSearchResult* result = paths.CurrentResult();
        if (result == nullptr) return {};
        const auto* tutorial = scope.GetDependencyInjector().GetDependency<TutorialManager>();
        if (tutorial->IsForcedCollectionActive()) {
            std::vector<WordLetter*> letters;
            WordPath cells;
            // Should the grid not find the tutorial's letters, control falls through to the
            // ordinary search over the pending words.
            if (grid.TryGetTutorialWordPathLetters(tutorial->AllowedWord(), letters)) {
                for (const WordLetter* letter : letters) cells.push_back(letter->Cell()->Index());
                return {tutorial->AllowedWord(), cells};
            }
        }
        for (const std::u16string& word : scope.GetObjectiveService().PendingTargetWords()) {
            for (const WordPath& path : result->GetPaths(word)) {
                // An empty path is refused here, since the loop over its cells would otherwise
                // leave it marked as live.
                bool live = !path.empty() && !paths.IsPathBlocked(&path);
                for (const Vorel2Int& cell : path) {
                    WordLetter* letter = nullptr;
                    // Once a cell fails, the short-circuit skips the remaining lookups, so letter
                    // is read only after a successful one.
                    live = live && grid.TryGetWordLetterAtCell(cell, letter) && letter->IsLive() && letter->Cell()->IsActive();
                }
                // Words are tried in pending order. If both paths of the first word are blocked
                // and the second word has a free one, the second is played and the first waits for
                // a later turn.
                if (live) return {word, path};
            }
        }
        return {};
    }

    // Used for failure messages; converts to UTF-8 because the words are stored as UTF-16.
    std::string PendingList(GameplayScope& scope) const {
        std::string list;
        for (const std::u16string& word : scope.GetObjectiveService().PendingTargetWords()) {
            list += (list.empty() ? "" : ", ") + engine::text::Utf16ToUtf8(word);
        }
        return list;
    }

    // Down on the first tile, a move onto each next one, up on the last: one step per frame.
    void Drag(GameplayScope& scope, const WordPath& path) {
        const GridManager& grid = scope.GetGridManager();
        std::vector<engine::Vector2> points;
        // Points for the whole path are fixed before any input is queued, so the drag does not
        // depend on tiles moving while it plays.
        for (const Vorel2Int& cell : path) {
            WordLetter* letter = nullptr;
            ASSERT_TRUE(grid.TryGetWordLetterAtCell(cell, letter));
            points.push_back(ToScreen(engine::ui::Camera::Main(), grid.GetLetterWorldPosition(*letter)));
        }
        // A path of four cells becomes a press, three moves and a release, with four NextFrame
        // calls between them. The path must not be empty, as front() and back() are read; WinLevel
        // checks this beforehand.
        _backend->PointerDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            _backend->NextFrame();
            _backend->PointerMove(points[i]);
        }
        _backend->NextFrame();
        _backend->PointerUp(points.back());
        // Waits until the input has been consumed, which says nothing yet about the word being
        // collected; WinLevel waits for that through MoveSettled.
        ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 200));
    }

    // Plays the running level word by word until it is won and the menu is back.
    void WinLevel(int level) {
        const std::string where = std::string(GetParam().name) + " level " + std::to_string(level);
        GameplayScope* scope = Gameplay();
        ASSERT_NE(scope, nullptr) << where;
        // Mode and index are checked before any drag, so entering the wrong level is reported as
        // that and not as a missing word.
        ASSERT_EQ(scope->Mode(), GameMode::Campaign) << where;
        ASSERT_EQ(scope->CurrentLevelIndex(), level) << where;
        // The number of targets bounds the loop below, since each drag has to collect a word. With
        // five targets, a sixth pass starts with played at 5 and fails instead of looping on.
        const size_t targetCount = scope->GetObjectiveService().TargetWords().size();
        ASSERT_GT(targetCount, 0u) << where;
        for (size_t played = 0; Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon(); ++played) {
            scope = Gameplay();
            ASSERT_FALSE(scope->GetObjectiveService().PendingTargetWords().empty()) << where << ": nothing left but not won";
            ASSERT_LT(played, targetCount) << where << ": a drag did not collect its word; pending " << PendingList(*scope);
            // Done on each pass, because a tutorial can bring up a new card after a move. It comes
            // before the wait for the input lock, as a card that waits for its button does not go
            // away by stepping frames.
            ASSERT_NO_FATAL_FAILURE(DismissTutorialSteps());
            // An intro (the bonus level's) holds the board until it has played.
            ASSERT_TRUE(StepUntil([] { return !InputLock::GameplayInputLock().IsLocked(); }, 900))
                << where << ": the board stayed locked";
            // Fetched again because the two waits above have stepped frames.
            scope = Gameplay();
            const auto [word, path] = NextPlayableWord(*scope);
            ASSERT_FALSE(path.empty()) << where << ": no live path for any of " << PendingList(*scope);
            // Taken before the drag, to be compared once the move has settled. The later check
            // asks for fewer pending words, not exactly one fewer.
            const size_t pendingBefore = scope->GetObjectiveService().PendingTargetWords().size();
            ASSERT_NO_FATAL_FAILURE(Drag(*scope, path));
            ASSERT_TRUE(StepUntil([&] { return MoveSettled(); }, 600)) << where << ": the move never settled";
            // After the winning move the scope may be gone or the level over, and there is no
            // pending list left worth comparing.
            if (Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon()) {
                ASSERT_LT(Gameplay()->GetObjectiveService().PendingTargetWords().size(), pendingBefore)
                    << where << ": dragging \"" << engine::text::Utf16ToUtf8(word) << "\" did not collect it";
            }
        }
        ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << where << ": the won level never returned to the main menu";
        EXPECT_EQ(Menu()->Source(), "level_completed") << where;
        // Reads the saved entry straight from the preferences, so it proves that progress was
        // stored and not just held in memory. Winning level 3 must leave 4 there.
        EXPECT_EQ(engine::io::Prefs::GetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY)), level + 1)
            << where;
    }

    // The middle of an interface object on the screen.
    static engine::Vector2 ScreenPointOf(engine::GameObject& object) {
        auto& rect = *engine::ui::RectTransform::Of(object);
        // Brings pending layout up to date first; corners read before that could belong to an
        // older arrangement and the tap would miss.
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto corners = rect.GetWorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and
        // (300, 120) give (200, 80).
        const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f,
                                     (corners[0].z + corners[2].z) / 2.0f};
        engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
        return ToScreen(canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr, middle);
    }

    // The middle of the menu's Play button on the screen.
    engine::Vector2 PlayButtonScreenPoint() const {
        engine::GameObject* button = Menu() != nullptr ? Menu()->GetPlayOnButtonObject() : nullptr;
        // A point outside the screen, so that a tap without a button hits nothing.
        if (button == nullptr) return {-1.0f, -1.0f};
        return ScreenPointOf(*button);
    }

    // A tutorial step that waits for its "Got it" is read and dismissed, as a player would.
    void DismissTutorialSteps() {
        // Handles up to four cards in a row and leaves at the first look that finds none waiting.
        // Even a level without tutorials spends the 30 frames of one look before each word.
        for (int i = 0; i < 4; ++i) {
            StepUntil([] { return false; }, 30);  // the popup's entrance
            auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
            auto* popup = dynamic_cast<TutorialPopupController*>(ui->GetPopupController(TutorialPopupController::VIEW_NAME));
            if (popup == nullptr || !popup->IsOpen() || popup->GetTutorialPopup() == nullptr) return;
            VorelButton* gotIt = popup->GetTutorialPopup()->GetGotItButton();
            // An open card without a visible button is left alone: it is not dismissed by a tap,
            // and the caller goes on to drag a word.
            if (gotIt == nullptr || !gotIt->GetGameObject().ActiveInHierarchy()) return;
            // Copied before the tap, because the popup's data may be gone or describe the next
            // step afterwards. The wait below compares against this copy.
            const TutorialPopupStep step = popup->GetTutorialOpenData()->Step;
            ASSERT_NO_FATAL_FAILURE(Tap(ScreenPointOf(gotIt->GetGameObject())));
            // Got it ends its step: the card closes, or shows the step that follows.
            ASSERT_TRUE(StepUntil(
                [popup, step] {
                    return !popup->IsOpen() || popup->GetTutorialOpenData() == nullptr ||
                           popup->GetTutorialOpenData()->Step != step;
                },
                120))
                << "Got it did not end its step";
        }
    }

    void Tap(engine::Vector2 point) {
        _backend->Tap(point);
        // Returns once the tap has been consumed; waiting for what it causes is up to the caller.
        ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 10));
    }

    // A tap on Play once the menu takes input.
    void TapPlay() {
        ASSERT_TRUE(StepUntil([&] { return MenuReady() && !InputLock::MainMenuInputLock().IsLocked(); }))
            << "the main menu stayed locked";
        // The button is awaited separately, as the menu can be shown and unlocked before the
        // button object exists. Its position is read after that, just before the tap.
        ASSERT_TRUE(StepUntil([&] { return Menu()->GetPlayOnButtonObject() != nullptr; })) << "the menu shows no play button";
        ASSERT_NO_FATAL_FAILURE(Tap(PlayButtonScreenPoint()));
    }

    std::filesystem::path _dir;
    // Declared ahead of _loop, so that it outlives the loop if the fixture is destroyed without a
    // full TearDown.
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    ApplicationScope* _app = nullptr;
};

TEST_P(CampaignLanguagesE2ETest, TheFirstLevelsAreWonByDragsAndEnteredFromThePlayButton) {
    Boot();
    // Start-up may open a level directly or stop at the menu, and both are accepted; the loop
    // below taps Play only if the menu is there.
    ASSERT_TRUE(StepUntil([&] { return LevelRunning() || MenuReady(); })) << "start-up never opened a scene";
    // From level 15 interstitials would follow the wins; this run is about the levels (the ads
    // have their own end-to-end runs), so the remote record switches them off.
    RemoteValues::InterstitialAdData.IsActive = false;
    int introsShown = 0;
    for (int level = 1; level <= LEVELS_PER_LANGUAGE; ++level) {
        // Can be false just for the first level. WinLevel ends with the menu ready, so later
        // rounds come through here.
        if (MenuReady()) {
            if (_app->GetDataScope()->ShouldShowNextChapter()) {
                // The chapter's last win: the level-completed screen offers the next chapter instead.
                ASSERT_TRUE(StepUntil([&] { return Menu()->GetPlayOnButtonObject() != nullptr; })) << "no next-chapter offer";
                const auto* caption = Menu()->GetPlayOnButtonObject()->GetComponentInChildren<VorelText>();
                ASSERT_NE(caption, nullptr);
                EXPECT_EQ(caption->GetText(), LocalizationSystem::Localize("id_next_chapter"));
            } else {
                // The pattern comes from the localization data at run time, so fmt::runtime is
                // needed to get past fmt's compile-time format check.
                EXPECT_EQ(Menu()->GetLevelText(),
                          fmt::format(fmt::runtime(LocalizationSystem::Localize("id_level_number")), level));
            }
            // One language run needs this check just once, and level 2 is reached by way of the
            // menu because WinLevel has returned there.
            if (level == 2) {
                // A held menu lock swallows the tap.
                ASSERT_TRUE(StepUntil([&] { return !InputLock::MainMenuInputLock().IsLocked(); }));
                InputLock::MainMenuInputLock().Increase("test");
                ASSERT_NO_FATAL_FAILURE(Tap(PlayButtonScreenPoint()));
                // Gives a wrongly accepted tap time to start leaving the menu; checking at once
                // could pass before anything had happened.
                StepUntil([] { return false; }, 30);
                EXPECT_TRUE(MenuReady()) << "Play opened a level while the menu was locked";
                // Has to match the Increase above with the same key, or TapPlay would wait for the
                // lock until it times out.
                InputLock::MainMenuInputLock().Decrease("test");
            }
            // From its start level the leaderboard introduces itself first, once.
            UIManager& ui = *_app->GetDependencyInjector().GetDependency<UIManager>();
            // Asked before waiting, so that an intro is required, and counted, just when the
            // manager says it is due.
            if (_app->GetDependencyInjector().GetDependency<LeaderboardManager>()->ShouldShowIntro()) {
                ASSERT_TRUE(StepUntil([&] { return testsupport::IsLeaderboardIntroOpen(ui); }))
                    << GetParam().name << " level " << level << ": the due leaderboard intro never showed";
                ++introsShown;
            }
            // Called whether or not an intro was due. The lambda wraps StepUntil because a member
            // template cannot be passed as a callable itself; it also fills in the default frame
            // limit.
            ASSERT_TRUE(
                testsupport::ClickThroughLeaderboardIntro(ui, [&](std::function<bool()> done) { return StepUntil(done); }))
                << GetParam().name << " level " << level << ": the leaderboard intro did not let go";
            ASSERT_NO_FATAL_FAILURE(TapPlay());
        }
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }))
            << GetParam().name << " level " << level << ": the Play button did not open the level";
        ASSERT_NO_FATAL_FAILURE(WinLevel(level));
    }
    // The intro is expected once if its start level falls within the run: a start level of 10
    // expects 1, one of 25 expects 0. A second showing would fail here too.
    EXPECT_EQ(introsShown, RemoteValues::LeaderboardData.StartLevel <= LEVELS_PER_LANGUAGE ? 1 : 0);
    // After the last win no holder may have left the gameplay lock raised.
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
}

// The last argument names each test after its language, so a single one can be picked with a
// filter ending in, for example, /german.
INSTANTIATE_TEST_SUITE_P(
    Languages, CampaignLanguagesE2ETest,
    ::testing::Values(LanguageCase{SystemLanguage::English, "english"}, LanguageCase{SystemLanguage::Spanish, "spanish"},
                      LanguageCase{SystemLanguage::German, "german"}, LanguageCase{SystemLanguage::French, "french"},
                      LanguageCase{SystemLanguage::Portuguese, "portuguese"}, LanguageCase{SystemLanguage::Turkish, "turkish"},
                      LanguageCase{SystemLanguage::Russian, "russian"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

}  // namespace
