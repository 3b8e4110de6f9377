// The chapter background bundles the content hosts serve: one for every id of the built-in
// background list, in both builds, each with its definition, its picture and a selection colour
// set the letter colours have.
#include <filesystem>
#include <set>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "LetterbreakPaths.h"
#include "ResourcesScope/Data/BackgroundDefinitionData.h"
#include "engine/io/Bundle.h"
#include "engine/io/Files.h"
#include "engine/ui/SpriteRegistry.h"

namespace fs = std::filesystem;

TEST(ShippedBackgrounds, EveryListedChapterHasItsPictureAndColoursInBothBuilds) {
    RemoteValues::ResetForTests();
    RemoteConfigService defaults;
    defaults.Initialize();
    const std::vector<int> list = RemoteValues::BackgroundList;
    RemoteValues::ResetForTests();
    ASSERT_FALSE(list.empty());

    const auto colours =
        engine::io::Files::ReadAllText(fs::path(LETTERBREAK_SOURCE_DIR) / "data/Data/Board/WordLetterColors.json");
    ASSERT_TRUE(colours.has_value());
    const size_t selectionSets = nlohmann::json::parse(*colours).at("SelectionColors").size();

    for (const char* build : {"development", "release"}) {
        std::set<std::string> pictures;
        std::set<int> selectionColors;
        for (int id : list) {
            const fs::path path = fs::path(LETTERBREAK_SOURCE_DIR) / "content/remote" / build / "android/backgrounds" /
                                  fmt::format("{0}.abundle", id);
            const std::string where = fmt::format("{0} background {1}", build, id);
            auto opened = engine::io::Bundle::OpenFile(path);
            ASSERT_TRUE(opened) << where << ": " << opened.error;
            const auto definition = BackgroundDefinitionData::FindInBundle(*opened.bundle);
            ASSERT_TRUE(definition.has_value()) << where;
            EXPECT_GE(definition->SelectionColorId, 0) << where;
            EXPECT_LT(static_cast<size_t>(definition->SelectionColorId), selectionSets) << where;
            // The definition names the picture the bundle carries.
            const std::string picture = BackgroundDefinitionData::FindFirstSpriteInBundle(*opened.bundle).Name();
            EXPECT_FALSE(picture.empty()) << where;
            EXPECT_EQ(definition->BackgroundSprite.Name(), picture) << where;
            EXPECT_TRUE(opened.bundle->Contains(picture + ".png")) << where;
            const auto bytes = opened.bundle->LoadBytes(picture + ".png");
            ASSERT_TRUE(bytes.has_value()) << where;
            pictures.emplace(bytes->begin(), bytes->end());
            selectionColors.insert(definition->SelectionColorId);
        }
        // Each chapter its own picture and its own letter selection colours.
        EXPECT_EQ(pictures.size(), list.size()) << build;
        EXPECT_EQ(selectionColors.size(), list.size()) << build;
    }
}
