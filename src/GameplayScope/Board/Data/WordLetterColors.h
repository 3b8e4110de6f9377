#pragma once
#include <vector>

#include "GameplayScope/Board/Data/WordLetterColor.h"

// The letter colour asset: the regular look, the fail and found looks, and the selection sets
// indexed by selection colour id.
struct WordLetterColors {
    WordLetterColor RegularColors;
    WordLetterColor FailColors;
    WordLetterColor FoundColors;
    std::vector<WordLetterColor> SelectionColors;

    // Set 0 for an id outside the array; a default set when the asset has none at all.
    WordLetterColor GetSelectionColor(int selectionColorId) const {
        if (SelectionColors.empty()) return {};
        if (selectionColorId < 0 || selectionColorId >= static_cast<int>(SelectionColors.size())) {
            return SelectionColors.front();
        }
        return SelectionColors[static_cast<size_t>(selectionColorId)];
    }
};
