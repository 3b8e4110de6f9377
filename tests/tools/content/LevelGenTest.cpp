// The level generator on a made-up word list (the real lists are installed only when content
// is regenerated): a seed always gives the same files, and they pass the validator; target words
// are the most frequent ones and come back at most three times; word types follow the ranks;
// blocked words appear nowhere.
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
#include <unistd.h>

#include "LetterbreakPaths.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"

namespace fs = std::filesystem;

namespace {

// Runs the level-gen and level-check programs as child processes and judges them by exit code and
// by the files they leave. For each test the fixture makes a scratch folder with a generated word
// list and a block list without words. A test may overwrite these files and then calls Generate,
// which writes a data and a remote tree under the given name. ReadLevels and ReadTree turn the
// trees back into words or raw bytes for the checks. The input files must be written before
// Generate, since it passes on only their names.
fs::path Tool(const char* name) { return fs::path(LETTERBREAK_BUILD_DIR) / "tools" / name; }

// system gives a wait status, not an exit code, so it has to be unpacked. A command ended by a
// signal comes back as -1, distinct from the 0 of success.
int RunCommand(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pronounceable nonsense of three to seven letters, enough of every length for every board.
std::vector<std::string> MakeWords() {
    const std::string consonants = "bdfgklmnprst";
    const std::string vowels = "aeiou";
    std::vector<std::string> words;
    std::set<std::string> seen;
    uint32_t state = 12345;
    // The fixed starting state keeps the word list the same in every run, and the unsigned
    // arithmetic wraps at 32 bits by definition. The low bits of such a generator repeat quickly
    // (the lowest just alternates), so the draws below shift them away with >> 16.
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 6000; ++i) {
        const int length = 3 + static_cast<int>(next() >> 16) % 5;
        std::string word;
        for (int k = 0; k < length; ++k) {
            const std::string& from = k % 2 == 0 ? consonants : vowels;
            word.push_back(from[(next() >> 16) % from.size()]);
        }
        // Three letters allow only 12 * 5 * 12 = 720 words, so draws do repeat. Duplicates are
        // dropped: the list holds at most 6000 words, each once, and the rank tests rely on that.
        if (seen.insert(word).second) {
            words.push_back(word);
        }
    }
    return words;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
}

// Works on the letters a to z only, which is all that MakeWords produces. Level files hold their
// words in upper case, so ranks are looked up by this form.
std::string Upper(std::string word) {
    for (char& c : word) {
        c = static_cast<char>(c - 'a' + 'A');
    }
    return word;
}

// The words of one level file, with File relative to the root given to ReadLevels, so a test can
// tell the level folders apart.
struct LevelWords {
    std::string File;
    int Id = 0;
    std::vector<std::pair<std::string, int>> Targets;  // word and type
    std::vector<std::pair<std::string, int>> Extras;
};

// Every level file under root.
std::vector<LevelWords> ReadLevels(const fs::path& root) {
    std::vector<LevelWords> levels;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".level") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto json = nlohmann::json::parse(LevelCompressionUtility::DecompressToJson(bytes));
        LevelWords level;
        level.File = fs::relative(entry.path(), root).string();
        level.Id = json["id"].get<int>();
        for (const auto& word : json["target_words"]) {
            level.Targets.emplace_back(word["word"].get<std::string>(), word["type"].get<int>());
        }
        for (const auto& word : json["extra_words"]) {
            level.Extras.emplace_back(word["word"].get<std::string>(), word["type"].get<int>());
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

std::map<std::string, std::string> ReadTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

class LevelGenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(Tool("level-gen"))) << "build level-gen first";
        ASSERT_TRUE(fs::exists(Tool("level-check"))) << "build level-check first";
        _dir = fs::temp_directory_path() / fmt::format("lb-level-gen-{0}", ::getpid());
        fs::create_directories(_dir);
        _words = MakeWords();
        WriteLines(_dir / "words.txt", _words);
        WriteLines(_dir / "blocked.txt", {"# none"});
    }
    void TearDown() override { fs::remove_all(_dir); }

    // The cd lets the options name the word lists by bare file name. Text passed as more replaces
    // the default --common option instead of adding to it, so a test that wants both must spell
    // out both.
    int Generate(const std::string& name, int seed, const std::string& more = "--common words.txt") {
        const fs::path out = _dir / name;
        return RunCommand(fmt::format(
            "cd '{0}' && '{1}' --language english --dictionary words.txt --blocked blocked.txt {2} "
            "--data '{3}' --remote '{4}' --seed {5}",
            _dir.string(), Tool("level-gen").string(), more, (out / "data").string(), (out / "remote").string(), seed));
    }

    std::vector<std::string> _words;

    fs::path _dir;
};

}  // namespace

