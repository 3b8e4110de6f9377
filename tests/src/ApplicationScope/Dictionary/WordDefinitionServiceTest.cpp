// The dictionary model: which shard a word lives in, how a definition reads, and how likes and
// dislikes move between the session, the level's record and the finished level's record.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/io/Files.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/support/PersistenceTestSupport.h"
#include "tests/support/ShippedAssets.h"

namespace {

// The service on a scope of its own, with a data scope on the test's store.
class DictionaryScope final : public BaseScope {
public:
    // The member initialiser sets service to null before this body runs, and CreateService then
    // fills it in. The data scope is handed over as a raw pointer and stays owned by the caller.
    explicit DictionaryScope(DataScope* data) : BaseScope(nullptr, "DictionaryScope") {
        CreateService(service);
        SetDependencies(data, nullptr);
    }
    // Finishes at once: the tests drive the service directly and need no start-up work from the
    // scope itself.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    void DeclareMembers(InjectionMembers& members) override { members.Of<DictionaryScope, BaseScope>().Walk(service); }

    WordDefinitionService* service = nullptr;
};

// Gives each test a fresh service on its own scope. The tests call the service and then read the
// data scope to see what was really stored, so both are kept as members.
class WordDefinitionServiceTest : public PersistenceTest {
protected:
    void SetUp() override {
        // The base set-up goes first because the data scope made on the next line works on the
        // test's store.
        PersistenceTest::SetUp();
        _data = MakeDataScope();
        _scope = std::make_unique<DictionaryScope>(_data.get());
        _scope->service->Initialize();
    }

    // Declared before _scope on purpose of lifetime: members are destroyed in reverse order, so
    // the scope holding the raw pointer to this object goes first.
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<DictionaryScope> _scope;
};

TEST_F(WordDefinitionServiceTest, ShardKeysFollowTheFirstLetter) {
    // Only a word whose first letter is a to z, in either case, has a shard of its own. Empty
    // words, digits, accented letters and Cyrillic all share "_".
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", "_"}, {u"cat", "c"}, {u"Cat", "c"}, {u"ZEBRA", "z"}, {u"9lives", "_"}, {u"ÉTÉ", "_"}, {u"яблоко", "_"},
    };
    for (const auto& [word, key] : cases) EXPECT_EQ(WordDefinitionService::GetShardKey(word), key);
}

TEST_F(WordDefinitionServiceTest, DefinitionsReadNumberedAndIgnoreCase) {
    _scope->service->MergeShard(R"({"entries":{"Bank":{"senses":[{"pos":"noun","def":"a river side"},{"def":"a money house"},
        {"pos":"verb"}]},"Void":{"senses":[]}}})");
    // Senses are numbered from 1 in their stored order. A sense without "pos" loses the brackets,
    // and one without "def" keeps its number and ends after the space, as in "3. (verb) ".
    EXPECT_EQ(_scope->service->GetDefinitionText(u"BANK"), "1. (noun) a river side\n2. a money house\n3. (verb) ");
    // A word with no senses reads the same as an unknown word: empty text.
    EXPECT_EQ(_scope->service->GetDefinitionText(u"void"), "");
    EXPECT_EQ(_scope->service->GetDefinitionText(u"missing"), "");
    // A later shard replaces the word.
    _scope->service->MergeShard(R"({"entries":{"bank":{"senses":[{"pos":"","def":"again"}]}}})");
    // Numbering starts at 1 again, so the old senses are gone and not added to. An empty "pos" is
    // treated like a missing one.
    EXPECT_EQ(_scope->service->GetDefinitionText(u"bank"), "1. again");
}

TEST_F(WordDefinitionServiceTest, BrokenShardsAreLoggedAndMergeNothing) {
    // Two different failures with a message each: text that is no JSON at all, and valid JSON that
    // has no "entries".
    _scope->service->MergeShard("{not json");
    EXPECT_GT(Logged("Word definition shard could not be parsed: "), 0);
    _scope->service->MergeShard(R"({"other":1})");
    EXPECT_GT(Logged("Word definition shard was empty."), 0);
    EXPECT_EQ(_scope->service->GetDefinitionText(u"other"), "");
}

