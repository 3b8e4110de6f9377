/*
 * Runs the frame-rate sampler as a routine on a host component, stepping a frame loop over a
 * headless backend so that no real time passes. Results arrive through a callback and are
 * collected in the fixture, where the tests check the average, the once-per-source rule and the
 * rounding.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/ScopeSystem/FpsSampler.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

class SamplerHost final : public engine::Component {};

class FpsSamplerTest : public ::testing::Test {
protected:
    // Scene and time are static state shared between tests, so both are reset before the host is
    // created.
    void SetUp() override {
        engine::Scene::Clear();
        engine::Time::Reset();
        _host = &engine::GameObject::Create("Host").AddComponent<SamplerHost>();
    }
    void TearDown() override { _loop.Shutdown(); }

    // Runs one sample to its end at the backend's fixed 60 Hz step.
    void Sample(const std::string& source, float warmup, float session, int maxFrames = 60 * 20) {
        _sampler.SetSampleData(source, warmup, session);
        auto handle = _host->StartRoutine(_sampler.StartFpsSamplerRoutine([this](double average, const std::string& sampled) {
            _results.push_back({average, sampled});
        }));
        // The frame cap keeps a routine that never ends from hanging the test. The default is 1200
        // frames, or 20 seconds at 60 Hz, while a 1 + 7 second sample needs about 480.
        for (int i = 0; i < maxFrames && engine::RoutineScheduler::IsRunning(handle); ++i) _loop.Step();
    }

    struct Result {
        double average;
        std::string source;
    };
    // Must stay declared above the loop, which is constructed from it.
    engine::platform::HeadlessBackend _backend;
    engine::FrameLoop _loop{_backend};
    SamplerHost* _host = nullptr;
    FpsSampler _sampler;
    std::vector<Result> _results;
};

TEST_F(FpsSamplerTest, ASteadySixtyFramesASecondSampleReportsSixtyOnceForItsSource) {
    Sample("gameplay", 1.0f, 7.0f);
    ASSERT_EQ(_results.size(), 1u);
    EXPECT_NEAR(_results[0].average, 60.0, 1.0);
    EXPECT_EQ(_results[0].source, "gameplay");
    EXPECT_TRUE(_sampler.WasSent("gameplay"));

    Sample("gameplay", 1.0f, 7.0f);
    EXPECT_EQ(_results.size(), 1u) << "a source is reported once per run";
    Sample("main_menu", 0.0f, 2.0f);
    EXPECT_EQ(_results.size(), 2u);
}

TEST_F(FpsSamplerTest, ASessionShorterThanOneSecondEndsWithoutResultAndLeavesTheSourceOpen) {
    Sample("main_menu", 0.0f, 0.5f);
    EXPECT_TRUE(_results.empty());
    EXPECT_FALSE(_sampler.WasSent("main_menu"));
}

TEST(FpsSamplerRoundingTest, RoundsHalvesAwayFromZeroAtTwoDecimals) {
    // 30.125 is exact in binary, so this is a true tie: 3012.5 hundredths become 3013, where
    // rounding half to even would give 3012.
    EXPECT_DOUBLE_EQ(FpsSampler::RoundTwoDecimals(-30.125), -30.13);
    EXPECT_DOUBLE_EQ(FpsSampler::RoundTwoDecimals(59.994), 59.99);
    EXPECT_DOUBLE_EQ(FpsSampler::RoundTwoDecimals(30.125), 30.13);
}

}  // namespace
