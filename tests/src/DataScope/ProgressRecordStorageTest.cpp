/*
 * Saves progress and feedback records through a data scope, then reads the preference store
 * directly to see which keys were written, kept or deleted. A progress record is stored together
 * with the language it was made in, and campaign progress also with its level index. Loading
 * checks these before it hands the record back: a damaged record or one in another language is
 * deleted with its companion keys, while a request for a different level leaves it alone. The
 * daily result and the dictionary feedback follow another rule, as unreadable text there stays in
 * the store. The fixture's language variable plays the player's current choice.
 */
#include "DataScope/PlayerConfigKeyConstants.h"
#include "tests/support/PersistenceTestSupport.h"

namespace Keys = PlayerConfigKeyConstants;
using engine::io::Prefs;

namespace {

// The lists run in parallel, one entry per cell: the second cell is at (1, 0) with letter A, usage
// count 2 and type NotExist. Values differ between cells so that a swapped order would show in the
// comparison.
LevelProgressSaveData CampaignRecord(int level) {
    LevelProgressSaveData record;
    record.Level = level;
    record.CellX = {{0, 1}};
    record.CellY = {{0, 0}};
    record.Letters = {{u'C', u'A'}};
    record.UsageCounts = {{1, 2}};
    record.Types = {{CellType::Normal, CellType::NotExist}};
    record.CollectedTargetWords = {{"CAT"}};
    // 12.5 has an exact float form, so comparing whole records does not hang on rounding.
    record.ElapsedSeconds = 12.5f;
    return record;
}

// Nests a campaign record, so the daily and saga tests cover the inner record as well. Its level
// is the same number as the outer LevelId.
DailyLevelProgressSaveData DailyRecord() {
    DailyLevelProgressSaveData record;
    record.DateKey = 20261226;
    record.LevelId = 3;
    record.LevelProgress = CampaignRecord(3);
    record.CurrentGemWord = "DOG";
    record.CurrentGemCell = {2, 5};
    return record;
}

SagaJourneyLevelProgressSaveData SagaRecord() {
    SagaJourneyLevelProgressSaveData record;
    record.RoadId = 4;
    record.StepIndex = 2;
    record.LevelId = 17;
    record.LevelProgress = CampaignRecord(17);
    return record;
}

}  // namespace

using ProgressRecordStorageTest = PersistenceTest;

TEST_F(ProgressRecordStorageTest, CampaignProgressRoundTripsUnderItsLevelAndLanguage) {
    auto scope = MakeDataScope();
    scope->SaveLevelProgress(CampaignRecord(11));
    // The level index and the language sit under keys of their own, so they can be checked apart
    // from the record's text.
    EXPECT_EQ(Prefs::GetString("LevelIndexKey"), "11");
    EXPECT_EQ(Prefs::GetString("LevelProgressLanguageKey"), "english");
    EXPECT_TRUE(scope->HasActiveLevelProgress(11));

    auto loaded = scope->LoadLevelProgress(11);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, CampaignRecord(11));

    // Another level index: nothing, and the stored progress stays.
    EXPECT_FALSE(scope->LoadLevelProgress(12));
    EXPECT_FALSE(scope->HasActiveLevelProgress(12));
    EXPECT_TRUE(Prefs::HasKey("LevelSaveKey"));
}

TEST_F(ProgressRecordStorageTest, CampaignProgressWithoutCellsIsNotStored) {
    auto scope = MakeDataScope();
    // Three ways to have no cells: no record, an unset list and, further down, an empty list. They
    // must not leave an index key behind either, as it would point at a record that does not
    // exist.
    scope->SaveLevelProgress(nullptr);
    LevelProgressSaveData noCells;
    noCells.Level = 3;
    scope->SaveLevelProgress(noCells);
    noCells.CellX = std::vector<int32_t>{};
    scope->SaveLevelProgress(noCells);
    EXPECT_FALSE(Prefs::HasKey("LevelSaveKey"));
    EXPECT_FALSE(Prefs::HasKey("LevelIndexKey"));
}

