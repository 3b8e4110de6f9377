#include <algorithm>
#include <bit>
#include <cstdint>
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

}  // namespace
