/*
 * Tests asset bundles and the disk cache that stores them. Bundles are packed from pairs of name
 * and bytes, reopened from memory or a file, and read back by asset name. Failures come back as
 * empty results, often with an error text. The cache addresses an entry by name and version
 * together, and the path it returns can go straight to Bundle::OpenFile. One fixed set of sample
 * assets serves the round trip, determinism and damage tests.
 */
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/Bundle.h"
#include "engine/io/BundleCache.h"
#include "engine/io/Files.h"
#include "support/TempDir.h"

using engine::io::Bundle;
using engine::io::BundleCache;
using engine::io::Files;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The fixed seed makes each call return identical assets, which the comparisons in
// ExpectSampleContents and the determinism test rely on. The random bytes hardly compress, while
// the last asset covers an entry without content.
std::vector<Bundle::Asset> SampleAssets() {
    std::vector<uint8_t> binary(70000);
    std::mt19937 rng(7);
    for (auto& b : binary) b = static_cast<uint8_t>(rng());
    return {
        {"english.txt", Bytes("HELLO=Merhaba\nPLAY=Play")},
        {"turkish.txt", Bytes("\xEF\xBB\xBFOYNA=Oyna \xC4\xB0")},  // with a BOM
        {"sprites/bg_3.png", binary},
        {"empty.bin", {}},
    };
}

// Loading text drops a leading byte order mark. An empty asset gives an empty vector, whereas a
// missing one gives nullopt, and a folder such as "sprites" does not count as an asset.
void ExpectSampleContents(const Bundle& bundle) {
    const auto assets = SampleAssets();
    EXPECT_EQ(bundle.AssetNames(), (std::vector<std::string>{"english.txt", "turkish.txt", "sprites/bg_3.png", "empty.bin"}));
    EXPECT_EQ(bundle.LoadText("english.txt"), "HELLO=Merhaba\nPLAY=Play");
    EXPECT_EQ(bundle.LoadText("turkish.txt"), "OYNA=Oyna \xC4\xB0");
    EXPECT_EQ(bundle.LoadBytes("sprites/bg_3.png"), assets[2].second);
    EXPECT_EQ(bundle.LoadBytes("empty.bin"), std::vector<uint8_t>{});
    EXPECT_TRUE(bundle.Contains("sprites/bg_3.png"));
    EXPECT_FALSE(bundle.Contains("sprites"));
    EXPECT_EQ(bundle.LoadText("missing.txt"), std::nullopt);
    EXPECT_EQ(bundle.LoadBytes("sprites/"), std::nullopt);
}

TEST(Bundle, RoundTripsFromFileAndFromBytes) {
    TempDir dir;
    const auto path = dir / "localizations.abundle";
    std::string error;
    ASSERT_TRUE(Bundle::PackToFile(path, SampleAssets(), &error)) << error;

    auto fromFile = Bundle::OpenFile(path);
    ASSERT_TRUE(fromFile) << fromFile.error;
    ExpectSampleContents(*fromFile.bundle);

    auto fromBytes = Bundle::OpenBytes(*Files::ReadAllBytes(path), "download");
    ASSERT_TRUE(fromBytes) << fromBytes.error;
    EXPECT_EQ(fromBytes.bundle->Name(), "download");
    ExpectSampleContents(*fromBytes.bundle);
}

// Zip entries carry a local date and time, so the zone of the packing machine could leak into the
// bytes. Packing the same assets in two distant zones must give identical archives.
TEST(Bundle, PackingIsDeterministicAcrossTimeZones) {
    ::setenv("TZ", "Pacific/Auckland", 1);
    auto first = Bundle::Pack(SampleAssets());
    ::setenv("TZ", "America/Los_Angeles", 1);
    auto second = Bundle::Pack(SampleAssets());
    ::unsetenv("TZ");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
}

TEST(Bundle, PackRefusesUnsafeOrDuplicateNames) {
    // The three names climb out of the folder, start at the root and contain an empty path
    // segment.
    for (const char* name : {"../evil.txt", "/abs.txt", "a//b"}) {
        std::string error;
        EXPECT_EQ(Bundle::Pack({{name, Bytes("x")}}, &error), std::nullopt) << name;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Bundle::Pack({{"a.txt", Bytes("1")}, {"a.txt", Bytes("2")}}), std::nullopt);
    // Packing no assets is valid and gives an archive that opens with no names.
    auto empty = Bundle::Pack({});
    ASSERT_TRUE(empty);
    auto opened = Bundle::OpenBytes(*empty);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_TRUE(opened.bundle->AssetNames().empty());
}

