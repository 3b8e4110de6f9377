// A daily-puzzle word completed by hint boosters in the real gameplay scope is judged for the
// day's gem like a swiped word.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "engine/scene/GameObject.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GameplayTestApp.h"

namespace {

// Every test runs against a started application of its own over an empty directory. TearDown
// destroys the application before it removes the directory, so the files stay in place for as long
// as the application lives.
class BoosterDailyGemEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        // Ids come round again, so a directory left by an earlier run is removed first.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_booster_gem_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        ASSERT_TRUE(_app->IsStarted());
    }
    void TearDown() override {
        _app.reset();
        std::filesystem::remove_all(_dir);
    }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
};

}  // namespace

TEST_F(BoosterDailyGemEndToEndTest, AWordCompletedByHintsIsJudgedForTheGem) {
    GameplayScope& scope = _app->CreateGameplayScope(GameMode::DailyPuzzle);
    // The null save makes this a fresh start, with neither word collected.
    scope.GetGameManager().StartGame(3, MakeLevel({u"CAT", u"DOG"}, {u"CAT", u"DOG"}), nullptr, &scope.GetInGameBoosterManager(),
                                     GameMode::DailyPuzzle);
    _app->Steps(60);
    auto* daily = scope.GetDependencyInjector().GetDependency<DailyPuzzleManager>();
    ASSERT_TRUE(daily->IsSessionActive());
    ASSERT_FALSE(daily->CurrentGemWord().empty());

    DataScope* data = scope.GetDataScope();
    // One hint for each letter: both targets have three letters, so three hints can finish one
    // word but not both.
    ASSERT_TRUE(data->UpdateInventoryItemAmount(static_cast<int>(ItemType::Hint), 3, "test"));
    engine::GameObject& button = engine::GameObject::Create("HintButton");
    ObjectiveService& objectives = scope.GetObjectiveService();
    // The loop stops as soon as a word is collected, so a word finished early leaves the remaining
    // hints unused.
    for (int hint = 0; hint < 3 && objectives.GetCollectedTargetWords().empty(); ++hint) {
        ASSERT_TRUE(scope.GetInGameBoosterManager().ActivateHintBooster(&button.GetTransform()));
        _app->Steps(120);
    }
    engine::GameObject::Destroy(button);

    const std::vector<std::u16string> collected = objectives.GetCollectedTargetWords();
    ASSERT_EQ(collected.size(), 1u) << "three hints on the gem word complete it";
    // Either verdict passes, gem or no gem; what counts is that the word does not stay Pending.
    EXPECT_NE(daily->GetGemResult(collected.front()), DailyPuzzleGemResult::Pending);
    EXPECT_EQ(daily->GetGemEarnedFlagsInOrder().size(), 1u);
    // One of the two targets is still open, so the judging seen above cannot come from the end of
    // the level.
    EXPECT_FALSE(scope.GetGameManager().IsLevelWon());
}
