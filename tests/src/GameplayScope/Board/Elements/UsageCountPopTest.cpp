/*
 * Checks that the shared usage-count pop gives the same values as an ordinary tween sequence, step
 * by step. Each case is a script of beats: advance the tweens, then restart, stop or destroy one
 * pair of labels, then compare scale, text and activity across all remaining pairs. Both halves of
 * a pair are always started and stopped together, so any difference comes from the shared
 * implementation. The table at the end feeds the single parameterised test.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Board/Elements/UsageCountPop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

namespace {

// The label grows to 1.5 in 0.15 s and returns in 0.1 s, so a pop lasts 0.25 s. The number changes
// at 0.05 s, while the label is still growing.
constexpr UsageCountPop::Shape kShape{1.5f, 0.15f, engine::Ease::OutQuad, 0.1f, engine::Ease::InQuad, 0.05f};

// The pop as a sequence of its own: what a shared pop must match value for value.
engine::Sequence SequencePop(VorelText& label, int usageCount) {
    engine::Transform& t = label.GetTransform();
    engine::Sequence s = engine::Tweens::CreateSequence();
    // The two scales follow each other, whereas the callback is inserted at a fixed time from the
    // start and adds nothing to the length.
    s.Append(engine::Tweens::Scale(t, kShape.scaleUpAmount, kShape.scaleUpDuration).SetEase(kShape.scaleUpEase))
        .Append(engine::Tweens::Scale(t, 1.0f, kShape.scaleDownDuration).SetEase(kShape.scaleDownEase))
        .InsertCallback(kShape.textUpdateDelay, [&label, usageCount] { label.SetText(std::to_string(usageCount)); });
    // The link ties the sequence to its label's object. The Destroy beat relies on it, since it
    // removes the label without a Kill and the callback above holds a reference to that label.
    s.SetLink(label.GetGameObject());
    return s;
}

// One label popped the shared way and its twin popped by a sequence, started and stopped alike.
struct Twin {
    // Both label pointers are null once the pair is destroyed, and the comparisons skip such a
    // pair.
    VorelText* shared = nullptr;
    VorelText* reference = nullptr;
    UsageCountPop pop;
    engine::Sequence sequence;

    void Start(int count) {
        // The old pop must stop before a new one begins, or two would write the same scale. On the
        // first Start both handles are still empty, so Kill has to accept that. The scale is not
        // reset here, so a restart continues from wherever the label stands.
        pop.Kill();
        sequence.Kill();
        pop = UsageCountPop::Start(*shared, count, kShape);
        sequence = SequencePop(*reference, count);
    }
    void Kill() {
        pop.Kill();
        sequence.Kill();
    }
};

// A step of the case: the tween step's delta, then what happens to which twin after it.
struct Beat {
    float delta;
    enum Action { None, Restart, Kill, Destroy, RestartInsideAStep, RestartInsideAStepBesideAFreshPop } action = None;
    // Index of the pair the action applies to. It has no meaning for None, so plain frames give
    // only a delta.
    int twin = 0;
};

struct Case {
    const char* name;
    int twins;
    std::vector<Beat> steps;
};
// GoogleTest finds this by its name and prints the case's title in place of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UsageCountPopTest : public TweenFixture, public ::testing::WithParamInterface<Case> {
protected:
    static VorelText& Label(const std::string& name) {
        auto& label = engine::GameObject::Create(name).AddComponent<VorelText>();
        // The first pop sets the text to 2, so starting from 3 makes the moment of the change
        // visible.
        label.SetText("3");
        return label;
    }
};

}  // namespace

TEST_P(UsageCountPopTest, EveryLabelMovesAsItsOwnSequenceWouldFrameForFrame) {
    const Case& c = GetParam();
    // Sized once and never grown, because the delayed callbacks below keep references to its
    // elements across steps.
    std::vector<Twin> twins(static_cast<size_t>(c.twins));
    for (size_t i = 0; i < twins.size(); ++i) {
        twins[i].shared = &Label("shared" + std::to_string(i));
        twins[i].reference = &Label("reference" + std::to_string(i));
    }
    for (Twin& twin : twins) twin.Start(2);
    int count = 2;
    for (size_t s = 0; s < c.steps.size(); ++s) {
        const Beat& step = c.steps[s];
        // The step runs before the beat's action, so the comparison also covers the state directly
        // after a restart or a stop, before anything has moved again.
        engine::TweenManager::Step(step.delta, step.delta);
        Twin& twin = twins[static_cast<size_t>(step.twin)];
        switch (step.action) {
            case Beat::None: break;
            // Each restart uses a new, lower number, so text written late by a stopped pop would
            // not match.
            case Beat::Restart: twin.Start(--count); break;
            case Beat::Kill: twin.Kill(); break;
            case Beat::Destroy:
                engine::GameObject::DestroyImmediate(twin.shared->GetGameObject());
                engine::GameObject::DestroyImmediate(twin.reference->GetGameObject());
                twin.shared = twin.reference = nullptr;
                break;
            case Beat::RestartInsideAStep: {
                // Begun from a tween's callback during the next step: both wait for the step after.
                const int next = --count;
                // The zero delay makes the callback run within the next Step. The number is taken
                // now and captured by value, since count may have changed by then.
                engine::Tweens::DelayedCall(0.0f, [&twin, next] { twin.Start(next); });
                break;
            }
            case Beat::RestartInsideAStepBesideAFreshPop: {
                // As above, while the next twin's pop, begun after that callback, waits for the
                // same step: the late one must not join it.
                const int next = --count;
                engine::Tweens::DelayedCall(0.0f, [&twin, next] { twin.Start(next); });
                // Uses the pair after the named one, so a case with this action needs at least one
                // more pair than its index.
                twins[static_cast<size_t>(step.twin) + 1].Start(--count);
                break;
            }
        }
        for (size_t i = 0; i < twins.size(); ++i) {
            if (twins[i].shared == nullptr) continue;
            const engine::Vector3 a = twins[i].shared->GetTransform().LocalScale();
            const engine::Vector3 b = twins[i].reference->GetTransform().LocalScale();
            // Exact equality is intended, without a tolerance: the shared pop has to reach the
            // same floating-point value as the sequence.
            ASSERT_EQ(a.x, b.x) << c.name << ": label " << i << " after step " << s;
            ASSERT_EQ(a.y, b.y) << c.name << ": label " << i << " after step " << s;
            ASSERT_EQ(a.z, b.z) << c.name << ": label " << i << " after step " << s;
            ASSERT_EQ(twins[i].shared->GetText(), twins[i].reference->GetText())
                << c.name << ": label " << i << " after step " << s;
            ASSERT_EQ(twins[i].pop.IsActive(), twins[i].sequence.IsActive()) << c.name << ": label " << i << " after step " << s;
        }
    }
    // Surviving pops must be finished by now, so a new case has to run at least 0.25 s beyond its
    // last start.
    for (const Twin& twin : twins) {
        if (twin.shared != nullptr) {
            EXPECT_FALSE(twin.pop.IsActive()) << c.name << ": every pop ends";
        }
    }
}

namespace {

std::vector<Beat> Frames(int n, float delta) { return std::vector<Beat>(static_cast<size_t>(n), Beat{delta}); }

std::vector<Beat> Join(std::vector<std::vector<Beat>> parts) {
    std::vector<Beat> out;
    for (auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// With steps of 0.05 s, the first lands on the number change, the third on the turn at 0.15 s and
// the fifth on the end at 0.25 s. The uneven steps also meet the first two moments, as 0.004 +
// 0.046 = 0.05 and another 0.1 makes 0.15. The single step of 0.5 s passes the number, the turn
// and the end together.
const Case kCases[] = {
    {"sixty frames a second", 3, Frames(20, 1.0f / 60.0f)},
    {"steps that land on the number and on the turn", 1, Frames(6, 0.05f)},
    {"uneven steps", 2, {{0.004f}, {0.046f}, {0.1f}, {0.0001f}, {0.03f}, {0.2f}}},
    {"a step past the whole pop", 2, {{0.5f}, {0.1f}}},
    {"a new count half way up and half way down", 2,
     Join({Frames(4, 1.0f / 60.0f),
           {{1.0f / 60.0f, Beat::Restart, 0}},
           Frames(11, 1.0f / 60.0f),
           {{1.0f / 60.0f, Beat::Restart, 1}},
           Frames(20, 1.0f / 60.0f)})},
    {"one label stopped and another destroyed", 3,
     Join({Frames(2, 1.0f / 60.0f),
           {{1.0f / 60.0f, Beat::Kill, 1}},
           Frames(3, 1.0f / 60.0f),
           {{1.0f / 60.0f, Beat::Destroy, 2}},
           Frames(15, 1.0f / 60.0f)})},
    {"a new count begun inside a tween step", 2,
     Join({Frames(3, 1.0f / 60.0f), {{1.0f / 60.0f, Beat::RestartInsideAStep, 0}}, Frames(20, 1.0f / 60.0f)})},
    {"a new count begun inside the step that first moves another", 2,
     Join({Frames(3, 1.0f / 60.0f), {{1.0f / 60.0f, Beat::RestartInsideAStepBesideAFreshPop, 0}}, Frames(20, 1.0f / 60.0f)})},
};

INSTANTIATE_TEST_SUITE_P(Cases, UsageCountPopTest, ::testing::ValuesIn(kCases));

}  // namespace