TEST_F(ProgressRecordStorageTest, ADamagedRecordIsDeletedOnLoadWhileOtherProgressSurvives) {
    auto scope = MakeDataScope();
    scope->SetCurrentLevel(9);
    // The daily and saga records are saved first and left intact, to show later that deleting the
    // campaign record does not touch them.
    scope->SaveDailyLevelProgress(DailyRecord());
    scope->SaveSagaJourneyLevelProgress(SagaRecord());
    scope->SaveLevelProgress(CampaignRecord(9));
    struct Damage {
        const char* key;
        const char* text;
    } damages[] = {
        {"LevelSaveKey", R"({"Level":9,"CellX":[0,1)"},       // cut short
        {"LevelSaveKey", R"({"Level":"nine","CellX":[0]})"},  // wrong member type
        {"LevelSaveKey", R"({"Level":9,"Letters":["CA"]})"},  // a letter of two characters
        {"LevelSaveKey", R"([1,2,3])"},                       // not an object
    };
    for (const Damage& d : damages) {
        // Saved anew for each text, because the failed load before it deleted the keys.
        scope->SaveLevelProgress(CampaignRecord(9));
        // Just the record's text is replaced. The index and language keys stay valid, so the load
        // gets as far as parsing.
        Prefs::SetString(d.key, d.text);
        // Cleared in each round, so the count of 1 belongs to this load.
        ClearLog();
        EXPECT_FALSE(scope->LoadLevelProgress(9)) << d.text;
        EXPECT_EQ(Logged("[Error][DataScope]: Failed to load level progress: "), 1) << d.text;
        for (const char* key : {"LevelIndexKey", "LevelSaveKey", "LevelProgressLanguageKey"}) {
            EXPECT_FALSE(Prefs::HasKey(key)) << key << " after " << d.text;
        }
    }
    // The current level and the coins are stored apart from the progress record and must outlast
    // its loss.
    EXPECT_EQ(scope->GetCurrentLevel(), 9);
    EXPECT_EQ(scope->GetInventoryItemAmount(1), 200);
    ASSERT_TRUE(scope->LoadDailyLevelProgress());
    ASSERT_TRUE(scope->LoadSagaJourneyLevelProgress());

    Prefs::SetString("DailyLevelSaveKey", "{oops");
    EXPECT_FALSE(scope->LoadDailyLevelProgress());
    EXPECT_EQ(Logged("Failed to load daily level progress: "), 1);
    EXPECT_FALSE(Prefs::HasKey("DailyLevelSaveKey"));
    EXPECT_FALSE(Prefs::HasKey("DailyLevelProgressLanguageKey"));

    // Well-formed JSON with a number where the nested record belongs: damage inside the inner
    // record drops the outer one too.
    Prefs::SetString("SagaJourneyLevelSaveKey", R"({"LevelProgress":7})");
    EXPECT_FALSE(scope->LoadSagaJourneyLevelProgress());
    EXPECT_EQ(Logged("Failed to load saga journey level progress: "), 1);
    EXPECT_FALSE(Prefs::HasKey("SagaJourneyLevelSaveKey"));
}

TEST_F(ProgressRecordStorageTest, ALanguageSwitchDropsProgressSavedInTheOtherLanguage) {
    auto scope = MakeDataScope();
    scope->SaveLevelProgress(CampaignRecord(5));
    scope->SaveDailyLevelProgress(DailyRecord());
    scope->SaveSagaJourneyLevelProgress(SagaRecord());
    scope->SaveDailyPuzzleResult({20261226, {{true, false}}});

    // The scope stays the same and sees the new language at its next call, so the check cannot
    // rest on the language at construction.
    language = "turkish";
    EXPECT_FALSE(scope->IsLevelProgressLanguageValid());
    EXPECT_FALSE(scope->HasActiveLevelProgress(5));
    EXPECT_FALSE(scope->HasActiveDailyLevelProgress());
    EXPECT_FALSE(scope->LoadLevelProgress(5));
    EXPECT_FALSE(scope->LoadDailyLevelProgress());
    EXPECT_FALSE(scope->LoadSagaJourneyLevelProgress());
    // The three loads above have deleted records and language stamps alike. A stamp left behind
    // would have no record to describe.
    for (const char* key : {"LevelIndexKey", "LevelSaveKey", "LevelProgressLanguageKey", "DailyLevelSaveKey",
                            "DailyLevelProgressLanguageKey", "SagaJourneyLevelSaveKey", "SagaJourneyLevelProgressLanguageKey"}) {
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    }
    EXPECT_TRUE(scope->LoadDailyPuzzleResult()) << "the daily result has no language";

    // The records were deleted by the loads in the other language, not just hidden, so a matching
    // language finds nothing.
    language = "english";
    EXPECT_FALSE(scope->LoadLevelProgress(5)) << "switching back brings nothing back";
}

TEST_F(ProgressRecordStorageTest, ProgressWithoutAStoredLanguageIsAccepted) {
    auto scope = MakeDataScope();
    scope->SaveLevelProgress(CampaignRecord(5));
    // A missing stamp counts as a match, whatever the current language is. Progress is dropped
    // only for a stamp that differs.
    Prefs::DeleteKey("LevelProgressLanguageKey");
    language = "turkish";
    EXPECT_TRUE(scope->IsLevelProgressLanguageValid());
    EXPECT_TRUE(scope->LoadLevelProgress(5));
}

