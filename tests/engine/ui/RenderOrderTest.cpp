#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RenderOrder.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using engine::ui::RenderOrder;

namespace {

class RenderOrderTest : public UiFixture {};

// The order's rule: overlays last, then layer, order in layer, depth (farther first; -0 and 0 the
// same), then scene order. Scene order numbers each item once, so the rule leaves no ties.
auto RuleKey(const RenderOrder::Item& item) {
    return std::tuple(item.overlay, item.layer, item.order, -(item.depth + 0.0f), item.sequence);
}

// Renderers spread over layers, orders and depths, in a scene order that mixes them: the collected
// order must follow the rule and hold every one of them once, as the scene changes under it.
TEST_F(RenderOrderTest, EveryItemOnceInTheRulesOrderWhateverTheMix) {
    MakeCamera();
    struct Spec {
        const char* layer;
        int order;
        float z;
    };
    const std::vector<Spec> specs = {
        {"Board", 2, 0.0f},   {"Default", 0, 0.0f},  {"Board", 0, 0.0f},    {"Board", 2, 0.0f}, {"Popup", -1, 1.0f},
        {"Board", 0, -0.0f},  {"Board", 0, 3.0f},    {"Default", 0, -2.0f}, {"Board", 1, 0.0f}, {"Board", 0, 0.0f},
        {"Popup", -1, -1.0f}, {"Default", 5, 0.0f},  {"Board", 2, 1.5f},    {"Board", 0, 3.0f}, {"Popup", -1, 1.0f},
        {"Board", 1, 0.0f},   {"Default", 0, -2.0f}, {"Board", -3, 0.0f},
    };
    engine::ui::SpriteRegistry::Register("tile", {10, 10}, {});
    auto& board = engine::GameObject::Create("board");
    std::vector<engine::ui::SpriteRenderer*> sprites;
    for (size_t i = 0; i < specs.size(); ++i) {
        auto& object = engine::GameObject::Create("r" + std::to_string(i), i % 3 == 0 ? nullptr : &board);
        object.GetTransform().SetLocalPosition({0, 0, specs[i].z});
        if (i % 4 == 1) {
            auto& text = engine::GameObject::CreateWith<engine::ui::RectTransform>("t", &object).AddComponent<engine::ui::Text>();
            text.SetText("A");
            text.SetSortingLayerName(specs[i].layer);
            text.SetSortingOrder(specs[i].order);
        }
        auto& sprite = object.AddComponent<engine::ui::SpriteRenderer>();
        sprite.SetSprite("tile");
        sprite.SetSortingLayerName(specs[i].layer);
        sprite.SetSortingOrder(specs[i].order);
        sprites.push_back(&sprite);
    }
    // Renderers under canvases draw in their canvas's space: a disabled canvas on the way up is
    // passed by.
    auto& popup = MakeOverlayCanvas("popup", "Board", -5);
    engine::GameObject::Create("effect", &popup.GetGameObject()).AddComponent<engine::ui::ParticleSystem>();
    auto& off = engine::GameObject::CreateWith<engine::ui::RectTransform>("off", &popup.GetGameObject());
    off.AddComponent<engine::ui::Canvas>().SetEnabled(false);
    auto& hosted = engine::GameObject::Create("hosted", &off).AddComponent<engine::ui::SpriteRenderer>();
    hosted.SetSprite("tile");
    MakeOverlayCanvas("hud", "Default", 3);
    // A canvas added after an effect on the same object hosts it all the same.
    auto& both = engine::GameObject::CreateWith<engine::ui::RectTransform>("both", &popup.GetGameObject());
    both.AddComponent<engine::ui::ParticleSystem>();
    both.AddComponent<engine::ui::Canvas>();

    auto check = [&](const char* when) {
        const std::vector<RenderOrder::Item>& items = RenderOrder::Collect();
        std::vector<uint32_t> sequences;
        for (const auto& item : items) sequences.push_back(item.sequence);
        std::sort(sequences.begin(), sequences.end());
        for (size_t i = 0; i < sequences.size(); ++i) ASSERT_EQ(sequences[i], i) << when;
        EXPECT_EQ(items.size(), specs.size() + (specs.size() + 2) / 4 + 5) << when;
        for (const auto& item : items) {
            if (item.kind == RenderOrder::Kind::Canvas) continue;
            EXPECT_EQ(item.host, engine::ui::Canvas::FindFor(item.component->GetGameObject())) << when;
            if (item.kind == RenderOrder::Kind::Particles) {
                EXPECT_TRUE(item.overlay) << when;
            }
        }
        EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) {
            return RuleKey(a) < RuleKey(b);
        })) << when;
    };
    check("as built");
    sprites[4]->SetSortingOrder(7), sprites[9]->GetTransform().SetLocalPosition({0, 0, -4});
    check("an order and a depth changed");
    sprites[2]->GetGameObject().SetActive(false), sprites[13]->GetGameObject().SetParent(nullptr);
    engine::GameObject::Create("late").AddComponent<engine::ui::SpriteRenderer>().SetSortingLayerName("Board");
    check("the scene's structure changed");
}

