// The shipped level content, checked with the level-check tool the content is made with, and
// the tool itself on small levels that show each fault it must catch.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "LetterbreakPaths.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/io/TextUtf.h"
#include "engine/net/Http.h"
#include "support/TestHttpServer.h"

namespace fs = std::filesystem;

namespace {

// Runs the level-check program as a child process, on the real level content and on small levels
// built in a scratch folder. RunTool returns the exit code with the merged output, which the tests
// search for message fragments or parse as JSON. The content tests also count files and list
// entries themselves and decode levels to check word repeats and block lists, so they do not rest
// on the program alone. Small levels go through WriteLevel, which packs JSON text into the
// compressed form the program reads. The languages here drive the loops over the real content.
const char* const LANGUAGES[] = {"english", "spanish", "german", "french", "portuguese", "turkish", "russian"};

fs::path ToolPath() { return fs::path(LETTERBREAK_BUILD_DIR) / "tools" / "level-check"; }

// An assets folder named by the environment is used only if it holds LevelLists; an unset variable
// or another folder falls back to the data folder of the source tree. The null test comes first
// because a path cannot be built from a null pointer.
fs::path DataDir() {
    const char* assets = std::getenv("LETTERBREAK_ASSETS_DIR");
    return assets != nullptr && fs::is_directory(fs::path(assets) / "LevelLists") ? fs::path(assets)
                                                                                  : fs::path(LETTERBREAK_SOURCE_DIR) / "data";
}

fs::path RemoteDir() { return fs::path(LETTERBREAK_SOURCE_DIR) / "content" / "remote"; }

// ExitCode stays at -1 when no pipe could be opened, and is set to -1 when the process was ended
// by a signal, which keeps such runs apart from the 0 and 1 the tests expect.
struct RunResult {
    int ExitCode = -1;
    std::string Output;
};

// The arguments go to the shell as they are, so callers put paths in single quotes themselves.
// stderr joins stdout, which lets one search cover all messages but also means that a run parsed
// as JSON must print nothing else.
RunResult RunTool(const std::string& arguments) {
    RunResult result;
    const std::string command = fmt::format("'{0}' {1} 2>&1", ToolPath().string(), arguments);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> buffer{};
    size_t read = 0;
    // Reads to the end before pclose: a child with more to write than the pipe holds would
    // otherwise not finish normally, and Output would lack its tail.
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.Output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Looks in the folder itself, not in subfolders. A missing folder counts as 0, so a count check
// fails with a readable number instead of an exception.
size_t CountLevelFiles(const fs::path& folder) {
    size_t count = 0;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            count += entry.path().extension() == ".level" ? 1 : 0;
        }
    }
    return count;
}

// Commas and line breaks both separate entries, and empty pieces are not counted. For "1,,2" and a
// line break the pieces are 1, an empty one and 2, which gives 2; the final break adds nothing
// because start then equals the size. A missing file reads as empty text and gives 0.
size_t CountListEntries(const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(",\n", start);
        if (end == std::string::npos) end = text.size();
        count += end > start ? 1 : 0;
        start = end + 1;
    }
    return count;
}

