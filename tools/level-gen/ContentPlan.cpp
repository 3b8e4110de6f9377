#include "ContentPlan.h"

#include <algorithm>

namespace {

LevelSpec Rect(int id, int width, int height, int minLength, int maxLength) {
    LevelSpec spec;
    spec.Id = id;
    spec.Width = width;
    spec.Height = height;
    spec.MinWordLength = minLength;
    spec.MaxWordLength = maxLength;
    return spec;
}

}  // namespace

LevelSpec ContentPlan::Campaign(int index) {
    // The first boards teach: two rows, then three, then one word read backwards on the middle
    // row. After that boards grow slowly and words get longer.
    LevelSpec spec;
    if (index == 1) {
        spec = Rect(index, 3, 2, 3, 3);
        spec.Layout = BoardLayout::Rows;
    } else if (index == 2) {
        spec = Rect(index, 4, 2, 4, 4);
        spec.Layout = BoardLayout::Rows;
    } else if (index == 3) {
        spec = Rect(index, 4, 3, 4, 4);
        spec.Layout = BoardLayout::Rows;
    } else if (index == 4) {
        spec = Rect(index, 5, 3, 5, 5);
        spec.Layout = BoardLayout::BackwardRow;
    } else if (index <= 8) {
        spec = Rect(index, 4, 4, 3, 4);
    } else if (index <= 15) {
        spec = Rect(index, 5, 4, 3, 5);
    } else if (index <= 30) {
        spec = Rect(index, 5, 5, 3, 5);
    } else if (index <= 60) {
        spec = index % 2 == 0 ? Rect(index, 6, 5, 3, 6) : Rect(index, 5, 5, 3, 6);
    } else if (index <= 120) {
        spec = index % 3 == 0 ? Rect(index, 6, 6, 3, 6) : Rect(index, 6, 5, 3, 6);
    } else if (index <= 200) {
        spec = index % 2 == 0 ? Rect(index, 6, 7, 3, 7) : Rect(index, 6, 6, 3, 7);
    } else {
        spec = Rect(index, 6, 7, 4, 7);
    }
    spec.NormalWordsOnly = index <= 10;
    // Curtains from level 12 on, at every fourth level; later some levels have two.
    if (index >= 12 && index % 4 == 0) {
        spec.CurtainCount = index >= 60 && index % 8 == 0 ? 2 : 1;
    }
    return spec;
}

LevelSpec ContentPlan::Daily(int day) {
    const int id = DAILY_FIRST_ID + day;
    switch (day % 3) {
        case 0: return Rect(id, 5, 5, 3, 6);
        case 1: return Rect(id, 6, 5, 3, 6);
        default: return Rect(id, 6, 6, 3, 6);
    }
}

LevelSpec ContentPlan::Saga(int step) {
    const auto& shapes = SagaShapes();
    // Small outlines early in a road, all of them later; the order repeats per road.
    const int stepInRoad = step % SAGA_LEVELS_PER_LIST;
    const int available = stepInRoad < 10 ? 3 : static_cast<int>(shapes.size());
    const auto& rows = shapes[static_cast<size_t>((step * 7 + step / SAGA_LEVELS_PER_LIST) % available)];
    LevelSpec spec;
    spec.Id = SAGA_FIRST_ID + step;
    spec.Height = static_cast<int>(rows.size());
    spec.Width = 0;
    for (const std::string& row : rows) {
        spec.Width = std::max(spec.Width, static_cast<int>(row.size()));
    }
    spec.Mask.assign(static_cast<size_t>(spec.Width * spec.Height), false);
    for (int r = 0; r < spec.Height; ++r) {
        const int y = spec.Height - 1 - r;  // the outline is drawn top row first
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++x) {
            spec.Mask[static_cast<size_t>(x + y * spec.Width)] = rows[static_cast<size_t>(r)][static_cast<size_t>(x)] == 'X';
        }
    }
    spec.MinWordLength = 3;
    spec.MaxWordLength = stepInRoad < 10 ? 5 : 6;
    return spec;
}

std::vector<std::pair<int, int>> ContentPlan::BonusLevels() {
    // Every twenty levels from 15, with more time on the bigger boards further on.
    std::vector<std::pair<int, int>> bonus;
    for (int index = 15; index <= PACKAGED_CAMPAIGN_LEVELS + REMOTE_CAMPAIGN_LEVELS; index += 20) {
        bonus.emplace_back(index, index <= 60 ? 90 : index <= 150 ? 120 : 150);
    }
    return bonus;
}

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
