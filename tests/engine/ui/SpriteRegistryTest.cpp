/*
 * Checks how sprite names resolve to registered entries, to image files, or to nothing. Each test
 * gets a temporary assets folder, where a name such as "Icons/coin" maps to
 * Sprites/Icons/coin.png. The files hold just enough of a PNG for its size to be read. The assets
 * folder and the registry are static state, so they are set up and undone around every test.
 */
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/io/Files.h"
#include "tests/support/TempDir.h"

using engine::Vector2;
using engine::ui::SpriteRegistry;

namespace {

class SpriteRegistryTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scratch = std::make_unique<TempDir>();
        dir = scratch->Path();
        std::filesystem::create_directories(dir / "Sprites" / "Icons");
        engine::io::Files::SetAssetsDir(dir);
    }
    void TearDown() override {
        // Undone while the folder still exists; a leftover path or entry would reach the tests
        // that run later.
        engine::io::Files::SetAssetsDir({});
        SpriteRegistry::Clear();
        scratch.reset();
        UiFixture::TearDown();
    }
    // The first 24 bytes of a PNG: signature and the IHDR size fields.
    void WritePngHeader(const std::filesystem::path& path, uint32_t w, uint32_t h) {
        std::ofstream out(path, std::ios::binary);
        const unsigned char head[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        // PNG stores sizes with the high byte first: 300 is written as 00 00 01 2C.
        for (uint32_t v : {w, h}) {
            const unsigned char be[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                         static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
            out.write(reinterpret_cast<const char*>(be), 4);
        }
    }
    std::unique_ptr<TempDir> scratch;
    std::filesystem::path dir;
};

TEST_F(SpriteRegistryTest, AnImageFileWithTheSpriteNameWinsOverTheRecipe) {
    engine::ui::SpriteRecipe coin;
    coin.shape = engine::ui::SpriteShape::Coin;
    SpriteRegistry::Register("Icons/coin", {64, 64}, coin);
    SpriteRegistry::Register("plate", {64, 64}, {});
    // Deliberately larger than the registered 64 x 64, so the size check below can tell which of
    // the two was kept.
    WritePngHeader(dir / "Sprites" / "Icons" / "coin.png", 96, 96);
    WritePngHeader(dir / "Sprites" / "art.png", 300, 120);

    const auto* drawnCoin = SpriteRegistry::Find("Icons/coin");
    ASSERT_NE(drawnCoin, nullptr);
    EXPECT_EQ(drawnCoin->imagePath, dir / "Sprites" / "Icons" / "coin.png");
    EXPECT_EQ(drawnCoin->size, Vector2(64, 64));  // registered sizes stay: layouts do not shift
    // No plate.png was written, so this one has only its recipe.
    EXPECT_TRUE(SpriteRegistry::Find("plate")->imagePath.empty());

    const auto* art = SpriteRegistry::Find("art");  // never registered, found as a file
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->size, Vector2(300, 120));
    EXPECT_EQ(SpriteRegistry::Find("missing"), nullptr);
    EXPECT_EQ(SpriteRegistry::Find("../outside"), nullptr);
}

// A picture from outside the assets folder, registered again with more facts about it (its
// rounding), is still drawn from its file.
TEST_F(SpriteRegistryTest, ARegisteredPictureKeepsItsFileWhenRegisteredAgain) {
    // Lies outside Sprites, where a lookup by name would not find it; the path can come only from
    // the registration.
    WritePngHeader(dir / "picture.png", 480, 320);
    ASSERT_TRUE(SpriteRegistry::RegisterImageFile("City/postcard", dir / "picture.png"));
    // A copy, not a reference: it brings the path and size along, so the second Register hands
    // them back with the new rounding.
    engine::ui::SpriteInfo rounded = *SpriteRegistry::Find("City/postcard");
    rounded.recipe.shape = engine::ui::SpriteShape::RoundedRect;
    rounded.recipe.radius = 24.0f;
    SpriteRegistry::Register(rounded);
    const auto* info = SpriteRegistry::Find("City/postcard");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->imagePath, dir / "picture.png");
    EXPECT_EQ(info->size, Vector2(480, 320));
    EXPECT_EQ(info->recipe.radius, 24.0f);
}

TEST_F(SpriteRegistryTest, NotAPngIsNotAnImage) {
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read. The file sits where Find looks for "broken", which shows that a matching name alone
    // is not enough.
    std::ofstream(dir / "Sprites" / "broken.png") << "not a png";
    EXPECT_FALSE(SpriteRegistry::ReadPngSize(dir / "Sprites" / "broken.png").has_value());
    EXPECT_FALSE(SpriteRegistry::ReadPngSize(dir / "nothing.png").has_value());
    EXPECT_EQ(SpriteRegistry::Find("broken"), nullptr);
}

}  // namespace
