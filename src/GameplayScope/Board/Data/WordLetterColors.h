#pragma once
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "GameplayScope/Board/Data/WordLetterColor.h"

// The letter colour asset: the regular look, the fail and found looks, and the selection sets
// indexed by selection colour id. Colours are "#RRGGBB" or "#RRGGBBAA" texts in the asset.
struct WordLetterColors {
    static constexpr const char* LOG_TAG = "WordLetterColors";

    WordLetterColor RegularColors;
    WordLetterColor FailColors;
    WordLetterColor FoundColors;
    std::vector<WordLetterColor> SelectionColors;

    // The built-in look: used for whatever a damaged or missing asset does not give.
    static WordLetterColors Defaults();
    // The asset over the defaults, member by member. A record that is not an object logs an
    // error and gives the defaults; a missing or unreadable colour keeps its default; an absent
    // or empty selection array keeps the default sets, so there is always at least one.
    static WordLetterColors FromJson(const nlohmann::json& asset);

    bool operator==(const WordLetterColors&) const = default;

    // Set 0 for an id outside the array; a default set when the asset has none at all.
    WordLetterColor GetSelectionColor(int selectionColorId) const {
        if (SelectionColors.empty()) return {};
        if (selectionColorId < 0 || selectionColorId >= static_cast<int>(SelectionColors.size())) {
            return SelectionColors.front();
        }
        return SelectionColors[static_cast<size_t>(selectionColorId)];
    }
};
