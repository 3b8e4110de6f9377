#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

class LeaderboardRandom;

// Names of the tournament: a share of the bots take names from the language's list, the rest
// random six-character tags; player names are sanitised to the allowed letters and digits.
class LeaderboardNameUtility {
public:
    static constexpr const char* RANDOM_NAME_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int RANDOM_NAME_LENGTH = 6;
    static constexpr int MAX_PLAYER_NAME_LENGTH = 10;

    static std::vector<std::string> ParseBotNames(std::string_view text);  // comma list, trimmed, no empties
    static std::vector<std::string> CreateBotNames(LeaderboardRandom& random, int count, std::vector<std::string> languageNames);
    static std::string CreateName(LeaderboardRandom& random);
    static std::string CreateUniqueName(LeaderboardRandom& random, std::set<std::string>& usedNames);
    static std::string SanitizeName(std::string_view name);  // UTF-8 in and out
    static bool IsAllowedCharacter(char32_t c);
};
