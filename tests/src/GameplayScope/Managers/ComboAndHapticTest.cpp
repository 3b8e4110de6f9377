/*
 * Checks which haptic preset each game event gives on Android and on iOS, and when a run of
 * correct words shows a banner instead of the plain streak. The combo tests drive a real
 * ComboManager component but hand it a presenter that only records, so a word leaves a trace of
 * what it asked to show. CorrectWord registers a word, passes the result to the display call and
 * turns the recording into a short text to compare. The combo settings are global remote values,
 * so the fixture resets them before and after each test, and a test sets them before its first
 * word.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/HapticConstants.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "GameplayScope/Managers/ComboManager.h"
#include "engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "support/ScopedOverride.h"

namespace {

using Preset = HapticConstants::Preset;

struct HapticCase {
    const char* name;
    // The platform is an argument of the getter, so both columns of the table can be checked on
    // one machine.
    Preset (*get)(bool android);
    Preset android;
    Preset ios;
};

TEST(HapticConstantsTest, EachEventHasItsPresetPerPlatform) {
    const HapticCase cases[] = {
        {"level win", HapticConstants::LevelWinHaptic, Preset::MediumImpact, Preset::Success},
        {"level lose", HapticConstants::LevelLoseHaptic, Preset::MediumImpact, Preset::Failure},
        {"currency hit", HapticConstants::CurrencyCollectHitHaptic, Preset::None, Preset::LightImpact},
        {"stack end", HapticConstants::StackCollectEndHaptic, Preset::RigidImpact, Preset::LightImpact},
        {"objective hit", HapticConstants::ObjectiveCollectHitHaptic, Preset::RigidImpact, Preset::LightImpact},
        {"letter select", HapticConstants::LetterSelectHaptic, Preset::None, Preset::Selection},
        {"letter release", HapticConstants::LetterReleaseHaptic, Preset::LightImpact, Preset::LightImpact},
        {"booster hit", HapticConstants::BoosterHitHaptic, Preset::None, Preset::LightImpact},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.get(true), c.android) << c.name;
        EXPECT_EQ(c.get(false), c.ios) << c.name;
    }
    EXPECT_EQ(HapticConstants::BUTTON_GENERIC_HAPTIC, Preset::Selection);
    // The library's numbering, which stored settings and tools rely on.
    EXPECT_EQ(static_cast<int>(Preset::None), -1);
    EXPECT_EQ(static_cast<int>(Preset::SoftImpact), 8);
}

TEST(HapticConstantsTest, TunedPresetsAreReadOnEveryCall) {
    // The getter has to read the tuned value at the call: a copy taken earlier would still answer
    // None for Android. The iOS preset has its own value and must not move with it.
    ScopedOverride<Preset> booster(HapticConstants::BoosterHitHapticAndroid, Preset::HeavyImpact);
    EXPECT_EQ(HapticConstants::BoosterHitHaptic(true), Preset::HeavyImpact);
    EXPECT_EQ(HapticConstants::BoosterHitHaptic(false), Preset::LightImpact);
}

// Records what the banner and the board were asked to show, as one line per word.
class RecordingPresenter : public ComboManager::Presenter {
public:
    // One entry per ShowBanner call, such as "banner 3 look 0" for a streak of three with the
    // first look.
    std::vector<std::string> shown;
    int hides = 0;
    int slideOuts = 0;
    bool streakThisWord = false;

    void HideInstant() override { ++hides; }
    void PositionAtFirstTargetWord() override {}
    void ShowBanner(int streak, int look) override {
        shown.push_back("banner " + std::to_string(streak) + " look " + std::to_string(look));
    }
    void SlideOut() override { ++slideOuts; }
    void PlayBackgroundGlowEffect() override {}
    void PlayStreakEffect() override { streakThisWord = true; }
    void PlayComboScreenEffect() override {}
};

class ComboManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RemoteValues::ResetForTests();
        // The component belongs to its game object and the fixture only borrows it. The presenter
        // is a fixture member and is set before any word is registered.
        combo = &engine::GameObject::Create("Combo").AddComponent<ComboManager>();
        combo->SetPresenter(&presenter);
    }
    void TearDown() override {
        RemoteValues::ResetForTests();
        EngineFixture::TearDown();
    }
    // One collected word as the collect manager plays it; "streak" or the banner line.
    std::string CorrectWord(int campaignLevel = 10) {
        presenter.streakThisWord = false;
        // A banner is recognised by the list growing during the call. Looking at the last entry
        // alone would report the banner of an earlier word again.
        const size_t banners = presenter.shown.size();
        combo->TryShowComboOrStreak(combo->RegisterCorrectWord(), campaignLevel);
        return presenter.shown.size() > banners ? presenter.shown.back() : std::string("streak");
    }

    RecordingPresenter presenter;
    ComboManager* combo = nullptr;
};

TEST_F(ComboManagerTest, TheIntervalPicksWhichWordsOfAStreakShowTheBanner) {
    struct Case {
        const char* name;
        ComboData data;
        int campaignLevel;
        std::vector<std::string> words;
    };
    // The data reads: active, first campaign level, interval. With interval 3 the banners come at
    // streaks 3 and 6, and the look counts banners rather than words, hence looks 0 and 1.
    // Intervals 0 and 1 behave alike, since a single word is no combo yet. A first level of 11
    // keeps level 10 without banners, while a first level of 10 lets it in.
    const Case cases[] = {
        {"every third word", {true, 1, 3}, 10, {"streak", "streak", "banner 3 look 0", "streak", "streak", "banner 6 look 1"}},
        {"interval 0: every word from the second",
         {true, 1, 0},
         10,
         {"streak", "banner 2 look 0", "banner 3 look 1", "banner 4 look 2"}},
        {"interval 1: every word from the second", {true, 1, 1}, 10, {"streak", "banner 2 look 0", "banner 3 look 1"}},
        {"below the first level", {true, 11, 0}, 10, {"streak", "streak", "streak"}},
        {"record inactive", {false, 1, 0}, 10, {"streak", "streak", "streak"}},
        {"the first level itself counts", {true, 10, 2}, 10, {"streak", "banner 2 look 0"}},
    };
    for (const auto& c : cases) {
        // Each case expects to begin at streak 1 and look 0, so the streak and the looks of the
        // case before have to go.
        combo->Reset();
        RemoteValues::ComboData = c.data;
        std::vector<std::string> words;
        for (size_t i = 0; i < c.words.size(); ++i) words.push_back(CorrectWord(c.campaignLevel));
        EXPECT_EQ(words, c.words) << c.name;
    }
}

TEST_F(ComboManagerTest, AWrongWordStartsTheStreakAndTheLooksAgain) {
    RemoteValues::ComboData = {true, 1, 0};
    EXPECT_EQ(CorrectWord(), "streak");
    EXPECT_EQ(CorrectWord(), "banner 2 look 0");
    EXPECT_EQ(CorrectWord(), "banner 3 look 1");
    // Looks 0 and 1 have been shown by now. After the wrong word the next banner takes two words
    // again and shows look 0, not look 2.
    combo->RegisterWrongWord();
    EXPECT_EQ(combo->Streak(), 0);
    EXPECT_EQ(CorrectWord(), "streak");
    EXPECT_EQ(CorrectWord(), "banner 2 look 0");
}

TEST_F(ComboManagerTest, ANewBannerReplacesTheShownOneAndRestartsItsSecond) {
    RemoteValues::ComboData = {true, 1, 0};
    CorrectWord();
    CorrectWord();  // banner shows
    Frames(40);     // 2/3 of its second
    // Earlier words may have hidden the banner as well, so only the difference made by the next
    // word is checked.
    const int hidesBefore = presenter.hides;
    CorrectWord();  // replaces it at once
    EXPECT_EQ(presenter.hides, hidesBefore + 1);
    // 80 frames have now passed since the first banner but only 40 since the second. A timer still
    // running for the first banner would have slid it out at frame 60.
    Frames(40);
    EXPECT_EQ(presenter.slideOuts, 0) << "the second restarted with the new banner";
    // That makes 70 frames since the second banner, just past its second, so exactly one slide-out
    // is due.
    Frames(30);
    EXPECT_EQ(presenter.slideOuts, 1);
    EXPECT_FALSE(combo->IsHidePending());
}

}  // namespace
