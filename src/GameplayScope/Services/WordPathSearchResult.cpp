/*
 * Looks up a word's paths, handing out one shared empty list for none.
 */
#include "GameplayScope/Services/WordPathSearchResult.h"

const WordPathList& WordPathSearchResult::GetPaths(const std::u16string& word) const {
    static const WordPathList empty;
    auto it = _pathsByWord.find(word);
    return it == _pathsByWord.end() || !it->second ? empty : *it->second;
}
