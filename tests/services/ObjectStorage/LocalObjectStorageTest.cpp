/*
 * Checks which keys the local object storage accepts, and that objects can be stored and read back
 * once it is connected.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "services/ObjectStorage/LocalObjectStorage.h"
#include "tests/support/TempDir.h"

namespace {

TEST(LocalObjectStorageTest, KeysCannotLeaveTheStorageFolder) {
    // Refused are the empty key, parent steps at the start or further in, an absolute path, and
    // even "./a", which would stay inside.
    for (const char* bad : {"", "../prefs.db", "logs/../../x", "/etc/passwd", "./a"}) {
        EXPECT_FALSE(services::LocalObjectStorage::IsSafeKey(bad)) << bad;
    }
    EXPECT_TRUE(services::LocalObjectStorage::IsSafeKey("logs/player/Log_2026-12-26_0.log"));
}

TEST(LocalObjectStorageTest, PutGetAndListNeedAConnectionAndRoundTrip) {
    const NamedTempDir dir("letterbreak_storage");
    engine::io::Files::SetPersistentDir(dir);
    services::LocalObjectStorage storage;
    const std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_FALSE(storage.PutObject("logs/a.log", bytes)) << "not connected yet";
    // Being unreachable makes Connect fail, but not for good: once the flag is cleared, the same
    // object connects.
    storage.SetUnreachable(true);
    EXPECT_FALSE(storage.Connect());
    storage.SetUnreachable(false);
    ASSERT_TRUE(storage.Connect());
    ASSERT_TRUE(storage.PutObject("logs/a.log", bytes));
    EXPECT_EQ(storage.GetObject("logs/a.log"), bytes);
    EXPECT_EQ(storage.ListObjects("logs/"), std::vector<std::string>{"logs/a.log"});
}

}  // namespace
