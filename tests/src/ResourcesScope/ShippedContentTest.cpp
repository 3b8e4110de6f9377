/*
 * Runs the level lists, packaged levels and remote folder from the source tree through the real
 * loading code, with a local server in place of the content host, so a broken list or missing
 * level file fails here.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "LetterbreakPaths.h"
#include "tests/support/LevelSupplyTestSupport.h"
#include "tests/support/TestHttpServer.h"

namespace {

// The lists and levels the game ships, and the remote folder laid out as the hosts serve it.
class ShippedContentTest : public levelsupplytest::LevelSupplyFixture {
protected:
    // The base fixture is set up first, because the assets folder and host chosen here have to
    // replace whatever it put in place.
    void SetUp() override {
        LevelSupplyFixture::SetUp();
        const std::filesystem::path source(LETTERBREAK_SOURCE_DIR);
        engine::io::Files::SetAssetsDir(source / "data");
        _server.ServeDirectory("/cdn", source / "content" / "remote");
        SetSetting("primary_content_host", _server.Url("/cdn"));
    }
    testsupport::TestHttpServer _server;
};

TEST_F(ShippedContentTest, EveryListEntryIsALevelAndBothSourcesDeliver) {
    Build();
    Run(Levels().WaitForDailyFileReadCompletion());
    Run(Levels().WaitForSagaJourneyFileReadCompletion());
    Frames(5);

    const int length = Levels().GetLevelListLength();
    // More than 60 entries are required because level 61 is loaded below as the first one past the
    // packaged levels.
    ASSERT_GT(length, 60);
    // Level indexes start at 1 and include the length itself, while the daily list and the saga
    // pool start at 0. An id of 0 or less would mean an entry without a level.
    for (int index = 1; index <= length; ++index) ASSERT_GT(Levels().GetLevelIdByIndex(index), 0) << "index " << index;
    for (int i = 0; i < Levels().GetDailyLevelListLength(); ++i) ASSERT_GT(Levels().GetDailyLevelIdByListIndex(i), 0);
    ASSERT_GT(Levels().GetSagaJourneyLevelPoolLength(), 0);
    EXPECT_FALSE(Levels().GetBonusLevelDurations().empty());

    auto level = Load([this](auto callback) { return Levels().LoadLevelData(1, callback); });
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(_resources->WasLastLevelLoadedFromDownloaded());

    level = Load([this](auto callback) { return Levels().LoadLevelData(61, callback); });
    ASSERT_NE(level, nullptr) << "past the packaged levels the host serves them";
    EXPECT_TRUE(_resources->WasLastLevelLoadedFromDownloaded());

    EXPECT_NE(Load([this](auto callback) { return _resources->LoadDailyLevelDataByListIndex(0, callback); }), nullptr);
    EXPECT_NE(Load([this](auto callback) { return _resources->LoadSagaJourneyLevelDataByPoolIndex(0, callback); }), nullptr);
}

}  // namespace
