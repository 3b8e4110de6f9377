/*
 * Checks how the notice animation settings are read: from the shipped asset, from a partial JSON
 * document, from damaged documents, and from an assets directory whose file is missing or bad.
 * Data::FromJson answers a document it refuses with an empty optional, while Data::Load falls back
 * to the built-in defaults. Both explain the trouble in the log, so a LogCapture has to be alive
 * while they run.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "GameplayScope/UI/InGamePanel/NoThreeLetterNotificationAnimationData.h"
#include "engine/io/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Data = NoThreeLetterNotificationAnimationData;

TEST(NoticeAnimationDataTest, TheShippedAssetLoadsWithTheTimingsThePanelPlays) {
    // The fallback test below expects the same delay and move amount from the defaults, so the
    // numbers alone would not show that the asset was read; the missing log line does.
    LogCapture log;
    const Data data = Data::Load();
    EXPECT_FALSE(log.Contains("notice animation data"));
    EXPECT_FLOAT_EQ(data.GameStartDelay, 0.7f);
    EXPECT_FLOAT_EQ(data.ScaleUpStartTime, 0.0f);
    EXPECT_FLOAT_EQ(data.ScaleUpDuration, 0.25f);
    EXPECT_FLOAT_EQ(data.FadeOutStartTime, 0.25f);
    EXPECT_FLOAT_EQ(data.FadeOutDuration, 0.2f);
    EXPECT_EQ(data.FadeOutEase, engine::Ease::InSine);
    EXPECT_FLOAT_EQ(data.MoveUpStartTime, 0.25f);
    EXPECT_FLOAT_EQ(data.MoveUpAmount, 100.0f);
    EXPECT_FLOAT_EQ(data.MoveUpDuration, 0.2f);
    // Both curves ease in and out between (0, 0) and (1, 1).
    for (const engine::AnimationCurve* curve : {&data.ScaleUpCurve, &data.MoveUpCurve}) {
        EXPECT_FLOAT_EQ(curve->Evaluate(0.0f), 0.0f);
        EXPECT_FLOAT_EQ(curve->Evaluate(0.5f), 0.5f);
        EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), 1.0f);
        // A straight line would pass the three checks above; an eased start stays below it, so 0.1
        // must give less than 0.1.
        EXPECT_LT(curve->Evaluate(0.1f), 0.1f);
    }
}

TEST(NoticeAnimationDataTest, AFieldLeftOutKeepsItsDefaultAndAGivenOneWins) {
    const auto data = Data::FromJson(nlohmann::json::parse(
        R"({"GameStartDelay": 0.4, "FadeOutEase": "OutQuad", "MoveUpAmount": -20,
            "MoveUpCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}})"));
    ASSERT_TRUE(data.has_value());
    EXPECT_FLOAT_EQ(data->GameStartDelay, 0.4f);
    EXPECT_EQ(data->FadeOutEase, engine::Ease::OutQuad);
    EXPECT_FLOAT_EQ(data->MoveUpAmount, -20.0f);  // a notice may as well sink
    EXPECT_FLOAT_EQ(data->MoveUpCurve.Evaluate(1.0f), 2.0f);
    // Neither duration is in the document, so both must come from the defaults.
    EXPECT_FLOAT_EQ(data->ScaleUpDuration, 0.25f);
    EXPECT_FLOAT_EQ(data->FadeOutDuration, 0.2f);
}

TEST(NoticeAnimationDataTest, ADamagedDocumentIsRefusedWithTheReasonLogged) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"([1, 2])", "not an object"},
        {R"({"ScaleUpDuration": "long"})", "damaged"},
        {R"({"FadeOutDuration": -0.2})", "FadeOutDuration is not a time"},
        {R"({"FadeOutEase": "Wobbly"})", "FadeOutEase names no ease"},
        {R"({"ScaleUpCurve": {"keys": []}})", "ScaleUpCurve has no keys"},
        {R"({"MoveUpCurve": {"frames": []}})", "damaged"},
        {R"({"MoveUpCurve": {"keys": [{"value": 1}]}})", "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture for each case, as several expect "damaged" and an earlier line would
        // satisfy a later check.
        LogCapture log;
        // Each text is valid JSON, so parse succeeds and the refusal comes from FromJson.
        EXPECT_FALSE(Data::FromJson(nlohmann::json::parse(c.json)).has_value());
        EXPECT_TRUE(log.Contains(c.reason));
    }
}

TEST(NoticeAnimationDataTest, AMissingOrUnreadableAssetFallsBackToTheDefaultsWithALoggedError) {
    const TempDir scratch;
    const std::filesystem::path& dir = scratch.Path();
    std::filesystem::create_directories(dir / "Data/UI");
    // The assets directory outlives the test, so it is remembered here and put back right after
    // each Load, before any check.
    const std::filesystem::path previous = engine::io::Files::AssetsDir();
    // The rounds are no file, JSON cut off in the middle, and JSON that parses but holds a
    // negative time.
    for (const char* content : {static_cast<const char*>(nullptr), "{\"GameStartDelay\": 0.1,", "{\"GameStartDelay\": -1}"}) {
        SCOPED_TRACE(content != nullptr ? content : "(no file)");
        const std::filesystem::path file = dir / (std::string(Data::RESOURCE_PATH) + ".json");
        std::filesystem::remove(file);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // Load reads it.
        if (content != nullptr) std::ofstream(file) << content;
        engine::io::Files::SetAssetsDir(dir);
        LogCapture log;
        const Data data = Data::Load();
        engine::io::Files::SetAssetsDir(previous);
        EXPECT_FLOAT_EQ(data.GameStartDelay, 0.7f);
        EXPECT_FLOAT_EQ(data.MoveUpAmount, 100.0f);
        EXPECT_TRUE(log.Contains("default notice animation data") || log.Contains("using the defaults"));
    }
}

}  // namespace