std::vector<fs::path> LevelFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder)) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".level") {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

// The generator's block list of a language, upper case as level words are written.
struct BlockList {
    // Words blocks a word and, in English, its inflections; Exactly holds the entries written with
    // = and blocks those words alone.
    std::set<std::u16string> Words;
    std::set<std::u16string> Exactly;
    bool EnglishEndings = false;

    bool Blocks(const std::u16string& word) const {
        if (Words.contains(word) || Exactly.contains(word)) {
            return true;
        }
        // All endings are tried, as a longer one may be the match: BADERS minus S is BADER, which
        // need not be listed, but minus ERS it is BAD. Only Words is searched for the stem, so an
        // entry =ROT stops ROT and lets ROTS through. The size test keeps the stem from being
        // empty.
        for (const char16_t* ending : {u"S", u"ES", u"ED", u"ING", u"ER", u"ERS"}) {
            const std::u16string_view e(ending);
            if (EnglishEndings && word.size() > e.size() && word.ends_with(e) &&
                Words.contains(word.substr(0, word.size() - e.size()))) {
                return true;
            }
        }
        return false;
    }
};

// A file that cannot be opened gives an empty list that blocks nothing, so the caller has to check
// the size.
BlockList ReadBlockList(const std::string& language, const std::string& locale) {
    BlockList list;
    list.EnglishEndings = language == "english";
    std::ifstream in(fs::path(LETTERBREAK_SOURCE_DIR) / "tools" / "level-gen" / "blocked" / (language + ".txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const bool exactly = line[0] == '=';
        // The locale matters for upper-casing: in Turkish, i becomes a dotted capital I, and with
        // another locale the entry would not match the spelling in the levels. The = is cut off
        // first, as it is no part of the word.
        const std::u16string word = engine::text::ToUpper(engine::text::Utf8ToUtf16(exactly ? line.substr(1) : line), locale);
        (exactly ? list.Exactly : list.Words).insert(word);
    }
    return list;
}

class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(ToolPath())) << "build the level-check tool first: " << ToolPath();
        _dir = fs::temp_directory_path() /
               fmt::format("lb-level-check-{0}-{1}", ::getpid(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // The name matters beyond the path: the checker compares the level number in it with "id", so
    // 7.level needs "id":7. The stream is a temporary, so the file is flushed and closed before
    // the path is returned.
    fs::path WriteLevel(const std::string& name, const std::string& json) {
        const fs::path file = _dir / name;
        const std::vector<uint8_t> bytes = LevelCompressionUtility::CompressJson(json);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

    fs::path _dir;
};

}  // namespace

TEST(ShippedContent, EveryListAndLevelPassesTheValidator) {
    ASSERT_TRUE(fs::exists(ToolPath())) << "build the level-check tool first: " << ToolPath();
    const RunResult run = RunTool(fmt::format("--content '{0}' --remote '{1}'", DataDir().string(), RemoteDir().string()));
    EXPECT_EQ(run.ExitCode, 0) << run.Output.substr(0, 8000);
    // The exit code alone would not show how much content was found; this ties the pass to all
    // seven languages.
    EXPECT_NE(run.Output.find("7 languages"), std::string::npos) << run.Output.substr(0, 2000);
}

TEST(ShippedContent, EveryLanguageShipsCampaignDailyBonusAndTwoSagaRoads) {
    const fs::path data = DataDir();
    for (const char* language : LANGUAGES) {
        SCOPED_TRACE(language);
        const fs::path lists = data / "LevelLists" / language;
        // The minimums fit together: 60 campaign levels packaged and 200 remote ones make the 260
        // listed here. The packaged folder holds the 60 daily levels besides.
        EXPECT_GE(CountListEntries(lists / "level_list_0"), 260u);
        EXPECT_GE(CountLevelFiles(data / "Levels" / language), 60u + 60u);  // campaign and daily
        for (const char* build : {"development", "release"}) {
            EXPECT_GE(CountLevelFiles(RemoteDir() / build / "android" / "Levels" / language), 200u) << build;
        }
        EXPECT_EQ(CountListEntries(lists / "daily_puzzle_level_list"), 60u);
        EXPECT_GT(CountListEntries(lists / "bonus_level_list_0"), 0u);
        // A road takes 60 steps by default; two roads need two lists' worth of saga levels.
        EXPECT_GE(CountListEntries(lists / "saga_journey_level_list_0"), 60u);
        EXPECT_GE(CountListEntries(lists / "saga_journey_level_list_1"), 60u);
        EXPECT_GE(CountLevelFiles(data / "SagaJourneyLevels" / language), 120u);
    }
}

TEST(ShippedContent, NoTargetWordComesBackMoreThanThreeTimesAndNoBlockedWordIsUsed) {
    // ReadBlockList needs a locale to upper-case the entries. The lookup with at throws for a
    // language without one, so a language added to LANGUAGES needs an entry here too.
    const std::map<std::string, std::string> locales = {{"english", "en"}, {"spanish", "es"},    {"german", "de"},
                                                        {"french", "fr"},  {"portuguese", "pt"}, {"turkish", "tr"},
                                                        {"russian", "ru"}};
    for (const char* language : LANGUAGES) {
        SCOPED_TRACE(language);
        const BlockList blocked = ReadBlockList(language, locales.at(language));
        ASSERT_GT(blocked.Words.size(), 20u) << "the block list is missing";
        // Every level a player can meet: one remote build serves the same campaign as the other.
        std::vector<fs::path> files = LevelFilesIn(DataDir() / "Levels" / language);
        for (const fs::path& folder :
             {DataDir() / "SagaJourneyLevels" / language, RemoteDir() / "release" / "android" / "Levels" / language}) {
            const auto more = LevelFilesIn(folder);
            files.insert(files.end(), more.begin(), more.end());
        }
        // The minimums of the test above add up to 120 packaged, 120 saga and 200 remote levels,
        // 440 in all. At that size a missing folder falls below this floor instead of letting the
        // repeat check pass on too few levels.
        ASSERT_GT(files.size(), 400u);
        std::map<std::u16string, int> uses;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto level = LevelCompressionUtility::ReadLevelFile(bytes);
            ASSERT_NE(level, nullptr) << file;
            // Both lists must be free of blocked words, while only target words are counted for
            // repeats further down. Either list may be absent and then counts as empty.
            for (const auto* words : {&level->TargetWords, &level->ExtraWords}) {
                for (const WordEntry& entry : words->value_or(std::vector<WordEntry>{})) {
                    EXPECT_FALSE(blocked.Blocks(entry.Word)) << file << ": " << engine::text::Utf16ToUtf8(entry.Word);
                }
            }
            for (const WordEntry& entry : level->TargetWords.value_or(std::vector<WordEntry>{})) {
                ++uses[entry.Word];
            }
        }
        for (const auto& [word, count] : uses) {
            EXPECT_LE(count, 3) << engine::text::Utf16ToUtf8(word);
        }
    }
}

TEST(ShippedContent, RemoteLevelsAreServedUnderTheContentHostLayout) {
    // A host serves <build>/<platform>/ and then the game's relative path Levels/<language>/<id>.level.
    testsupport::TestHttpServer server;
    server.ServeDirectory("/", RemoteDir());
    for (const char* language : LANGUAGES) {
        // By the counts above, 61 is the first level after the 60 packaged ones and 260 the last
        // of the 200 remote ones, so both ends of the range are fetched.
        for (int id : {61, 260}) {
            SCOPED_TRACE(fmt::format("{0} {1}", language, id));
            auto request =
                engine::net::Http::Get(server.Url(fmt::format("/development/android/Levels/{0}/{1}.level", language, id)));
            ASSERT_EQ(request->SendAndWait(), engine::net::HttpResult::Success) << request->Error();
            const auto level = LevelCompressionUtility::ReadLevelFile(request->Bytes());
            ASSERT_NE(level, nullptr);
            EXPECT_EQ(level->Id, id);
        }
    }
}

TEST_F(LevelCheckTest, ASoundLevelPasses) {
    // Every cell lies on CAT or DOG, the id matches the file name, and GOAT can be walked by side
    // steps: G (2, 1), O (1, 1), A (1, 0), T (2, 0).
    const fs::path file = WriteLevel("7.level", R"({"id":7,"width":3,"height":2,"target_words":[{"word":"CAT","type":0},
        {"word":"DOG","type":1}],"extra_words":[{"word":"GOAT","type":0}],"letters":"CAT,DOG","obstacles":null})");
    const RunResult run = RunTool("'" + file.string() + "'");
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
}

