// Which campaign levels take a tile material, and the shipped material asset and level file.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Services/LetterMaterialService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "GameplayScope/Board/Data/LetterVisualType.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "engine/io/Files.h"
#include "tests/support/ColorContrast.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

// Gives the service three sets, Wood, Sand and Stone, in place of the shipped asset, so the tests
// rest on a known count. The remote switch is a global value: SetUp keeps a copy before
// overwriting it and TearDown puts it back, or later tests would run with this fixture's setting.
class LetterMaterialServiceTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        _remote = RemoteValues::LetterVisualData;
        RemoteValues::LetterVisualData = {true, 1};
        scope->CreateService(materials);
        std::vector<LetterMaterialSet> sets(3);
        sets[0].SetName = "Wood";
        sets[1].SetName = "Sand";
        sets[2].SetName = "Stone";
        materials->SetMaterialSetsForTests(sets);
    }
    void TearDown() override {
        RemoteValues::LetterVisualData = _remote;
        ServicesTest::TearDown();
    }
    // A null set means the default look; it gets a name of its own here so the tests can compare
    // plain strings.
    std::string ActiveName() const {
        const LetterMaterialSet* set = materials->GetActiveSet();
        return set != nullptr ? set->SetName : "<default>";
    }

    LetterMaterialService* materials = nullptr;

private:
    LetterVisualData _remote;
};

// Types count from 1, and 0 means no material. Level 6 is listed under type 2 and under type 1;
// the earlier entry gives 2, hence the set at position 1, Sand. Type 9 has no set of its own among
// the three and draws with the last, Stone, while the index stays 9. An unlisted level and the two
// other modes tried here give 0.
TEST_F(LetterMaterialServiceTest, ALevelTakesTheFirstListedMaterialAndTypeNUsesSetNMinusOne) {
    materials->SetLevelData(R"([{"letter_visual_type":2,"level_indexes":[5,6]},
                                {"letter_visual_type":1,"level_indexes":[6,7]},
                                {"letter_visual_type":9,"level_indexes":[8]}])");
    struct Case {
        int level;
        GameMode mode;
        int index;
        std::string set;
    };
    for (const Case& c :
         {Case{5, GameMode::Campaign, 2, "Sand"}, Case{6, GameMode::Campaign, 2, "Sand"}, Case{7, GameMode::Campaign, 1, "Wood"},
          Case{8, GameMode::Campaign, 9, "Stone"},  // past the sets: the last
          Case{9, GameMode::Campaign, 0, "<default>"}, Case{5, GameMode::DailyPuzzle, 0, "<default>"},
          Case{7, GameMode::SagaJourney, 0, "<default>"}}) {
        // One service runs through the cases in turn, so a level without a material must also
        // clear the one left by the case before: level 9 comes right after level 8 with Stone.
        materials->SetActiveSetForLevel(c.level, c.mode);
        EXPECT_EQ(materials->ActiveSetIndex(), c.index) << c.level;
        EXPECT_EQ(ActiveName(), c.set) << c.level;
    }

    RemoteValues::LetterVisualData.IsActive = false;
    materials->SetActiveSetForLevel(5, GameMode::Campaign);
    EXPECT_EQ(ActiveName(), "<default>") << "switched off remotely, the loaded table is not used";
}

// New data replaces the old table even when it cannot be parsed: the cut-off text leaves the table
// empty, and level 5, listed a moment ago, gets index 0.
TEST_F(LetterMaterialServiceTest, BadLevelDataEmptiesTheTableWithAnError) {
    materials->SetLevelData(R"([{"letter_visual_type":1,"level_indexes":[5]}])");
    ASSERT_EQ(materials->LevelData().size(), 1u);
    materials->SetLevelData("[{\"letter_visual_type\":");
    EXPECT_TRUE(materials->LevelData().empty());
    materials->SetActiveSetForLevel(5, GameMode::Campaign);
    EXPECT_EQ(materials->ActiveSetIndex(), 0);
    // Set directly, the index is limited to the number of sets, 7 to 3, unlike the type 9 that a
    // level lookup keeps.
    materials->SetActiveSetIndex(7);
    EXPECT_EQ(materials->ActiveSetIndex(), 3) << "clamped to the set count";
}

