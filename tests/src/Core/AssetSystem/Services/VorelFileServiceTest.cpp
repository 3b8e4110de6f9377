/*
 * Checks what VorelFileService reports for reads, existence checks, writes, deletes and folder
 * listings. The parameterised cases run once with the Android variants on and once with them off,
 * against real files in the fixture's assets folder; the request cases put a local HTTP server in
 * the place of the package. Callbacks store their answers in locals, which the assertions read
 * after Run has returned. The variant switch is static state of the service, so it has to be set
 * before the first call, and the listing test, which has no fixture, puts it back itself.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/AssetSystem/Services/VorelFileService.h"
#include "engine/io/Files.h"
#include "support/TestHttpServer.h"
#include "tests/support/ContentTestSupport.h"

namespace {

using testsupport::TestHttpResponse;

class VorelFileServiceTest : public contenttest::ContentFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The parameter is true for the Android variants and false for the plain file system,
        // matching the names given where the suite is instantiated.
        VorelFileService::SetAndroidVariantsForTests(GetParam());
    }
    std::string PathOf(const std::string& name) const { return (AssetsDir() / name).string(); }
};

// Both kinds of platform keep the same outcome rules for the packaged folder.
TEST_P(VorelFileServiceTest, ReadTextCallsBackOnlyWithATextThatWasRead) {
    ASSERT_TRUE(engine::io::Files::WriteAllText(AssetsDir() / "list.txt", "1,2,3"));
    std::vector<std::string> texts;
    Run(VorelFileService::ReadText(PathOf("list.txt"), [&](std::string t) { texts.push_back(std::move(t)); }));
    // A failed read makes no call at all, so the vector keeps one entry; an empty string pushed
    // here would break the comparison below.
    Run(VorelFileService::ReadText(PathOf("missing.txt"), [&](std::string t) { texts.push_back(std::move(t)); }));
    EXPECT_EQ(texts, std::vector<std::string>{"1,2,3"});
}

TEST_P(VorelFileServiceTest, ReadFileCallsBackWithNoneForAMissingFile) {
    ASSERT_TRUE(engine::io::Files::WriteAllBytes(AssetsDir() / "1.level", contenttest::Bytes("\x1f\x8b")));
    std::vector<std::optional<std::vector<uint8_t>>> results;
    Run(VorelFileService::ReadFile(PathOf("1.level"), [&](auto bytes) { results.push_back(std::move(bytes)); }));
    // Unlike ReadText, a missing file still calls back, with nullopt, so two calls must give two
    // results in call order.
    Run(VorelFileService::ReadFile(PathOf("2.level"), [&](auto bytes) { results.push_back(std::move(bytes)); }));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], contenttest::Bytes("\x1f\x8b"));
    EXPECT_EQ(results[1], std::nullopt);
}

TEST_P(VorelFileServiceTest, IsFileExistAnswersForEveryPath) {
    ASSERT_TRUE(engine::io::Files::WriteAllText(AssetsDir() / "here.json", "{}"));
    std::vector<bool> answers;
    Run(VorelFileService::IsFileExist(PathOf("here.json"), [&](bool e) { answers.push_back(e); }));
    Run(VorelFileService::IsFileExist(PathOf("gone.json"), [&](bool e) { answers.push_back(e); }));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

TEST_P(VorelFileServiceTest, WriteThenDeleteAndDeleteOfAMissingFileReportsFalse) {
    bool written = false;
    // The test never creates the "out" folder, so the write has to make it; the first delete
    // returning true shows that the file really got there.
    Run(VorelFileService::WriteFile(PathOf("out/w.bin"), contenttest::Bytes("abc"), [&] { written = true; }));
    EXPECT_TRUE(written);
    std::vector<bool> deleted;
    Run(VorelFileService::DeleteFile(PathOf("out/w.bin"), [&](bool d) { deleted.push_back(d); }));
    Run(VorelFileService::DeleteFile(PathOf("out/w.bin"), [&](bool d) { deleted.push_back(d); }));
    EXPECT_EQ(deleted, (std::vector<bool>{true, false}));
    // Two deletes but one log line: the successful one must stay silent.
    EXPECT_EQ(LogCount("File does not exist: "), 1);
}

// The generator turns the parameter into a readable suffix, so a failure shows which variant
// broke; gtest needs these suffixes to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Platforms, VorelFileServiceTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("Android") : std::string("FileSystem"); });

class VorelFileServiceRequestTest : public contenttest::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        VorelFileService::SetAndroidVariantsForTests(true);
    }
    testsupport::TestHttpServer _package;
};

TEST_F(VorelFileServiceRequestTest, OnAndroidOnlyConnectionAndStatusErrorsCountAsFailedReads) {
    // The explicit length keeps the terminating zero: 12 bytes of text plus 1 gives 13, and the
    // comparison below uses the same 13 bytes. 0xff can't occur in UTF-8, so the body is no valid
    // text.
    _package.Route("/bad.txt", TestHttpResponse(200, std::string("\xff\xfe not utf-8", 13)));
    _package.Route("/missing.txt", TestHttpResponse(404));
    std::vector<std::string> texts;
    Run(VorelFileService::ReadText(_package.Url("/bad.txt"), [&](std::string t) { texts.push_back(std::move(t)); }));
    Run(VorelFileService::ReadText(_package.Url("/missing.txt"), [&](std::string t) { texts.push_back(std::move(t)); }));
    ASSERT_EQ(texts.size(), 1u) << "a body that is not text is still a completed read";
    EXPECT_EQ(texts[0], std::string("\xff\xfe not utf-8", 13));
    // The 404 is the one read that failed, so it alone logs.
    EXPECT_EQ(LogCount("Streaming Assets Message: "), 1);

    std::optional<bool> exists;
    Run(VorelFileService::IsFileExist(_package.Url("/missing.txt"), [&](bool e) { exists = e; }));
    EXPECT_EQ(exists, false);
}

TEST(VorelFileServiceListingTest, ListsFilesWithoutMetaFilesAndNothingOnAndroid) {
    contenttest::ScratchDir dir;
    for (const char* name : {"a.json", "a.json.meta", "B.META"}) {
        ASSERT_TRUE(engine::io::Files::WriteAllText(dir.Path() / name, "x"));
    }
    ASSERT_TRUE(engine::io::Files::CreateDirectories(dir.Path() / "sub"));
    // The true flag drops extensions: a.json becomes "a" and B.META becomes "B", while a.json.meta
    // is filtered out and the folder "sub" is not listed.
    auto names = VorelFileService::GetFilesOnDirectoryIOS(dir.Path().string(), true);
    ASSERT_TRUE(names.has_value());
    // The listing order isn't relied on; after the byte-wise sort "B" (66) comes before "a" (97).
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"B", "a"})) << "the .meta test is case-sensitive";
    EXPECT_EQ(VorelFileService::GetFilesOnDirectoryIOS((dir.Path() / "none").string(), false), std::nullopt);

    VorelFileService::SetAndroidVariantsForTests(true);
    EXPECT_EQ(VorelFileService::GetFilesOnDirectory(dir.Path().string(), false), std::nullopt);
    // Without this reset the forced Android setting would leak into later tests in the same
    // process.
    VorelFileService::SetAndroidVariantsForTests(std::nullopt);
}

}  // namespace
