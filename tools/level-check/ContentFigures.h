#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// How a language's shipped levels use their target words: how many different words fill them,
// which one comes back most, and, given a word list ranked by how often each word is spoken,
// how common the words are. Every level the player can meet counts once: packaged, saga and
// remote levels, a remote level served by several builds only once.
class ContentFigures {
public:
    static constexpr int FREQUENT_RANK = 5000;  // "among the most frequent words"
    static constexpr int RARE_RANK = 40000;     // beyond this rank a word is rare

    struct Language {
        std::string Name;
        int Levels = 0;
        int TargetWords = 0;  // every use of a target word
        int DistinctTargetWords = 0;
        std::string MostRepeated;  // UTF-8; the first in alphabetical order on a tie
        int MostRepeatedCount = 0;
        // Only with a ranked list: shares of the distinct target words, in percent.
        std::optional<double> FrequentShare;  // rank <= FREQUENT_RANK
        std::optional<double> RareShare;      // rank > RARE_RANK or not in the list
    };

    // rankedLists maps a language to a file of words, one per line, the most frequent first.
    // A list that cannot be read is reported in problems; the other figures are still given.
    static std::vector<Language> Collect(const std::filesystem::path& dataDir,
                                         const std::optional<std::filesystem::path>& remoteDir,
                                         const std::map<std::string, std::filesystem::path>& rankedLists,
                                         std::vector<std::string>& problems);

    static std::string Describe(const Language& figures);
};
