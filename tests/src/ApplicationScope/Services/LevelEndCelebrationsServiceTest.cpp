/*
 * Checks how a message is picked for the last won level and how its text is filled in. A JSON
 * table lists candidates by type, the player statistics and the stored level decide which of them
 * match, the type of highest priority wins, and a random draw settles ties. WinLevel produces the
 * figures and Message asks for the result, which needs a loaded table. The last test reads the
 * shipped table and texts instead of made-up ones.
 */
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <fmt/args.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ApplicationScope/Services/LevelEndCelebrationsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "engine/core/Random.h"
#include "engine/net/Http.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

class LevelEndCelebrationsServiceTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The draws come from the engine's shared generator, so a fixed seed makes percentages and
        // tie-breaks repeat from run to run.
        engine::Random::InitState(7);
        scope->CreateService(random);
        scope->CreateService(celebrations);
        celebrations->SetDependenciesForTests(random, statistics);
        // Looks in the map at the time of the call, so a test may change texts after setup. A
        // missing key comes back as itself, which is how id_generic shows up as a message.
        celebrations->SetLocalizerForTests([this](std::string_view key) {
            auto it = texts.find(std::string(key));
            return it != texts.end() ? it->second : std::string(key);
        });
    }
    void TearDown() override { ServicesTest::TearDown(); }

    // The last won level: target words, bonus words, seconds and whether a wrong word was tried.
    void WinLevel(int targets, int bonus, double seconds, bool invalid) {
        statistics->BeginLevel();
        for (int i = 0; i < targets; ++i) statistics->RegisterTargetWordCollected();
        for (int i = 0; i < bonus; ++i) statistics->RegisterBonusWordCollected();
        if (invalid) statistics->RegisterInvalidSelection();
        // The time moves between BeginLevel and CompleteLevel, so it becomes the level's duration.
        // The stored level goes up afterwards, which puts the level just won one below it when
        // Message looks.
        realtime += seconds;
        statistics->CompleteLevel();
        dataScope->SetCurrentLevel(dataScope->GetCurrentLevel() + 1);
    }

    std::string Message() {
        const auto result = celebrations->GetCelebrationForLastCompletedLevel();
        return result.Message.value_or("<none>");
    }

    RandomService* random = nullptr;
    LevelEndCelebrationsService* celebrations = nullptr;
    std::map<std::string, std::string> texts;  // the localisation table
};

// Several types can match one win, and the message shows which comes first. After the second win,
// level 5, 2 levels, 6 words and a faultless level all match, and the level reached wins. After
// the third, the counts 3 and 9 no longer equal 2 and 6, so perfect is left on top. Types are
// given as numbers or as names, and a name may be lower case.
TEST_F(LevelEndCelebrationsServiceTest, TheHighestPriorityTypeWithAMatchWins) {
    celebrations->OnCelebrationTextDataLoaded(R"([
        {"LocalizationId":"generic","CelebrationType":1},
        {"LocalizationId":"bonus","CelebrationType":"BonusWord","RequiredProgress":0},
        {"LocalizationId":"fast","CelebrationType":3},
        {"LocalizationId":"perfect","CelebrationType":4},
        {"LocalizationId":"words","CelebrationType":5,"RequiredProgress":6},
        {"LocalizationId":"levels","CelebrationType":6,"RequiredProgress":2},
        {"LocalizationId":"id_reached","CelebrationType":"levelreached","RequiredProgress":5}])");
    texts = {{"id_bonus", "bonus {0}"}, {"id_reached", "reached {0}"}, {"id_perfect", "perfect {0}"}, {"id_fast", "fast {0}"}};
    dataScope->SetCurrentLevel(4);
    WinLevel(3, 2, 90.0, true);  // completes level 4: levels today 1, words 3, slow, one wrong word
    EXPECT_EQ(Message(), "bonus 2") << "bonus words counts from 0";
    WinLevel(3, 0, 90.0, false);  // level 5, 2 levels today, 6 words today
    auto result = celebrations->GetCelebrationForLastCompletedLevel();
    EXPECT_EQ(result.LocalizationId, "id_reached") << "no second prefix";
    EXPECT_EQ(result.Message, "reached 5");
    EXPECT_EQ(result.CelebrationType, CelebrationType::LevelReached);
    WinLevel(3, 0, 90.0, false);  // level 6, 3 levels today, 9 words
    EXPECT_EQ(Message(), "perfect {0}") << "no arguments: braces stay";
    // 10 seconds for 4 words is 2.5 each, and the percentile falls from 99 by 2 per second: 99 - 5
    // = 94.
    WinLevel(4, 0, 10.0, true);  // 2.5 s a word: fast
    EXPECT_EQ(Message(), "fast 94");
}