// The built-in asset and level file exist, so no start logs their absence, and every material
// draws with pictures of its own.
// A selected tile reads as selected on every material: its rim turns a colour that stands out
// from the resting rim, and its letter stays readable on the selected face (3:1, large text).
TEST(LetterMaterialContentTest, ASelectedTileStandsOutFromARestingOneOnEveryMaterial) {
    const std::optional<nlohmann::json> config = DataAssets::LoadJson(ResourcesScope::LETTER_MATERIAL_SET_CONFIG_PATH);
    ASSERT_TRUE(config.has_value());
    // Registered before the sets are read, because the Info() checks below need the sprites'
    // recipes to be known by then.
    LetterMaterialService::RegisterSprites(*config);
    for (const auto& record : (*config)["Sets"]) {
        const LetterMaterialSet set = LetterMaterialService::ParseSet(record);
        SCOPED_TRACE(set.SetName);
        ASSERT_NE(set.LetterSprite.Info(), nullptr);
        ASSERT_NE(set.LetterSelectionSprite.Info(), nullptr);
        const engine::ui::SpriteRecipe& resting = set.LetterSprite.Info()->recipe;
        const engine::ui::SpriteRecipe& selected = set.LetterSelectionSprite.Info()->recipe;
        // Without a rim of some width the colour contrast checked next would not be visible.
        EXPECT_GT(selected.outline, 0.0f);
        EXPECT_GE(testsupport::Contrast(selected.secondary, resting.secondary), 3.0) << "the rim barely changes";
        EXPECT_GE(testsupport::Contrast(set.LetterSelectionTextColor, selected.fill), 3.0) << "the selected letter is faint";
    }
}

TEST(LetterMaterialContentTest, TheShippedMaterialsCoverEveryTypeAndDrawDistinctly) {
    const std::optional<nlohmann::json> config = DataAssets::LoadJson(ResourcesScope::LETTER_MATERIAL_SET_CONFIG_PATH);
    ASSERT_TRUE(config.has_value());
    ASSERT_TRUE((*config)["Sets"].is_array());
    // Types count from 1, so the number of the last one is also the number of sets. A type added
    // after Pumpkin has to replace it here and in the level check below.
    ASSERT_EQ((*config)["Sets"].size(), static_cast<size_t>(LetterVisualType::Pumpkin));
    LetterMaterialService::RegisterSprites(*config);
    // Equal colours collapse into one entry, so the final size matches the number of sets just
    // when no two materials share a fill.
    std::set<std::string> fills;
    for (const auto& record : (*config)["Sets"]) {
        const LetterMaterialSet set = LetterMaterialService::ParseSet(record);
        for (const engine::ui::Sprite& sprite :
             {set.LetterSprite, set.LetterSelectionSprite, set.HorizontalLinkSprite, set.VerticalLinkSprite}) {
            ASSERT_NE(sprite.Info(), nullptr) << set.SetName << " " << sprite.Name();
        }
        fills.insert(set.LetterSprite.Info()->recipe.fill.ToHex());
    }
    EXPECT_EQ(fills.size(), (*config)["Sets"].size()) << "each material has its own colour";

    const auto text = engine::io::Files::ReadAllText(engine::io::Files::AssetsDir() / "letter_visual_level_data_1.json");
    ASSERT_TRUE(text.has_value());
    LetterMaterialService service;
    service.SetLevelData(*text);
    std::set<int> types;
    for (const LetterMaterialService::LevelSetEntry& entry : service.LevelData()) {
        types.insert(entry.setIndex);
        EXPECT_FALSE(entry.levels.empty());
    }
    EXPECT_EQ(types.size(), static_cast<size_t>(LetterVisualType::Pumpkin));
    EXPECT_EQ(*types.begin(), 1);
}

}  // namespace
