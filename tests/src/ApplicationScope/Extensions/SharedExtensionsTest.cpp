/*
 * Checks small helpers for lists, arrays, dictionaries, strings, item types and transforms, mostly
 * by comparing a result with a literal. The shuffle test seeds both generators and counts
 * positions over many rounds. The item type test resets the shared localisation state first, and
 * the transform test clears the shared scene before and after its work.
 */
#include <algorithm>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Extensions/ArrayExtensions.h"
#include "ApplicationScope/Extensions/DictionaryExtensions.h"
#include "ApplicationScope/Extensions/ItemTypeExtensions.h"
#include "ApplicationScope/Extensions/ListExtensions.h"
#include "ApplicationScope/Extensions/StringExtensions.h"
#include "ApplicationScope/Extensions/TransformExtensions.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/TimeSystem/TimeManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/CoreTestSupport.h"

namespace {

TEST(ListExtensionsTest, ConvertsBetweenTextsAndLists) {
    // An empty or unreadable piece becomes 0 instead of being dropped, so the later numbers keep
    // their positions.
    EXPECT_EQ(ListExtensions::StringToIntArray("3,,x,7"), (std::vector<int>{3, 0, 0, 7}));
    // Spaces around a number are allowed, and a number too large for int also becomes 0.
    EXPECT_EQ(ListExtensions::StringToIntArray(" 12, -4 ,99999999999"), (std::vector<int>{12, -4, 0}));
    // Empty text still counts as one empty piece, so it gives one 0. An empty list therefore does
    // not survive a round trip: it is written as "" and read back as {0}.
    EXPECT_EQ(ListExtensions::StringToIntArray(""), (std::vector<int>{0}));
    EXPECT_EQ(ListExtensions::IntArrayToString({5, -1, 30}), "5,-1,30");
    EXPECT_EQ(ListExtensions::IntArrayToString({}), "");
    EXPECT_EQ(ListExtensions::BoolArrayToString({true, false, true}), "101");
    // Only '1' means true; any other character is false and still takes up a place.
    EXPECT_EQ(ListExtensions::StringToBoolArray("10x1"), (std::vector<bool>{true, false, false, true}));
}

TEST(ListExtensionsTest, ShufflesAreUniformPermutations) {
    // Fixed seeds make the counts below the same on each run, so the thresholds cannot fail by
    // chance from one run to the next.
    ListExtensions::SeedForTests(7);
    ArrayExtensions::SeedForTests(11);
    // Every element must be able to reach every position (an off-by-one in the draw cannot).
    int listSeen[3][3] = {};
    int arraySeen[3][3] = {};
    for (int round = 0; round < 300; ++round) {
        std::vector<int> list{0, 1, 2};
        ListExtensions::Shuffle(list);
        std::vector<int> array{0, 1, 2};
        ArrayExtensions::Shuffle(std::span<int>(array));
        for (int pos = 0; pos < 3; ++pos) {
            // Rows are values and columns are the positions they ended in.
            ++listSeen[list[pos]][pos];
            ++arraySeen[array[pos]][pos];
        }
        // Sorting must give back 0, 1, 2, which shows that the shuffle neither lost nor doubled a
        // value.
        std::sort(list.begin(), list.end());
        ASSERT_EQ(list, (std::vector<int>{0, 1, 2}));
    }
    for (int value = 0; value < 3; ++value) {
        for (int pos = 0; pos < 3; ++pos) {
            // An even shuffle puts each value in each position about 300 / 3 = 100 times. The
            // bound of 60 leaves room for chance, yet fails if some position is never or rarely
            // reached.
            EXPECT_GT(listSeen[value][pos], 60);
            EXPECT_GT(arraySeen[value][pos], 60);
        }
    }
    std::vector<int> empty;
    std::vector<int> one{4};
    // Lists with nothing to swap must come back unchanged.
    EXPECT_TRUE(ListExtensions::Shuffle(empty).empty());
    EXPECT_EQ(ListExtensions::Shuffle(one), std::vector<int>{4});
}

TEST(ArrayExtensionsTest, WritesElementsJoinedByDashes) {
    EXPECT_EQ(ArrayExtensions::ToArrayString(std::vector<int>{}), "Array is empty!");
    EXPECT_EQ(ArrayExtensions::ToArrayString(std::vector<int>{1, 2, 3}), "1-2-3");
    EXPECT_EQ(ArrayExtensions::ToArrayString(std::vector<std::string>{"a", "b"}), "a-b");
}

TEST(DictionaryExtensionsTest, AddsValuesKeyByKey) {
    std::map<std::string, int> totals{{"coin", 5}, {"hint", 1}};
    // Changes totals in place: the shared key gives 5 + 10 = 15, "life" is inserted, and "hint"
    // stays as it was.
    DictionaryExtensions::AddInt(totals, std::map<std::string, int>{{"coin", 10}, {"life", 2}});
    EXPECT_EQ(totals, (std::map<std::string, int>{{"coin", 15}, {"hint", 1}, {"life", 2}}));
}

TEST(StringExtensionsTest, ValidateIntegerLogsAndFallsBack) {
    FreshLogCapture log;
    EXPECT_EQ(StringExtensions::ValidateInteger("42"), 42);
    EXPECT_EQ(StringExtensions::ValidateInteger("-7"), -7);
    EXPECT_EQ(StringExtensions::ValidateInteger(""), -1);
    // The whole text must be a number; the leading 4 is not taken on its own. Together with the
    // empty text this makes the two errors counted below.
    EXPECT_EQ(StringExtensions::ValidateInteger("4a"), -1);
    EXPECT_EQ(log.Count("[Error][RemoteConfig]: Wrong Integer Value : "), 2);
    EXPECT_EQ(log.Count("Wrong Integer Value : 4a"), 1);
}

TEST(StringExtensionsTest, ComparesNumbersAndVersions) {
    // Compared as text, "9" would sort after "10".
    EXPECT_LT(StringExtensions::CompareAsNumbers("9", "10"), 0);
    EXPECT_EQ(StringExtensions::CompareAsNumbers("007", "7"), 0);
    EXPECT_THROW(StringExtensions::CompareAsNumbers("x", "1"), std::invalid_argument);
    // Parts are compared as numbers, so 9 is below 10 here too.
    EXPECT_LT(StringExtensions::CompareVersions("1.9", "1.10"), 0);
    EXPECT_GT(StringExtensions::CompareVersions("2.0.1", "2.0"), 0);
    EXPECT_LT(StringExtensions::CompareVersions("1.0", "1.0.0"), 0);  // a missing part sorts first
    EXPECT_EQ(StringExtensions::CompareVersions("3.1.4.1", "3.1.4.1"), 0);
    // A version needs two to four parts, each a number that is not negative. Anything else throws
    // instead of getting an arbitrary order.
    for (const char* invalid : {"1", "1.2.3.4.5", "1..2", "a.b", "1.-2", ""}) {
        SCOPED_TRACE(invalid);
        EXPECT_THROW(StringExtensions::CompareVersions(invalid, "1.0"), std::invalid_argument);
    }
}

TEST(ItemTypeExtensionsTest, FormatsOnlyCoinAndLifeAmountsAsTime) {
    LocalizationSystem::ResetForTests();  // the built-in units
    // Amounts are taken as seconds: 5400 is 1 hour and 30 minutes, and 65 is 1 minute and 5
    // seconds, with the smaller unit padded to two digits.
    EXPECT_EQ(ItemTypeExtensions::GetFormattedAmount(ItemType::Life, 5400), "1h 30m");
    EXPECT_EQ(ItemTypeExtensions::GetFormattedAmount(ItemType::Coin, 65), "1m 05s");
    // Other item types give empty text, even for an amount that would format well as a time.
    EXPECT_EQ(ItemTypeExtensions::GetFormattedAmount(ItemType::Hint, 5400), "");
}

TEST(TransformExtensionsTest, SetLocalYKeepsTheOtherAxes) {
    engine::Scene::Clear();
    engine::GameObject& object = engine::GameObject::Create("Button");
    // Three different values, so that a mixed-up axis would show.
    object.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    TransformExtensions::SetLocalY(object.GetTransform(), -5.0f);
    const engine::Vector3 p = object.GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, -5.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    engine::Scene::Clear();
}

}  // namespace