TEST_F(WordDefinitionServiceTest, AMissingShardIsWarnedOnceAndNotRetried) {
    const std::filesystem::path assets = engine::io::Files::PersistentDir() / "assets";
    std::filesystem::create_directories(assets / WordDefinitionService::DEFINITIONS_FOLDER);
    // Only the shard for "c" is written. The level below also has DOG, whose shard "d" is
    // therefore the missing one.
    ASSERT_TRUE(engine::io::Files::WriteAllText(assets / WordDefinitionService::DEFINITIONS_FOLDER / "c.json",
                                                R"({"entries":{"cat":{"senses":[{"pos":"noun","def":"a pet"}]}}})"));
    // The assets folder is a process-wide setting, so it has to be put back before the test ends.
    engine::io::Files::SetAssetsDir(assets);
    LevelData level;
    // TargetWords is optional; emplace creates the empty list that the next two lines fill.
    level.TargetWords.emplace();
    level.TargetWords->emplace_back(u"CAT", WordType::Normal);
    level.TargetWords->emplace_back(u"DOG", WordType::Normal);
    engine::platform::HeadlessBackend backend;
    engine::FrameLoop loop(backend);
    auto& host = engine::GameObject::Create("Host").AddComponent<engine::Component>();
    bool done = false;
    // The coroutine reads its captures through this lambda object each time it resumes, so the
    // lambda must be a named local that outlives the routine. Started from a temporary, it would
    // resume on a destroyed object.
    auto twice = [&]() -> engine::Routine {
        co_await _scope->service->LoadDefinitionsForLevel(level);
        co_await _scope->service->LoadDefinitionsForLevel(level);
        done = true;
    };
    host.StartRoutine(twice());
    // The limit of 100 frames turns a load that never finishes into a failed check on done instead
    // of an endless loop.
    for (int i = 0; i < 100 && !done; ++i) loop.Step();
    loop.Shutdown();
    // Restored before the ASSERT below, which leaves the test at once on failure and would
    // otherwise keep later tests on this folder.
    engine::io::Files::SetAssetsDir({});
    ASSERT_TRUE(done);
    EXPECT_EQ(_scope->service->GetDefinitionText(u"cat"), "1. (noun) a pet");
    EXPECT_EQ(Logged("Missing word definition shard: "), 1);
    // The missing shard "d" counts as loaded next to "c". That is how the second load knows not to
    // try it again.
    EXPECT_EQ(_scope->service->LoadedShardCount(), 2);
}

TEST_F(WordDefinitionServiceTest, ChoicesSwitchButAreNeverRepeatedAndSaveTheLevel) {
    int saves = 0;
    _scope->service->SetSession(12, GameMode::Campaign);
    _scope->service->SetWordFeedbackChangedCallback([&saves] { ++saves; });
    EXPECT_TRUE(_scope->service->TryRegisterWordFeedback(u"Cat", true));
    // A refused repeat also skips the callback, so the save count stays at 1.
    EXPECT_FALSE(_scope->service->TryRegisterWordFeedback(u"CAT", true)) << "the same choice twice";
    EXPECT_EQ(saves, 1);
    // A word holds one choice at a time: the dislike replaces the like, taking the liked count
    // from 1 back to 0.
    EXPECT_TRUE(_scope->service->TryRegisterWordFeedback(u"cat", false));
    EXPECT_EQ(_scope->service->GetWordFeedback(u"cAt"), std::optional<bool>(false));
    EXPECT_EQ(_scope->service->GetLikedWordCount(), 0);
    EXPECT_EQ(_scope->service->GetDislikedWordCount(), 1);
    // Nothing saved the record explicitly; registering a choice stores it at once. Words are kept
    // in lower case, so "Cat" and "cat" are one entry.
    const auto stored = _data->LoadInProgressDictionaryWordFeedback();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Level, 12);
    EXPECT_EQ(stored->DislikedWords, std::vector<std::string>{"cat"});
}

TEST_F(WordDefinitionServiceTest, RestoreTakesTheStoredRecordOnlyForTheSameLevelAndMode) {
    _scope->service->SetSession(12, GameMode::Campaign);
    _scope->service->TryRegisterWordFeedback(u"cat", true);
    // Sets the same session again, as when a level is reopened, so the stored record for level 12
    // in Campaign still matches.
    _scope->service->SetSession(12, GameMode::Campaign);
    _scope->service->RestoreWordFeedback({"dog"}, {});
    EXPECT_EQ(_scope->service->GetWordFeedback(u"cat"), std::optional<bool>(true)) << "the in-progress record wins";
    EXPECT_FALSE(_scope->service->GetWordFeedback(u"dog").has_value());
    // The level number is the same but the mode differs, so the stored record is passed over and
    // the lists given to the call are used: likes first, dislikes second.
    _scope->service->SetSession(12, GameMode::DailyPuzzle);
    _scope->service->RestoreWordFeedback({"dog", ""}, {"emu"});
    EXPECT_EQ(_scope->service->GetWordFeedback(u"dog"), std::optional<bool>(true));
    EXPECT_EQ(_scope->service->GetWordFeedback(u"emu"), std::optional<bool>(false));
    EXPECT_FALSE(_scope->service->GetWordFeedback(u"cat").has_value());
}

