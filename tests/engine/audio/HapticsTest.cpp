/*
 * Checks what Haptics records, forwards to the motor callback and reports as playing. That state
 * is static and shared by all tests, so the fixture resets it before and after each one, inside
 * the engine's own set-up and tear-down. Each test installs a motor callback before it plays
 * anything, then advances frames to let time pass.
 */
#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "engine/audio/Haptics.h"

using engine::HapticPattern;
using engine::Haptics;

class HapticsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Haptics::Reset();
    }
    void TearDown() override {
        Haptics::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(HapticsTest, PatternsAreRecordedInOrderAndNoneIsIgnored) {
    std::vector<HapticPattern> motor;
    Haptics::SetMotor([&](HapticPattern p) { motor.push_back(p); });
    Haptics::Play(HapticPattern::Selection);
    Haptics::Play(HapticPattern::None);
    // Frames between the two plays let the second timestamp be strictly later than the first.
    Frames(3);
    Haptics::Play(HapticPattern::LightImpact);
    ASSERT_EQ(Haptics::History().size(), 2u);
    EXPECT_EQ(Haptics::History()[0].pattern, HapticPattern::Selection);
    EXPECT_EQ(Haptics::History()[1].pattern, HapticPattern::LightImpact);
    EXPECT_GT(Haptics::History()[1].time, Haptics::History()[0].time);
    EXPECT_EQ(motor, (std::vector<HapticPattern>{HapticPattern::Selection, HapticPattern::LightImpact}));
}

TEST_F(HapticsTest, StopEndsAPatternInProgress) {
    std::vector<HapticPattern> motor;
    Haptics::SetMotor([&](HapticPattern p) { motor.push_back(p); });
    Haptics::Play(HapticPattern::Failure);
    EXPECT_TRUE(Haptics::IsPlaying());
    Haptics::Stop();
    EXPECT_FALSE(Haptics::IsPlaying());
    // Stopping reaches the motor as None, although a played None is dropped.
    EXPECT_EQ(motor.back(), HapticPattern::None);
    Haptics::Play(HapticPattern::Selection);
    Frames(60);
    EXPECT_FALSE(Haptics::IsPlaying());  // short patterns end by themselves
}