TEST_F(LevelGenTest, ASeedGivesTheSameValidContentEveryTime) {
    ASSERT_EQ(Generate("a", 5), 0);
    ASSERT_EQ(Generate("b", 5), 0);
    ASSERT_EQ(Generate("c", 6), 0);

    const auto first = ReadTree(_dir / "a");
    EXPECT_GT(first.size(), 400u);
    EXPECT_TRUE(first == ReadTree(_dir / "b"));
    EXPECT_NE(first.at("data/Levels/english/30.level"), ReadTree(_dir / "c").at("data/Levels/english/30.level"));

    EXPECT_EQ(RunCommand(fmt::format("'{0}' --content '{1}' --remote '{2}'", Tool("level-check").string(),
                                     (_dir / "a" / "data").string(), (_dir / "a" / "remote").string())),
              0);
}

TEST_F(LevelGenTest, RefusesAMissingWordListLanguageOrBlockList) {
    EXPECT_NE(Generate("a", 1, "--common missing.txt"), 0);
    EXPECT_NE(Generate("b", 1, "--frequency missing.txt"), 0);
    // Put together by hand because Generate fixes the language to english and always passes a
    // block list.
    EXPECT_NE(RunCommand(fmt::format("cd '{0}' && '{1}' --language klingon --dictionary words.txt --blocked blocked.txt "
                                     "--data out --remote out",
                                     _dir.string(), Tool("level-gen").string())),
              0);
    EXPECT_NE(RunCommand(fmt::format("cd '{0}' && '{1}' --language english --dictionary words.txt --data out --remote out",
                                     _dir.string(), Tool("level-gen").string())),
              0)
        << "no block list given";
}

TEST_F(LevelGenTest, TargetsAreTheMostFrequentWordsAndComeBackAtMostThreeTimes) {
    // Every other word is ranked, in a scrambled order; targets may come from the 2,000 most
    // frequent only, which leaves each length a few hundred.
    std::vector<std::string> ranked;
    for (size_t i = 0; i < _words.size(); i += 2) {
        // 7919 is prime and larger than the word count, so the products differ modulo the size and
        // no word is ranked twice. In a list of 5000 words, i = 2 would pick 15838 % 5000 = 838.
        ranked.push_back(_words[(i * 7919) % _words.size()]);
    }
    WriteLines(_dir / "ranked.txt", ranked);
    std::map<std::string, int> rankOf;
    for (size_t i = 0; i < ranked.size(); ++i) {
        rankOf.emplace(Upper(ranked[i]), static_cast<int>(i) + 1);
    }
    ASSERT_EQ(Generate("out", 3, "--frequency ranked.txt --target-rank 2000"), 0);

    std::map<std::string, int> uses;
    std::map<std::string, int> usesPerLength;
    for (const LevelWords& level : ReadLevels(_dir / "out" / "data")) {
        for (const auto& [word, type] : level.Targets) {
            ++uses[word];
        }
    }
    // Only the release build is added: the development build serves the same levels, and counting
    // both would double every remote word.
    for (const LevelWords& level : ReadLevels(_dir / "out" / "remote" / "release")) {
        for (const auto& [word, type] : level.Targets) {
            ++uses[word];
        }
    }
    ASSERT_FALSE(uses.empty());
    for (const auto& [word, count] : uses) {
        SCOPED_TRACE(word);
        EXPECT_LE(count, 3);
        // Has to stop the test on a miss, since operator[] below would add the word with rank 0
        // and pass the limit.
        ASSERT_TRUE(rankOf.contains(word)) << "a target word off the ranked list";
        EXPECT_LE(rankOf[word], 2000);
    }
}

