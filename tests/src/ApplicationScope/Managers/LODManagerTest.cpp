/*
 * Checks how the LOD manager turns processor clock and memory into a score, and the score into a
 * quality preset, shadows and a frame rate. Tests override the device record, call the manager and
 * read its static score, the application's target frame rate, the log and the analytics events.
 * Score, quality type, remote values and device record are all shared between tests, so SetUp
 * gives them known values and TearDown puts them back.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/Managers/LODManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

class LODManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        services::IAnalyticsService::SetCurrent(&analytics);
        TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
        TavrixAnalytics::Initialize();
        scope->CreateManager(lod, engine::GameObject::Create("Managers"));
        lod->Initialize();
        LODManager::LodScore = 0;
        RemoteValues::ShadowActive = true;
        // The expected presets depend on this limit: a score must be above 32 to get the high one.
        RemoteValues::LODLimitScore = 32;
    }
    void TearDown() override {
        services::IAnalyticsService::SetCurrent(nullptr);
        engine::Device::Reset();
        LODManager::LodScore = 0;
        LODManager::CurrentQualityType = LODManager::QualityType::High;
        RemoteValues::ShadowActive = false;
        RemoteValues::LODLimitScore = 0;
        ServicesTest::TearDown();
    }

    // Starts from the current record and changes two readings, so the other fields keep their
    // values.
    static void SetDevice(int processorMHz, int memoryMB) {
        engine::DeviceRecord device = engine::Device::Current();
        device.processorFrequencyMHz = processorMHz;
        device.systemMemoryMB = memoryMB;
        engine::Device::Override(device);
    }

    // Filters by name because the service records other events too; the records are returned as
    // copies.
    std::vector<nlohmann::json> ScoreEvents() const {
        std::vector<nlohmann::json> events;
        for (const auto& record : analytics.Received()) {
            if (record["name"] == "lod_score") events.push_back(record);
        }
        return events;
    }

    services::LocalAnalyticsService analytics;
    LODManager* lod = nullptr;
};

TEST_F(LODManagerTest, TheScoreFromClockAndMemoryPicksPresetShadowsAndFrameRate) {
    // The expected scores equal clock / 100 plus memory / 512 in whole numbers: 2000 MHz and 4096
    // MB give 20 + 8 = 28. With 8191 MB the second part is 15 instead of 16, so 2800 MHz gives 43
    // and not 44.
    struct Case {
        int mhz, mb;
        bool shadowActive;
        int score, preset;
        LODManager::QualityType quality;
        // Goes with the preset: 0 is the only one that is not a low device, and 2 the only one
        // that runs at 30.
        bool lowDevice;
        int frameRate;
    };
    using Q = LODManager::QualityType;
    const Case cases[] = {
        {2000, 4096, true, 28, 1, Q::Low, true, 60},      // below the limit: low shadows
        {1800, 2048, true, 22, 2, Q::VeryLow, true, 30},  // at the very-low line on Android
        {1900, 2048, true, 23, 1, Q::Low, true, 60},      // one above it
        {2800, 8192, true, 44, 0, Q::High, false, 60},    // above the limit
        {2400, 4096, true, 32, 1, Q::Low, true, 60},      // equal to the limit is not enough
        {2800, 8192, false, 44, 1, Q::Low, true, 60},     // shadows off: still scored, so not taken for the weakest
        {2800, 8191, true, 43, 0, Q::High, false, 60},    // divisions truncate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mhz << " MHz, " << c.mb << " MB, shadows " << c.shadowActive);
        // Cleared for each case, so the score checked below comes from this device and not from
        // the one before.
        LODManager::LodScore = 0;
        SetDevice(c.mhz, c.mb);
        RemoteValues::ShadowActive = c.shadowActive;
        lod->SetShadows();
        EXPECT_EQ(LODManager::LodScore, c.score);
        EXPECT_EQ(lod->QualityLevel(), c.preset);
        EXPECT_EQ(lod->GetQualityType(), c.quality);
        EXPECT_EQ(lod->IsLowDevice(), c.lowDevice);
        EXPECT_EQ(engine::Application::TargetFrameRate(), c.frameRate);
    }
    EXPECT_TRUE(Logged("[Info][LOD]: LOD Calculated Value: 28"));
    EXPECT_TRUE(Logged("[Info][LOD]: Shadows Quality Level: High"));
    EXPECT_TRUE(Logged("[Info][LOD]: Shadows Quality Level: Low"));
}

TEST_F(LODManagerTest, TheScoreEventCarriesBothReadingsAndIsNotSentWhenOneIsUnknown) {
    SetDevice(2000, 4096);
    // 28 is below the limit of 32. The question itself calculates the score and sends the event
    // counted next.
    EXPECT_FALSE(lod->IsDevicePerformanceSufficient());
    auto events = ScoreEvents();
    ASSERT_EQ(events.size(), 1u);
    // The parameters arrive as a list of name and value pairs; the map makes the checks
    // independent of their order.
    std::map<std::string, nlohmann::json> sent;
    for (const auto& parameter : events[0]["parameters"]) sent[parameter["name"]] = parameter["value"];
    EXPECT_EQ(sent["calculated_value"], 28);
    EXPECT_EQ(sent["cpu_mhz"], 2000);
    EXPECT_EQ(sent["ram_mb"], 4096);

    // A device that reports no clock still gets a score from its memory, but no event.
    SetDevice(0, 16384);
    // 0 + 16384 / 512 = 32, which only equals the limit and so is still not sufficient. The event
    // count stays at the one sent for the first device.
    EXPECT_FALSE(lod->IsDevicePerformanceSufficient());
    EXPECT_EQ(LODManager::LodScore, 32);
    EXPECT_EQ(ScoreEvents().size(), 1u);
}

TEST_F(LODManagerTest, AGameplaySampleRestoresTheVeryLowFrameRateAndOtherSourcesAreIgnored) {
    SetDevice(1800, 2048);
    lod->SetShadows();
    // SetShadows has just chosen 30 for this score of 22. Raising it to 60 by hand makes it
    // visible which of the two samples sets it back.
    engine::Application::SetTargetFrameRate(60);
    lod->SetAvgFps(41.5, "main_menu");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    lod->SetAvgFps(41.5, "gameplay");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
    EXPECT_TRUE(Logged("[Info][LOD]: Average FPS: 41.5 Target Frame Rate: 30 LOD Score: 22  Is Low Device: True"));
}

TEST_F(LODManagerTest, TheDesktopDeviceRecordReadsAClockAndMemory) {
    // Drops any override, so the readings come from the machine running the test. A clock of 0 is
    // accepted because it stands for an unknown reading, while memory has to be known.
    engine::Device::Reset();
    EXPECT_GT(engine::Device::SystemMemoryMB(), 0);
    EXPECT_GE(engine::Device::ProcessorFrequencyMHz(), 0);
}

}  // namespace
