/*
 * Copies a level together with its obstacles, cloning each one so the two levels do not share
 * them.
 */
#include "ResourcesScope/Data/LevelData.h"

LevelData::LevelData(const LevelData& other)
    : Id(other.Id),
      Width(other.Width),
      Height(other.Height),
      TargetWords(other.TargetWords),
      ExtraWords(other.ExtraWords),
      Letters(other.Letters) {
    if (other.Obstacles) {
        Obstacles.emplace();
        Obstacles->reserve(other.Obstacles->size());
        for (const auto& obstacle : *other.Obstacles) {
            // Empty slots stay empty, which keeps the obstacles' count and positions.
            Obstacles->push_back(obstacle ? obstacle->Clone() : nullptr);
        }
    }
}

LevelData& LevelData::operator=(const LevelData& other) {
    if (this != &other) {
        // The copy is finished before this level changes, so a failure while cloning leaves it as
        // it was.
        LevelData copy(other);
        *this = std::move(copy);
    }
    return *this;
}