TEST_F(LevelEndCelebrationsServiceTest, OnlyPlainPlaceholdersAreFilledSoADamagedTextCannotBlowUp) {
    celebrations->OnCelebrationTextDataLoaded(R"([{"LocalizationId":"bonus","CelebrationType":2,"RequiredProgress":0}])");
    const std::pair<std::string, std::string> cases[] = {
        {"bonus {0} {{ok}}", "bonus 1 {ok}"},
        {"bonus {0:1999999999}", "bonus {0:1999999999}"},  // width from a damaged file: shown as is
        {"bonus {0:>5}", "bonus {0:>5}"},
        {"bonus {1}", "bonus {1}"},  // no such argument
        {"bonus } {0}", "bonus } {0}"},
        {"bonus {", "bonus {"},
    };
    // The table has one entry, for bonus words, and each win brings one such word, so the results
    // differ by text alone. A text that breaks the plain form is shown whole: with a stray closing
    // brace even the valid {0} stays unfilled.
    for (const auto& [text, expected] : cases) {
        texts = {{"id_bonus", text}};
        WinLevel(1, 1, 30.0, true);
        EXPECT_EQ(Message(), expected) << text;
    }
}

// RequiredProgress is an exact count for the daily types. The wins bring the day to 2, 4, 5 and 6
// words on 1, 2, 3 and 4 levels: 4 words match at the second win and 3 levels at the third, while
// the fourth is past both and falls back to the generic text.
TEST_F(LevelEndCelebrationsServiceTest, DailyCountsMustMatchExactly) {
    celebrations->OnCelebrationTextDataLoaded(R"([
        {"LocalizationId":"generic","CelebrationType":1},
        {"LocalizationId":"celebration_daily_level_count_better_than","CelebrationType":6,"RequiredProgress":3},
        {"LocalizationId":"words","CelebrationType":5,"RequiredProgress":4}])");
    texts = {{"id_celebration_daily_level_count_better_than", "better {0} {1}"}, {"id_words", "words {0}"}};
    WinLevel(2, 0, 30, true);
    EXPECT_EQ(Message(), "id_generic");
    WinLevel(2, 0, 30, true);  // 4 words today
    EXPECT_EQ(Message(), "words 4");
    WinLevel(1, 0, 30, true);  // 3 levels today, 5 words
    EXPECT_EQ(Message(), "better 3 85") << "no range for 3: 85";
    WinLevel(1, 0, 30, true);
    EXPECT_EQ(Message(), "id_generic");
}

