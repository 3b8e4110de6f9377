// The weekend-event item list as the board, the event and its popups read it, including the
// shipped asset and damaged ones.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameplayScope/Board/Data/WeekendEventItemList.h"
#include "ResourcesScope/Utility/DataAssets.h"

namespace {

TEST(WeekendEventItemListTest, LooksUpTheFirstEntryOfAnIdAndAnswersEmptyOtherwise) {
    // Id 3 is listed twice and id 5 has no further fields, so the list covers both a duplicate and
    // a missing picture.
    const WeekendEventItemList list = WeekendEventItemList::FromJson(nlohmann::json::parse(R"({"Items": [
        {"ItemId": 3, "ItemSprite": "Gem3", "PopupHeaderSprite": "Header3", "HeaderBaseColor": "#FF0000"},
        {"ItemId": 5},
        {"ItemId": 3, "ItemSprite": "Later3"},
        {"ItemId": 7, "ItemSprite": "Gem7"}
    ]})"));
    ASSERT_EQ(list.Items.size(), 4u);

    struct Case {
        int id;
        bool found;
        std::optional<std::string> sprite;
    };
    // clang-format off
    const Case cases[] = {
        {3, true, "Gem3"},        // the first of two entries
        {5, true, std::nullopt},  // listed, but without a picture
        {7, true, "Gem7"},
        {4, false, std::nullopt},
        {-1, false, std::nullopt},
    };
    // clang-format on
    for (const Case& c : cases) {
        WeekendEventItemEntry entry;
        // A value put there beforehand shows that a failed lookup resets the whole entry to its
        // defaults and does not leave the old contents.
        entry.ItemSprite = "stale";
        EXPECT_EQ(list.TryGetItemEntry(c.id, entry), c.found) << c.id;
        if (!c.found) {
            EXPECT_EQ(entry, WeekendEventItemEntry{}) << c.id;
        }
        // An unknown id and a listed id without a picture both give nullopt. Only TryGetItemEntry
        // tells them apart.
        EXPECT_EQ(list.GetSprite(c.id), c.sprite) << c.id;
    }
    WeekendEventItemEntry entry;
    ASSERT_TRUE(list.TryGetItemEntry(3, entry));
    EXPECT_EQ(entry.PopupHeaderSprite, "Header3");
    EXPECT_EQ(entry.HeaderBaseColor, engine::ui::Color::Red());
    // The JSON gives no inner shadow colour for this entry, so the field keeps its default, Clear.
    EXPECT_EQ(entry.HeaderInnerShadowColor, engine::ui::Color::Clear());
    // Here 7 is both the final entry's id and the highest one, so this check does not settle which
    // of the two is meant.
    EXPECT_EQ(list.GetLastItemId(), 7);
}

TEST(WeekendEventItemListTest, ADamagedAssetKeepsItsSoundEntries) {
    struct Case {
        const char* json;
        std::vector<int> ids;
        int lastId;
    };
    // The texts are all valid JSON with the wrong shape. In the last one, the entry without an id,
    // the bare number and the id given as a string are dropped, while id 9 stays although "pink"
    // is no usable colour.
    const Case cases[] = {
        {R"([1, 2])", {}, WeekendEventItemList::INVALID_ITEM_ID},
        {R"({"Items": {}})", {}, WeekendEventItemList::INVALID_ITEM_ID},
        {R"({"Items": []})", {}, WeekendEventItemList::INVALID_ITEM_ID},
        {R"({"Items": [{"ItemSprite": "x"}, 4, {"ItemId": "2"}, {"ItemId": 9, "HeaderBaseColor": "pink"}]})", {9}, 9},
    };
    for (const Case& c : cases) {
        const WeekendEventItemList list = WeekendEventItemList::FromJson(nlohmann::json::parse(c.json));
        std::vector<int> ids;
        for (const WeekendEventItemEntry& entry : list.Items) ids.push_back(entry.ItemId);
        EXPECT_EQ(ids, c.ids) << c.json;
        EXPECT_EQ(list.GetLastItemId(), c.lastId) << c.json;
    }
}

TEST(WeekendEventItemListTest, TheShippedListNamesAPictureForEveryItem) {
    // This reads the real asset, so an edit to the data can fail the test without any change to
    // the code.
    const std::optional<nlohmann::json> asset = DataAssets::LoadJson("Data/Board/WeekendEventItemList");
    ASSERT_TRUE(asset.has_value());
    const WeekendEventItemList list = WeekendEventItemList::FromJson(*asset);
    // Without this check an empty list would pass, since the loop below would have nothing to look
    // at.
    ASSERT_FALSE(list.Items.empty());
    // The lookup goes by id, so if an id were listed twice, only its first entry would be judged.
    for (const WeekendEventItemEntry& entry : list.Items) EXPECT_TRUE(list.GetSprite(entry.ItemId).has_value()) << entry.ItemId;
}

}  // namespace
