/*
 * Pins down the JSON text of the save records and how it is read back. Serialize writes every
 * member in a fixed order, with null for an unset list, and TryParse returns an empty result plus
 * an error text when it cannot read a record. Reading is lenient about missing, null and unknown
 * members but strict about a value of the wrong kind. The tests compare exact text where the
 * format matters and use ExpectRoundTrip for whole records.
 */
#include <gtest/gtest.h>

#include "ApplicationScope/Data/DailyLevelProgressSaveData.h"
#include "ApplicationScope/Data/DailyPuzzleResultSaveData.h"
#include "ApplicationScope/Data/IAPReceipt.h"
#include "ApplicationScope/Data/InProgressDictionaryWordFeedbackSaveData.h"
#include "ApplicationScope/Data/LevelProgressSaveData.h"
#include "ApplicationScope/Data/PendingDictionaryWordFeedbackSaveData.h"
#include "ApplicationScope/Data/SagaJourneyLevelProgressSaveData.h"
#include "ApplicationScope/Data/SagaJourneyRoadSnapshotSaveData.h"

using JsonRecordUtility::Serialize;
using JsonRecordUtility::TryParse;

namespace {

// Gives every member a value other than its default, so a member that is left out when writing or
// reading breaks the round trip. A new member of the record should be set here too.
LevelProgressSaveData FullLevelRecord() {
    LevelProgressSaveData r;
    r.Level = 42;
    // The outer braces make the optional and the inner ones its list. The cell arrays belong
    // together by position, so all of them have three entries.
    r.CellX = {{0, 1, 2}};
    r.CellY = {{0, 0, 1}};
    // The last letter lies outside ASCII, so it takes more than one byte in UTF-8 and still has to
    // come back as a single character.
    r.Letters = {{u'C', u'A', u'İ'}};
    r.UsageCounts = {{1, 0, 3}};
    r.Types = {{CellType::Normal, CellType::NotExist, CellType::Normal}};
    r.CollectedTargetWords = {{"CAT", "İNEK"}};
    r.CollectedExtraWords = {{"AT"}};
    r.HintTargetWordProgress = {{{"DOG", 2, {{0, 2}}}}};
    r.WeekendEventItems = {{{"CAT", 1}}};
    // A value that binary floats hold exactly, so the exact comparison after the round trip is
    // fair.
    r.ElapsedSeconds = 73.25f;
    r.TimeToFirstHardWordSeconds = 31;
    r.LikedWords = {{"CAT"}};
    // An empty list is not the same as an unset one. Assigning plain {} would clear the optional
    // and write null instead of [].
    r.DislikedWords = std::vector<std::string>{};
    return r;
}

// Compares the record and then its text written a second time, which also catches a difference
// that the record's own equality would overlook.
template <class T>
void ExpectRoundTrip(const T& record) {
    std::string json = Serialize(record);
    std::string error;
    auto back = TryParse<T>(json, &error);
    // Stops before the empty result is dereferenced below. It leaves only this helper, so the
    // calling test goes on with its next record.
    ASSERT_TRUE(back) << error << " in " << json;
    EXPECT_EQ(*back, record) << json;
    EXPECT_EQ(Serialize(*back), json);
}

}  // namespace

// Unset lists keep their key and are written as null, a float keeps its decimal part as 0.0, and
// -1 stands for a time that has not been recorded.
TEST(RecordJsonTest, AFreshLevelRecordWritesNullArraysAndMinusOne) {
    EXPECT_EQ(Serialize(LevelProgressSaveData{}),
              R"({"Level":0,"CellX":null,"CellY":null,"Letters":null,"UsageCounts":null,"Types":null,)"
              R"("CollectedTargetWords":null,"CollectedExtraWords":null,"HintTargetWordProgress":null,)"
              R"("WeekendEventItems":null,"ElapsedSeconds":0.0,"TimeToFirstHardWordSeconds":-1,)"
              R"("LikedWords":null,"DislikedWords":null})");
}

