/*
 * Fills a blueprint with target words, then adds curtains and extra words. Cover cuts a free
 * layout into paths of allowed lengths, CoverRows cuts a row layout into one path per row; Build
 * picks a word for each path, writes its letters, checks row layouts for stray right-to-left
 * readings, places curtains and last searches the finished letters for extra words. A step that
 * fails drops the board, and the next attempt goes on with the same random stream. The use counts
 * carry over from one Build call to the next and steer both lengths and words.
 */
#include "LevelBuilder.h"

#include <algorithm>
#include <climits>
#include <set>
#include <tuple>

namespace {

// Each build attempt may run the full number of cover attempts, so an impossible free shape costs
// up to 80 * 400 tries before Build gives up.
constexpr int BUILD_ATTEMPTS = 80;
constexpr int COVER_ATTEMPTS = 400;
constexpr int WORD_SAMPLES = 16;
// A word is asked for in at most this many levels of a language.
constexpr int MAX_TARGET_USES = 3;
// Words are picked among the most frequent ones still free, the least used first: half of the
// candidates of a length, within these bounds. Frequent words are used up before rarer ones come
// in, a word comes back only a few times, and short lengths, which have few candidates, do not
// reach down to abbreviations and interjections.
constexpr size_t MIN_PICK_WINDOW = 150;
constexpr size_t MAX_PICK_WINDOW = 600;
// A length whose words can be asked for fewer times than this all together is chosen less often,
// in proportion, so a length with few words (three letters in some languages) is spread over all
// the levels instead of being used up early.
constexpr int FULL_LENGTH_WEIGHT = 600;
// Upper limit for the words a curtain waits for; fewer are asked when fewer are free.
constexpr int MAX_REQUIRED_WORDS = 3;
constexpr int NEIGHBOR_X[4] = {1, -1, 0, 0};
constexpr int NEIGHBOR_Y[4] = {0, 0, 1, -1};

// Answers false outside the board, so callers can pass any neighbour unchecked. An empty mask
// means every cell inside is filled.
bool IsFilled(const LevelBlueprint& blueprint, int x, int y) {
    if (x < 0 || y < 0 || x >= blueprint.Width || y >= blueprint.Height) {
        return false;
    }
    return blueprint.Mask.empty() || blueprint.Mask[static_cast<size_t>(x + y * blueprint.Width)];
}

bool Contains(const std::vector<GenCell>& cells, const GenCell& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

bool PathTouches(const GenPath& path, const std::vector<GenCell>& cells) {
    for (const GenCell& cell : path) {
        if (Contains(cells, cell)) {
            return true;
        }
    }
    return false;
}

// Walks on from the end of path over uncovered cells, preferring the neighbour with the fewest
// uncovered neighbours of its own so the walk does not strand single cells.
void Extend(const LevelBlueprint& blueprint, std::vector<bool>& covered, GenPath& path, size_t length, GenRandom& random) {
    // IsFilled runs first and keeps the index into covered within bounds.
    auto free = [&](int x, int y) { return IsFilled(blueprint, x, y) && !covered[static_cast<size_t>(x + y * blueprint.Width)]; };
    auto degree = [&](int x, int y) {
        int d = 0;
        for (int n = 0; n < 4; ++n) {
            d += free(x + NEIGHBOR_X[n], y + NEIGHBOR_Y[n]) ? 1 : 0;
        }
        return d;
    };
    // May stop short of length when the walk is boxed in, so the caller must check the path's
    // size. Cells taken stay marked in covered even then.
    while (path.size() < length) {
        const GenCell last = path.back();
        std::vector<GenCell> options;
        // One more than the four neighbours a cell can have, so the first free one always replaces
        // it.
        int best = 5;
        for (int n = 0; n < 4; ++n) {
            const int nx = last.X + NEIGHBOR_X[n];
            const int ny = last.Y + NEIGHBOR_Y[n];
            if (!free(nx, ny)) {
                continue;
            }
            const int d = degree(nx, ny);
            if (d < best) {
                best = d;
                options.clear();
            }
            if (d == best) {
                options.push_back({nx, ny});
            }
        }
        if (options.empty()) {
            return;
        }
        // Now and then any free neighbour, for shapes the greedy walk would always draw alike.
        if (random.Chance(25)) {
            // The list held at least one free neighbour before, so it cannot be empty after this
            // refill either.
            options.clear();
            for (int n = 0; n < 4; ++n) {
                if (free(last.X + NEIGHBOR_X[n], last.Y + NEIGHBOR_Y[n])) {
                    options.push_back({last.X + NEIGHBOR_X[n], last.Y + NEIGHBOR_Y[n]});
                }
            }
        }
        const GenCell next = options[static_cast<size_t>(random.Range(0, static_cast<int>(options.size())))];
        covered[static_cast<size_t>(next.X + next.Y * blueprint.Width)] = true;
        path.push_back(next);
    }
}

}  // namespace

// Returns nullopt once the attempts run out. Use counts change only just before a level is
// returned, so a failed call does not affect later levels. The same seed gives the same level only
// with the same word lists and the same use counts, which makes the order of Build calls part of
// the result.
std::optional<GenLevel> LevelBuilder::Build(const LevelBlueprint& blueprint, uint64_t seed) {
    GenRandom random(seed);
    // Indexed by word length itself, hence one slot more than the longest length; slots below the
    // minimum stay 0.
    std::vector<int> weights(static_cast<size_t>(std::max(blueprint.MaxWordLength, 0) + 1), 0);
    for (int length = blueprint.MinWordLength; length <= blueprint.MaxWordLength; ++length) {
        weights[static_cast<size_t>(length)] = LengthWeight(length, blueprint.NormalWordsOnly);
    }
    // Lengths whose words are all used up at either end are left out of the free layout. Without
    // its shortest words a board may need a longer one: a shape with more cells of one colour of
    // a chequerboard needs words of odd length to even them out.
    LevelBlueprint free = blueprint;
    // Stops when one length is left, even if its weight is 0; PickWord then finds nothing and the
    // attempt fails.
    while (free.MinWordLength < free.MaxWordLength && weights[static_cast<size_t>(free.MinWordLength)] == 0) {
        ++free.MinWordLength;
    }
    while (free.MaxWordLength > free.MinWordLength && weights[static_cast<size_t>(free.MaxWordLength)] == 0) {
        --free.MaxWordLength;
    }
    // Example: with lengths 3 to 5 and no three-letter words left, the range becomes 4 to 6. This
    // is done only if the upper end was not lowered, because push_back puts the new weight at
    // index MaxWordLength + 1 and the index must equal the length.
    if (free.MinWordLength > blueprint.MinWordLength && free.MaxWordLength == blueprint.MaxWordLength &&
        free.MaxWordLength < WordList::MAX_TARGET_LENGTH) {
        ++free.MaxWordLength;
        weights.push_back(LengthWeight(free.MaxWordLength, blueprint.NormalWordsOnly));
    }
    for (int attempt = 0; attempt < BUILD_ATTEMPTS; ++attempt) {
        std::vector<GenPath> segments;
        // Row layouts use the untouched blueprint, since their word length is fixed by the width.
        const bool covered =
            blueprint.Layout == BoardLayout::Free ? Cover(free, weights, random, segments) : CoverRows(blueprint, segments);
        if (!covered) {
            continue;
        }
        GenLevel level;
        level.Id = blueprint.Id;
        level.Board = GenBoard(blueprint.Width, blueprint.Height);
        bool wordsFound = true;
        std::u16string backwardWord;
        for (size_t s = 0; s < segments.size(); ++s) {
            GenPath& segment = segments[s];
            // Cover starts its walks at corners and tips, so without this flip words would tend to
            // begin there. Rows keep the direction their layout gave them.
            if (blueprint.Layout == BoardLayout::Free && random.Chance(50)) {
                std::reverse(segment.begin(), segment.end());
            }
            // Passing the words placed so far keeps a word from being asked for twice in one
            // level.
            auto word = PickWord(static_cast<int>(segment.size()), blueprint.NormalWordsOnly, level.TargetWords, random);
            if (!word) {
                wordsFound = false;
                break;
            }
            for (size_t i = 0; i < segment.size(); ++i) {
                level.Board.Set(segment[i].X, segment[i].Y, (*word)[i]);
            }
            // Used only by the check for row layouts below; in a free layout it has no effect.
            if (GenBoard::IsRightToLeft(segment)) {
                backwardWord = *word;
            }
            level.TargetWords.push_back({*word, _words.TypeOf(*word)});
        }
        if (!wordsFound) {
            continue;
        }

        // The first levels read left to right only; the backward level has exactly one word
        // that reads right to left, on the middle row where the tutorial looks first.
        if (blueprint.Layout != BoardLayout::Free) {
            bool layoutHolds = true;
            for (const GenWord& target : level.TargetWords) {
                // All paths are checked, not just the segment the word was written to, because a
                // word can be read in other places too. ANNA as a row word fails here: its second
                // path runs right to left.
                for (const GenPath& path : level.Board.FindPaths(target.Word)) {
                    const bool allowed = blueprint.Layout == BoardLayout::BackwardRow && target.Word == backwardWord &&
                                         path.front().Y == blueprint.Height / 2;
                    if (GenBoard::IsRightToLeft(path) && !allowed) {
                        layoutHolds = false;
                    }
                }
            }
            if (!layoutHolds) {
                continue;
            }
        }

        // Has to follow the letters, as curtains are judged by which words they block. If no place
        // is found, the whole board is dropped.
        if (blueprint.CurtainCount > 0 && !PlaceCurtains(blueprint, level, random)) {
            continue;
        }

        // Words of equal length keep the order in which they were placed, so the output is fixed
        // for a seed.
        std::stable_sort(level.TargetWords.begin(), level.TargetWords.end(),
                         [](const GenWord& a, const GenWord& b) { return a.Word.size() < b.Word.size(); });
        level.ExtraWords = FindExtraWords(level.Board, level.TargetWords, blueprint.MaxExtraWords);
        // Counted only now, so the words of dropped boards are not used up.
        for (const GenWord& target : level.TargetWords) {
            ++_useCounts[target.Word];
        }
        return level;
    }
    return std::nullopt;
}

// Gives one segment per row, bottom row first, and fails if the width is not an allowed word
// length. It uses no random numbers, so a refusal is the same on each attempt of Build. The mask
// is not read.
bool LevelBuilder::CoverRows(const LevelBlueprint& blueprint, std::vector<GenPath>& segments) const {
    if (blueprint.Width < blueprint.MinWordLength || blueprint.Width > blueprint.MaxWordLength) {
        return false;
    }
    for (int y = 0; y < blueprint.Height; ++y) {
        GenPath row;
        for (int x = 0; x < blueprint.Width; ++x) {
            row.push_back({x, y});
        }
        if (blueprint.Layout == BoardLayout::BackwardRow && y == blueprint.Height / 2) {
            std::reverse(row.begin(), row.end());
        }
        segments.push_back(row);
    }
    return true;
}

// Looks up without inserting; a word that was never a target counts as 0.
int LevelBuilder::Uses(const std::u16string& word) const {
    auto it = _useCounts.find(word);
    return it == _useCounts.end() ? 0 : it->second;
}

bool LevelBuilder::IsFree(const std::u16string& word, bool normalOnly) const {
    return Uses(word) < MAX_TARGET_USES && (!normalOnly || _words.TypeOf(word) == WordType::Normal);
}

// Adds up how often the free words of a length can still be asked for, up to the cap. With three
// uses per word, 100 unused words weigh 300, and 200 unused words reach 600 and end the loop.
int LevelBuilder::LengthWeight(int length, bool normalOnly) const {
    int uses = 0;
    for (const std::u16string& word : _words.TargetCandidates(length)) {
        // The sum grows inside the condition, and only for words that are free.
        if (IsFree(word, normalOnly) && (uses += MAX_TARGET_USES - Uses(word)) >= FULL_LENGTH_WEIGHT) {
            break;
        }
    }
    // The last word can push the sum past the cap, for example from 599 to 602.
    return std::min(uses, FULL_LENGTH_WEIGHT);
}

// Gives text such as "3:120 4:600+", where the plus means that counting stopped at the cap and
// more uses may be left.
std::string LevelBuilder::FreeWordsByLength(const LevelBlueprint& blueprint) const {
    std::string text;
    for (int length = blueprint.MinWordLength; length <= blueprint.MaxWordLength; ++length) {
        const int free = LengthWeight(length, blueprint.NormalWordsOnly);
        text += (text.empty() ? "" : " ") + std::to_string(length) + ":" + std::to_string(free) +
                (free >= FULL_LENGTH_WEIGHT ? "+" : "");  // uses left
    }
    return text;
}

// Draws a length with a chance in proportion to its weight. With weights 100, 600 and 600 for
// lengths 3 to 5, a draw of 650 drops to 550 after length 3 and to -50 after length 4, so it
// returns 4.
int LevelBuilder::DrawLength(const LevelBlueprint& blueprint, const std::vector<int>& weights, GenRandom& random) {
    int total = 0;
    for (int length = blueprint.MinWordLength; length <= blueprint.MaxWordLength; ++length) {
        total += weights[static_cast<size_t>(length)];
    }
    // With no weight at all the loop below would never go negative and would always end at the
    // longest length, so an even draw is made instead.
    if (total == 0) {
        return random.Range(blueprint.MinWordLength, blueprint.MaxWordLength + 1);
    }
    int draw = random.Range(0, total);
    for (int length = blueprint.MinWordLength; length < blueprint.MaxWordLength; ++length) {
        draw -= weights[static_cast<size_t>(length)];
        if (draw < 0) {
            return length;
        }
    }
    // Whatever the shorter lengths did not use up belongs to the longest one.
    return blueprint.MaxWordLength;
}

// Splits the filled cells into paths, each cell in exactly one, by growing one path after another.
// It does not backtrack: a path that ends too short throws away the whole attempt. On false,
// segments may hold leftovers of the last attempt.
bool LevelBuilder::Cover(const LevelBlueprint& blueprint, const std::vector<int>& weights, GenRandom& random,
                         std::vector<GenPath>& segments) const {
    int total = 0;
    for (int y = 0; y < blueprint.Height; ++y) {
        for (int x = 0; x < blueprint.Width; ++x) {
            total += IsFilled(blueprint, x, y) ? 1 : 0;
        }
    }
    if (total < blueprint.MinWordLength) {
        return false;
    }
    // Whether a number of cells splits into words of the allowed lengths.
    auto splittable = [&](int cells) {
        if (cells == 0) {
            return true;
        }
        for (int words = 1; words * blueprint.MinWordLength <= cells; ++words) {
            if (cells <= words * blueprint.MaxWordLength) {
                return true;
            }
        }
        return false;
    };
    for (int attempt = 0; attempt < COVER_ATTEMPTS; ++attempt) {
        segments.clear();
        std::vector<bool> covered(static_cast<size_t>(blueprint.Width * blueprint.Height), false);
        int remaining = total;
        bool failed = false;
        // Cells left over are exactly the filled ones not yet covered, so as long as remaining is
        // above 0 there is at least one start.
        while (remaining > 0 && !failed) {
            // Start where the fewest free neighbours are: corners and tips fill first.
            std::vector<GenCell> starts;
            int best = 5;
            for (int y = 0; y < blueprint.Height; ++y) {
                for (int x = 0; x < blueprint.Width; ++x) {
                    if (!IsFilled(blueprint, x, y) || covered[static_cast<size_t>(x + y * blueprint.Width)]) {
                        continue;
                    }
                    // Counted afresh for each path, since the paths laid before have changed which
                    // neighbours are free.
                    int d = 0;
                    for (int n = 0; n < 4; ++n) {
                        const int nx = x + NEIGHBOR_X[n];
                        const int ny = y + NEIGHBOR_Y[n];
                        d += IsFilled(blueprint, nx, ny) && !covered[static_cast<size_t>(nx + ny * blueprint.Width)] ? 1 : 0;
                    }
                    if (d < best) {
                        best = d;
                        starts.clear();
                    }
                    if (d == best) {
                        starts.push_back({x, y});
                    }
                }
            }
            int length = DrawLength(blueprint, weights, random);
            // Often closes the board with one last word when the rest has a usable length.
            // Otherwise the drawn length goes through the check below like any other.
            if (remaining <= blueprint.MaxWordLength && remaining >= blueprint.MinWordLength &&
                weights[static_cast<size_t>(remaining)] > 0 && random.Chance(60)) {
                length = remaining;
            } else if (!splittable(remaining - length)) {
                // Leave a rest that words of the allowed lengths can still fill.
                for (int other = blueprint.MinWordLength; other <= std::min(blueprint.MaxWordLength, remaining); ++other) {
                    if (splittable(remaining - other) && weights[static_cast<size_t>(other)] > 0) {
                        length = other;
                        break;
                    }
                }
            }
            length = std::min(length, blueprint.MaxWordLength);

            const GenCell start = starts[static_cast<size_t>(random.Range(0, static_cast<int>(starts.size())))];
            covered[static_cast<size_t>(start.X + start.Y * blueprint.Width)] = true;
            GenPath path{start};
            Extend(blueprint, covered, path, static_cast<size_t>(length), random);
            // The walk got stuck, so the path is turned round and grown from its other end, the
            // start cell.
            if (path.size() < static_cast<size_t>(length)) {
                std::reverse(path.begin(), path.end());
                Extend(blueprint, covered, path, static_cast<size_t>(length), random);
            }
            // A path shorter than asked for is kept if it is still long enough for a word. The
            // rest may then no longer split evenly, which shows up as a failure of a later path.
            if (path.size() < static_cast<size_t>(blueprint.MinWordLength)) {
                failed = true;
                break;
            }
            remaining -= static_cast<int>(path.size());
            segments.push_back(std::move(path));
        }
        // Reached without failure only when no filled cell is left over.
        if (!failed) {
            return true;
        }
    }
    return false;
}

// Returns nullopt when no word of this length is free, which ends the current build attempt.
std::optional<std::u16string> LevelBuilder::PickWord(int length, bool normalOnly, const std::vector<GenWord>& taken,
                                                     GenRandom& random) const {
    const std::vector<std::u16string>& candidates = _words.TargetCandidates(length);
    // 200 candidates give half, 100, raised to 150; 1000 give 500; 2000 give 1000, cut to 600.
    const size_t windowSize = std::clamp(candidates.size() / 2, MIN_PICK_WINDOW, MAX_PICK_WINDOW);
    // Points into the candidate list to avoid copying up to 600 words; the chosen one is copied on
    // return.
    std::vector<const std::u16string*> window;
    for (const std::u16string& word : candidates) {
        if (window.size() >= windowSize) {
            break;
        }
        // Only free words fill the window, so it reaches further down the list as the words at the
        // front are used up.
        if (IsFree(word, normalOnly) &&
            std::none_of(taken.begin(), taken.end(), [&](const GenWord& t) { return t.Word == word; })) {
            window.push_back(&word);
        }
    }
    if (window.empty()) {
        return std::nullopt;
    }
    // The least used of a few draws.
    size_t best = window.size();
    for (int i = 0; i < WORD_SAMPLES; ++i) {
        const size_t index = static_cast<size_t>(random.Range(0, static_cast<int>(window.size())));
        // On equal counts the earlier draw stays. Sampling, rather than taking the minimum of the
        // whole window, leaves the choice random and lets a word return before all others are
        // used.
        if (best == window.size() || Uses(*window[index]) < Uses(*window[best])) {
            best = index;
        }
    }
    return *window[best];
}

// Places curtains one after another and never moves an earlier one, so it can fail although
// another arrangement would fit. After a failure the level may hold some curtains, which is
// harmless to Build because it drops that level.
bool LevelBuilder::PlaceCurtains(const LevelBlueprint& blueprint, GenLevel& level, GenRandom& random) const {
    const GenBoard& board = level.Board;
    // Shared by all curtains of the level: a 5x5 board allows 8 cells, so after a 2x2 curtain the
    // next may cover at most 4.
    const int maxCovered = board.CellCount() / 3;
    int coveredCount = 0;
    // Squares and straight runs only: the curtain is drawn from end, corner and straight pieces,
    // so no covered cell may have three covered neighbours.
    static constexpr std::pair<int, int> SIZES[] = {{2, 2}, {3, 1}, {1, 3}, {2, 1}, {1, 2}, {4, 1}, {1, 4}};
    for (int c = 0; c < blueprint.CurtainCount; ++c) {
        std::vector<std::vector<GenCell>> candidates;
        for (const auto& [w, h] : SIZES) {
            if (coveredCount + w * h > maxCovered) {
                continue;
            }
            for (int y = 0; y + h <= board.Height(); ++y) {
                for (int x = 0; x + w <= board.Width(); ++x) {
                    std::vector<GenCell> cells;
                    bool fits = true;
                    for (int dy = 0; dy < h && fits; ++dy) {
                        for (int dx = 0; dx < w && fits; ++dx) {
                            const GenCell cell{x + dx, y + dy};
                            fits = board.HasCell(cell.X, cell.Y);
                            for (const GenCurtain& other : level.Curtains) {
                                // Curtains must not overlap, though they may lie side by side.
                                fits = fits && !Contains(other.Cells, cell);
                            }
                            cells.push_back(cell);
                        }
                    }
                    if (fits) {
                        candidates.push_back(std::move(cells));
                    }
                }
            }
        }
        // Mixes sizes and positions together, so a size that fits in more places is also tried
        // earlier more often.
        random.Shuffle(candidates);
        bool placed = false;
        for (const std::vector<GenCell>& cells : candidates) {
            // Words are judged against the new curtain and those already placed, because a word
            // may avoid one and be blocked by another.
            std::vector<GenCell> allCovered = cells;
            for (const GenCurtain& other : level.Curtains) {
                allCovered.insert(allCovered.end(), other.Cells.begin(), other.Cells.end());
            }
            int freeWords = 0;
            int blockedWords = 0;
            for (const GenWord& target : level.TargetWords) {
                const auto paths = board.FindPaths(target.Word);
                // One path clear of all curtains is enough to collect the word at the start.
                const bool free =
                    std::any_of(paths.begin(), paths.end(), [&](const GenPath& p) { return !PathTouches(p, allCovered); });
                freeWords += free ? 1 : 0;
                blockedWords += free ? 0 : 1;
            }
            // A curtain nobody has to wait for is no obstacle at all.
            if (freeWords == 0 || blockedWords == 0) {
                continue;
            }
            GenCurtain curtain;
            curtain.Id = c + 1;
            curtain.Cells = cells;
            // The upper end is exclusive: with 5 free words the range is 1 to 3, with 2 it is 1 to
            // 2. It never asks for more words than are free when the level starts.
            curtain.RequiredWords = random.Range(1, std::min(MAX_REQUIRED_WORDS, freeWords) + 1);
            level.Curtains.push_back(curtain);
            // The new curtain has to be in the list for this test, as it can also take away words
            // an earlier curtain was counting on; if the test fails it is removed again.
            if (CurtainsCanOpen(board, level.TargetWords, level.Curtains)) {
                coveredCount += static_cast<int>(cells.size());
                placed = true;
                break;
            }
            level.Curtains.pop_back();
        }
        if (!placed) {
            return false;
        }
    }
    return true;
}

// Works out by repetition whether every curtain opens in the end: collectable words open curtains,
// and opened curtains make more words collectable. Say two words are free and two curtains need 2
// and 3 words: the first opens, and if that clears one more word, the next pass opens the second.
bool LevelBuilder::CurtainsCanOpen(const GenBoard& board, const std::vector<GenWord>& targets,
                                   const std::vector<GenCurtain>& curtains) {
    std::vector<std::vector<GenPath>> paths;
    for (const GenWord& target : targets) {
        paths.push_back(board.FindPaths(target.Word));
    }
    std::vector<bool> open(curtains.size(), false);
    std::vector<bool> counted(targets.size(), false);
    // A word outside every curtain keeps such a path through all breaking. Any other word is
    // only sure to be collectable once every curtain on any of its paths has opened.
    for (size_t w = 0; w < targets.size(); ++w) {
        counted[w] = std::any_of(paths[w].begin(), paths[w].end(), [&](const GenPath& path) {
            return std::none_of(curtains.begin(), curtains.end(),
                                [&](const GenCurtain& curtain) { return PathTouches(path, curtain.Cells); });
        });
    }
    bool changed = true;
    // Comes to an end because open and counted only ever change from false to true.
    while (changed) {
        changed = false;
        // Taken once per pass; words counted further down help to open curtains in the next pass.
        const int collectable = static_cast<int>(std::count(counted.begin(), counted.end(), true));
        for (size_t c = 0; c < curtains.size(); ++c) {
            if (!open[c] && curtains[c].RequiredWords <= collectable) {
                open[c] = true;
                changed = true;
            }
        }
        for (size_t w = 0; w < targets.size(); ++w) {
            // A word without any path would pass the test below, having nothing that touches a
            // curtain, so it is left out here.
            if (counted[w] || paths[w].empty()) {
                continue;
            }
            bool clear = true;
            // One path through a closed curtain is enough to hold the word back, even if another
            // path is clear.
            for (size_t c = 0; c < curtains.size() && clear; ++c) {
                if (open[c]) {
                    continue;
                }
                clear = std::none_of(paths[w].begin(), paths[w].end(),
                                     [&](const GenPath& path) { return PathTouches(path, curtains[c].Cells); });
            }
            if (clear) {
                counted[w] = true;
                changed = true;
            }
        }
    }
    return std::all_of(open.begin(), open.end(), [](bool o) { return o; });
}

// Walks the board and the word tree side by side from each cell, so a branch ends as soon as no
// word continues with its letters. That keeps the search small compared with trying each listed
// word on the board.
std::vector<GenWord> LevelBuilder::FindExtraWords(const GenBoard& board, const std::vector<GenWord>& targets,
                                                  int maxCount) const {
    // A set, because the same word can often be read along several paths; its sorted order also
    // settles ties in the ranking below.
    std::set<std::u16string> found;
    std::vector<bool> visited(static_cast<size_t>(board.Width() * board.Height()), false);
    std::u16string word;
    // The lambda takes itself as a parameter because it cannot call itself by name.
    auto walk = [&](auto&& self, int x, int y, int32_t node) -> void {
        const int32_t next = _words.Child(node, board.At(x, y));
        if (next < 0) {
            return;
        }
        visited[static_cast<size_t>(x + y * board.Width())] = true;
        word.push_back(board.At(x, y));
        // The walk goes on after a hit, since a longer word may begin with this one.
        if (_words.IsWordEnd(next) && word.size() >= static_cast<size_t>(WordList::MIN_LENGTH)) {
            found.insert(word);
        }
        if (word.size() < static_cast<size_t>(WordList::MAX_EXTRA_LENGTH)) {
            for (int n = 0; n < 4; ++n) {
                const int nx = x + NEIGHBOR_X[n];
                const int ny = y + NEIGHBOR_Y[n];
                if (board.HasCell(nx, ny) && !visited[static_cast<size_t>(nx + ny * board.Width())]) {
                    self(self, nx, ny, next);
                }
            }
        }
        // Undone on the way back so that other walks can use the cell again; both word and visited
        // are shared by all of them.
        word.pop_back();
        visited[static_cast<size_t>(x + y * board.Width())] = false;
    };
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) {
            if (board.HasCell(x, y)) {
                walk(walk, x, y, WordList::ROOT);
            }
        }
    }
    for (const GenWord& target : targets) {
        found.erase(target.Word);
    }
    // When a board holds more words than a level keeps, the everyday ones stay: common words
    // first, then by rank (unranked words last), shorter before longer.
    std::vector<std::u16string> ordered(found.begin(), found.end());
    // Compared from left to right: a common word with rank 900 comes before an uncommon one with
    // rank 50. A rank of 0 or less counts as unranked and becomes INT_MAX.
    auto key = [&](const std::u16string& word) {
        const int rank = _words.RankOf(word);
        return std::make_tuple(_words.IsCommon(word) ? 0 : 1, rank > 0 ? rank : INT_MAX, word.size());
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const std::u16string& a, const std::u16string& b) { return key(a) < key(b); });
    // Cut only after sorting, so the words that fall away are the least common.
    if (ordered.size() > static_cast<size_t>(maxCount)) {
        ordered.resize(static_cast<size_t>(maxCount));
    }
    std::vector<GenWord> extras;
    for (const std::u16string& extra : ordered) {
        extras.push_back({extra, _words.TypeOf(extra)});
    }
    return extras;
}
