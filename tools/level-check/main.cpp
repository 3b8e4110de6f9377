// level-check: validates level files against the file format and the board rules, with the
// game's own reader and word-path engine.
//
//   level-check FILE...                          report what is wrong with each file
//   level-check --content DATA [--remote DIR] [--frequency LANGUAGE FILE]...
//                                                every list and level of a content tree, and per
//                                                language how its target words are spread (and,
//                                                with a ranked word list, how common they are)
//   level-check --paths FILE                     each target word's paths and the usage counts (JSON)
//   level-check --seed N --collect WORD... FILE  counts and broken cells after each word (JSON)
//
// Exits 0 when nothing is wrong, 1 when something is, 2 on bad arguments.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ContentFigures.h"
#include "ContentValidator.h"
#include "LevelValidator.h"
#include "PathReport.h"
#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/io/TextUtf.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: level-check FILE...\n"
                 "       level-check --content DATA [--remote DIR] [--frequency LANGUAGE FILE]...\n"
                 "       level-check --paths FILE\n"
                 "       level-check --seed N --collect WORD... FILE\n");
    return 2;
}

std::unique_ptr<LevelData> ReadLevel(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto level = LevelCompressionUtility::ReadLevelFile(bytes, &error);
    if (!level) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), error.c_str());
    }
    return level;
}

int PrintProblems(const std::vector<std::string>& problems, const std::string& summary) {
    for (const std::string& problem : problems) {
        std::printf("%s\n", problem.c_str());
    }
    std::printf("%s, %zu problems\n", summary.c_str(), problems.size());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return Usage();
    }

    if (args[0] == "--content") {
        if (args.size() < 2) {
            return Usage();
        }
        std::optional<fs::path> remote;
        std::map<std::string, fs::path> rankedLists;
        for (size_t i = 2; i < args.size();) {
            if (args[i] == "--remote" && i + 1 < args.size()) {
                remote = args[i + 1];
                i += 2;
            } else if (args[i] == "--frequency" && i + 2 < args.size()) {
                rankedLists[args[i + 1]] = args[i + 2];
                i += 3;
            } else {
                return Usage();
            }
        }
        auto report = ContentValidator::Check(args[1], remote);
        for (const ContentFigures::Language& figures : ContentFigures::Collect(args[1], remote, rankedLists, report.Problems)) {
            std::printf("%s\n", ContentFigures::Describe(figures).c_str());
        }
        return PrintProblems(report.Problems, std::to_string(report.LanguageCount) + " languages, " +
                                                  std::to_string(report.ListFileCount) + " lists, " +
                                                  std::to_string(report.LevelFileCount) + " level files checked");
    }

    if (args[0] == "--paths") {
        if (args.size() != 2) {
            return Usage();
        }
        const auto level = ReadLevel(args[1]);
        if (!level) {
            return 1;
        }
        std::printf("%s\n", PathReport::Paths(*level).dump(2).c_str());
        return 0;
    }

    if (args[0] == "--seed") {
        if (args.size() < 4 || args[2] != "--collect") {
            return Usage();
        }
        char* end = nullptr;
        const unsigned long seed = std::strtoul(args[1].c_str(), &end, 10);
        if (end == args[1].c_str() || *end != '\0') {
            return Usage();
        }
        std::vector<std::u16string> words;
        for (size_t i = 3; i + 1 < args.size(); ++i) {
            words.push_back(engine::text::Utf8ToUtf16(args[i]));
        }
        const auto level = ReadLevel(args.back());
        if (!level) {
            return 1;
        }
        std::printf("%s\n", PathReport::Collect(*level, static_cast<uint32_t>(seed), words).dump(2).c_str());
        return 0;
    }

    std::vector<std::string> problems;
    for (const std::string& file : args) {
        if (file.starts_with("--")) {
            return Usage();
        }
        for (std::string& problem : ContentValidator::CheckLevelFile(file)) {
            problems.push_back(std::move(problem));
        }
    }
    return PrintProblems(problems, std::to_string(args.size()) + " level files checked");
}
