/*
 * Drives one warm-up bake from start to end and checks its order: sound is muted before the
 * particle effects play, the canvas gets the given camera, and sound returns once the effects have
 * played. A recorder stands in for the feedback interface and notes, at each mute and unmute,
 * whether the effects are playing. The bake runs as a routine on a separate host object while the
 * test steps frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/ScopeSystem/Utility/MaterialBaker.h"
#include "Core/UISystem/Interfaces/IUIFeedback.h"
#include "engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"

namespace {

// Records the sound warm-up's calls with what was playing at that moment.
class RecordingSounds final : public IUIFeedback {
public:
    explicit RecordingSounds(engine::GameObject& baker) : _baker(baker) {}
    void PlayClickSound(SoundType) override {}
    void PlaySelectionHaptic() override {}
    void BeginSilentSoundWarmUp() override {
        calls.push_back(std::string("mute, effects ") + (EffectsPlaying() ? "playing" : "idle"));
    }
    void EndSilentSoundWarmUp() override {
        calls.push_back(std::string("unmute, effects ") + (EffectsPlaying() ? "playing" : "idle"));
    }

    // With no particle systems at all this would also be true, so the test first asserts that the
    // template has three.
    bool EffectsPlaying() const {
        for (auto* particles : _baker.GetComponentsInChildren<engine::ui::ParticleSystem>(true)) {
            if (!particles->IsPlaying()) return false;
        }
        return true;
    }
    std::vector<std::string> calls;

private:
    engine::GameObject& _baker;
};

// Gives the bake routine a component to run on, apart from the baked object.
class Host final : public engine::Component {};

using MaterialBakerTest = EngineFixture;

TEST_F(MaterialBakerTest, TheWarmUpMutesFirstShowsEverythingOnTheMainCameraAndEndsAfterAQuarterSecondAndAFrame) {
    auto& camera = engine::GameObject::Create("Main Camera").AddComponent<engine::ui::Camera>();
    engine::GameObject& object = MaterialBaker::BuildTemplate(nullptr);
    auto* baker = object.GetComponent<MaterialBaker>();
    ASSERT_NE(baker, nullptr);
    ASSERT_EQ(object.GetComponentsInChildren<engine::ui::ParticleSystem>(true).size(), 3u);
    RecordingSounds sounds(object);
    baker->SetSoundWarmUp(&sounds);

    // The first step runs inside StartRoutine, so the checks below hold before a frame has passed.
    engine::GameObject::Create("Host").AddComponent<Host>().StartRoutine(baker->Bake(&camera));
    EXPECT_EQ(sounds.calls, std::vector<std::string>{"mute, effects idle"}) << "sound is off before anything plays";
    EXPECT_EQ(object.GetComponent<engine::ui::Canvas>()->WorldCamera(), &camera);
    EXPECT_TRUE(sounds.EffectsPlaying());
    EXPECT_TRUE(object.GetComponent<engine::ui::Animator>()->IsPlaying(MaterialBaker::OPEN_STATE));

    Frames(7);  // 0.117 s: the cover has faded out, the warm-up goes on
    EXPECT_FLOAT_EQ(object.GetComponent<engine::ui::CanvasGroup>()->Alpha(), 0.0f);
    EXPECT_FALSE(baker->HasBaked());
    EXPECT_EQ(sounds.calls.size(), 1u);

    // Counts on from the seven frames already run. At 60 frames a second 0.25 s takes 15 frames
    // and the extra one makes 16, so the bounds leave one frame on either side. The cap of 120
    // ends the loop if the bake never finishes.
    int frames = 7;
    while (!baker->HasBaked() && frames < 120) {
        loop.Step();
        ++frames;
    }
    ASSERT_TRUE(baker->HasBaked());
    EXPECT_GE(frames, 15) << "at least 0.25 s of game time";
    EXPECT_LE(frames, 17) << "then one frame more, not longer";
    EXPECT_EQ(sounds.calls, (std::vector<std::string>{"mute, effects idle", "unmute, effects playing"}))
        << "sound comes back once, after the effects have played";
}

}  // namespace