TEST_F(LevelGenTest, WordTypesFollowHowRareTheWordIs) {
    // A quarter of the words each among the everyday ranks, the rare ranks, beyond them, and off
    // the list; the list runs past the hard rank, so a word off it is hard.
    std::vector<std::string> ranked(47000);
    for (size_t i = 0; i < ranked.size(); ++i) {
        ranked[i] = "q" + std::to_string(i);  // fillers no board can spell
    }
    std::map<std::string, int> rankOf;
    for (size_t i = 0; i < _words.size(); ++i) {
        // Since i stays below 6000, the three bands cannot overlap and all fit into the 47000
        // entries. Word 4 goes to index 4 (rank 5, type 0), word 5 to 10005 (rank 10006, type 1),
        // word 6 to 40006 (rank 40007, type 2), and word 7 is left out.
        const size_t at = std::array<size_t, 4>{i, 10000 + i, 40000 + i, 0}[i % 4];
        if (i % 4 != 3) {
            ranked[at] = _words[i];
            rankOf[Upper(_words[i])] = static_cast<int>(at) + 1;
        }
    }
    WriteLines(_dir / "ranked.txt", ranked);
    ASSERT_EQ(Generate("out", 4, "--common words.txt --frequency ranked.txt"), 0);

    // Seven letters or more make a word hard whatever its rank. Below that length, ranks up to
    // 10000 are type 0, up to 40000 type 1, and later or unlisted words type 2.
    auto expected = [&](const std::string& word) {
        auto it = rankOf.find(word);
        if (word.size() >= 7 || it == rankOf.end()) return 2;
        return it->second <= 10000 ? 0 : it->second <= 40000 ? 1 : 2;
    };
    std::set<int> typesSeen;
    for (const LevelWords& level : ReadLevels(_dir / "out" / "data")) {
        SCOPED_TRACE(level.File);
        for (const auto& [word, type] : level.Targets) {
            EXPECT_EQ(type, expected(word)) << word;
            // The text has to stand at position 0: a path under SagaJourneyLevels/english/ holds
            // it too, at position 11, and must not count as a first level.
            if (level.Id <= 10 && level.File.find("Levels/english/") == 0) {
                EXPECT_EQ(type, 0) << "the first levels ask for everyday words only: " << word;
            }
        }
        for (const auto& [word, type] : level.Extras) {
            EXPECT_EQ(type, expected(word)) << word;
            typesSeen.insert(type);
        }
    }
    // Guards against a run whose extras all fall into one class, where the comparisons above would
    // prove little.
    EXPECT_EQ(typesSeen, (std::set<int>{0, 1, 2}));
}

TEST_F(LevelGenTest, BlockedWordsAreNeitherTargetsNorExtras) {
    // The blocked words are the most frequent of all and could fill whole boards; "=word" keeps
    // only the word itself out, not its inflections.
    std::vector<std::string> dictionary = {"bad", "bads", "baded", "bading", "rot", "rots", "rotter"};
    dictionary.insert(dictionary.end(), _words.begin(), _words.end());
    // Replaces the list from SetUp. The nonsense words can hold bad or rot a second time, as both
    // follow the consonant, vowel, consonant pattern, so blocking must not depend on the place in
    // the list.
    WriteLines(_dir / "words.txt", dictionary);
    WriteLines(_dir / "ranked.txt", dictionary);
    // BAD is in upper case while the dictionary is in lower case, so the match has to ignore case.
    // Written without =, it must also take out BADS, BADED and BADING.
    WriteLines(_dir / "blocked.txt", {"# test list", "BAD", "=rot"});
    ASSERT_EQ(Generate("out", 5, "--common words.txt --frequency ranked.txt"), 0);

    std::set<std::string> used;
    for (const LevelWords& level : ReadLevels(_dir / "out")) {
        for (const auto& words : {level.Targets, level.Extras}) {
            for (const auto& [word, type] : words) {
                used.insert(word);
            }
        }
    }
    for (const char* blocked : {"BAD", "BADS", "BADED", "BADING", "ROT"}) {
        EXPECT_FALSE(used.contains(blocked)) << blocked;
    }
    EXPECT_TRUE(used.contains("ROTS")) << "an exactly blocked word keeps its inflections";
}
