// The shipped clip list gives every named sound, every letter tap and every tile material's
// break a clip that exists.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Data/AudioClipList.h"
#include "ApplicationScope/Managers/MusicType.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "Core/UISystem/Data/SoundType.h"
#include "ResourcesScope/ResourcesScope.h"
#include "tests/support/GameplayTestApp.h"

namespace {

// Starts the whole app for each test, so the list under test is the one the game loads from its
// resources and not one built by hand.
class ShippedAudioClipListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time apart. The folder is removed first in
        // case an earlier run with the same id left files behind.
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_audio_clips_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        ASSERT_TRUE(_app->IsStarted());
    }
    void TearDown() override {
        // The app goes first, so that it no longer uses the folder when that is deleted.
        _app.reset();
        std::filesystem::remove_all(_dir);
    }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
};

TEST_F(ShippedAudioClipListTest, EverySoundTapMaterialBreakAndMusicHasAClip) {
    SoundManager& sound = *_app->App().GetSoundManager();
    const auto& asset = _app->App().GetResourcesScope()->GetAudioClipList();
    ASSERT_TRUE(asset.has_value()) << "no clip list shipped";
    EXPECT_EQ(asset->size(), 63u);
    const AudioClipList list = sound.GetAudioClipList();
    // Starts at 1, so the entry at index 0 needs no clip. Two things can go wrong for the rest:
    // the name is not in the list, or it is there but leads to no clip.
    for (size_t i = 1; i < SOUND_TYPE_NAMES.size(); ++i) {
        const auto type = static_cast<SoundType>(i);
        EXPECT_TRUE(asset->contains(ToClipName(type))) << ToClipName(type) << " is missing";
        EXPECT_NE(list.GetAudioClip(type), nullptr) << ToClipName(type) << " names no clip";
    }
    // Relies on the materials being numbered from 0 with Pumpkin as the last; one added after it
    // would not be checked until this bound moves.
    for (int material = 0; material <= static_cast<int>(LetterVisualType::Pumpkin); ++material) {
        EXPECT_NE(list.GetTileBreakClip(static_cast<LetterVisualType>(material)), nullptr) << "material " << material;
    }
    for (const MusicType music : {MusicType::MainMenu, MusicType::Gameplay}) EXPECT_NE(list.GetAudioClip(music), nullptr);
    const auto taps = list.GetLetterTapClips();
    ASSERT_GE(taps.size(), 6u) << "a tap per letter of an ordinary word";
    for (const auto& tap : taps) EXPECT_NE(tap, nullptr);

    // Goes on to 12 letters, twice the smallest number of taps accepted above, and no selection
    // may report missing taps.
    for (int selected = 1; selected <= 12; ++selected) sound.PlayLetterTap(selected);
    EXPECT_FALSE(_app->Logged("LetterTaps is not configured"));
}

}  // namespace