TEST_F(WordDefinitionServiceTest, AFinishedLevelsChoicesGoToThePendingRecord) {
    _scope->service->SetSession(3, GameMode::Campaign);
    _scope->service->TryRegisterWordFeedback(u"dog", false);
    // Of the two words only "dog" has a choice, so only it enters the pending record, and the
    // in-progress record is removed.
    _scope->service->CaptureCompletedLevelWords({"cat", "dog"});
    EXPECT_FALSE(_data->LoadInProgressDictionaryWordFeedback().has_value());
    auto pending = _data->LoadPendingDictionaryWordFeedback();
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->Words, std::vector<std::string>{"dog"});
    // Words and IsLiked run in parallel: the entry at one index belongs to the word at the same
    // index.
    EXPECT_EQ(pending->IsLiked, std::vector<bool>{false});

    // A like in the menu's dictionary updates the finished level and rewrites the record.
    EXPECT_TRUE(_scope->service->TryRegisterWordFeedback(u"CAT", true));
    // Results follow the order of the captured words, so index 0 is "cat".
    EXPECT_EQ(_scope->service->GetCompletedLevelWordFeedback()[0], std::optional<bool>(true));
    pending = _data->LoadPendingDictionaryWordFeedback();
    ASSERT_TRUE(pending.has_value());
    // The record is rebuilt in the level's word order, which puts "cat" before "dog" although it
    // was chosen later.
    EXPECT_EQ(pending->Words, (std::vector<std::string>{"cat", "dog"}));
    EXPECT_FALSE(_data->LoadInProgressDictionaryWordFeedback().has_value());
}

}  // namespace

namespace {

// The shipped dictionary: every shard is there and reads, and the words of the first English
// levels are defined.
TEST_F(WordDefinitionServiceTest, TheShippedShardsDefineTheFirstEnglishLevels) {
    const std::string assetsDir = testsupport::ShippedAssetsDir();
    ASSERT_FALSE(assetsDir.empty());
    const char* assets = assetsDir.c_str();
    const std::filesystem::path folder = std::filesystem::path(assets) / WordDefinitionService::DEFINITIONS_FOLDER;
    // Builds the 27 shard keys, "_" and a to z, the same set that the first-letter rule can
    // produce.
    std::string keys = "_";
    for (char c = 'a'; c <= 'z'; ++c) keys.push_back(c);
    for (char key : keys) {
        const auto text = engine::io::Files::ReadAllText(folder / (std::string(1, key) + ".json"));
        ASSERT_TRUE(text.has_value()) << key;
        _scope->service->MergeShard(*text);
    }
    // Both error messages for a broken shard begin with this text, so a count of zero rules out
    // either.
    EXPECT_EQ(Logged("Word definition shard"), 0) << "a shipped shard is broken";
    int defined = 0;
    int words = 0;
    for (int id = 1; id <= 10; ++id) {
        const auto bytes =
            engine::io::Files::ReadAllBytes(std::filesystem::path(assets) / "Levels/english" / (std::to_string(id) + ".level"));
        ASSERT_TRUE(bytes.has_value()) << id;
        const auto level = LevelCompressionUtility::ReadLevelFile(*bytes);
        ASSERT_NE(level, nullptr);
        // value_or returns a copy that the loop keeps alive until it ends; a level without target
        // words simply adds nothing.
        for (const auto& entry : level->TargetWords.value_or(std::vector<WordEntry>{})) {
            ++words;
            defined += !_scope->service->GetDefinitionText(entry.Word).empty();
        }
    }
    // Without this check the next one would pass on no words at all, as 0 >= 0.
    EXPECT_GT(words, 0);
    // Requires nine words in ten without division: of 50 words, 45 defined gives 450 >= 450 and
    // passes, while 44 gives 440 and fails.
    EXPECT_GE(defined * 10, words * 9) << defined << " of " << words << " words defined";
}

}  // namespace