TEST(Bundle, DamagedArchivesGiveAnErrorValue) {
    TempDir dir;
    const auto good = *Bundle::Pack(SampleAssets());
    std::mt19937 rng(99);
    std::vector<uint8_t> noise(4096);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    std::vector<uint8_t> zipMagicThenNoise = noise;
    // Writes the signature of a zip local file header over the noise, so a check of the first four
    // bytes alone would accept it.
    zipMagicThenNoise[0] = 'P';
    zipMagicThenNoise[1] = 'K';
    zipMagicThenNoise[2] = 3;
    zipMagicThenNoise[3] = 4;

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Zip keeps its central directory at the end, so both cuts damage the part needed to find the
    // entries.
    const Case cases[] = {
        {"truncated to half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"last byte cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"random bytes", noise},
        {"zip magic then noise", zipMagicThenNoise},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fromBytes = Bundle::OpenBytes(c.bytes);
        EXPECT_FALSE(fromBytes);
        EXPECT_FALSE(fromBytes.error.empty());
        ASSERT_TRUE(Files::WriteAllBytes(dir / "bad.abundle", c.bytes));
        EXPECT_FALSE(Bundle::OpenFile(dir / "bad.abundle"));
    }
    EXPECT_FALSE(Bundle::OpenFile(dir / "missing.abundle"));
}

TEST(Bundle, ACorruptedEntryFailsItsLoadOnly) {
    auto bytes = *Bundle::Pack({{"a.txt", Bytes(std::string(5000, 'a'))}, {"b.txt", Bytes("bee")}});
    // Flip a byte inside the first entry's compressed data, past its local header.
    const size_t dataStart = 30 + (bytes[26] | bytes[27] << 8) + (bytes[28] | bytes[29] << 8);
    // A zip local header has 30 fixed bytes, then the name and an extra field, whose little-endian
    // lengths sit at offsets 26 and 28. With the 5 bytes of "a.txt" and no extra field, the data
    // starts at 35 and byte 38 is flipped.
    bytes[dataStart + 3] ^= 0xff;
    // By default opening does not read the entries' contents, so the damage shows only when the
    // asset is loaded.
    auto opened = Bundle::OpenBytes(bytes);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(opened.bundle->LoadText("a.txt"), std::nullopt);
    EXPECT_EQ(opened.bundle->LoadText("b.txt"), "bee");

    // Opened for keeping, the bundle reads every entry first and is refused.
    auto verified = Bundle::OpenBytes(bytes, "download", true);
    EXPECT_FALSE(verified);
    EXPECT_NE(verified.error.find("a.txt"), std::string::npos) << verified.error;
    EXPECT_TRUE(Bundle::OpenBytes(*Bundle::Pack(SampleAssets()), "download", true));
}

