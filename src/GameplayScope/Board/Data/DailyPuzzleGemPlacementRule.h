#pragma once

// Where the daily puzzle's gem may go: anywhere on a pending gem word's paths, on the middle
// of the tutorial's forced word, or preferably on the bottom row.
enum class DailyPuzzleGemPlacementRule {
    Random = 0,
    TutorialWordMiddle = 1,
    BottomRow = 2,
};