TEST_F(LevelCheckTest, ReportsEachFault) {
    struct Case {
        const char* Name;
        std::string Json;
        const char* Expected;
    };
    // A board of one letter, and words of it from two letters up: every long word runs far
    // past the paths a word may have, and together they pass the paths a level may have.
    auto oneLetterLevel = [](int id, int words) {
        std::string targets;
        // Lengths run from 2 to words + 1, so six words end with the seven-letter AAAAAAA that the
        // expected message names. Doubled braces in the format strings stand for literal ones.
        for (int length = 2; length < 2 + words; ++length) {
            targets += fmt::format("{0}{{\"word\":\"{1}\",\"type\":0}}", targets.empty() ? "" : ",", std::string(length, 'A'));
        }
        const std::string row(7, 'A');
        return fmt::format(
            R"({{"id":{0},"width":7,"height":7,"target_words":[{1}],"extra_words":[],"letters":"{2}","obstacles":null}})", id,
            targets, fmt::format("{0},{0},{0},{0},{0},{0},{0}", row));
    };
    // Rows of A and rows of B by turns on the largest board, and words of twelve letters that
    // change letter at different steps (a change is a step up or down): each word has more paths
    // than a word may have, and together they pass the paths a level may have.
    auto stripedLevel = [](int id, int words) {
        std::string targets, letters;
        for (int i = 0; i < words; ++i) {
            // The multiplier is odd, so its products do not repeat modulo 2048, the range of the
            // eleven bits kept; that holds for up to 2048 words. Each bit decides one of the
            // eleven steps after the first letter.
            const unsigned changes = (static_cast<unsigned>(i) * 0x5A5u + 0x2AAu) & 0x7FFu;  // distinct for each i
            std::string word(1, 'A');
            // A set bit switches the letter and a clear one repeats it. For i = 0 the value is
            // 0x2AA, with bits 1, 3, 5, 7 and 9 set, which gives AABBAABBAABB.
            for (int k = 0; k < 11; ++k) word += (changes >> k & 1u) ? (word.back() == 'A' ? 'B' : 'A') : word.back();
            targets += fmt::format("{0}{{\"word\":\"{1}\",\"type\":0}}", i == 0 ? "" : ",", word);
        }
        for (int y = 0; y < LevelDataExtensions::MAX_BOARD_SIDE; ++y) {
            letters += (y > 0 ? "," : "") + std::string(LevelDataExtensions::MAX_BOARD_SIDE, y % 2 ? 'B' : 'A');
        }
        return fmt::format(
            R"({{"id":{0},"width":{1},"height":{1},"target_words":[{2}],"extra_words":[],"letters":"{3}","obstacles":null}})", id,
            LevelDataExtensions::MAX_BOARD_SIDE, targets, letters);
    };
    // Two-letter words side by side, five to a row of ten.
    auto manyWordsLevel = [](int id, int words) {
        std::string targets, letters;
        // Rounds up to full rows: 65 words need (65 + 4) / 5 = 13. Pairs past the word count are
        // still written to the board, to keep the last row complete, but do not become targets.
        const int rows = (words + 4) / 5;
        for (int i = 0; i < rows * 5; ++i) {
            // Counts in base 26, so the pairs stay distinct up to 676 of them: 0 is AA, 27 is BB
            // and 64 is CM.
            const std::string word{char('A' + i / 26 % 26), char('A' + i % 26)};
            if (i < words) targets += fmt::format("{0}{{\"word\":\"{1}\",\"type\":0}}", i == 0 ? "" : ",", word);
            letters += (i > 0 && i % 5 == 0 ? "," : "") + word;
        }
        return fmt::format(
            R"({{"id":{0},"width":10,"height":{1},"target_words":[{2}],"extra_words":[],"letters":"{3}","obstacles":null}})", id,
            rows, targets, letters);
    };
    // Each level is named after its "id" except 5.level, where the mismatch is the fault. Expected
    // is a fragment of the message and has to follow its wording and limits: 64 is written out
    // there, while 15.level is sized from MAX_TARGET_WORDS. In 11.level the curtain is T-shaped:
    // cell (1, 0) has curtain cells to the left, to the right and below, and the message names
    // that cell.
    const Case cases[] = {
        {"1.level", R"({"id":1,"width":2,"height":1,"target_words":[{"word":"AB","type":0},{"word":"XY","type":0}],
            "extra_words":[],"letters":"AB","obstacles":null})",
         "target word \"XY\" cannot be spelled on the board"},
        {"2.level", R"({"id":2,"width":3,"height":1,"target_words":[{"word":"AB","type":0}],"extra_words":[],
            "letters":"ABC","obstacles":null})",
         "cell (2, 0) lies on no target word's path"},
        {"3.level", R"({"id":3,"width":2,"height":2,"target_words":[{"word":"AB","type":0}],"extra_words":[],
            "letters":"AB","obstacles":null})",
         "\"letters\" holds 1 rows, height is 2"},
        {"4.level", R"({"id":4,"width":3,"height":1,"target_words":[{"word":"CAT","type":0}],
            "extra_words":[{"word":"ZZZ","type":0}],"letters":"CAT","obstacles":null})",
         "extra word \"ZZZ\" cannot be spelled on the board"},
        {"5.level", R"({"id":4,"width":3,"height":1,"target_words":[{"word":"CAT","type":0}],"extra_words":[],
            "letters":"CAT","obstacles":null})",
         "\"id\" is 4, the file is level 5"},
        {"6.level", R"({"id":6,"width":3,"height":1,"target_words":[{"word":"CAT","type":0}],
            "extra_words":[{"word":"CAT","type":0}],"letters":"CAT","obstacles":null})",
         "\"CAT\" is both a target and an extra word"},
        {"7.level", R"({"id":7,"width":3,"height":1,"target_words":[{"word":"cat","type":0}],"extra_words":[],
            "letters":"cat","obstacles":null})",
         "which is not an upper-case letter"},
        {"8.level", R"({"id":8,"width":3,"height":1,"target_words":[{"word":"CAT","type":5}],"extra_words":[],
            "letters":"CAT","obstacles":null})",
         "has a type outside 0..2"},
        {"9.level", R"({"id":9,"width":3,"height":1,"target_words":[{"word":"CAT","type":0}],"extra_words":[],
            "letters":"CAT","obstacles":null,"colour":"red"})",
         "unknown member \"colour\""},
        // Only CAT lies outside the curtain over DOG, so a curtain asking for two words never opens.
        {"10.level", R"({"id":10,"width":3,"height":2,"target_words":[{"word":"CAT","type":0},{"word":"DOG","type":0}],
            "extra_words":[],"letters":"CAT,DOG","obstacles":[{"id":1,"type":0,
            "cells":[{"x":0,"y":1},{"x":1,"y":1},{"x":2,"y":1}],"required_words":2}]})",
         "curtain 1 needs 2 words"},
        {"11.level", R"({"id":11,"width":3,"height":2,"target_words":[{"word":"CAT","type":0},{"word":"DOG","type":0}],
            "extra_words":[],"letters":"CAT,DOG","obstacles":[{"id":1,"type":0,
            "cells":[{"x":0,"y":0},{"x":1,"y":0},{"x":2,"y":0},{"x":1,"y":1}],"required_words":1}]})",
         "Curtain obstacle 1 contains an unsupported cell shape at (1, 0)"},
        {"12.level", R"({"id":12,"width":3,"height":2,"target_words":[{"word":"CAT","type":0},{"word":"DOG","type":0}],
            "extra_words":[],"letters":"CAT,DOG","obstacles":[{"id":1,"type":0,"cells":[{"x":0,"y":1}],"required_words":1},
            {"id":1,"type":0,"cells":[{"x":2,"y":1}],"required_words":1}]})",
         "Obstacle id 1 is not unique in the level."},  // refused by the reader, as the game does
        {"13.level", R"({"id":13,"width":3,"height":1,"target_words":[{"word":"CAT","type":0}],"extra_words":[],
            "letters":"CAT","obstacles":[{"id":1,"cells":[{"x":0,"y":0}],"required_words":1}]})",
         "Obstacle data is missing required 'type' field."},
        {"14.level", R"({"id":14,"width":3,"height":1,"target_words":[{"word":"CAT","type":0},{"word":"A","type":0}],
            "extra_words":[],"letters":"CAT","obstacles":null})",
         "target word \"A\" is shorter than two letters"},
        {"15.level", manyWordsLevel(15, LevelDataExtensions::MAX_TARGET_WORDS + 1),
         "target words, more than the 64 a level may have"},
        {"16.level", oneLetterLevel(16, 6), "target word \"AAAAAAA\" has more than 2048 paths, the most a word may have"},
        {"17.level", stripedLevel(17, 40), "paths together, the most a level may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const RunResult run = RunTool("'" + WriteLevel(c.Name, c.Json).string() + "'");
        // Exactly 1 is asked for, so that a run ended by a signal, which gives -1, is not taken
        // for a report of faults.
        EXPECT_EQ(run.ExitCode, 1) << run.Output;
        EXPECT_NE(run.Output.find(c.Expected), std::string::npos) << run.Output;
    }
}

