/*
 * Checks the level file codec: JSON in gzip, turned into LevelData and back. A table of cases runs
 * through ReadLevelFile, which returns null, fills the error text and logs it when a level is
 * damaged or could not be played. Further tests call DecompressLevelData, the looser step that
 * takes what the format allows and throws on bad data, and compare written JSON with the exact
 * expected text.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "tests/support/LogCapture.h"

namespace {

// The text is compressed as it stands, without being parsed, so the cases can pack broken JSON
// too.
std::vector<uint8_t> Gz(const std::string& json) { return LevelCompressionUtility::CompressJson(json); }

// A case either decodes or fails. With expectedError null, check must be set, since calling an
// empty std::function throws; with an error text, check is not called and may be null. The bytes
// come from a function so that they are built only when the case runs.
struct DecodeCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    const char* expectedError;  // nullptr: decodes
    std::function<void(const LevelData&)> check;
};

// Has no braces, so a case can add members before closing the object. The letters hold one row per
// comma-separated part, with '-' where there is no tile: "CAT" over "-O-" is 3 wide and 2 high.
const std::string kBoard = R"("id":9,"width":3,"height":2,"letters":"CAT,-O-")";
// The board with the one target word a playable level needs.
const std::string kLevel = kBoard + R"(,"target_words":[{"word":"CAT"}])";

// An expected error is compared as the start of the real one. Cases that end at "Failed to
// decompress level data: " therefore accept any reason after it, which suits text that comes from
// the JSON or gzip library.
std::vector<DecodeCase> DecodeCases() {
    return {
        {"word types above Hard fold into Hard, negatives stay",
         [] {
             // Hard is written as 2, so types 7 and 9 lie above it and become Hard, while -1 is
             // kept as it is.
             return Gz(
                 "{" + kBoard +
                 R"(,"target_words":[{"word":"CAT","type":7},{"word":"AT","type":-1}],"extra_words":[{"word":"TO","type":9}]})");
         },
         nullptr,
         [](const LevelData& l) {
             ASSERT_TRUE(l.TargetWords && l.ExtraWords);
             EXPECT_EQ((*l.TargetWords)[0].Type, WordType::Hard);
             EXPECT_EQ(static_cast<int>((*l.TargetWords)[1].Type), -1);
             EXPECT_EQ((*l.ExtraWords)[0].Type, WordType::Hard);
         }},
        {"a type given by name is read", [] { return Gz("{" + kBoard + R"(,"target_words":[{"word":"CAT","type":"Rare"}]})"); },
         nullptr, [](const LevelData& l) { EXPECT_EQ((*l.TargetWords)[0].Type, WordType::Rare); }},
        {"missing obstacles member gives null obstacles", [] { return Gz("{" + kLevel + "}"); }, nullptr,
         [](const LevelData& l) {
             // Members that are left out stay empty optionals, which is different from a list with
             // no entries.
             EXPECT_FALSE(l.Obstacles.has_value());
             EXPECT_FALSE(l.ExtraWords.has_value());
             EXPECT_EQ(l.Id, 9);
             EXPECT_EQ(l.Letters, u"CAT,-O-");
         }},
        {"null obstacles member gives null obstacles", [] { return Gz("{" + kLevel + R"(,"obstacles":null,"unknown":[1,2]})"); },
         nullptr, [](const LevelData& l) { EXPECT_FALSE(l.Obstacles.has_value()); }},
        {"a curtain is read with its cells and required words",
         [] {
             // The type is given by name here and as the number 0 in later cases; both mean a
             // curtain. The three cells form an L whose corner, (1,0), touches two others, a shape
             // that can be drawn.
             return Gz(
                 "{" + kLevel +
                 R"(,"obstacles":[{"id":4,"type":"Curtain","cells":[{"x":0,"y":0},{"x":1,"y":0},{"x":1,"y":1}],"required_words":2}]})");
         },
         nullptr,
         [](const LevelData& l) {
             ASSERT_TRUE(l.Obstacles);
             const auto* curtain = dynamic_cast<const CurtainObstacleData*>((*l.Obstacles)[0].get());
             ASSERT_NE(curtain, nullptr);
             EXPECT_EQ(curtain->Id, 4);
             EXPECT_EQ(curtain->RequiredWords, 2);
             ASSERT_EQ(curtain->Cells->size(), 3u);
             EXPECT_EQ((*curtain->Cells)[2].ToIndex(), Vorel2Int(1, 1));
         }},
        {"non-ASCII letters come through as UTF-16",
         [] { return Gz(R"({"width":3,"height":1,"letters":"ÇAĞ","target_words":[{"word":"ÇAĞ","type":0}]})"); }, nullptr,
         [](const LevelData& l) { EXPECT_EQ((*l.TargetWords)[0].Word, u"ÇAĞ"); }},
        // Levels that decode but could never be played or won.
        {"an empty object", [] { return Gz("{}"); }, "Failed to decompress level data: The board of 0 x 0", nullptr},
        {"a negative size", [] { return Gz(R"({"width":-3,"height":2,"letters":"CAT,-O-","target_words":[{"word":"CAT"}]})"); },
         "Failed to decompress level data: The board of -3 x 2", nullptr},
        {"a board past the largest the layout shows",
         [] { return Gz(R"({"width":21,"height":2,"letters":"CAT,-O-","target_words":[{"word":"CAT"}]})"); },
         "Failed to decompress level data: The board of 21 x 2", nullptr},
        {"no target words", [] { return Gz("{" + kBoard + R"(,"target_words":[]})"); },
         "Failed to decompress level data: The level has no target words.", nullptr},
        {"an empty target word", [] { return Gz("{" + kBoard + R"(,"target_words":[{"word":""}]})"); },
         "Failed to decompress level data: The level has an empty target word.", nullptr},
        {"more target words than a level may have",
         [] {
             std::string words;
             // Runs up to and including the limit, which gives 65 words, one too many. The comma
             // goes before every entry but the first to keep the JSON valid.
             for (int i = 0; i <= LevelDataExtensions::MAX_TARGET_WORDS; ++i)
                 words += std::string(i == 0 ? "" : ",") + R"({"word":"CAT"})";
             return Gz("{" + kBoard + R"(,"target_words":[)" + words + "]}");
         },
         "Failed to decompress level data: The level lists 65 target words, more than the 64 a level may have.", nullptr},
        {"as many target words as a level may have",
         [] {
             // The matching case at the limit itself: 64 words are still accepted.
             std::string words;
             for (int i = 0; i < LevelDataExtensions::MAX_TARGET_WORDS; ++i)
                 words += std::string(i == 0 ? "" : ",") + R"({"word":"AT"})";
             return Gz("{" + kBoard + R"(,"target_words":[)" + words + "]}");
         },
         nullptr, [](const LevelData& l) { EXPECT_EQ(l.TargetWords->size(), 64u); }},
        {"a target word longer than a word may be",
         [] { return Gz("{" + kBoard + R"(,"target_words":[{"word":"CAT"},{"word":")" + std::string(21, 'A') + R"("}]})"); },
         "Failed to decompress level data: The level has a target word of 21 letters, more than the 20 a word may have.",
         nullptr},
        {"a target word as long as a word may be",
         [] { return Gz("{" + kBoard + R"(,"target_words":[{"word":")" + std::string(20, 'A') + R"("}]})"); }, nullptr,
         [](const LevelData& l) { EXPECT_EQ((*l.TargetWords)[0].Word.size(), 20u); }},
        {"no letters", [] { return Gz(R"({"width":3,"height":2,"letters":"---,---","target_words":[{"word":"CAT"}]})"); },
         "Failed to decompress level data: The level has no letter tiles.", nullptr},
        // One rule for every obstacle entry that cannot be set up: the level is refused.
        {"a null obstacle element", [] { return Gz("{" + kLevel + R"(,"obstacles":[null]})"); },
         "Failed to decompress level data: Level contains null obstacle data.", nullptr},
        {"a repeated curtain id",
         [] {
             // The two curtains cover different cells, so the shared id is the one thing wrong
             // with this level.
             return Gz("{" + kLevel +
                       R"(,"obstacles":[{"id":1,"type":0,"cells":[{"x":0,"y":0}],"required_words":1},)"
                       R"({"id":1,"type":0,"cells":[{"x":1,"y":0}],"required_words":1}]})");
         },
         "Failed to decompress level data: Obstacle id 1 is not unique in the level.", nullptr},
        {"a curtain without cells",
         [] { return Gz("{" + kLevel + R"(,"obstacles":[{"id":2,"type":0,"cells":[],"required_words":1}]})"); },
         "Failed to decompress level data: Obstacle 2 does not contain any cells.", nullptr},
        {"a curtain needing no words",
         [] { return Gz("{" + kLevel + R"(,"obstacles":[{"id":3,"type":0,"cells":[{"x":0,"y":0}],"required_words":0}]})"); },
         "Failed to decompress level data: Curtain obstacle 3 required_words must be greater than zero.", nullptr},
        {"zero-length file", [] { return std::vector<uint8_t>{}; }, "Level file bytes are empty.", nullptr},
        {"the JSON literal null", [] { return Gz("null"); }, "Failed to decompress level data: ", nullptr},
        {"a null word entry", [] { return Gz("{" + kBoard + R"(,"target_words":[null]})"); },
         "Failed to decompress level data: ", nullptr},
        {"a null extra word entry", [] { return Gz("{" + kBoard + R"(,"extra_words":[{"word":"AT"},null]})"); },
         "Failed to decompress level data: ", nullptr},
        {"bytes that are not gzip",
         [] {
             // An empty JSON object without compression: plain JSON is not accepted as a level
             // file.
             return std::vector<uint8_t>{'{', '}'};
         },
         "Failed to decompress level data: ", nullptr},
        {"a truncated gzip stream",
         [] {
             // Half of the stream is missing, including the checksum and length at its end, so the
             // data cannot be unpacked in full.
             auto b = Gz("{" + kBoard + "}");
             b.resize(b.size() / 2);
             return b;
         },
         "Failed to decompress level data: ", nullptr},
        {"bad UTF-8 inside a string", [] { return Gz("{\"letters\":\"A\xC3\x28\"}"); },
         "Failed to decompress level data: ", nullptr},
        {"broken JSON", [] { return Gz("{\"width\":3,"); }, "Failed to decompress level data: ", nullptr},
        {"an integer member of the wrong kind", [] { return Gz(R"({"width":"wide"})"); },
         "Failed to decompress level data: ", nullptr},
        {"an obstacle without type", [] { return Gz("{" + kBoard + R"(,"obstacles":[{"id":1,"cells":[]}]})"); },
         "Failed to decompress level data: Obstacle data is missing required 'type' field.", nullptr},
        {"an unknown obstacle type",
         [] { return Gz("{" + kBoard + R"(,"obstacles":[{"id":1,"type":3,"cells":[{"x":0,"y":0}],"required_words":1}]})"); },
         "Failed to decompress level data: Unknown obstacle type: 3", nullptr},
        {"a curtain with a T junction cannot be drawn",
         [] {
             // Cell (1,0) touches (0,0), (2,0) and (1,1), three neighbours instead of the two at
             // the corner of an L. The level has no target words either, yet the curtain's error
             // is the one reported, so shapes are checked before words.
             return Gz(
                 "{" + kBoard +
                 R"(,"obstacles":[{"id":5,"type":0,"cells":[{"x":0,"y":0},{"x":1,"y":0},{"x":2,"y":0},{"x":1,"y":1}],"required_words":1}]})");
         },
         "Failed to decompress level data: Curtain obstacle 5 contains an unsupported cell shape at (1, 0).", nullptr},
        // Deep nesting overflowed the stack once the bad member was written into the message.
        {"a member nested a hundred thousand deep",
         [] { return Gz("{\"width\":" + std::string(100000, '[') + std::string(100000, ']') + "}"); },
         "Failed to decompress level data: ", nullptr},
        {"an obstacle list nested a hundred thousand deep",
         [] { return Gz("{" + kBoard + ",\"obstacles\":" + std::string(100000, '[') + std::string(100000, ']') + "}"); },
         "Failed to decompress level data: ", nullptr},
    };
}

}  // namespace

TEST(LevelCompressionUtility, ReadLevelFileFollowsTheFormatAndRefusesDamage) {
    // Each case gets a fresh log and error text, so a message from one cannot satisfy the next.
    // The trace adds the case's name to a failure, which matters because all cases share these few
    // checks.
    for (const auto& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::string error;
        auto level = LevelCompressionUtility::ReadLevelFile(c.bytes(), &error);
        if (c.expectedError == nullptr) {
            // A failure here ends the whole test and leaves the later cases unrun, whereas an
            // ASSERT inside check only leaves that lambda.
            ASSERT_NE(level, nullptr) << error;
            EXPECT_TRUE(error.empty());
            c.check(*level);
        } else {
            EXPECT_EQ(level, nullptr);
            // rfind with position 0 can match only at the very start, so a result of 0 means that
            // the error begins with the expected text.
            EXPECT_EQ(error.rfind(c.expectedError, 0), 0u) << error;
            EXPECT_TRUE(log.Contains(std::string("[Error][LevelResourcesManager]: ") + c.expectedError)) << error;
        }
    }
}

// A bad value is quoted in the message, so a file could otherwise fill the log. Text of 20,000
// characters is put in two places, as a number member and inside a word entry, and the error must
// stay under 200 characters for both.
TEST(LevelCompressionUtility, AnErrorShowsOnlyAShortPictureOfTheBadValue) {
    LogCapture log;
    std::string error;
    const std::string longText(20000, 'x');
    EXPECT_EQ(LevelCompressionUtility::ReadLevelFile(Gz("{\"width\":\"" + longText + "\"}"), &error), nullptr);
    EXPECT_LT(error.size(), 200u) << error;
    EXPECT_EQ(LevelCompressionUtility::ReadLevelFile(Gz("{\"target_words\":[[\"" + longText + "\"]]}"), &error), nullptr);
    EXPECT_LT(error.size(), 200u) << error;
}

TEST(LevelCompressionUtility, TheCodecLeavesMissingMembersAtZeroAndKeepsNullObstacleEntries) {
    // What the game refuses to play is still what the format reads.
    const auto empty = LevelCompressionUtility::DecompressLevelData(Gz("{}"));
    // ReadLevelFile refuses this same empty object for its board of 0 x 0. That check lies outside
    // DecompressLevelData, whose callers must expect sizes of zero and lists that are not set.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Width, 0);
    EXPECT_EQ(empty->Height, 0);
    EXPECT_TRUE(empty->Letters.empty());
    EXPECT_FALSE(empty->TargetWords.has_value());
    // A null entry keeps its place in the list as a null pointer, so code that walks the obstacles
    // of a level decoded this way must test each one.
    const auto withNull = LevelCompressionUtility::DecompressLevelData(Gz("{" + kBoard + R"(,"obstacles":[null]})"));
    ASSERT_TRUE(withNull && withNull->Obstacles);
    ASSERT_EQ(withNull->Obstacles->size(), 1u);
    EXPECT_EQ((*withNull->Obstacles)[0], nullptr);
}

// Two outcomes for JSON that is not an object: the literal null gives a null level, while an array
// throws. ReadLevelFile turns the first, like other bad data in the table, into a null result with
// an error.
TEST(LevelCompressionUtility, DecompressLevelDataGivesNullForTheLiteralNull) {
    EXPECT_EQ(LevelCompressionUtility::DecompressLevelData(Gz("null")), nullptr);
    EXPECT_THROW(LevelCompressionUtility::DecompressLevelData(Gz("[1]")), std::runtime_error);
}

TEST(LevelCompressionUtility, WritesCompactJsonInRecordOrderAndReadsItBack) {
    LevelData level;
    level.Id = 12;
    level.Width = 2;
    level.Height = 1;
    level.Letters = u"AĞ";
    level.TargetWords = std::vector<WordEntry>{{u"AĞ", WordType::Hard}};
    auto curtain = std::make_unique<CurtainObstacleData>();
    curtain->Id = 1;
    curtain->RequiredWords = 3;
    curtain->Cells = std::vector<ObstacleCellData>{{1, 0}};
    // The list is optional and must be created before anything is pushed into it. The curtain is
    // moved in because the list owns its obstacles, so the local pointer is empty from here on.
    level.Obstacles.emplace();
    level.Obstacles->push_back(std::move(curtain));

    // The text is compared character by character, so member order and the lack of spaces count.
    // Words of type Hard are written as 2, and the extra words that were never set appear as null
    // instead of being left out.
    EXPECT_EQ(LevelCompressionUtility::SerializeLevelData(level),
              R"({"id":12,"width":2,"height":1,"target_words":[{"word":"AĞ","type":2}],"extra_words":null,)"
              R"("letters":"AĞ","obstacles":[{"id":1,"type":0,"cells":[{"x":1,"y":0}],"required_words":3}]})");

    // Reading back goes through the strict path, so the level above has to be playable: a 2 x 1
    // board, one target word and a curtain cell inside the board. The null written for the extra
    // words comes back as an empty optional.
    auto back = LevelCompressionUtility::ReadLevelFile(LevelCompressionUtility::CompressLevelData(level));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->TargetWords, level.TargetWords);
    EXPECT_FALSE(back->ExtraWords.has_value());
    EXPECT_EQ(back->Letters, level.Letters);
    ASSERT_TRUE(back->Obstacles);
    const auto* readCurtain = dynamic_cast<const CurtainObstacleData*>((*back->Obstacles)[0].get());
    ASSERT_NE(readCurtain, nullptr);
    EXPECT_EQ(readCurtain->RequiredWords, 3);

    LevelData copy = *back;  // copies deep, obstacles included
    // Different addresses show that each level owns its own obstacles, so changing or destroying
    // one leaves the other intact.
    EXPECT_NE((*copy.Obstacles)[0].get(), (*back->Obstacles)[0].get());
}
