#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "GenBoard.h"
#include "GenRandom.h"
#include "ResourcesScope/Data/WordType.h"
#include "WordList.h"

// How the target words are laid on the board.
enum class BoardLayout {
    Free,         // random orthogonal walks that together cover every cell
    Rows,         // one word per row, read left to right (first levels: nothing backwards yet)
    BackwardRow,  // like Rows, but the middle row reads right to left (teaches backward words)
};

// What one level should look like.
struct LevelBlueprint {
    int Id = 0;
    int Width = 0;
    int Height = 0;
    std::vector<bool> Mask;  // cell (x, y) at x + y * Width; empty means the full rectangle
    int MinWordLength = 3;
    int MaxWordLength = 5;
    BoardLayout Layout = BoardLayout::Free;
    int CurtainCount = 0;
    bool NormalWordsOnly = false;
    int MaxExtraWords = 40;
};

struct GenWord {
    std::u16string Word;
    WordType Type = WordType::Normal;
};

struct GenCurtain {
    int Id = 0;
    std::vector<GenCell> Cells;
    int RequiredWords = 1;
};

struct GenLevel {
    int Id = 0;
    GenBoard Board{0, 0};
    std::vector<GenWord> TargetWords;
    std::vector<GenWord> ExtraWords;
    std::vector<GenCurtain> Curtains;
};

// Builds levels that cover every board cell with target words, so every tile starts with a
// usage count and the board can be cleared completely. Keeps a count of how often each word was
// asked for, so a language's levels spread over its everyday words and none comes back often.
class LevelBuilder {
public:
    explicit LevelBuilder(const WordList& words) : _words(words) {}

    // None when no board satisfying the blueprint was found within the attempt budget.
    std::optional<GenLevel> Build(const LevelBlueprint& blueprint, uint64_t seed);

    // For a failure message: how many more times words of each of the blueprint's lengths may
    // be asked for ("3:0 4:600+ 5:600+").
    std::string FreeWordsByLength(const LevelBlueprint& blueprint) const;

    // The curtains can always be opened by words that lie outside every closed curtain,
    // whichever equivalent tiles the breaking rules keep.
    static bool CurtainsCanOpen(const GenBoard& board, const std::vector<GenWord>& targets,
                                const std::vector<GenCurtain>& curtains);

private:
    int Uses(const std::u16string& word) const;
    bool IsFree(const std::u16string& word, bool normalOnly) const;  // may still be asked for
    // How readily a segment of this length is drawn: how often its words may still be asked
    // for, up to a cap.
    int LengthWeight(int length, bool normalOnly) const;
    static int DrawLength(const LevelBlueprint& blueprint, const std::vector<int>& weights, GenRandom& random);
    bool Cover(const LevelBlueprint& blueprint, const std::vector<int>& weights, GenRandom& random,
               std::vector<GenPath>& segments) const;
    bool CoverRows(const LevelBlueprint& blueprint, std::vector<GenPath>& segments) const;
    std::optional<std::u16string> PickWord(int length, bool normalOnly, const std::vector<GenWord>& taken,
                                           GenRandom& random) const;
    bool PlaceCurtains(const LevelBlueprint& blueprint, GenLevel& level, GenRandom& random) const;
    std::vector<GenWord> FindExtraWords(const GenBoard& board, const std::vector<GenWord>& targets, int maxCount) const;

    const WordList& _words;
    std::unordered_map<std::u16string, int> _useCounts;
};
