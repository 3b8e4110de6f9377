/*
 * Runs the static Files helpers on real files, one fresh TempDir per disk test, so nothing carries
 * over between them. Results are read back through Files itself, which means a write test also
 * relies on the read and list calls. The failed-write test changes two process-wide settings, the
 * file size limit and the SIGXFSZ handler, and puts both back before it checks anything. The name
 * checks only compare paths under a fixed root and create no files.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "engine/io/Files.h"
#include "support/TempDir.h"

using engine::io::Files;
namespace fs = std::filesystem;

namespace {

// Drops the folder part, so expectations don't depend on where TempDir lives. Order is kept, so
// comparing against a vector also pins the order of the listing.
std::vector<std::string> Names(const std::vector<fs::path>& paths) {
    std::vector<std::string> out;
    for (const auto& p : paths) out.push_back(p.filename().string());
    return out;
}

TEST(Files, WriteReadListAndDelete) {
    TempDir dir;
    const std::string text = "zwei\nLinien \xC3\xA4";
    ASSERT_TRUE(Files::WriteAllText(dir / "sub/deeper/b.txt", text));  // parents are created
    ASSERT_TRUE(Files::WriteAllText(dir / "sub/a.txt", ""));
    ASSERT_TRUE(Files::CreateDirectories(dir / "sub/empty"));

    EXPECT_EQ(Files::ReadAllText(dir / "sub/deeper/b.txt"), text);
    ASSERT_TRUE(Files::WriteAllText(dir / "bom.json", "\xEF\xBB\xBF{}"));
    EXPECT_EQ(Files::ReadAllText(dir / "bom.json"), "{}");
    // Three mark bytes plus "{}" make 5: only the text read drops the byte order mark.
    EXPECT_EQ(Files::ReadAllBytes(dir / "bom.json")->size(), 5u);
    // An empty file gives an empty vector, which differs from the nullopt of a missing one.
    EXPECT_EQ(Files::ReadAllBytes(dir / "sub/a.txt"), std::vector<uint8_t>{});
    EXPECT_EQ(Files::FileSize(dir / "sub/deeper/b.txt"), text.size());
    // Listing does not descend: deeper/b.txt is absent here.
    EXPECT_EQ(Names(Files::ListFiles(dir / "sub")), (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(Names(Files::ListDirectories(dir / "sub")), (std::vector<std::string>{"deeper", "empty"}));

    EXPECT_TRUE(Files::Delete(dir / "sub/a.txt"));
    EXPECT_FALSE(Files::Exists(dir / "sub/a.txt"));
    EXPECT_TRUE(Files::Delete(dir / "sub/a.txt"));  // already gone counts as done
    EXPECT_TRUE(Files::DeleteRecursive(dir / "sub"));
    EXPECT_FALSE(Files::Exists(dir / "sub"));
}

TEST(Files, MissingOrUnreadablePathsGiveNone) {
    TempDir dir;
    EXPECT_EQ(Files::ReadAllBytes(dir / "missing"), std::nullopt);
    EXPECT_EQ(Files::ReadAllText(dir.Path()), std::nullopt);  // a folder is not a file
    EXPECT_EQ(Files::FileSize(dir / "missing"), std::nullopt);
    EXPECT_TRUE(Files::ListFiles(dir / "missing").empty());
    // A file in the way of a parent folder.
    ASSERT_TRUE(Files::WriteAllText(dir / "file", "x"));
    EXPECT_FALSE(Files::WriteAllText(dir / "file/child.txt", "y"));
    EXPECT_FALSE(Files::CreateDirectories(dir / "file/sub"));
}

TEST(Files, AFailedWriteLeavesTheOldFileAndNoTempFile) {
    TempDir dir;
    const fs::path target = dir / "save.json";
    ASSERT_TRUE(Files::WriteAllText(target, "old contents"));

    // Cap the file size so that the write itself fails half-way.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; ignored, the oversized write returns an error instead.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit capped = old;
    // Only the soft limit drops, since an unprivileged process could not raise a lowered hard
    // limit again.
    capped.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &capped), 0);
    // The result is kept and checked after the limit is restored, so no later write runs under the
    // cap.
    const bool written = Files::WriteAllText(target, std::string(64 * 1024, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Files::ReadAllText(target), "old contents");
    EXPECT_EQ(Names(Files::ListFiles(dir.Path())), (std::vector<std::string>{"save.json"}));
}

TEST(Files, SafeJoinRefusesNamesThatLeaveTheRoot) {
    const fs::path root = "/srv/root";
    struct Case {
        std::string name;
        bool safe;
    };
    // Dots count only as a whole path part: "level..1.json" passes while "a/.." fails, although it
    // resolves to the root itself. The NUL case needs its explicit length of 3, or the string
    // would end after "a".
    const Case cases[] = {
        {"english", true},
        {"backgrounds/3.abundle", true},
        {"level..1.json", true},
        {".hidden", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {".", false},
        {"../x", false},
        {"a/../../x", false},
        {"a/..", false},
        {"a//b", false},
        {"a/", false},
        {"a\\..\\b", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Files::IsSafeRelativeName(c.name), c.safe);
        auto joined = Files::SafeJoin(root, c.name);
        EXPECT_EQ(joined.has_value(), c.safe);
        if (joined) {
            EXPECT_EQ(*joined, root / c.name);
        }
    }
}

}  // namespace
