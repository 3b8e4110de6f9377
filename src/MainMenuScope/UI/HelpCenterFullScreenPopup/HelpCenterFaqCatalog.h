#pragma once
#include <string>
#include <string_view>
#include <vector>

// One question of the help centre with its answer; the fallbacks are the English texts, shown
// when the selected language has none.
struct HelpCenterFaqEntry {
    std::string QuestionKey;
    std::string QuestionFallback;
    std::string AnswerKey;
    std::string AnswerFallback;
};

struct HelpCenterFaqCategory {
    std::string NameKey;
    std::string NameFallback;
    std::vector<HelpCenterFaqEntry> Entries;
};

// The built-in questions and answers: fifteen categories holding entries 1 to 64 in order.
// Static and read-only; main thread only (texts come from the localisation).
class HelpCenterFaqCatalog {
public:
    static constexpr int ENTRY_COUNT = 64;

    HelpCenterFaqCatalog() = delete;

    static const std::vector<HelpCenterFaqCategory>& Categories();
    // The localised text, or fallback when the selected language lacks the key.
    static std::string Localize(std::string_view key, std::string_view fallback);
    // Every entry, in catalogue order, whose localised question or answer holds query.
    static std::vector<const HelpCenterFaqEntry*> SearchEntries(std::string_view query);
    // Ignores case by the selected language's rules (Turkish dotted and dotless i).
    static bool ContainsQuery(std::string_view text, std::string_view query);
};