TEST_F(LevelCheckTest, RefusesFilesTheGameCannotRead) {
    const fs::path notGzip = _dir / "1.level";
    std::ofstream(notGzip) << "{\"id\":1}";
    const fs::path empty = _dir / "2.level";
    // The braces are needed: with parentheses this would be read as the declaration of a variable
    // named empty, not as opening the file.
    std::ofstream{empty};
    // This one is properly compressed, so it gets past the gzip stage and is refused for its JSON.
    // All three go into one run, which shows that an unreadable file does not stop the check of
    // the next.
    const fs::path jsonNull = WriteLevel("3.level", "null");
    const RunResult run = RunTool(fmt::format("'{0}' '{1}' '{2}'", notGzip.string(), empty.string(), jsonNull.string()));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("1.level: the file is not a gzip stream"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("2.level: the file is empty"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("3.level: the JSON text is not an object"), std::string::npos) << run.Output;
}

TEST_F(LevelCheckTest, PathsComeInTheGamesDiscoveryOrderWithStartingCounts) {
    const fs::path file = WriteLevel("1.level", R"({"id":1,"width":2,"height":2,"target_words":[{"word":"AB","type":0}],
        "extra_words":[],"letters":"AB,BA","obstacles":null})");
    const RunResult run = RunTool("--paths '" + file.string() + "'");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const auto report = nlohmann::json::parse(run.Output);
    // Starting cells are taken row by row, so A at (0, 0) comes before A at (1, 1). From (0, 0)
    // the path to the right comes before the one down, and from (1, 1) left comes before up.
    const auto expectedPaths = nlohmann::json::parse(R"([[{"x":0,"y":0},{"x":1,"y":0}],[{"x":0,"y":0},{"x":0,"y":1}],
        [{"x":1,"y":1},{"x":0,"y":1}],[{"x":1,"y":1},{"x":1,"y":0}]])");
    ASSERT_EQ(report["words"].size(), 1u);
    EXPECT_EQ(report["words"][0]["word"], "AB");
    EXPECT_EQ(report["words"][0]["paths"], expectedPaths);
    // Counts are per word, not per path: (0, 0) lies on two of the four paths, but only one target
    // word uses it, so its count is 1.
    const auto expectedCounts = nlohmann::json::parse(R"([{"x":0,"y":0,"count":1},{"x":1,"y":0,"count":1},
        {"x":0,"y":1,"count":1},{"x":1,"y":1,"count":1}])");
    EXPECT_EQ(report["usage_counts"], expectedCounts);
}

