#pragma once
#include <functional>
#include <vector>

// Packs the saga goal groups into rows: a row ends when the next group would pass the width or
// the letter limit, and a lone last group takes a partner from the row above when both fit.
// Works on any group type: the caller says how to read a group's word length and drawn width.
class SagaTargetWordRowLayout {
public:
    static constexpr int MAX_LETTERS_PER_ROW = 13;

    template <class Group>
    struct Accessors {
        std::function<int(const Group&)> WordLength;
        std::function<float(const Group&)> Width;
    };

    template <class Group>
    static void BuildRows(const std::vector<Group*>& groups, float availableWidth, float horizontalGap,
                          std::vector<std::vector<Group*>>& rowsResult, const Accessors<Group>& read) {
        rowsResult.clear();
        std::vector<Group*> row;
        int letterTotal = 0;
        float rowWidth = 0.0f;
        for (Group* group : groups) {
            if (group == nullptr) continue;
            const int length = read.WordLength(*group);
            const float width = read.Width(*group);
            if (!row.empty() && ShouldStartNewRow(availableWidth, rowWidth, horizontalGap, width, letterTotal, length)) {
                rowsResult.push_back(std::move(row));
                row.clear();
                letterTotal = 0;
                rowWidth = 0.0f;
            }
            rowWidth = row.empty() ? width : rowWidth + horizontalGap + width;
            row.push_back(group);
            letterTotal += length;
        }
        if (!row.empty()) rowsResult.push_back(std::move(row));
        RebalanceOrphanLastRow(rowsResult, availableWidth, horizontalGap, read);
    }

    template <class Group>
    static float GetRowWidth(const std::vector<Group*>& row, float horizontalGap, const Accessors<Group>& read) {
        float width = 0.0f;
        for (const Group* group : row) width += read.Width(*group);
        if (row.size() > 1) width += static_cast<float>(row.size() - 1) * horizontalGap;
        return width;
    }

    static bool ShouldStartNewRow(float availableWidth, float rowWidth, float horizontalGap, float groupWidth, int letterTotal,
                                  int wordLength) {
        return availableWidth < rowWidth + horizontalGap + groupWidth || letterTotal + wordLength > MAX_LETTERS_PER_ROW;
    }

private:
    template <class Group>
    static void RebalanceOrphanLastRow(std::vector<std::vector<Group*>>& rows, float availableWidth, float horizontalGap,
                                       const Accessors<Group>& read) {
        if (rows.size() != 2 || rows[1].size() != 1 || rows[0].size() < 3) return;
        Group* moved = rows[0].back();
        Group* lone = rows[1].front();
        if (read.WordLength(*moved) + read.WordLength(*lone) > MAX_LETTERS_PER_ROW) return;
        const std::vector<Group*> pair{moved, lone};
        if (GetRowWidth(pair, horizontalGap, read) > availableWidth) return;
        rows[0].pop_back();
        rows[1].insert(rows[1].begin(), moved);
    }
};
