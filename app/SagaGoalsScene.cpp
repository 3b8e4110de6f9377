/*
 * Lays out target word groups in centred rows under an orthographic camera and keeps two of them
 * animating. Build makes the camera first, because the width the rows may take is computed from
 * its size and aspect. The groups then go through the shared row layout, are positioned one by
 * one, and the panel is sized from the result. Replay finally starts a loop that schedules itself
 * again through the tween system.
 */
#include "SagaGoalsScene.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/SagaBoard/SagaTargetWordRowLayout.h"
#include "GameplayScope/SagaBoard/TargetWordSaga.h"
#include "GameplayScope/SagaBoard/TargetWordSagaBackground.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Color.h"
#include "engine/ui/RenderSystem.h"

namespace {
// As the board service packs them (its own constants, kept in step by hand for this scene).
constexpr float GROUP_GAP = 0.1f;
// Distance between row centres in group heights: 1.1 leaves a tenth of a height between rows.
constexpr float ROW_SPACING_RATIO = 1.1f;
// Each word fits its group's letter count: three for SEA, six for STEAKS. The next round comes
// from a delayed call, so the stack does not grow. That call holds plain pointers, so both groups
// must stay alive while it is pending.
void Replay(TargetWordSaga* landing, TargetWordSaga* repeat) {
    landing->PlayWordFoundAnimation(u"SEA", {}, {});
    repeat->PlayAlreadyFoundAnimation(u"STEAKS", 0.2f);
    engine::Tweens::DelayedCall(2.0f, [landing, repeat] { Replay(landing, repeat); });
}
}  // namespace

void SagaGoalsScene::Build() {
    engine::Scene::LoadEmpty("SagaGoals");
    engine::ui::RenderSystem::Install();
    engine::ui::RenderSystem::SetClearColor(engine::ui::Color::FromBytes(120, 170, 210));
    UIBuilder::EnsureSprites();
    LocalizationSystem::OnReadComplete("id_saga_goals=Goals\n", "english");

    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& camera = cameraObject.AddComponent<engine::ui::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(7.5f);  // the game's main camera

    engine::GameObject& context = engine::GameObject::Create("SagaTargetWordsContext");
    context.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    std::vector<TargetWordSaga*> groups;
    // Paired by index with the counts below. Build later picks groups 0, 2 and 3 by position, so a
    // reordering also changes which group gets which word.
    const int lengths[] = {3, 4, 5, 6, 8};
    const int counts[] = {3, 2, 1, 2, 1};
    for (size_t i = 0; i < std::size(lengths); ++i) {
        TargetWordSaga& group = TargetWordSaga::CreateInstance(context);
        group.Initialize(lengths[i], counts[i]);
        groups.push_back(&group);
    }
    std::vector<std::vector<TargetWordSaga*>> rows;
    const SagaTargetWordRowLayout::Accessors<TargetWordSaga> read{[](const TargetWordSaga& g) { return g.WordLength(); },
                                                                  [](const TargetWordSaga& g) { return g.GetContentWidth(); }};
    // The view is 2 * 7.5 = 15 units high; at an aspect of 0.5 it is 7.5 wide, and the rows may
    // take 7.2.
    SagaTargetWordRowLayout::BuildRows(groups, 2.0f * camera.OrthographicSize() * camera.Aspect() - 0.3f, GROUP_GAP, rows, read);
    const float height = groups.front()->GetContentHeight();
    const float spacing = ROW_SPACING_RATIO * height;
    float widest = 0.0f;
    for (size_t r = 0; r < rows.size(); ++r) {
        const float rowWidth = SagaTargetWordRowLayout::GetRowWidth(rows[r], GROUP_GAP, read);
        widest = std::max(widest, rowWidth);
        float x = -rowWidth / 2.0f;
        // Centres the rows around zero, first row on top: three rows sit at +spacing, 0 and
        // -spacing.
        const float y = static_cast<float>(rows.size() - 1) * spacing / 2.0f - static_cast<float>(r) * spacing;
        for (TargetWordSaga* group : rows[r]) {
            // `x` is the group's left edge, while the position is its centre, hence the half
            // width.
            group->GetTransform().SetLocalPosition({x + group->GetContentWidth() / 2.0f, y, 0.0f});
            x += group->GetContentWidth() + GROUP_GAP;
        }
    }
    TargetWordSagaBackground& panel = TargetWordSagaBackground::CreateInstance(context);
    panel.Initialize(widest, static_cast<float>(rows.size() - 1) * spacing + height);

    // Three looks at once: a completed group, and a landing and a word found again, replayed
    // every two seconds.
    groups[2]->ApplyCountInstant(0);
    Replay(groups[0], groups[3]);
}