// More orders than the first lookup table of buckets holds, each visited again later at another
// depth: every item still sorts by the rule.
TEST_F(RenderOrderTest, ManyOrdersTakingTurnsSortByTheRule) {
    MakeCamera();
    engine::ui::SpriteRegistry::Register("tile", {10, 10}, {});
    constexpr int kOrders = 90;
    for (float z : {0.0f, 2.0f, 0.0f}) {
        for (int i = 0; i < kOrders; ++i) {
            auto& sprite = engine::GameObject::Create("r").AddComponent<engine::ui::SpriteRenderer>();
            sprite.GetTransform().SetLocalPosition({0, 0, z});
            sprite.SetSprite("tile");
            sprite.SetSortingLayerName(i % 2 == 0 ? "Board" : "Default");
            sprite.SetSortingOrder((i * 37) % kOrders - kOrders / 2);
        }
    }
    const std::vector<RenderOrder::Item>& items = RenderOrder::Collect();
    ASSERT_EQ(items.size(), 3u * kOrders);
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](const auto& a, const auto& b) { return RuleKey(a) < RuleKey(b); }));
}

// A walk after changes copies what did not change from the walk before: after every kind of
// change, at every depth, and after walks that copied a subtree whole, the order matches a walk
// of the whole scene.
TEST_F(RenderOrderTest, AWalkAfterChangesGivesWhatAWholeWalkGives) {
    MakeCamera();
    engine::ui::SpriteRegistry::Register("tile", {10, 10}, {});
    std::vector<engine::GameObject*> objects;
    auto add = [&](const std::string& name, engine::GameObject* parent, int order) -> engine::GameObject& {
        auto& object = engine::GameObject::Create(name, parent);
        auto& sprite = object.AddComponent<engine::ui::SpriteRenderer>();
        sprite.SetSprite("tile");
        sprite.SetSortingLayerName(order % 2 == 0 ? "Board" : "Default");
        sprite.SetSortingOrder(order % 3);
        objects.push_back(&object);
        return object;
    };
    // A board of cells, each a tile of a few parts, a world root and an overlay canvas holding
    // effects: three levels deep under the board, so subtrees are copied inside copied ones.
    auto& board = engine::GameObject::Create("board");
    for (int c = 0; c < 6; ++c) {
        auto& cell = add("cell" + std::to_string(c), &board, c);
        auto& tile = add("tile", &cell, c + 1);
        for (int p = 0; p < 3; ++p) add("part", &tile, p);
        engine::GameObject::Create("label", &tile).AddComponent<engine::ui::Text>().SetText("A");
    }
    add("world", nullptr, 0);
    auto& popup = MakeOverlayCanvas("popup", "Board", 2);
    objects.push_back(&popup.GetGameObject());
    engine::GameObject::Create("effect", &popup.GetGameObject()).AddComponent<engine::ui::ParticleSystem>();
    auto& nested = MakeRect("nested", &popup.GetGameObject());
    nested.GetGameObject().AddComponent<engine::ui::Canvas>().SetEnabled(false);
    add("hosted", &nested.GetGameObject(), 1);

    std::mt19937 random(7);
    auto pick = [&]() -> engine::GameObject& {
        return *objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(random)];
    };
    const std::vector<std::function<void()>> changes = {
        [&] { pick().SetActive(false); },
        [&] { pick().SetActive(true); },
        [&] {
            engine::GameObject& moved = pick();
            engine::GameObject& to = pick();
            moved.SetParent(&to == &moved ? nullptr : &to, false);  // a cycle is refused and logged
        },
        [&] { pick().SetSiblingIndex(0); },
        [&] {
            if (auto* sprite = pick().GetComponent<engine::ui::SpriteRenderer>()) sprite->SetEnabled(!sprite->IsEnabled());
        },
        [&] {
            auto* canvas = nested.GetGameObject().GetComponent<engine::ui::Canvas>();
            canvas->SetEnabled(!canvas->IsEnabled());
        },
        [&] { add("late", &pick(), 2); },
        [&] {
            // Gone at once: the objects it takes with it leave the list first.
            engine::GameObject& gone = pick();
            std::vector<engine::GameObject*> subtree{&gone};
            for (size_t i = 0; i < subtree.size(); ++i) {
                for (int c = 0; c < subtree[i]->ChildCount(); ++c) subtree.push_back(&subtree[i]->GetChild(c));
            }
            if (std::find(subtree.begin(), subtree.end(), &popup.GetGameObject()) != subtree.end()) return;
            std::erase_if(objects,
                          [&](engine::GameObject* o) { return std::find(subtree.begin(), subtree.end(), o) != subtree.end(); });
            engine::GameObject::DestroyImmediate(gone);
        },
        [&] {
            if (auto* sprite = pick().GetComponent<engine::ui::SpriteRenderer>()) sprite->SetSortingOrder(5);
        },
        [&] {
            pick().GetTransform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(random() % 3)});
        },
    };
    using Seen = std::tuple<engine::Component*, engine::ui::Canvas*, bool, int, int, uint32_t>;
    auto seen = [] {
        std::vector<Seen> out;
        for (const auto& item : RenderOrder::Collect()) {
            out.emplace_back(item.component, item.host, item.overlay, item.layer, item.order,
                             std::bit_cast<uint32_t>(item.depth));
        }
        return out;
    };
    for (int step = 0; step < 240; ++step) {
        changes[std::uniform_int_distribution<size_t>(0, changes.size() - 1)(random)]();
        const std::vector<Seen> walked = seen();
        // A whole walk now and then: in between, walks copy from walks that copied.
        if (step % 3 != 2) continue;
        engine::GameObject::SetCachesEnabled(false);
        const std::vector<Seen> whole = seen();
        engine::GameObject::SetCachesEnabled(true);
        ASSERT_EQ(walked, whole) << "after step " << step;
    }
}

}  // namespace
