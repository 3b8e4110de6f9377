/*
 * Checks who gets a folder's lock by calling TryAcquire repeatedly within one process and
 * comparing outcomes. The returned lock object owns the hold, so its lifetime decides what the
 * next call sees.
 */
#include <gtest/gtest.h>

#include "engine/io/FolderLock.h"
#include "support/TempDir.h"

using engine::io::FolderLock;

TEST(FolderLockTest, OneHolderAtATimeAndTheLockGoesWithItsHolder) {
    TempDir dir;
    auto first = FolderLock::TryAcquire(dir / "data");
    ASSERT_EQ(first.outcome, FolderLock::Outcome::Acquired) << first.error;
    auto second = FolderLock::TryAcquire(dir / "data");
    EXPECT_EQ(second.outcome, FolderLock::Outcome::InUse);
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_NE(second.error.find("another instance"), std::string::npos);
    EXPECT_EQ(FolderLock::TryAcquire(dir / "other").outcome, FolderLock::Outcome::Acquired) << "per folder";
    // Destroying the holder is the release; the same folder can then be acquired again.
    first.lock.reset();
    EXPECT_EQ(FolderLock::TryAcquire(dir / "data").outcome, FolderLock::Outcome::Acquired);
}

TEST(FolderLockTest, AFolderThatCannotHoldTheLockFileIsUnavailableNotInUse) {
    TempDir dir;
    // A directory under the lock file's name blocks that file without any other holder existing.
    ASSERT_TRUE(std::filesystem::create_directories(dir / "data" / FolderLock::FILE_NAME));  // a folder in its place
    EXPECT_EQ(FolderLock::TryAcquire(dir / "data").outcome, FolderLock::Outcome::Unavailable);
}