// The limit follows from the extension, regardless of case, as "bg.PNG" shows. It is inclusive: an
// asset of exactly the maximum opens, and one byte more refuses the whole bundle.
TEST(Bundle, EntriesPastTheSizeOfTheirKindRefuseTheBundle) {
    // Zeros pack to almost nothing: a small download that would inflate far past its kind.
    const struct {
        const char* name;
        uint64_t size;
        bool opens;
        // clang-format off
    } cases[] = {
        {"bg.png", Bundle::MAX_PICTURE_ASSET_SIZE, true},
        {"bg.PNG", Bundle::MAX_PICTURE_ASSET_SIZE + 1, false},
        {"template.json", Bundle::MAX_TEXT_ASSET_SIZE, true},
        {"template.json", Bundle::MAX_TEXT_ASSET_SIZE + 1, false},
        {"english.txt", Bundle::MAX_TEXT_ASSET_SIZE + 1, false},
        {"sound.bin", Bundle::MAX_OTHER_ASSET_SIZE + 1, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = *Bundle::Pack({{c.name, std::vector<uint8_t>(c.size)}});
        // Confirms the premise that the archive stays under one percent of the unpacked size, so a
        // refusal must come from the unpacked size.
        EXPECT_LT(bytes.size(), c.size / 100);
        auto opened = Bundle::OpenBytes(bytes);
        EXPECT_EQ(static_cast<bool>(opened), c.opens) << opened.error;
    }
    // Entries each within their kind but together past the bundle's total.
    std::vector<Bundle::Asset> many;
    // Each picture is exactly at its own limit and would pass alone, so only the sum can cause the
    // refusal.
    for (int i = 0; i < 5; ++i)
        many.emplace_back("bg" + std::to_string(i) + ".png", std::vector<uint8_t>(Bundle::MAX_PICTURE_ASSET_SIZE));
    EXPECT_FALSE(Bundle::OpenBytes(*Bundle::Pack(many)));
}

// ---- Download cache

class BundleCacheTest : public ::testing::Test {
protected:
    // Must stay declared before _cache, whose initializer uses it. Members are destroyed in
    // reverse order, so the folder also outlives the cache object.
    TempDir _dir;
    // A subfolder, so that a name climbing one level out would still land in the temporary folder,
    // where a test can look for it.
    BundleCache _cache{_dir / "cache"};
};

TEST_F(BundleCacheTest, StoresVersionsPerName) {
    const std::string name = "backgrounds/3.abundle";
    const std::string v1 = BundleCache::VersionOf(name);
    // The version depends on the whole string, so a changed query suffix gives a new one.
    const std::string v2 = BundleCache::VersionOf("backgrounds/3.abundle?2");
    EXPECT_EQ(v1.size(), 32u);
    EXPECT_EQ(v1, BundleCache::VersionOf(name));
    EXPECT_NE(v1, v2);

    EXPECT_FALSE(_cache.IsCached(name, v1));
    EXPECT_TRUE(_cache.ListVersions(name).empty());
    ASSERT_TRUE(_cache.Put(name, v1, Bytes("one")));
    ASSERT_TRUE(_cache.Put(name, v2, Bytes("two")));
    ASSERT_TRUE(_cache.Put("backgrounds", v1, Bytes("other name")));  // a prefix of the name
    ASSERT_TRUE(_cache.Put(name, v1, Bytes("one again")));            // replaces

    EXPECT_TRUE(_cache.IsCached(name, v1));
    EXPECT_EQ(_cache.GetBytes(name, v1), Bytes("one again"));
    EXPECT_EQ(Files::ReadAllBytes(*_cache.GetPath(name, v2)), Bytes("two"));
    auto versions = _cache.ListVersions(name);
    std::vector<std::string> expected{v1, v2};
    // Versions are listed in ascending order, not in the order they were stored.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(versions, expected);

    EXPECT_TRUE(_cache.ClearOthers(name, v2));
    EXPECT_EQ(_cache.ListVersions(name), std::vector<std::string>{v2});
    EXPECT_TRUE(_cache.ClearName(name));
    EXPECT_TRUE(_cache.ListVersions(name).empty());
    // Clearing "backgrounds/3.abundle" must leave the entry whose name is just its leading folder.
    EXPECT_TRUE(_cache.IsCached("backgrounds", v1));
    EXPECT_TRUE(_cache.Clear());
    EXPECT_FALSE(_cache.IsCached("backgrounds", v1));
    // Clearing empties the cache but leaves it usable.
    EXPECT_TRUE(_cache.Put(name, v1, Bytes("after clear")));
}

TEST_F(BundleCacheTest, RefusesNamesAndVersionsThatLeaveTheCache) {
    const std::string v = BundleCache::VersionOf("x");
    // "a/../../b" first enters a folder and then climbs out, so looking only at the start of a
    // name would miss it.
    for (const char* name : {"../escape.abundle", "/abs.abundle", "a/../../b", "", ".."}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(_cache.Put(name, v, Bytes("x"), &error));
        EXPECT_NE(error.find("cache"), std::string::npos);
        EXPECT_FALSE(_cache.IsCached(name, v));
        EXPECT_FALSE(_cache.ClearName(name));
    }
    // Versions are stricter than names: dots and slashes are refused here, though names may
    // contain both.
    for (const char* version : {"../x", "", "a.b", "a/b"}) {
        SCOPED_TRACE(version);
        EXPECT_FALSE(_cache.Put("ok.abundle", version, Bytes("x")));
    }
    // Nothing was written outside the cache folder.
    EXPECT_EQ(Files::ListFiles(_dir.Path()).size(), 0u);
    EXPECT_FALSE(Files::Exists(_dir / "escape.abundle"));
}

TEST_F(BundleCacheTest, ACachedBundleOpensFromItsPath) {
    // Supplies name and version together, so storing and looking up use the same key.
    const auto entry = BundleCache::EntryOf("sagacities/sagacity_2.abundle");
    ASSERT_TRUE(_cache.Put(entry.name, entry.version, *Bundle::Pack({{"city.txt", Bytes("Rome")}})));
    auto opened = Bundle::OpenFile(*_cache.GetPath(entry.name, entry.version));
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(opened.bundle->LoadText("city.txt"), "Rome");
}

}  // namespace
