// The main panel's level-end parts through the whole game: the artwork opens with its three
// bursts, the character comes in with the timeline, the win melody plays only on that screen,
// and a return from a child panel shows the artwork opened without bursting again.
#include <gtest/gtest.h>

#include "ApplicationScope/Managers/SoundManager.h"
#include "MainMenuScope/UI/MainPanel/Views/LevelEndArtworkView.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace {

class MainPanelViewE2ETest : public menutest::MenuTestApp {
protected:
    void BootToMenu() {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    }

    bool AnyBurstPlaying() const {
        for (int i = 0; i < 3; ++i) {
            if (View().GetLevelEndArtworkView()->GetParticle(i)->IsPlaying()) return true;
        }
        return false;
    }
    bool IsInState(engine::ui::Animator* animator, const char* state) const {
        return animator != nullptr && animator->GetCurrentAnimatorStateInfo().IsName(state);
    }
    bool WinMelodyPlaying() const { return _app->GetSoundManager()->LevelCompletedSource()->IsPlaying(); }
};

TEST_F(MainPanelViewE2ETest, TheArtworkOpensWithItsBurstsTheCharacterComesInAndTheMelodyStaysOnThatScreen) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    EXPECT_FALSE(WinMelodyPlaying());
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    ASSERT_TRUE(View().IsLevelCompletedState());
    EXPECT_TRUE(IsInState(View().GetLevelEndArtworkAnimator(), MainPanel::OPEN_ANIMATION_STATE));
    EXPECT_FALSE(View().GetLevelEndCharacterImage()->ActiveInHierarchy()) << "the character waits for its moment";

    // Each burst starts from the artwork's own animation, the first one at once after the open.
    LevelEndArtworkView& artwork = *View().GetLevelEndArtworkView();
    bool burst[3] = {false, false, false};
    ASSERT_TRUE(StepUntil(
        [&] {
            for (int i = 0; i < 3; ++i) burst[i] = burst[i] || artwork.GetParticle(i)->IsPlaying();
            return burst[0] && burst[1] && burst[2];
        },
        120))
        << "bursts seen: " << burst[0] << burst[1] << burst[2];
    EXPECT_TRUE(WinMelodyPlaying());

    ASSERT_TRUE(StepUntil([&] { return View().GetLevelEndCharacterImage()->ActiveInHierarchy(); }, 120));
    EXPECT_TRUE(IsInState(View().GetLevelEndCharacterAnimator(), MainPanel::OPEN_ANIMATION_STATE));
    ASSERT_TRUE(StepUntil([&] { return View().IsLevelWinAnimationComplete(); }, 60 * 90));
    EXPECT_FLOAT_EQ(View().GetLevelEndCharacterImage()->GetTransform().LocalScale().x, 1.0f);

    // Settings and back: the screen stands opened at once, nothing bursts again, the melody
    // starts over; the way back to the menu silences it and empties the animators.
    Panel().ShowSettingsPanel();
    ASSERT_TRUE(StepUntil([&] { return !Panel().IsOpen(); }, 30));
    EXPECT_FALSE(WinMelodyPlaying()) << "the melody outlived the screen";
    EXPECT_TRUE(IsInState(View().GetLevelEndArtworkAnimator(), MainPanel::EMPTY_ANIMATION_STATE));
    UI().GetScreen<SettingsPanelController>()->HidePanel();  // and back to the main panel
    ASSERT_TRUE(View().IsLevelCompletedState());
    const engine::ui::AnimatorStateInfo open = View().GetLevelEndArtworkAnimator()->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(open.IsName(MainPanel::OPEN_ANIMATION_STATE));
    EXPECT_GE(open.normalizedTime, 1.0f) << "the end state shows the artwork opened";
    EXPECT_TRUE(View().GetLevelEndCharacterImage()->ActiveInHierarchy());
    Steps(60);
    EXPECT_FALSE(AnyBurstPlaying()) << "a return from a child panel burst the stars again";
    EXPECT_TRUE(WinMelodyPlaying());

    View().ReturnToMainMenuState();
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive() && View().IsMenuState(); }, 600));
    EXPECT_FALSE(WinMelodyPlaying());
}

TEST_F(MainPanelViewE2ETest, TheShowAnimationFadesTheCharacterWithThePanelAndTheLogoPlaysOnlyWhenAsked) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    engine::GameObject& character = *View().GetLevelEndCharacterImage();
    const auto pictures = character.GetComponentsInChildren<engine::ui::Graphic>(true);
    ASSERT_GE(pictures.size(), 2u);
    EXPECT_LT(pictures.front()->Alpha(), 0.5f) << "the character's pictures start faded out with the panel";
    ASSERT_TRUE(StepUntil([&] { return Panel().IsShowHideSequenceComplete(); }, 120));
    for (const engine::ui::Graphic* picture : pictures) EXPECT_FLOAT_EQ(picture->Alpha(), 1.0f);

    // The logo: played from its start on a return from a level, at its end pose otherwise.
    ASSERT_NO_FATAL_FAILURE(OpenMenu("ingame_back_to_menu"));
    engine::ui::Animator* logo = View().GetGameLogoAnimator();
    ASSERT_TRUE(IsInState(logo, MainPanel::LOGO_ANIMATION_STATE));
    EXPECT_LT(logo->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    Panel().ShowSettingsPanel();
    ASSERT_TRUE(StepUntil([&] { return !Panel().IsOpen(); }, 30));
    UI().GetScreen<SettingsPanelController>()->HidePanel();  // and back to the main panel
    ASSERT_TRUE(IsInState(logo, MainPanel::LOGO_ANIMATION_STATE));
    EXPECT_GE(logo->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    EXPECT_FLOAT_EQ(View().GetGameLogo()->GetTransform().LocalScale().x, 1.0f);
}

}  // namespace
