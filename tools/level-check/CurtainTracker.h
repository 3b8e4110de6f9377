/*
 * Reads a level's curtains once, at construction, and afterwards only counts words against them.
 * Each registered word raises the counters of the closed curtains, and the set of covered cells is
 * worked out afresh from those counters on request. Nothing is pushed to callers, so code that
 * passes the blocked cells on must fetch them again after each registered word.
 */
#pragma once
#include <unordered_set>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "ResourcesScope/Data/LevelData.h"

// The curtains of a level as the obstacle rules count them: every collected target word counts
// for every closed curtain, and a curtain opens for good at its required number.
class CurtainTracker {
public:
    struct Curtain {
        int Id = 0;
        int RequiredWords = 0;
        int Collected = 0;
        std::vector<Vorel2Int> Cells;
        // A required number of zero or less makes the curtain open from the start.
        bool IsOpen() const { return Collected >= RequiredWords; }
    };

    explicit CurtainTracker(const LevelData& level) {
        if (!level.Obstacles) {
            return;
        }
        for (const auto& obstacle : *level.Obstacles) {
            // A null entry also casts to null, so it is skipped like an obstacle of another kind.
            const auto* curtain = dynamic_cast<const CurtainObstacleData*>(obstacle.get());
            if (curtain == nullptr) {
                continue;
            }
            Curtain entry;
            entry.Id = curtain->Id;
            entry.RequiredWords = curtain->RequiredWords;
            if (curtain->Cells) {
                for (const auto& cell : *curtain->Cells) {
                    entry.Cells.push_back(cell.ToIndex());
                }
            }
            _curtains.push_back(std::move(entry));
        }
    }

    void RegisterTargetWordCollected() {
        for (Curtain& curtain : _curtains) {
            if (!curtain.IsOpen()) {
                ++curtain.Collected;
            }
        }
    }

    std::unordered_set<Vorel2Int> BlockedCells() const {
        std::unordered_set<Vorel2Int> blocked;
        for (const Curtain& curtain : _curtains) {
            if (!curtain.IsOpen()) {
                blocked.insert(curtain.Cells.begin(), curtain.Cells.end());
            }
        }
        return blocked;
    }

    const std::vector<Curtain>& Curtains() const { return _curtains; }

private:
    std::vector<Curtain> _curtains;
};
