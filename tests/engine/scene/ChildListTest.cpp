#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/ChildList.h"

using engine::ChildList;
using engine::GameObject;

namespace {

// The list never reads through its pointers, so numbered fakes stand in for objects.
GameObject* Fake(uintptr_t n) { return reinterpret_cast<GameObject*>(n * 16); }

std::vector<GameObject*> Contents(const ChildList& list) {
    std::vector<GameObject*> out;
    for (GameObject* o : list) out.push_back(o);
    return out;
}

// Every operation, done on the list and on a plain vector, leaves both listing the same: taken
// out near the front (where the list keeps room), in the middle and at the end, put in at the
// front (into that room) and elsewhere, with the room given back as the list grows again.
TEST(ChildListTest, ListsWhatAPlainVectorListsAfterAnyMixOfChanges) {
    std::mt19937 random(7);
    ChildList list;
    std::vector<GameObject*> model;
    uintptr_t next = 1;
    for (int step = 0; step < 20000; ++step) {
        const unsigned kind = random() % 10;
        auto pick = [&](size_t size) { return size == 0 ? 0 : static_cast<size_t>(random() % size); };
        if (kind < 4 || model.empty()) {
            list.push_back(Fake(next));
            model.push_back(Fake(next));
            ++next;
        } else if (kind < 6) {
            // From the front, as a pool hands out.
            list.erase(list.begin());
            model.erase(model.begin());
        } else if (kind < 8) {
            const size_t at = pick(model.size());
            list.erase(list.begin() + at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (kind < 9) {
            const size_t at = random() % 2 == 0 ? 0 : pick(model.size() + 1);
            list.insert(list.begin() + at, Fake(next));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), Fake(next));
            ++next;
        } else {
            const size_t at = pick(model.size());
            const size_t count = std::min<size_t>(random() % 3, model.size() - at);
            list.erase(list.begin() + at, list.begin() + at + count);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at), model.begin() + static_cast<std::ptrdiff_t>(at + count));
        }
        ASSERT_EQ(list.size(), model.size()) << "step " << step;
        ASSERT_EQ(Contents(list), model) << "step " << step;
        if (!model.empty()) {
            ASSERT_EQ(list.back(), model.back());
            ASSERT_EQ(list[0], model[0]);
            ASSERT_EQ(list.at(model.size() - 1), model.back());
        }
    }
    EXPECT_THROW((void)list.at(list.size()), std::out_of_range);
    list.clear();
    EXPECT_TRUE(list.empty());
}

// A pool's rounds: handed out from the front and given back at the end, level after level, so
// the room at the front outgrows what is listed and is given back, again and again; and once
// all handed out at once, which leaves the list empty.
TEST(ChildListTest, HandingOutFromTheFrontAndBackAtTheEndKeepsTheOrder) {
    ChildList list;
    for (uintptr_t n = 1; n <= 400; ++n) list.push_back(Fake(n));
    auto rotate = [&list](int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* o = *list.begin();
            list.erase(list.begin());
            list.push_back(o);
        }
    };
    for (int round = 0; round < 50; ++round) {
        rotate(150);
        ASSERT_EQ(list[0], Fake(151)) << "round " << round;
        ASSERT_EQ(list.back(), Fake(150));
        rotate(250);
        std::vector<GameObject*> expected;
        for (uintptr_t n = 1; n <= 400; ++n) expected.push_back(Fake(n));
        ASSERT_EQ(Contents(list), expected) << "round " << round;
    }
    std::vector<GameObject*> out;
    while (!list.empty()) {
        out.push_back(*list.begin());
        list.erase(list.begin());
    }
    for (GameObject* o : out) list.push_back(o);
    EXPECT_EQ(list.size(), 400u);
    EXPECT_EQ(list[0], Fake(1));
    EXPECT_EQ(list.back(), Fake(400));
}

}  // namespace
