/*
 * Produces and cleans names: it splits a loaded text into bot names, draws random names that do
 * not repeat within a set, and reduces typed input to permitted characters. CreateBotNames mixes
 * the first two kinds, with a limited share from the language list and random names for the rest.
 */
#include "ApplicationScope/Leaderboard/LeaderboardNameUtility.h"

#include <cmath>
#include <utility>

#include "ApplicationScope/Leaderboard/LeaderboardConstants.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"
#include "engine/io/TextUtf.h"

namespace {
// Each letter here is a single UTF-16 unit, which is what lets IsAllowedCharacter search unit by
// unit.
constexpr std::u16string_view EXTRA_ALLOWED = u"ÇĞİÖŞÜÀÂÆÈÉÊËÎÏÔŒÙÛŸÁÍÑÓÚÃÕçğıöşüàâæèéêëîïôœùûÿáíñóúãõ";

// Returns a view into the caller's text, so it is valid only as long as that text.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

std::vector<std::string> LeaderboardNameUtility::ParseBotNames(std::string_view text) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(LeaderboardConstants::BOT_NAMES_SEPARATOR, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view name = Trim(text.substr(start, end - start));
        if (!name.empty()) names.emplace_back(name);
        // When no separator is left, end is the text size, so start becomes size + 1 and the loop
        // stops.
        start = end + 1;
    }
    return names;
}

std::vector<std::string> LeaderboardNameUtility::CreateBotNames(LeaderboardRandom& random, int count,
                                                                std::vector<std::string> languageNames) {
    std::vector<std::string> result;
    if (count <= 0) return result;
    std::set<std::string> usedNames;
    const float share = static_cast<float>(count) * LeaderboardConstants::LANGUAGE_BOT_NAME_RATIO;
    // Halves round to the even number in the default rounding mode: 24.5 gives 24 and 25.5 gives
    // 26. The list size caps the result.
    const int wanted =
        std::min(static_cast<int>(std::nearbyint(static_cast<double>(share))), static_cast<int>(languageNames.size()));
    const int length = static_cast<int>(languageNames.size());
    for (int idx = 0; wanted > 0 && idx < length && static_cast<int>(result.size()) < wanted; ++idx) {
        // Swaps a random name from the untouched rest into place idx, so no list position is drawn
        // twice.
        std::swap(languageNames[static_cast<size_t>(idx)], languageNames[static_cast<size_t>(random.Next(idx, length))]);
        // A name listed twice is taken once, and the loop draws on to make up for it.
        if (usedNames.insert(languageNames[static_cast<size_t>(idx)]).second)
            result.push_back(languageNames[static_cast<size_t>(idx)]);
    }
    while (static_cast<int>(result.size()) < count) result.push_back(CreateUniqueName(random, usedNames));
    // Shuffles the whole result, or the language names would all stand at the front.
    for (int j = count; j >= 2; --j) std::swap(result[static_cast<size_t>(j - 1)], result[static_cast<size_t>(random.Next(j))]);
    return result;
}

std::string LeaderboardNameUtility::CreateName(LeaderboardRandom& random) {
    const std::string_view alphabet = RANDOM_NAME_ALPHABET;
    std::string name;
    for (int i = 0; i < RANDOM_NAME_LENGTH; ++i) {
        name.push_back(alphabet[static_cast<size_t>(random.Next(static_cast<int>(alphabet.size())))]);
    }
    return name;
}

// Adds the name to the caller's set. It ends only if the alphabet and length allow more names than
// the set holds.
std::string LeaderboardNameUtility::CreateUniqueName(LeaderboardRandom& random, std::set<std::string>& usedNames) {
    while (true) {
        std::string name = CreateName(random);
        if (usedNames.insert(name).second) return name;
    }
}

std::string LeaderboardNameUtility::SanitizeName(std::string_view name) {
    if (name.empty()) return {};
    const std::u16string text = engine::text::Utf8ToUtf16(name);
    std::u16string kept;
    for (char16_t c : text) {
        // The limit counts kept UTF-16 units, so dropped characters use up no room.
        if (static_cast<int>(kept.size()) >= MAX_PLAYER_NAME_LENGTH) break;
        // Both halves of a surrogate pair fail this check, so an emoji disappears whole.
        if (IsAllowedCharacter(c)) kept.push_back(c);
    }
    return engine::text::Utf16ToUtf8(kept);
}

bool LeaderboardNameUtility::IsAllowedCharacter(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) return true;
    if ((c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451) return true;
    // The range check must come before the narrowing cast: 0x100C7 would otherwise shrink to
    // 0x00C7 and pass as Ç.
    return c <= 0xFFFF && EXTRA_ALLOWED.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
}
