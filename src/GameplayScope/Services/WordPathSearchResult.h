#pragma once
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"

// A path spells a word: distinct cells in letter order, each a neighbour of the one before.
// The search keeps a level's paths in one arena released at once (a hostile board has tens of
// thousands); a copy of a path is an ordinary heap vector.
using WordPath = std::pmr::vector<Vorel2Int>;
using WordPathList = std::vector<WordPath>;

// What a level's path search found: every path of every target word, in discovery order, and
// the usage count of every cell. The word-path service keeps the counts equal to its own after
// every change. Path lists never change during a level, so they are shared with the service.
class WordPathSearchResult {
public:
    using PathMap = std::unordered_map<std::u16string, std::shared_ptr<const WordPathList>>;
    using CountMap = std::unordered_map<Vorel2Int, int>;

    const PathMap& PathsByWord() const { return _pathsByWord; }
    const CountMap& UsageCounts() const { return _usageCounts; }
    PathMap& PathsByWordMutable() { return _pathsByWord; }
    CountMap& UsageCountsMutable() { return _usageCounts; }

    // The paths of a word, empty for a word without an entry.
    const WordPathList& GetPaths(const std::u16string& word) const;

private:
    PathMap _pathsByWord;
    CountMap _usageCounts;
};