TEST_F(LevelCheckTest, CollectingReportsCountsBrokenCellsAndCurtains) {
    // CAT and CAR share C and the bottom A; CAR and ARE share R. The curtain over E opens with
    // the first collected word.
    const fs::path file = WriteLevel("1.level", R"({"id":1,"width":3,"height":2,"target_words":[{"word":"CAT","type":0},
        {"word":"CAR","type":0},{"word":"ARE","type":0}],"extra_words":[],"letters":"CAT,ARE",
        "obstacles":[{"id":1,"type":0,"cells":[{"x":2,"y":1}],"required_words":1}]})");
    // DOG is not in the level and CAT comes twice, so one run covers an invalid word and a
    // repeated one. ARE needs E, which lies under the curtain until a first word is collected, so
    // it cannot come first.
    const std::string arguments = "--seed 7 --collect CAT DOG CAT CAR ARE '" + file.string() + "'";
    const RunResult run = RunTool(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const auto report = nlohmann::json::parse(run.Output);
    const auto& steps = report["steps"];
    ASSERT_EQ(steps.size(), 5u);

    EXPECT_EQ(steps[0]["result"], "collected");
    EXPECT_EQ(steps[0]["closed_curtains"], nlohmann::json::array());
    // The text search works because dump writes no spaces and sorts object keys, which puts x
    // before y.
    EXPECT_NE(steps[0]["broken_cells"].dump().find(R"({"x":2,"y":0})"), std::string::npos)
        << "T is on CAT only and breaks with it: " << steps[0].dump();
    EXPECT_EQ(steps[1]["result"], "invalid");
    EXPECT_EQ(steps[1]["changed_cells"], nlohmann::json::array());
    EXPECT_EQ(steps[2]["result"], "already_found");
    EXPECT_EQ(steps[4]["result"], "collected");
    // These are all 3 * 2 = 6 cells, with T among them although it broke at the first step: the
    // list holds every cell broken so far, not just those of this step.
    EXPECT_EQ(steps[4]["broken_cells"].size(), 6u) << "the last word clears the board: " << steps[4].dump();

    // The breaking draws come from the seeded shared random source, so a rerun is identical.
    EXPECT_EQ(RunTool(arguments).Output, run.Output);
}

