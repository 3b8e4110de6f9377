#pragma once
#include <string>

struct HelpCenterFaqCategory;
struct HelpCenterFaqEntry;

// One row of the help centre's list: a category (bold) or a question (thin).
struct HelpCenterListItemData {
    std::string TitleKey;
    std::string TitleFallback;
    bool IsBoldTitle = false;
    const HelpCenterFaqCategory* Category = nullptr;  // set for a category row
    const HelpCenterFaqEntry* Entry = nullptr;        // set for a question row
};

enum class HelpCenterViewState { Categories = 0, Questions = 1, Answer = 2, Search = 3 };