TEST_F(LevelEndCelebrationsServiceTest, BetterThanPercentagesComeFromTheirRanges) {
    struct Case {
        const char* id;
        int levels;
        int low, high;  // inclusive
        // How many numbers the text receives, chosen by the id: none for first_win, the level
        // count for the plain id, the count and a percentage for the better_than ids.
        int arguments;
    };
    const Case cases[] = {
        {"celebration_daily_level_count_better_than", 8, 65, 80, 2},
        {"celebration_daily_level_count_better_than_completed", 30, 85, 94, 2},
        {"celebration_daily_level_count_better_than", 50, 95, 99, 2},
        {"celebration_daily_level_count_first_win", 8, 0, 0, 0},
        {"celebration_daily_level_count", 8, 0, 0, 1},
    };
    for (const char* id : {"celebration_daily_level_count_better_than", "celebration_daily_level_count_better_than_completed"}) {
        texts["id_" + std::string(id)] = "id_" + std::string(id) + " {0} {1}";
    }
    texts["id_celebration_daily_level_count_first_win"] = "id_celebration_daily_level_count_first_win ";
    texts["id_celebration_daily_level_count"] = "id_celebration_daily_level_count {0}";
    for (const Case& c : cases) {
        nlohmann::json data =
            nlohmann::json::array({{{"LocalizationId", c.id}, {"CelebrationType", 6}, {"RequiredProgress", c.levels}}});
        celebrations->OnCelebrationTextDataLoaded(data.dump());
        dataScope->SetDailyLevelsPlayed(c.levels);
        // The count must carry today's date, since a new day sets the daily figures back to zero.
        dataScope->SetDailyStatisticsDateKey(statistics->GetTodayDateKey());
        std::set<int> seen;
        // The widest range, 65 to 80, has 16 values, so 300 draws are ample to meet each of them,
        // which the size check after the loop demands.
        for (int i = 0; i < 300; ++i) {
            const std::string message = Message();
            int first = -1, second = -1;
            const std::string prefix = std::string("id_") + c.id + " ";
            ASSERT_EQ(message.rfind(prefix, 0), 0u) << message;
            const int read = std::sscanf(message.c_str() + prefix.size(), "%d %d", &first, &second);
            // sscanf gives EOF, a negative number, when nothing follows the prefix; that counts as
            // no arguments.
            ASSERT_EQ(std::max(read, 0), c.arguments) << message;
            if (c.arguments >= 1) {
                EXPECT_EQ(first, c.levels);
            }
            if (c.arguments == 2) {
                EXPECT_GE(second, c.low);
                EXPECT_LE(second, c.high);
                seen.insert(second);
            }
        }
        if (c.arguments == 2) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << c.id << " " << c.levels;
        }
    }
}

TEST_F(LevelEndCelebrationsServiceTest, CandidatesOfOneTypeAreChosenEvenly) {
    celebrations->OnCelebrationTextDataLoaded(
        R"([{"LocalizationId":"a","CelebrationType":3},{"LocalizationId":"b","CelebrationType":3}])");
    texts = {{"id_a", "a {0}"}, {"id_b", "b {0}"}};
    WinLevel(5, 0, 0, true);
    std::map<std::string, int> counts;
    // Two equal candidates give about 1000 each. The standard deviation is about 22, so a margin
    // of 120 leaves room for chance but not for a marked bias.
    for (int i = 0; i < 2000; ++i) counts[Message()]++;
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts["a 99"], 1000, 120);
}

// The finished level is the stored level minus one but at least 1: stored 1 and 2 both give 1, and
// 3 gives 2, which no entry asks for.
TEST_F(LevelEndCelebrationsServiceTest, TheFirstLevelEverCountsAsLevelOne) {
    celebrations->OnCelebrationTextDataLoaded(R"([{"LocalizationId":"reached","CelebrationType":7,"RequiredProgress":1}])");
    texts = {{"id_reached", "reached {0}"}};
    EXPECT_EQ(dataScope->GetCurrentLevel(), 1);
    EXPECT_EQ(Message(), "reached 1");
    dataScope->SetCurrentLevel(2);
    EXPECT_EQ(Message(), "reached 1");
    dataScope->SetCurrentLevel(3);
    EXPECT_EQ(Message(), "<none>");
}

TEST_F(LevelEndCelebrationsServiceTest, FastPlayPercentiles) {
    struct Case {
        int words, seconds;
        std::optional<int> percentile;
    };
    // The values follow 99 minus twice the seconds per word, cut to a whole number: 27 / 4 = 6.75
    // gives 85.5, so 85. At 7 seconds a word, or with no words to divide by, there is none.
    const Case cases[] = {{4, 0, 99},           {2, 7, 92},           {4, 27, 85}, {100, 699, 85},
                          {1, 7, std::nullopt}, {0, 0, std::nullopt}, {3, 1, 98}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelEndCelebrationsService::GetFastPlayPercentile(c.words, c.seconds), c.percentile)
            << c.words << " words in " << c.seconds << " s";
    }
}

