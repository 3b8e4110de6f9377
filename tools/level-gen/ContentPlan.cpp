/*
 * Turns a campaign index, a day or a saga step into the blueprint that LevelBuilder fills: board
 * size or outline, word lengths, layout and curtains. Campaign and Daily give plain rectangles
 * through Rect, while Saga cuts a mask from one of the fixed outlines. No random numbers are used
 * and nothing is kept between calls, so the same argument gives the same blueprint, whatever the
 * order of calls.
 */
#include "ContentPlan.h"

#include <algorithm>

namespace {

// Leaves Mask empty, which LevelBuilder reads as a full rectangle; layout and curtains keep the
// blueprint's defaults until the caller sets them.
LevelBlueprint Rect(int id, int width, int height, int minLength, int maxLength) {
    LevelBlueprint blueprint;
    blueprint.Id = id;
    blueprint.Width = width;
    blueprint.Height = height;
    blueprint.MinWordLength = minLength;
    blueprint.MaxWordLength = maxLength;
    return blueprint;
}

}  // namespace

LevelBlueprint ContentPlan::Campaign(int index) {
    // The first boards teach: two rows, then three, then one word read backwards on the middle
    // row. After that boards grow slowly and words get longer.
    LevelBlueprint blueprint;
    if (index == 1) {
        // A row layout puts one word across each row, so both word lengths must match the width or
        // CoverRows refuses the board.
        blueprint = Rect(index, 3, 2, 3, 3);
        blueprint.Layout = BoardLayout::Rows;
    } else if (index == 2) {
        blueprint = Rect(index, 4, 2, 4, 4);
        blueprint.Layout = BoardLayout::Rows;
    } else if (index == 3) {
        blueprint = Rect(index, 4, 3, 4, 4);
        blueprint.Layout = BoardLayout::Rows;
    } else if (index == 4) {
        // With three rows the backward word lands on row 3 / 2 = 1, the middle one.
        blueprint = Rect(index, 5, 3, 5, 5);
        blueprint.Layout = BoardLayout::BackwardRow;
    } else if (index <= 8) {
        blueprint = Rect(index, 4, 4, 3, 4);
    } else if (index <= 15) {
        blueprint = Rect(index, 5, 4, 3, 5);
    } else if (index <= 30) {
        blueprint = Rect(index, 5, 5, 3, 5);
    } else if (index <= 60) {
        blueprint = index % 2 == 0 ? Rect(index, 6, 5, 3, 6) : Rect(index, 5, 5, 3, 6);
    } else if (index <= 120) {
        blueprint = index % 3 == 0 ? Rect(index, 6, 6, 3, 6) : Rect(index, 6, 5, 3, 6);
    } else if (index <= 200) {
        blueprint = index % 2 == 0 ? Rect(index, 6, 7, 3, 7) : Rect(index, 6, 6, 3, 7);
    } else {
        blueprint = Rect(index, 6, 7, 4, 7);
    }
    // A hard filter when words are picked: if the normal words run out, the build fails and does
    // not fall back on other types.
    blueprint.NormalWordsOnly = index <= 10;
    // Curtains from level 12 on, at every fourth level; later some levels have two.
    if (index >= 12 && index % 4 == 0) {
        // Level 12 gets one curtain, and so does 60, since 60 is not a multiple of 8; 64 is the
        // first with two.
        blueprint.CurtainCount = index >= 60 && index % 8 == 0 ? 2 : 1;
    }
    return blueprint;
}

LevelBlueprint ContentPlan::Daily(int day) {
    const int id = DAILY_FIRST_ID + day;
    switch (day % 3) {
        case 0: return Rect(id, 5, 5, 3, 6);
        case 1: return Rect(id, 6, 5, 3, 6);
        default: return Rect(id, 6, 6, 3, 6);
    }
}