TEST_F(LevelCheckTest, ContentReportsHowTargetWordsAreSpreadAndHowCommonTheyAre) {
    // CAT in a packaged level, a saga level and a remote level served by two builds: counted
    // three times, not four. DOG is among the most frequent words, OWL beyond the rare rank, EMU
    // not listed at all.
    const fs::path data = _dir / "data";
    const fs::path remote = _dir / "remote";
    for (const fs::path& folder :
         {data / "LevelLists" / "english", data / "Levels" / "english", data / "SagaJourneyLevels" / "english",
          remote / "development" / "android" / "Levels" / "english", remote / "release" / "android" / "Levels" / "english"}) {
        fs::create_directories(folder);
    }
    auto level = [&](int id, const char* words, const char* letters) {
        return WriteLevel(fmt::format("{0}.level", id),
                          fmt::format(R"({{"id":{0},"width":3,"height":2,"target_words":[{1}],"extra_words":[],
                                          "letters":"{2}","obstacles":null}})",
                                      id, words, letters));
    };
    fs::copy_file(level(1, R"({"word":"CAT","type":0},{"word":"DOG","type":0})", "CAT,DOG"),
                  data / "Levels" / "english" / "1.level");
    fs::copy_file(level(2001, R"({"word":"CAT","type":0},{"word":"OWL","type":0})", "CAT,OWL"),
                  data / "SagaJourneyLevels" / "english" / "2001.level");
    const fs::path remoteLevel = level(2, R"({"word":"CAT","type":0},{"word":"EMU","type":0})", "CAT,EMU");
    fs::copy_file(remoteLevel, remote / "development" / "android" / "Levels" / "english" / "2.level");
    fs::copy_file(remoteLevel, remote / "release" / "android" / "Levels" / "english" / "2.level");
    std::ofstream(data / "LevelLists" / "english" / "level_list_0") << "1,2";
    std::ofstream(data / "LevelLists" / "english" / "daily_puzzle_level_list") << "1";
    std::ofstream(data / "LevelLists" / "english" / "bonus_level_list_0") << "1:90\n";
    std::ofstream(data / "LevelLists" / "english" / "saga_journey_level_list_0") << "2001";
    {
        // The inner block closes the stream, so the whole list is on disk before the program reads
        // it. Ranks follow the order in the file: Dog is 1, cat is 2, and after 45000 fillers owl
        // is 45003, past 40000. The mixed spelling also shows that case is ignored.
        std::ofstream ranked(_dir / "ranked.txt");
        ranked << "Dog\ncat\n";
        for (int i = 0; i < 45000; ++i) {
            ranked << "filler" << i << "\n";
        }
        ranked << "owl\n";
    }

    const RunResult run = RunTool(fmt::format("--content '{0}' --remote '{1}' --frequency english '{2}'", data.string(),
                                              remote.string(), (_dir / "ranked.txt").string()));
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    // Level 2 counts once although two builds hold it, which gives 3 levels with 6 target words.
    // The shares are of distinct words: CAT and DOG are 2 of 4, so 50.0%, whereas by uses they
    // would be 4 of 6. OWL and EMU make up the other half.
    EXPECT_NE(run.Output.find("english: 3 levels, 6 target words, 4 distinct, most repeated CAT (3 times); 50.0% among "
                              "the 5000 most frequent words, 50.0% beyond 40000 or not listed"),
              std::string::npos)
        << run.Output;

    // Without --remote, level 2 of the list cannot be found either, so the exit code alone would
    // not prove that the missing word list was noticed; the message does.
    const RunResult unreadable =
        RunTool(fmt::format("--content '{0}' --frequency english '{1}'", data.string(), (_dir / "missing.txt").string()));
    EXPECT_EQ(unreadable.ExitCode, 1);
    EXPECT_NE(unreadable.Output.find("missing.txt: cannot be read"), std::string::npos) << unreadable.Output;
}