TEST_F(LevelEndCelebrationsServiceTest, MissingOrBadDataKeepsWhatIsLoadedAndYieldsTheDefault) {
    EXPECT_FALSE(celebrations->IsLoaded());
    const auto none = celebrations->GetCelebrationForLastCompletedLevel();
    EXPECT_FALSE(none.LocalizationId.has_value());
    EXPECT_FALSE(none.Message.has_value());
    EXPECT_EQ(none.CelebrationType, CelebrationType::Undefined);
    EXPECT_TRUE(Logged("<color=#D4D223>[Warning][LevelEndCelebrationsService]: Celebration text data is not loaded.</color>"));

    // The unknown type and the bare number still take places in the list, hence 3, and the valid
    // entry beside them stays usable.
    celebrations->OnCelebrationTextDataLoaded(R"([{"LocalizationId":"g","CelebrationType":1}, {"CelebrationType":99}, 5])");
    EXPECT_EQ(celebrations->CelebrationTextDataList().size(), 3u);
    celebrations->OnCelebrationTextDataLoaded("");
    EXPECT_TRUE(
        Logged("<color=#DB161B>[Error][LevelEndCelebrationsService]: Celebration text data JSON is null or empty.</color>"));
    // Cut-off JSON, like the empty text before it, leaves the earlier list in force, so g is still
    // found.
    celebrations->OnCelebrationTextDataLoaded("[{\"Localiz");
    EXPECT_EQ(Message(), "id_g") << "a key without a text shows the key";
    // Valid JSON, unlike the two inputs before: it replaces the list and leaves nothing loaded.
    celebrations->OnCelebrationTextDataLoaded("null");
    EXPECT_FALSE(celebrations->IsLoaded());
    celebrations->Reset();
    EXPECT_FALSE(celebrations->IsLoaded());
}

// The shipped file: it loads, every type the screen may show has an entry, and every key it uses
// has a text in all seven languages that formats with the arguments it gets.
TEST_F(LevelEndCelebrationsServiceTest, TheShippedTextsLoadAndAreTranslatedEverywhere) {
    engine::io::Files::SetAssetsDir({});
    auto task = scope->GetNewTask([this] { return celebrations->LoadCelebrationTextData(); });
    task->Start();
    // The packaged folder may answer a frame or more later (a request on Android builds).
    for (int frame = 0; frame < 600 && !task->IsDone(); ++frame) {
        // Runs one frame by hand: time, then web requests, then routines, as no game loop does it
        // here. The short real sleep gives background work a chance to finish, and after 600
        // frames the load check below fails instead of the test hanging.
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::net::Http::Step();
        engine::RoutineScheduler::RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(celebrations->IsLoaded());
    std::set<CelebrationType> types;
    std::set<std::string> keys = {"id_celebration_generic_no_match"};
    for (const auto& entry : celebrations->CelebrationTextDataList()) {
        types.insert(entry.CelebrationType);
        keys.insert(LevelEndCelebrationsService::GetLocalizationKey(entry.LocalizationId));
    }
    EXPECT_EQ(types.size(), 7u);
    EXPECT_FALSE(types.contains(CelebrationType::Undefined));
    for (const char* language : {"english", "spanish", "german", "french", "portuguese", "turkish", "russian"}) {
        std::ifstream in(engine::io::Files::AssetsDir() / "Localization" / "Celebrations" / (std::string(language) + ".txt"));
        ASSERT_TRUE(in) << language;
        std::map<std::string, std::string> texts;
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            ASSERT_NE(eq, std::string::npos) << line;
            // Split at the first equals sign, so a text may contain more of them.
            texts[line.substr(0, eq)] = line.substr(eq + 1);
        }
        for (const auto& key : keys) {
            ASSERT_TRUE(texts.contains(key)) << language << " lacks " << key;
            fmt::dynamic_format_arg_store<fmt::format_context> args;
            // Stand for the count and the percentage. Unused arguments are fine for fmt, while a
            // text that asks for a third one or has a broken brace throws.
            args.push_back(50);
            args.push_back(97);
            EXPECT_NO_THROW((void)fmt::vformat(texts[key], args)) << language << " " << key;
        }
    }
}

}  // namespace
