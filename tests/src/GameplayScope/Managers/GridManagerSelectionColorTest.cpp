// The board's selection colour: set 0 in daily puzzles, otherwise the set the active chapter's
// background names.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/io/Bundle.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GridTestScope.h"

namespace {

// An empty component, needed only because a routine is started on a component.
class RoutineRunner : public engine::Component {};

// Runs the grid scope with a real resources scope over a temporary asset folder that holds a
// single background bundle, so the tests decide which chapter's colour can be found.
class GridSelectionColorTest : public gridtest::GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        _savedList = RemoteValues::BackgroundList;
        // Three entries make the index arithmetic visible: index 0 names background 1, index 1
        // names background 2, and index 4 wraps to 4 % 3 = 1, again background 2.
        RemoteValues::BackgroundList = {1, 2, 3};
        _assets = _dir / "assets";
        engine::io::Files::SetAssetsDir(_assets);
        // Chapter index 1 shows background 2, whose selection set is 2.
        const std::string definition = R"({"BackgroundSprite":"chapter_two","SelectionColorId":2})";
        ASSERT_TRUE(engine::io::Bundle::PackToFile(_assets / "AssetResources/backgrounds/2.abundle",
                                                   {{"BackgroundDefinitionData.json", {definition.begin(), definition.end()}}}));
        _resources = std::make_unique<ResourcesScope>(_scope.get());
        _scope->SetDependencies(_scope->_data.get(), _resources.get());
        _scope->_data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, 1);
    }
    // The scope lets go of the resources before they are destroyed, so it never holds a dangling
    // pointer. The resources in turn go before the base fixture takes down the scope they were
    // created with.
    void TearDown() override {
        _scope->SetDependencies(_scope->_data.get(), nullptr);
        _resources.reset();
        engine::io::Files::SetAssetsDir({});
        RemoteValues::BackgroundList = _savedList;
        GridFixture::TearDown();
    }
    // Drives the asynchronous load for at most 120 frames. A failed assertion here leaves only
    // this helper, and the calling test carries on.
    void LoadChapterBackground(int backgroundIndex) {
        auto& object = engine::GameObject::Create("runner");
        // The flag is shared because the routine may outlive this function when the load does not
        // finish in time.
        auto done = std::make_shared<bool>(false);
        object.AddComponent<RoutineRunner>().StartRoutine(
            Finish(_resources->LoadGameplayBackgroundAsync(backgroundIndex, [](engine::ui::Sprite) {}), done));
        for (int i = 0; i < 120 && !*done; ++i) Frames(1);
        ASSERT_TRUE(*done);
    }
    // Both parameters are taken by value, so they live in the coroutine's own frame across the
    // wait.
    static engine::Routine Finish(engine::Routine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }
    WordLetterColor Set(int id) const { return _resources->GetWordLetterColors().SelectionColors.at(static_cast<size_t>(id)); }

    std::filesystem::path _assets;
    std::unique_ptr<ResourcesScope> _resources;
    std::vector<int> _savedList;
};

TEST_F(GridSelectionColorTest, CampaignBoardsFollowTheChapterAndDailyBoardsKeepSetZero) {
    // If the two sets were equal, none of the checks below could tell them apart.
    ASSERT_NE(Set(2), Set(0));
    EXPECT_EQ(Grid().GetSelectionColor(), Set(0)) << "the chapter's background is not in memory yet";

    LoadChapterBackground(1);
    EXPECT_EQ(Grid().GetSelectionColor(), Set(2));
    // Index 0 names background 1, for which no bundle was packed, so the colour falls back to set
    // 0.
    _scope->_data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, 0);
    EXPECT_EQ(Grid().GetSelectionColor(), Set(0)) << "chapter 0's background is not loaded";
    _scope->_data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, 4);
    EXPECT_EQ(Grid().GetSelectionColor(), Set(2)) << "index 4 wraps onto background 2";
    _scope->_data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, 1);

    _scope->_daily->BeginSession({u"CAT"});
    EXPECT_EQ(Grid().GetSelectionColor(), Set(0)) << "a daily session";
    // Ending the session brings set 2 back without touching the chapter index, so the daily rule
    // only overrides the chapter's colour.
    _scope->_daily->EndSession();
    EXPECT_EQ(Grid().GetSelectionColor(), Set(2));

    // Both builds use the same level, so the game mode alone accounts for the different tile
    // colours.
    const LevelData level = MakeLevel({u"CAT", u"DOG", u"ARE"}, {u"CAT", u"DOG", u"ARE"});
    _scope->Build(level, GameMode::Campaign);
    ASSERT_NE(Tile(0, 0), nullptr);
    EXPECT_EQ(Tile(0, 0)->GetSelectionColor(), Set(2));
    // The daily board takes its tiles' look before its session begins.
    _scope->Build(level, GameMode::DailyPuzzle);
    ASSERT_NE(Tile(0, 0), nullptr);
    EXPECT_EQ(Tile(0, 0)->GetSelectionColor(), Set(0));
}

}  // namespace