TEST(RecordJsonTest, LettersAreOneCharacterTextsAndCellsAreXYObjects) {
    LevelProgressSaveData level;
    level.Letters = {{u'C', u'A', u'T'}};
    EXPECT_NE(Serialize(level).find(R"("Letters":["C","A","T"])"), std::string::npos);

    DailyLevelProgressSaveData daily;
    daily.CurrentGemCell = {2, 5};
    // Enum values are written as numbers, so Missed has to stay 2 for stored records to keep their
    // meaning.
    daily.GemWordProgress = {{{"CAT", DailyPuzzleGemResult::Missed}}};
    std::string json = Serialize(daily);
    EXPECT_NE(json.find(R"("CurrentGemCell":{"X":2,"Y":5})"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("GemWordProgress":[{"Word":"CAT","Result":2}])"), std::string::npos) << json;
}

TEST(RecordJsonTest, EveryRecordRoundTrips) {
    ExpectRoundTrip(FullLevelRecord());
    ExpectRoundTrip(LevelProgressSaveData{});

    DailyLevelProgressSaveData daily;
    daily.DateKey = 20261226;
    daily.LevelId = 8;
    daily.LevelProgress = FullLevelRecord();
    daily.GemWordProgress = {{{"CAT", DailyPuzzleGemResult::Earned}, {"DOG", DailyPuzzleGemResult::Pending}}};
    daily.GemEarnedFlagsInCollectOrder = {{true, false}};
    daily.CurrentGemWord = "DOG";
    daily.CurrentGemCell = {3, 1};
    ExpectRoundTrip(daily);
    // The default record covers the unset nested level record, which the full one above cannot.
    ExpectRoundTrip(DailyLevelProgressSaveData{});

    ExpectRoundTrip(DailyPuzzleResultSaveData{20261225, {{true, true, false}}});
    ExpectRoundTrip(SagaJourneyLevelProgressSaveData{4, 2, 17, FullLevelRecord()});
    ExpectRoundTrip(SagaJourneyRoadSnapshotSaveData{4, 1, 60, 120, {{{1, 1, 50}, {3, 4, 1}}}});
    ExpectRoundTrip(InProgressDictionaryWordFeedbackSaveData{14, GameMode::SagaJourney, {{"SUN"}}, std::nullopt});
    ExpectRoundTrip(PendingDictionaryWordFeedbackSaveData{"english", {{"CAT"}}, {{true}}});
    // The sixth text is JSON itself, so its quotes must be escaped on writing and restored on
    // reading.
    ExpectRoundTrip(IAPReceipt{0, "T-9", "bundle_1", "$4.99", "USD", "{\"Store\":\"local\"}", "2026-12-26 10:00:00"});
}

// The reward {3, 4, 1} is written with the lower-case names step_index, item_type and value, while
// the snapshot around it uses its own member names.
TEST(RecordJsonTest, SnapshotRewardsUseTheirRemoteNames) {
    SagaJourneyRoadSnapshotSaveData snapshot{4, 1, 60, 0, {{{3, 4, 1}}}};
    EXPECT_EQ(Serialize(snapshot), R"({"RoadId":4,"PostcardId":1,"StepCount":60,"LevelPoolStartIndex":0,)"
                                   R"("StepRewards":[{"step_index":3,"item_type":4,"value":1}]})");
}

// A null is treated like a missing member: TimeToFirstHardWordSeconds stays -1 and does not become
// 0. Unknown members are skipped whole, including nested objects and arrays.
TEST(RecordJsonTest, MissingNullAndUnknownMembersKeepConstructorValues) {
    struct Case {
        const char* json;
        int level;
        bool hasCells;
    } cases[] = {
        {R"({})", 0, false},
        {R"({"Level":7})", 7, false},
        {R"({"Level":null,"CellX":null,"TimeToFirstHardWordSeconds":null,"ElapsedSeconds":null})", 0, false},
        {R"({"Level":7,"CellX":[1],"Extra":{"deep":[1,2]},"Future":"x"})", 7, true},
    };
    for (const Case& c : cases) {
        std::string error;
        auto record = TryParse<LevelProgressSaveData>(c.json, &error);
        ASSERT_TRUE(record) << c.json << ": " << error;
        EXPECT_EQ(record->Level, c.level) << c.json;
        EXPECT_EQ(record->CellX.has_value(), c.hasCells) << c.json;
        // No case gives this member or the elapsed time a real value, so the same defaults are
        // expected in each.
        EXPECT_EQ(record->TimeToFirstHardWordSeconds, -1) << c.json;
        EXPECT_EQ(record->ElapsedSeconds, 0.0f) << c.json;
    }
    auto daily = TryParse<DailyLevelProgressSaveData>(R"({"CurrentGemWord":null,"CurrentGemCell":{"X":4}})");
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->CurrentGemWord, "");
    // A cell with only X is accepted, and the Y that is not given stays 0.
    EXPECT_EQ(daily->CurrentGemCell, (Vorel2Int{4, 0}));
    EXPECT_FALSE(daily->LevelProgress);
}

// One bad member rejects the whole record. Besides wrong types this covers range and length:
// 3000000000 is above the 32-bit limit of 2147483647, 1e300 does not fit a float, and a letter
// must be exactly one character, so both "AB" and "" fail. Unfinished and empty text fail as well.
TEST(RecordJsonTest, MembersOfTheWrongKindMakeTheRecordUnreadable) {
    // clang-format off
    const char* bad[] = {
        R"({"Level":"7"})",           R"({"Level":7.5})",         R"({"Level":3000000000})",
        R"({"CellX":5})",             R"({"CellX":[1,"2"]})",     R"({"Letters":["AB"]})",
        R"({"Letters":[""]})",        R"({"Letters":[7]})",       R"({"ElapsedSeconds":1e300})",
        R"({"CollectedTargetWords":[1]})", R"({"HintTargetWordProgress":[1]})",
        R"([])",                      R"("text")",                R"({"Level":1)",
        "",
    };
    // clang-format on
    for (const char* json : bad) {
        std::string error;
        EXPECT_FALSE(TryParse<LevelProgressSaveData>(json, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
    // A cell must be an object with X and Y and a nested record must be an object, so an array is
    // refused for either. The error argument may be left out.
    EXPECT_FALSE(TryParse<DailyLevelProgressSaveData>(R"({"CurrentGemCell":[2,5]})"));
    EXPECT_FALSE(TryParse<DailyLevelProgressSaveData>(R"({"LevelProgress":[]})"));
    // Whole numbers written as floats are accepted as a lenient reader would.
    auto lenient = TryParse<LevelProgressSaveData>(R"({"Level":7.0,"UsageCounts":[2.0]})");
    ASSERT_TRUE(lenient);
    // 7.0 has no fraction and reads as 7, while the 7.5 in the list above is refused.
    EXPECT_EQ(lenient->Level, 7);
}
