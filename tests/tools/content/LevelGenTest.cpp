// The level generator on a made-up word list (the real lists are installed only when content
// is regenerated): a seed always gives the same files, and they pass the validator.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace {

fs::path Tool(const char* name) { return fs::path(LETTERBREAK_BUILD_DIR) / "tools" / name; }

int RunCommand(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Pronounceable nonsense of three to seven letters, enough of every length for every board.
void WriteWords(const fs::path& file) {
    const std::string consonants = "bdfgklmnprst";
    const std::string vowels = "aeiou";
    std::ofstream out(file);
    uint32_t state = 12345;
    auto next = [&state] { return state = state * 1664525u + 1013904223u; };
    for (int i = 0; i < 6000; ++i) {
        const int length = 3 + static_cast<int>(next() >> 16) % 5;
        std::string word;
        for (int k = 0; k < length; ++k) {
            const std::string& from = k % 2 == 0 ? consonants : vowels;
            word.push_back(from[(next() >> 16) % from.size()]);
        }
        out << word << '\n';
    }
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
        WriteWords(_dir / "words.txt");
    }
    void TearDown() override { fs::remove_all(_dir); }

    int Generate(const std::string& name, int seed) {
        const fs::path out = _dir / name;
        return RunCommand(fmt::format("'{0}' --language english --dictionary '{1}' --common '{1}' --data '{2}' --remote '{3}' --seed {4}",
                               Tool("level-gen").string(), (_dir / "words.txt").string(), (out / "data").string(),
                               (out / "remote").string(), seed));
    }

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

TEST_F(LevelGenTest, RefusesAMissingWordList) {
    EXPECT_NE(RunCommand(fmt::format("'{0}' --language english --dictionary '{1}' --common '{1}' --data '{2}' --remote '{2}'",
                              Tool("level-gen").string(), (_dir / "missing.txt").string(), _dir.string())),
              0);
    EXPECT_NE(RunCommand(fmt::format("'{0}' --language klingon --dictionary '{1}' --common '{1}' --data '{2}' --remote '{2}'",
                              Tool("level-gen").string(), (_dir / "words.txt").string(), _dir.string())),
              0);
}