TEST_F(ProgressRecordStorageTest, UnreadableDailyResultAndFeedbackAreIgnoredAndKept) {
    auto scope = MakeDataScope();
    // Nothing stored is an ordinary case and logs no error: the count of 1 below covers both
    // loads.
    EXPECT_FALSE(scope->LoadDailyPuzzleResult());
    Prefs::SetString("DailyPuzzleResultSaveKey", "{not json");
    EXPECT_FALSE(scope->LoadDailyPuzzleResult());
    EXPECT_EQ(Logged("[Error][DataScope]: Failed to load daily puzzle result: "), 1);
    // The unreadable text is still there after the load, unlike a damaged progress record, which
    // is deleted.
    EXPECT_EQ(Prefs::GetString("DailyPuzzleResultSaveKey"), "{not json");

    PendingDictionaryWordFeedbackSaveData pending;
    pending.Language = "english";
    pending.Words = {{"CAT", "DOG"}};
    pending.IsLiked = {{true, false}};
    scope->SavePendingDictionaryWordFeedback(pending);
    EXPECT_EQ(scope->LoadPendingDictionaryWordFeedback(), pending);
    InProgressDictionaryWordFeedbackSaveData inProgress;
    inProgress.Level = 14;
    inProgress.Mode = GameMode::DailyPuzzle;
    inProgress.LikedWords = {{"SUN"}};
    scope->SaveInProgressDictionaryWordFeedback(inProgress);
    // The exact text is pinned: the mode is written as its number, and a list that was not set is
    // written as null rather than left out.
    EXPECT_EQ(Prefs::GetString("c_2866"), R"({"Level":14,"Mode":1,"LikedWords":["SUN"],"DislikedWords":null})");
    EXPECT_EQ(scope->LoadInProgressDictionaryWordFeedback(), inProgress);

    ClearLog();
    // The damaged texts go in through the player config, which shares its storage with the
    // feedback records, as the read of c_2866 below shows. The first is valid JSON with a string
    // in place of a list, the second is cut short.
    scope->UpdatePlayerConfig(Keys::PENDING_DICTIONARY_WORD_FEEDBACK_KEY, R"({"Words":"CAT"})");
    scope->UpdatePlayerConfig(Keys::IN_PROGRESS_DICTIONARY_WORD_FEEDBACK_KEY, "[");
    EXPECT_FALSE(scope->LoadPendingDictionaryWordFeedback());
    EXPECT_FALSE(scope->LoadInProgressDictionaryWordFeedback());
    EXPECT_EQ(Logged("[Error]"), 0) << "silently";
    EXPECT_EQ(Prefs::GetString("c_2866"), "[");

    scope->ClearPendingDictionaryWordFeedback();
    // Clearing writes an empty string and keeps the key. If the key were gone, the default
    // "absent" would come back instead.
    EXPECT_EQ(Prefs::GetString("c_2865", "absent"), "");
    EXPECT_FALSE(scope->LoadPendingDictionaryWordFeedback());
}

TEST_F(ProgressRecordStorageTest, ClearingDeletesOnlyWhenSomethingIsStored) {
    auto scope = MakeDataScope();
    // Clearing with nothing stored must simply pass for the three kinds of progress.
    scope->ClearLevelProgress();
    scope->ClearDailyLevelProgress();
    scope->ClearSagaJourneyLevelProgress();
    scope->SaveLevelProgress(CampaignRecord(2));
    // Takes away the record but leaves its index and language, so clearing must not take a missing
    // record to mean there is nothing to do.
    Prefs::DeleteKey("LevelSaveKey");
    scope->ClearLevelProgress();  // the index and language keys still go
    EXPECT_FALSE(Prefs::HasKey("LevelIndexKey"));
    EXPECT_FALSE(Prefs::HasKey("LevelProgressLanguageKey"));
}

TEST_F(ProgressRecordStorageTest, WithoutALanguageProviderTheStoredChoiceStampsProgress) {
    auto scope = MakeDataScope();
    // An empty provider makes the scope fall back on the language choice in the store, both for
    // the stamp on saving and for the check on loading.
    scope->SetSelectedLanguageProvider({});
    scope->SaveLevelProgress(CampaignRecord(3));
    EXPECT_EQ(Prefs::GetString("LevelProgressLanguageKey"), "english");
    // The stored choice now differs from the "english" stamp, so the load drops the record as it
    // would after a switch reported by a provider.
    Prefs::SetString("localization_selected_language", "russian");
    EXPECT_FALSE(scope->LoadLevelProgress(3));
    EXPECT_FALSE(Prefs::HasKey("LevelSaveKey"));
}