TEST_F(LevelCheckTest, ContentTreeListsMustPointAtExistingLevels) {
    const fs::path data = _dir / "data";
    fs::create_directories(data / "LevelLists" / "english");
    fs::create_directories(data / "Levels" / "english");
    fs::create_directories(data / "SagaJourneyLevels" / "english");
    const std::string level = R"({"id":1,"width":3,"height":1,"target_words":[{"word":"CAT","type":0}],
        "extra_words":[],"letters":"CAT","obstacles":null})";
    fs::copy_file(WriteLevel("1.level", level), data / "Levels" / "english" / "1.level");
    // Level 1 is packaged and 2 is not; below, 1:90 is well formed and bad is not, and saga level
    // 3 has no file. One run must report all three faults rather than stop at the first.
    std::ofstream(data / "LevelLists" / "english" / "level_list_0") << "1,2";
    std::ofstream(data / "LevelLists" / "english" / "daily_puzzle_level_list") << "1";
    std::ofstream(data / "LevelLists" / "english" / "bonus_level_list_0") << "1:90\nbad\n";
    std::ofstream(data / "LevelLists" / "english" / "saga_journey_level_list_0") << "3";

    const RunResult run = RunTool(fmt::format("--content '{0}'", data.string()));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Output.find("level 2 is not packaged and no remote content was given"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("entry \"bad\" is not <level index>:<seconds>"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("saga level 3 is not under"), std::string::npos) << run.Output;
    // The daily list names only level 1, which exists, so a sound list must not be reported next
    // to the broken ones.
    EXPECT_EQ(run.Output.find("daily level"), std::string::npos) << run.Output;
}
