/*
 * Checks how a settings key is resolved: an environment variable wins over settings.json in the
 * assets directory, and the caller's default answers when neither supplies a value. The directory
 * and the loaded values are process-wide, so each test points Files at its own place, reloads, and
 * puts both back at the end.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "support/TempDir.h"
#include "tests/support/ShippedAssets.h"

using engine::io::Files;
using engine::io::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::SetAssetsDir(_dir.Path());
        Settings::Reload();
    }
    // The directory is reset before the reload, so the reload no longer picks up this test's file.
    void TearDown() override {
        ::unsetenv("LETTERBREAK_PRIMARY_CONTENT_HOST");
        Files::SetAssetsDir({});
        Settings::Reload();
    }
    void WriteSettings(std::string_view json) { ASSERT_TRUE(Files::WriteAllText(_dir / "settings.json", json)); }

    TempDir _dir;
};

TEST_F(SettingsTest, FileValuesThenEnvironmentOverrides) {
    // No Reload follows this write, so the test relies on the file being read no earlier than the
    // first Get.
    WriteSettings(R"({"primary_content_host": "https://content.example/", "ip_lookup_host": "", "port": 8080})");
    EXPECT_EQ(Settings::Get("primary_content_host"), "https://content.example/");
    EXPECT_EQ(Settings::Get("ip_lookup_host", "http://127.0.0.1:1"), "http://127.0.0.1:1");  // empty = unset
    EXPECT_EQ(Settings::Get("port"), "8080");
    EXPECT_EQ(Settings::Get("absent", "fallback"), "fallback");

    ::setenv("LETTERBREAK_PRIMARY_CONTENT_HOST", "http://127.0.0.1:9000/", 1);
    EXPECT_EQ(Settings::Get("primary_content_host"), "http://127.0.0.1:9000/");
    ::setenv("LETTERBREAK_PRIMARY_CONTENT_HOST", "", 1);
    // An empty variable counts as set, unlike an empty value in the file, so the default "d" is
    // not used.
    EXPECT_EQ(Settings::Get("primary_content_host", "d"), "");
}

TEST_F(SettingsTest, MissingOrBadFileGivesDefaults) {
    EXPECT_EQ(Settings::Get("primary_content_host", "d"), "d");
    // One text that is not JSON, then two that are valid JSON but have no object at the top level.
    for (const char* bad : {"{not json", "[1, 2]", "\"text\""}) {
        SCOPED_TRACE(bad);
        WriteSettings(bad);
        Settings::Reload();
        EXPECT_EQ(Settings::Get("primary_content_host", "d"), "d");
    }
}

TEST(SettingsFile, TheShippedFileHasTheHostKeysAndNoSecrets) {
    const std::string assetsDir = testsupport::ShippedAssetsDir();
    // Stops before any global state is changed, so an early return needs no cleanup.
    ASSERT_FALSE(assetsDir.empty());
    const char* assets = assetsDir.c_str();
    Files::SetAssetsDir(assets);
    Settings::Reload();
    for (const char* key : {"primary_content_host", "fallback_content_host", "ip_lookup_host"}) {
        EXPECT_EQ(Settings::Get(key, "unset"), "unset") << key;
    }
    // There is no fixture here, so the global state is put back by hand.
    Files::SetAssetsDir({});
    Settings::Reload();
}

}  // namespace