LevelBlueprint ContentPlan::Saga(int step) {
    const auto& shapes = SagaShapes();
    // Small outlines early in a road, all of them later; the order repeats per road.
    const int stepInRoad = step % SAGA_LEVELS_PER_LIST;
    const int available = stepInRoad < 10 ? 3 : static_cast<int>(shapes.size());
    // The factor 7 shares no divisor with 3 or 12, so consecutive steps visit all available
    // outlines before one comes back: steps 0, 1, 2 give 0, 1, 2 and steps 10, 11 give 10, 5. The
    // road number moves the order on by one, so step 60 starts at outline 1.
    const auto& rows = shapes[static_cast<size_t>((step * 7 + step / SAGA_LEVELS_PER_LIST) % available)];
    LevelBlueprint blueprint;
    blueprint.Id = SAGA_FIRST_ID + step;
    blueprint.Height = static_cast<int>(rows.size());
    blueprint.Width = 0;
    for (const std::string& row : rows) {
        blueprint.Width = std::max(blueprint.Width, static_cast<int>(row.size()));
    }
    // Starts all empty, so a row drawn shorter than the widest one simply has no cells at its
    // right end.
    blueprint.Mask.assign(static_cast<size_t>(blueprint.Width * blueprint.Height), false);
    for (int r = 0; r < blueprint.Height; ++r) {
        const int y = blueprint.Height - 1 - r;  // the outline is drawn top row first
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++x) {
            blueprint.Mask[static_cast<size_t>(x + y * blueprint.Width)] =
                rows[static_cast<size_t>(r)][static_cast<size_t>(x)] == 'X';
        }
    }
    blueprint.MinWordLength = 3;
    blueprint.MaxWordLength = stepInRoad < 10 ? 5 : 6;
    return blueprint;
}

std::vector<std::pair<int, int>> ContentPlan::BonusLevels() {
    // Every twenty levels from 15, with more time on the bigger boards further on.
    std::vector<std::pair<int, int>> bonus;
    // Runs 15, 35, 55 (90 seconds), 75 to 135 (120 seconds) and 155 to 255 (150 seconds); the last
    // index allowed is 260.
    for (int index = 15; index <= PACKAGED_CAMPAIGN_LEVELS + REMOTE_CAMPAIGN_LEVELS; index += 20) {
        bonus.emplace_back(index, index <= 60 ? 90 : index <= 150 ? 120 : 150);
    }
    return bonus;
}

// The order matters: the first three outlines serve the early steps of a road, and adding or
// moving one changes the board of existing steps. A count divisible by 7 would make Saga repeat
// one outline through the later part of a road.
const std::vector<std::vector<std::string>>& ContentPlan::SagaShapes() {
    static const std::vector<std::vector<std::string>> shapes = {
        {"-XXX-", "XXXXX", "XXXXX", "XXXXX", "-XXX-"},
        {"XX-XX", "XX-XX", "XXXXX", "XX-XX", "XX-XX"},
        {"XXXXX", "XXXXX", "-XXX-", "XXXXX", "XXXXX"},
        {"--XX--", "-XXXX-", "XXXXXX", "XXXXXX", "-XXXX-", "--XX--"},
        {"-XX-XX-", "XXXXXXX", "XXXXXXX", "-XXXXX-", "--XXX--", "---X---"},
        {"XX--XX", "XX--XX", "XX--XX", "XXXXXX", "XXXXXX"},
        {"-XXXX-", "XXXXXX", "XX--XX", "XX--XX", "XXXXXX", "-XXXX-"},
        {"XXXXXX", "-XXXX-", "--XX--", "--XX--", "-XXXX-", "XXXXXX"},
        {"XXXXXX", "XXXXXX", "--XX--", "--XX--", "-XXXX-"},
        {"XX----", "XXX---", "XXXX--", "XXXXX-", "XXXXXX"},
        {"---X---", "--XXX--", "-XXXXX-", "XXXXXXX", "-XXXXX-", "--XXX--", "---X---"},
        {"XXX-XXX", "XXXXXXX", "-XXXXX-", "XXXXXXX", "XXX-XXX"},
    };
    return shapes;
}
