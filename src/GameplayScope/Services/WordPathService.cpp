/*
 * Finds the grid paths that spell each target word, within step and path budgets, and keeps usage
 * counts of the cells as words are collected. BeginSearch can run the search ahead on a worker;
 * FindWordPaths takes that outcome over for an equal level and otherwise searches in place. The
 * found paths are then indexed as bitsets, one bit per path, telling which are live, which are
 * unblocked and which run through a cell. ConsumeTargetWordUsage lowers the collected word's cells
 * and uses the bitsets to break cells that the remaining words can do without.
 */
#include "GameplayScope/Services/WordPathService.h"

#include <algorithm>
#include <bit>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "ResourcesScope/Data/LevelData.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Random.h"

namespace {

// The reach table is exact pruning: it never removes a path, only dead ends. Above this many
// entries (very long words on huge boards) the search runs without it.
constexpr size_t MAX_REACH_TABLE = 4u * 1024 * 1024;

// The fields a search reads: two levels equal in these give the same outcome.
bool SameSearch(const LevelData& a, const LevelData& b) {
    if (a.Id != b.Id || a.Width != b.Width || a.Height != b.Height || a.Letters != b.Letters) return false;
    if (a.TargetWords.has_value() != b.TargetWords.has_value()) return false;
    if (!a.TargetWords) return true;
    // Order and repeats count as well: a word listed twice adds to the counts twice, and the
    // level's search budget is spent in list order.
    return std::equal(a.TargetWords->begin(), a.TargetWords->end(), b.TargetWords->begin(), b.TargetWords->end(),
                      [](const WordEntry& x, const WordEntry& y) { return x.Word == y.Word; });
}

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 becomes the two bytes C3 A9: the upper bits go into the lead byte, the lower
            // six into the second.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // U+20AC becomes E2 82 AC, four bits in the lead byte and six in each of the others.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

// ---- lifecycle ----

struct WordPathService::PendingSearch {
    // A copy, so the worker does not depend on the caller's level staying alive, and FindWordPaths
    // can compare the level it is asked for with the one searched.
    LevelData level;
    // A service of its own that only the worker fills; the main thread takes its state after
    // joining the worker.
    std::unique_ptr<WordPathService> search;
    std::atomic<bool> done{false};
    // Raised on the main thread by the worker's queued note, at the start of a frame: a check
    // made in the middle of a frame never depends on how fast the worker ran.
    std::shared_ptr<bool> known = std::make_shared<bool>(false);
    // The search polls this through its _cancel pointer, so the job has to outlive the worker;
    // CancelSearch joins before it frees the job.
    std::atomic<bool> cancelled{false};
    // Held until the worker is done, so a run on a fixed-step clock sees the outcome by the
    // next frame however loaded the machine is.
    engine::MainThreadDispatcher::Promise promise;
    // The search a level took over before, holding that level's old state: the worker frees it,
    // as freeing a huge board's paths costs the main thread a frame's share.
    std::unique_ptr<PendingSearch> retired;
    // Has to be joined before the job is destroyed, as destroying a joinable std::thread
    // terminates the program.
    std::thread worker;
};

WordPathService::WordPathService() = default;

// The worker uses the job through a plain pointer, so destruction waits for it to end.
WordPathService::~WordPathService() { CancelSearch(); }

void WordPathService::BeginSearch(const LevelData& levelData) {
    // One search at a time: the former worker is told to stop and joined before another starts.
    CancelSearch();
    auto pending = std::make_unique<PendingSearch>();
    pending->level = levelData;
    pending->search = std::make_unique<WordPathService>();
    pending->search->_deferLogs = true;
    pending->search->_cancel = &pending->cancelled;
    pending->promise = engine::MainThreadDispatcher::PromiseAnswer();
    pending->retired = std::move(_retired);
    // The worker gets the job's heap address, which stays the same when the owning pointer moves
    // into _pending below and into _retired later.
    PendingSearch* job = pending.get();
    pending->worker = std::thread([job] {
        job->retired.reset();
        job->search->FindWordPaths(job->level);
        job->done.store(true, std::memory_order_release);
        // The note holds the shared flag and not the job, because the job may be gone by the time
        // the main thread runs it. It is queued before the promise is released, so whoever waited
        // on the promise finds the note already in the queue.
        engine::MainThreadDispatcher::Enqueue([known = job->known] { *known = true; });
        job->promise.Release();
    });
    _pending = std::move(pending);
}

// Stays true after the worker has finished until its note has run on the main thread; false when
// no search was begun.
bool WordPathService::IsSearchPending() const { return _pending != nullptr && !*_pending->known; }

void WordPathService::CancelSearch() {
    if (_pending == nullptr) return;
    // Relaxed order is enough: the flag carries no data with it, and the join that follows does
    // the synchronising.
    _pending->cancelled.store(true, std::memory_order_relaxed);
    _pending->worker.join();
    _pending.reset();
}

void WordPathService::LogError(std::string message) {
    if (_deferLogs) {
        // The worker's messages wait here, with true marking an error and false a warning, until
        // FindWordPaths writes them out in the same order.
        _deferredLogs.emplace_back(true, std::move(message));
    } else {
        TavrixLog::ErrorLog(message, LOG_TAG);
    }
}

void WordPathService::LogWarning(std::string message) {
    if (_deferLogs) {
        _deferredLogs.emplace_back(false, std::move(message));
    } else {
        TavrixLog::WarningLog(message, LOG_TAG);
    }
}

void WordPathService::Reset() {
    // The worker is joined before anything is cleared. A retired job is freed on this thread,
    // since no later worker is there to take it.
    CancelSearch();
    _retired.reset();
    ClearState();
}

void WordPathService::ClearState() {
    _cellPositions.clear();
    _cellLetters.clear();
    _cellNeighbors.clear();
    _cellLookup.clear();
    _counts.clear();
    _hasCount.clear();
    _offBoardCounts.clear();
    _records.clear();
    _pathsByWord.clear();
    _pathCells.clear();
    _pathCellStart.clear();
    _pathRecord.clear();
    _throughBits.clear();
    _cellWordStart.clear();
    _cellWords.clear();
    _blockedCells.clear();
    _cellBlocked.clear();
    _recordState.clear();
    _witness.clear();
    _witnessUnblocked.clear();
    _remainingOrder.clear();
    _remainingRecords.clear();
    _liveBits.clear();
    _liveMasks.clear();
    _unblockedBits.clear();
    _recordTracked.clear();
    _newlyDeadCells.clear();
    _collectWork = 0;
    _pathBlockedCells.clear();
    _cellsToBreak.clear();
    _cellsToBreakList.clear();
    _cellMark.clear();
    _affectedMark.clear();
    _affectedCells.clear();
    _affectedOffBoard.clear();
    // The tokens may start over only because the mark arrays were emptied with them: BuildBoard
    // refills those with 0 and the first use counts the token up to 1, so no cell looks marked
    // already.
    _cellMarkToken = 0;
    _affectedToken = 0;
    _failingWords = 0;
    _boardWidth = 0;
    _boardHeight = 0;
    _levelSearchSteps = 0;
    _currentResult.reset();
    // Gives up only this service's hold. Path lists still held elsewhere share the arena, which is
    // freed with the last of them.
    _pathArena.reset();
}

// The returned reference is good until the next search or Reset, since it leads to the result this
// service owns.
const WordPathSearchResult& WordPathService::FindWordPaths(const LevelData& levelData) {
    if (_pending != nullptr && SameSearch(_pending->level, levelData)) {
        // Waits for a worker that is still running, so an equal level can be asked for at any time
        // without being searched twice.
        _pending->worker.join();
        WordPathService& search = *_pending->search;
        // The old level's state goes with the finished job, to be freed off the main thread.
        std::swap(static_cast<WordPathState&>(*this), static_cast<WordPathState&>(search));
        // Written only now, on the caller's thread, because the worker merely stored them.
        for (auto& [error, message] : search._deferredLogs) {
            if (error) {
                TavrixLog::ErrorLog(message, LOG_TAG);
            } else {
                TavrixLog::WarningLog(message, LOG_TAG);
            }
        }
        // The job now holds the former level's state. It is kept until BeginSearch hands it to the
        // next worker or Reset frees it.
        _retired = std::move(_pending);
        return *_currentResult;
    }
    // Drops a pending search for some other level as well as the old state.
    Reset();
    _pathArena = std::make_shared<std::pmr::monotonic_buffer_resource>();
    BuildBoard(levelData);
    _currentResult = std::make_unique<WordPathSearchResult>();

    if (levelData.TargetWords) {
        for (const auto& entry : *levelData.TargetWords) {
            uint32_t recordIndex;
            auto found = _pathsByWord.find(entry.Word);
            if (found != _pathsByWord.end()) {
                // Listed twice: the same search gives the same paths; the counts add again.
                recordIndex = found->second;
            } else {
                recordIndex = static_cast<uint32_t>(_records.size());
                // The record goes into the vector before it is searched, because SearchWord works
                // out its index from its address there.
                _records.emplace_back();
                _records.back().word = entry.Word;
                SearchWord(_records.back());
                _pathsByWord.emplace(entry.Word, recordIndex);
                _currentResult->PathsByWordMutable()[entry.Word] = _records.back().paths;
            }
            // Each listing adds 1 per cell, however many of the word's paths cross it: a cell used
            // by two listed words starts at 2.
            for (int32_t cell : _records[recordIndex].unionCells) {
                // The separate flag tells a cell whose count has reached 0 from one that no path
                // ever used.
                if (_hasCount[cell]) {
                    ++_counts[cell];
                } else {
                    _hasCount[cell] = 1;
                    _counts[cell] = 1;
                }
            }
        }
    }
    // Comes after the last word: the index is sized from all records, and the live paths are read
    // from the finished counts.
    BuildCellPathIndex();

    auto& counts = _currentResult->UsageCountsMutable();
    for (size_t cell = 0; cell < _cellPositions.size(); ++cell) {
        // Cells that no path uses get no entry in the result.
        if (_hasCount[cell]) counts[_cellPositions[cell]] = _counts[cell];
    }
    return *_currentResult;
}

void WordPathService::BuildBoard(const LevelData& levelData) {
    _boardWidth = levelData.Width;
    _boardHeight = levelData.Height;
    const std::u16string& text = levelData.Letters;
    if (text.empty()) {
        // The board then has no cells and every word ends up with an empty path list.
        LogError(fmt::format("Level {0} has no letter grid data.", levelData.Id));
        return;
    }
    size_t start = 0;
    for (int y = 0; y < _boardHeight; ++y) {
        // After the last row start is one past the end of the text, which stops the loop. A
        // trailing comma leaves start equal to the size and reads as one more, empty row.
        if (start > text.size()) break;  // the rows ran out
        size_t end = text.find(u',', start);
        if (end == std::u16string::npos) end = text.size();
        // Letters beyond the width are ignored and a short row simply has fewer cells. With width
        // 3, a first row of five letters gives x 0 to 2; a second row of two gives x 0 and 1.
        const size_t rowLength = std::min(end - start, static_cast<size_t>(std::max(0, _boardWidth)));
        for (size_t x = 0; x < rowLength; ++x) {
            const char16_t letter = text[start + x];
            if (letter == LevelDataExtensions::EMPTY_CELL_CHARACTER) continue;
            const Vorel2Int position(static_cast<int>(x), y);
            // Dense indices run row by row from left to right and skip empty cells. Starting cells
            // are tried in this order, so it also decides the order in which paths are found.
            _cellLookup.emplace(position, static_cast<int32_t>(_cellPositions.size()));
            _cellPositions.push_back(position);
            _cellLetters.push_back(letter);
        }
        start = end + 1;
    }
    const size_t cellCount = _cellPositions.size();
    // A second pass, because a neighbour further on in the text has no index until all rows are
    // read. A side without a cell, off the board or empty, is stored as -1.
    _cellNeighbors.resize(cellCount);
    for (size_t cell = 0; cell < cellCount; ++cell) {
        for (size_t d = 0; d < _neighborOffsets.size(); ++d) {
            const Vorel2Int& p = _cellPositions[cell];
            const Vorel2Int next(p.X + _neighborOffsets[d].X, p.Y + _neighborOffsets[d].Y);
            _cellNeighbors[cell][d] = DenseCell(next);
        }
    }
    _counts.assign(cellCount, 0);
    _hasCount.assign(cellCount, 0);
    _cellBlocked.assign(cellCount, 0);
    _visitedCells.assign(cellCount, 0);
    _cellsToBreak.assign(cellCount, 0);
    _cellMark.assign(cellCount, 0);
    _affectedMark.assign(cellCount, 0);
}

int32_t WordPathService::DenseCell(Vorel2Int cell) const {
    auto it = _cellLookup.find(cell);
    return it == _cellLookup.end() ? -1 : it->second;
}

void WordPathService::SearchWord(WordRecord& record) {
    const std::u16string& word = record.word;
    const size_t length = word.size();
    const size_t cellCount = _cellPositions.size();
    // The list keeps the level's arena alive as long as anyone holds the list.
    struct ArenaPathList {
        // Declared before the list so that it is destroyed after it: the paths must go while the
        // arena under them still exists.
        std::shared_ptr<std::pmr::monotonic_buffer_resource> arena;
        WordPathList list;
    };
    auto owner = std::make_shared<ArenaPathList>(ArenaPathList{_pathArena, {}});
    WordPathList* paths = &owner->list;
    const std::pmr::polymorphic_allocator<Vorel2Int> allocator(_pathArena.get());
    record.length = static_cast<uint32_t>(length);
    // A record's paths are stored one after the other, so its path k is path firstPath + k of the
    // whole level.
    record.firstPath = static_cast<uint32_t>(_pathCellStart.size());

    // A path needs as many distinct cells as letters.
    if (length > 0 && length <= cellCount) {
        const bool useReach = length * cellCount <= MAX_REACH_TABLE;
        if (useReach) {
            _reach.assign(length * cellCount, 0);
            // Filled from the last letter back: a cell is marked for letter i when it holds that
            // letter and has a neighbour marked for letter i + 1. Reusing a cell is not ruled out,
            // so with ABA on a row A, B, C the A is marked for the first letter although the
            // search then finds no path. Marks can let a dead end through but do not hide a real
            // path.
            for (size_t i = length; i-- > 0;) {
                uint8_t* row = &_reach[i * cellCount];
                const uint8_t* next = i + 1 < length ? &_reach[(i + 1) * cellCount] : nullptr;
                for (size_t cell = 0; cell < cellCount; ++cell) {
                    if (_cellLetters[cell] != word[i]) continue;
                    if (next == nullptr) {
                        row[cell] = 1;
                        continue;
                    }
                    for (int32_t n : _cellNeighbors[cell]) {
                        if (n >= 0 && next[n]) {
                            row[cell] = 1;
                            break;
                        }
                    }
                }
            }
        }
        auto reachable = [&](size_t i, int32_t cell) {
            return !useReach || _reach[i * cellCount + static_cast<size_t>(cell)] != 0;
        };

        // Depth-first, neighbours in _neighborOffsets order: every path once, in the order the
        // plain recursive search finds them. Iterative so a long word cannot exhaust the stack.
        struct Frame {
            int32_t cell;
            uint8_t nextDirection;
        };
        std::vector<Frame> stack;
        // The stack holds at most one frame per letter, so it does not grow past this and the
        // reference to its top stays valid while a frame is worked on.
        stack.reserve(length);
        // Whatever budget the level has left, at most the per-word one.
        const int64_t stepBudget = std::min(MAX_SEARCH_STEPS_PER_WORD, MAX_SEARCH_STEPS_PER_LEVEL - _levelSearchSteps);
        // The inner minimum keeps the unsigned subtraction from wrapping when the level is full.
        // Were the level's limit 100 with 95 paths stored, the word could add 5.
        const size_t pathBudget = std::min(static_cast<size_t>(MAX_PATHS_PER_WORD),
                                           MAX_PATHS_PER_LEVEL - std::min(MAX_PATHS_PER_LEVEL, _pathCellStart.size()));
        int64_t steps = 0;
        // With the level's budget used up the word is not searched at all; it is still marked as
        // truncated, with an empty list.
        bool stop = stepBudget <= 0 || pathBudget == 0;
        for (size_t startCell = 0; startCell < cellCount && !stop; ++startCell) {
            if (_cellLetters[startCell] != word[0] || !reachable(0, static_cast<int32_t>(startCell))) continue;
            _pathBuffer.clear();
            stack.clear();
            stack.push_back({static_cast<int32_t>(startCell), 0});
            _pathBuffer.push_back(static_cast<int32_t>(startCell));
            _visitedCells[startCell] = 1;
            ++steps;
            while (!stack.empty()) {
                Frame& top = stack.back();
                const size_t index = stack.size() - 1;
                // One frame per letter, so a full stack spells the word. The frame finds no
                // further letter to try and is popped below, and the search goes on from the
                // letter before it.
                if (index + 1 == length) {
                    // Tested before storing, so a word with exactly as many paths as the budget
                    // allows is not reported as cut short; it takes one more path to stop the
                    // search.
                    if (paths->size() >= pathBudget) {
                        stop = true;
                    } else {
                        WordPath& path = paths->emplace_back(allocator);
                        path.reserve(length);
                        for (int32_t c : _pathBuffer) {
                            path.push_back(_cellPositions[c]);
                            _pathCells.push_back(c);
                        }
                        // The path's cells are already appended, so its start is the new size less
                        // its length: 12 cells after a path of 4 gives 8.
                        _pathCellStart.push_back(static_cast<uint32_t>(_pathCells.size() - length));
                        _pathRecord.push_back(static_cast<uint32_t>(&record - _records.data()));
                    }
                }
                bool descended = false;
                if (!stop && index + 1 < length) {
                    while (top.nextDirection < 4) {
                        // The direction moves on before the tests, so a frame that comes back to
                        // the top resumes with its next neighbour and tries none twice.
                        const int32_t next = _cellNeighbors[top.cell][top.nextDirection++];
                        if (next < 0 || _visitedCells[next] || _cellLetters[next] != word[index + 1] ||
                            !reachable(index + 1, next)) {
                            continue;
                        }
                        // A dropped search on its worker stops soon (its outcome is thrown away).
                        if (++steps > stepBudget || ((steps & 0x3FFF) == 0 && Cancelled())) {
                            // Reached on the first step past the budget, or on a cancelled search,
                            // which is looked at every 16384 steps.
                            stop = true;
                            break;
                        }
                        _visitedCells[next] = 1;
                        _pathBuffer.push_back(next);
                        stack.push_back({next, 0});
                        descended = true;
                        break;
                    }
                }
                if (!descended) {
                    // Popping releases the cell for other paths; without this, later paths could
                    // not cross it.
                    _visitedCells[stack.back().cell] = 0;
                    _pathBuffer.pop_back();
                    stack.pop_back();
                    if (stop) {
                        // The visited marks are shared by all starting cells and all words, so an
                        // early stop has to clear those of the frames still on the stack.
                        for (const Frame& f : stack) _visitedCells[f.cell] = 0;
                        stack.clear();
                        _pathBuffer.clear();
                    }
                }
            }
        }
        // The count ends one past the budget when the budget stops the search; the cap keeps the
        // level from being charged more than it granted.
        _levelSearchSteps += std::min(steps, stepBudget);
        if (stop) {
            record.truncated = true;
            LogWarning(fmt::format("Word {0} has too many paths; the search kept the first {1}.", ToUtf8(word), paths->size()));
        }
    }

    record.pathCount = static_cast<uint32_t>(paths->size());
    // Points at the list but shares ownership of the owner around it, so holding a word's list
    // alone keeps its arena alive.
    record.paths = std::shared_ptr<const WordPathList>(owner, paths);
    // Union of its cells, first seen first.
    ++_cellMarkToken;
    for (uint32_t p = 0; p < record.pathCount; ++p) {
        const int32_t* cells = PathCells(record.firstPath + p);
        for (uint32_t i = 0; i < record.length; ++i) {
            // A cell counts as seen when its mark equals this pass's token, so the array need not
            // be cleared for each word.
            if (_cellMark[cells[i]] != _cellMarkToken) {
                _cellMark[cells[i]] = _cellMarkToken;
                record.unionCells.push_back(cells[i]);
            }
        }
    }
}

// Builds, for each cell, a list of the words that use it and a bitset of each such word's paths
// through it. Two passes over all path cells are needed: the first finds how wide each bitset is,
// and only then can storage be laid out for the second to fill.
void WordPathService::BuildCellPathIndex() {
    const size_t cellCount = _cellPositions.size();
    uint32_t bitsSize = 0;
    for (WordRecord& record : _records) {
        // Rounds up to whole 64-bit words: 65 paths take 2, no paths take 0. The records' bit
        // ranges lie back to back, each starting at its bitsOffset.
        record.bitWords = (record.pathCount + 63) / 64;
        record.bitsOffset = bitsSize;
        bitsSize += record.bitWords;
    }
    // Each word's union lists a cell once, so a cell lists a word once.
    _cellWordStart.assign(cellCount + 1, 0);
    for (const WordRecord& record : _records) {
        for (int32_t cell : record.unionCells) ++_cellWordStart[static_cast<size_t>(cell) + 1];
    }
    // The counts were stored one slot up, so the running sum turns them into starts: two words on
    // cell 0 and one on cell 1 give 0, 2, 3. Cell c owns the entries from its start up to the
    // start of c + 1.
    for (size_t c = 0; c < cellCount; ++c) _cellWordStart[c + 1] += _cellWordStart[c];
    _cellWords.assign(_cellWordStart.back(), CellWord{});
    // The next free entry of each cell, moved on as records are entered; since they are entered in
    // order, a cell's entries are sorted by record.
    std::vector<uint32_t> fill(_cellWordStart.begin(), _cellWordStart.end() - 1);
    std::vector<uint32_t> entryOfUnionCell;  // per word, the entry of each union cell
    std::vector<uint32_t> entryStart(_records.size() + 1, 0);
    for (uint32_t r = 0; r < _records.size(); ++r) {
        const WordRecord& record = _records[r];
        entryStart[r + 1] = entryStart[r] + static_cast<uint32_t>(record.unionCells.size());
        for (int32_t cell : record.unionCells) {
            const uint32_t e = fill[cell]++;
            _cellWords[e] = {r, record.bitsOffset, 0, record.bitWords, 0, 0};
            entryOfUnionCell.push_back(e);
        }
    }
    // Each entry's run of words, then its bits.
    std::vector<uint32_t> entryOfCell(cellCount, 0);
    auto forEachPathCell = [&](auto&& visit) {
        for (uint32_t r = 0; r < _records.size(); ++r) {
            const WordRecord& record = _records[r];
            for (size_t u = 0; u < record.unionCells.size(); ++u) {
                // Points each cell of this record at the record's own entry. Values left over from
                // earlier records are not read, because every cell of a path is in its word's
                // union.
                entryOfCell[record.unionCells[u]] = entryOfUnionCell[entryStart[r] + u];
            }
            for (uint32_t k = 0; k < record.pathCount; ++k) {
                const int32_t* cells = PathCells(record.firstPath + k);
                for (uint32_t i = 0; i < record.length; ++i) visit(_cellWords[entryOfCell[cells[i]]], k);
            }
        }
    };
    forEachPathCell([](CellWord& entry, uint32_t k) {
        // The entry's range of 64-bit words shrinks to those the cell's paths fall in: paths 3 and
        // 130 give first 0, last 3 and a mask with bits 0 and 2 set.
        entry.first = std::min(entry.first, k / 64);
        entry.last = std::max(entry.last, k / 64 + 1);
        // One mask bit stands for 64 paths, so this scheme holds at most 4096 paths a word; the
        // limit on paths per word must not go above that.
        entry.throughMask |= uint64_t{1} << (k / 64);
    });
    size_t throughSize = 0;
    for (CellWord& entry : _cellWords) {
        // Storage covers only the words from first up to last, so a cell crossed by a few
        // neighbouring paths of a long list takes little room.
        entry.through = static_cast<uint32_t>(throughSize);
        throughSize += entry.last - entry.first;
    }
    // A path's bit sits at its word less the entry's first one: with first 2 and storage starting
    // at 10, path 130 is bit 2 of word 10.
    _throughBits.assign(throughSize, 0);
    forEachPathCell(
        [this](CellWord& entry, uint32_t k) { _throughBits[entry.through + k / 64 - entry.first] |= uint64_t{1} << (k % 64); });
    const size_t pathCount = _pathCellStart.size();
    _pathBlockedCells.assign(pathCount, 0);  // the blocked set is empty after Reset
    _liveBits.assign(bitsSize, 0);
    _liveMasks.assign(_records.size(), 0);
    _unblockedBits.assign(bitsSize, 0);
    for (const WordRecord& record : _records) {
        uint64_t* unblocked = _unblockedBits.data() + record.bitsOffset;
        for (uint32_t k = 0; k < record.pathCount; ++k) unblocked[k / 64] |= uint64_t{1} << (k % 64);
    }
    _recordState.assign(_records.size(), NOT_REMAINING);
    // Path 0 is merely a first guess. KeepsPathAvoiding tests a witness before relying on it and
    // replaces one that fails.
    _witness.assign(_records.size(), 0);
    _witnessUnblocked.assign(_records.size(), 0);
    _recordTracked.assign(_records.size(), 0);
    for (uint32_t r = 0; r < _records.size(); ++r) TrackRecord(r);
    // A collect's work lists hold each cell or word at most once: sized here, a collect
    // allocates only its result.
    _remainingRecords.reserve(_records.size());
    _remainingOrder.reserve(_records.size());
    _newlyDeadCells.reserve(cellCount);
    _alternativeCellsBuffer.reserve(cellCount);
    _cellsToBreakList.reserve(cellCount);
    _affectedCells.reserve(cellCount);
}

// Live paths of the word from the counts as they are.
void WordPathService::TrackRecord(uint32_t r) {
    WordRecord& record = _records[r];
    uint64_t* live = LiveBits(record);
    std::fill(live, live + record.bitWords, 0);
    for (uint32_t k = 0; k < record.pathCount; ++k) {
        const int32_t* cells = PathCells(record.firstPath + k);
        bool dead = false;
        for (uint32_t i = 0; i < record.length && !dead; ++i) dead = !IsLive(cells[i]);
        if (!dead) live[k / 64] |= uint64_t{1} << (k % 64);
    }
    // Bit w of the mask is set exactly when live word w has a path left. KillPathsThrough keeps it
    // so, and the loops over live paths rely on it to skip empty words.
    uint64_t mask = 0;
    for (uint32_t w = 0; w < record.bitWords; ++w) {
        if (live[w] != 0) mask |= uint64_t{1} << w;
    }
    _liveMasks[r] = mask;
    _collectWork += static_cast<int64_t>(record.pathCount) * record.length;
    _recordTracked[r] = 1;
}

void WordPathService::RestoreUsageCounts(const CountMap& usageCounts) {
    // Cells missing from the given counts end up without a count at all, rather than keeping the
    // old one.
    std::fill(_counts.begin(), _counts.end(), 0);
    std::fill(_hasCount.begin(), _hasCount.end(), 0);
    _offBoardCounts.clear();
    for (const auto& [cell, count] : usageCounts) {
        const int32_t dense = DenseCell(cell);
        if (dense >= 0) {
            _counts[dense] = count;
            _hasCount[dense] = 1;
        } else {
            // A cell that is not on this board has no dense index, so its count is kept aside,
            // where GetUsageCount and the result still find it.
            _offBoardCounts[cell] = count;
        }
    }
    // Counts may rise again, so the live paths start over (at load time, not in a collect).
    for (uint32_t r = 0; r < _records.size(); ++r) TrackRecord(r);
    // Copied whole, so the result also holds the zero and off-board entries just as they were
    // given.
    if (_currentResult) _currentResult->UsageCountsMutable() = usageCounts;
}

void WordPathService::SetBlockedCells(const std::unordered_set<Vorel2Int>& blockedCells) {
    _blockedCells = blockedCells;
    for (size_t cell = 0; cell < _cellBlocked.size(); ++cell) {
        const uint8_t blocked = _blockedCells.count(_cellPositions[cell]) != 0 ? 1 : 0;
        // Only real changes are passed on: blocking a cell twice would add to its paths' counters
        // twice, and opening it once would then leave them blocked.
        if (blocked != _cellBlocked[cell]) SetCellBlocked(static_cast<int32_t>(cell), blocked);
    }
}

// Only the paths through a cell whose curtain changed change their blocked state.
void WordPathService::SetCellBlocked(int32_t cell, uint8_t blocked) {
    _cellBlocked[cell] = blocked;
    for (uint32_t e = _cellWordStart[cell]; e < _cellWordStart[cell + 1]; ++e) {
        const CellWord& entry = _cellWords[e];
        const uint32_t firstPath = _records[entry.record].firstPath;
        uint64_t* unblocked = _unblockedBits.data() + entry.bits;
        for (uint32_t w = entry.first; w < entry.last; ++w) {
            // Clearing the lowest set bit each time visits exactly the paths through the cell and
            // skips the rest.
            for (uint64_t bits = _throughBits[entry.through + w - entry.first]; bits != 0; bits &= bits - 1) {
                const uint32_t k = w * 64 + static_cast<uint32_t>(std::countr_zero(bits));
                uint32_t& blockedCells = _pathBlockedCells[firstPath + k];
                // A counter and not a flag, because a path may cross several blocked cells: with
                // two, opening one takes it from 2 to 1 and the path stays blocked until it
                // reaches 0.
                blockedCells = blocked ? blockedCells + 1 : blockedCells - 1;
                const uint64_t bit = uint64_t{1} << (k % 64);
                unblocked[w] = blockedCells == 0 ? unblocked[w] | bit : unblocked[w] & ~bit;
            }
        }
    }
}

// ---- queries ----

int WordPathService::GetUsageCount(Vorel2Int cell) const {
    const int32_t dense = DenseCell(cell);
    // Returns 0 both for a cell that no path uses and for one whose count has run down to 0.
    if (dense >= 0) return _hasCount[dense] ? _counts[dense] : 0;
    auto it = _offBoardCounts.find(cell);
    return it == _offBoardCounts.end() ? 0 : it->second;
}

bool WordPathService::WasSearchTruncated(const std::u16string& word) const {
    const WordRecord* record = FindRecord(word);
    return record != nullptr && record->truncated;
}

const WordPathService::WordRecord* WordPathService::FindRecord(const std::u16string& word) const {
    auto it = _pathsByWord.find(word);
    return it == _pathsByWord.end() ? nullptr : &_records[it->second];
}

// ---- moves ----

void WordPathService::MarkAffected(int32_t cell) {
    // Marks compare with the token of the current collect, so each cell is reported once, in the
    // order of its first change, and the marks of earlier collects lapse without clearing.
    if (_affectedMark[cell] == _affectedToken) return;
    _affectedMark[cell] = _affectedToken;
    _affectedCells.push_back(cell);
}

std::vector<Vorel2Int> WordPathService::ConsumeTargetWordUsage(const std::u16string& word,
                                                               const std::vector<std::u16string>& remainingTargetWords) {
    ++_affectedToken;
    _collectWork = 0;
    _affectedCells.clear();
    _affectedOffBoard.clear();
    const WordRecord* record = FindRecord(word);
    // An unknown word changes no count and reports no cell.
    if (record == nullptr) return {};

    // Lower every cell of the word's path union; a broken cell goes on below 0.
    _newlyDeadCells.clear();
    for (int32_t cell : record->unionCells) {
        if (!_hasCount[cell]) continue;
        // Only the step from 1 to 0 is a death. A cell already at 0 goes to -1 and is not listed
        // again, as its paths are dead already.
        if (--_counts[cell] == 0) _newlyDeadCells.push_back(cell);
        MarkAffected(cell);
    }

    // Has to follow the lowering above: words tracked afresh read the new counts, while words
    // tracked before lose their paths through the newly dead cells.
    PrepareRemainingWords(remainingTargetWords);
    // With no words left neither pass runs, and only the collected word's own cells have changed.
    if (!remainingTargetWords.empty()) {
        BreakRedundantAlternatives();
        BreakUnreachableCells();
    }

    std::vector<Vorel2Int> affected;
    affected.reserve(_affectedCells.size() + _affectedOffBoard.size());
    for (int32_t cell : _affectedCells) affected.push_back(_cellPositions[cell]);
    for (const Vorel2Int& cell : _affectedOffBoard) affected.push_back(cell);
    if (_currentResult) {
        auto& counts = _currentResult->UsageCountsMutable();
        // Only the changed cells are written back, which keeps the result equal to the service's
        // counts without copying all of them.
        for (int32_t cell : _affectedCells) counts[_cellPositions[cell]] = _counts[cell];
        for (const Vorel2Int& cell : _affectedOffBoard) counts[cell] = _offBoardCounts[cell];
    }
    return affected;
}

// The live paths of the remaining words are kept from collect to collect: a word is tracked while
// it stays in the remaining list, and each cell that dies kills the tracked paths through it once.
// A word that comes back after leaving the list is counted afresh. Then which words must keep an
// unblocked path, fixed here before any tentative break.
void WordPathService::PrepareRemainingWords(const std::vector<std::u16string>& remainingTargetWords) {
    _remainingRecords.clear();
    _remainingOrder.clear();
    _failingWords = 0;
    std::fill(_recordState.begin(), _recordState.end(), NOT_REMAINING);
    for (const auto& word : remainingTargetWords) {
        auto it = _pathsByWord.find(word);
        if (it == _pathsByWord.end()) continue;
        const uint32_t r = it->second;
        // A word for which no path was found cannot be kept playable, so it is left out instead of
        // counting as a failing word, which would stop every break.
        if (_records[r].pathCount == 0) continue;
        _remainingOrder.push_back(r);  // a word listed twice is tried twice
        if (_recordState[r] != NOT_REMAINING) continue;
        _recordState[r] = REMAINING;
        _remainingRecords.push_back(r);
    }
    for (uint32_t r = 0; r < _records.size(); ++r) {
        // KillPathsThrough passes over words that are not remaining, so their live bits go stale
        // from here and have to be rebuilt if the word returns.
        if (_recordState[r] == NOT_REMAINING) _recordTracked[r] = 0;
    }
    for (uint32_t r : _remainingRecords) {
        if (!_recordTracked[r]) TrackRecord(r);  // already sees this collect's dead cells
    }
    // Words tracked just above have no live path through these cells any more, so this changes
    // only the ones carried over.
    for (int32_t cell : _newlyDeadCells) KillPathsThrough(cell);

    const bool hasBlockedCells = !_blockedCells.empty();
    for (uint32_t r : _remainingRecords) {
        const WordRecord& record = _records[r];
        const uint64_t* live = LiveBits(record);
        const uint64_t* unblocked = _unblockedBits.data() + record.bitsOffset;
        const uint64_t mask = _liveMasks[r];
        bool any = false, anyUnblocked = false;
        for (uint64_t m = mask; m != 0; m &= m - 1) {
            const uint32_t w = static_cast<uint32_t>(std::countr_zero(m));
            any = any || live[w] != 0;
            anyUnblocked = anyUnblocked || (live[w] & unblocked[w]) != 0;
            ++_collectWork;
        }
        // The stricter state is needed only with blocked cells on the board: without them every
        // live path is unblocked and the plain check covers it. A word whose live paths are all
        // blocked is held to the plain check too.
        if (hasBlockedCells && anyUnblocked) _recordState[r] = REMAINING_UNBLOCKED;
        if (!any) ++_failingWords;  // a word in Q has an unblocked path now
    }
}

// Whether the word keeps a live path (an unblocked one when asked) avoiding the cell. Its
// witness, a path that kept it before, answers most asks with two bit tests.
bool WordPathService::KeepsPathAvoiding(const CellWord& entry, bool unblockedOnly, uint32_t& witness, int64_t& work) const {
    const uint64_t* live = _liveBits.data() + entry.bits;
    const uint64_t* unblocked = _unblockedBits.data() + entry.bits;
    const uint64_t* throughBits = _throughBits.data();
    const uint32_t w = witness / 64;
    const uint64_t bit = uint64_t{1} << (witness % 64);
    // The witness may have died, become blocked or run through this very cell since it was stored,
    // so it is tested on all counts each time.
    if ((live[w] & bit) != 0 && (entry.ThroughWord(throughBits, w) & bit) == 0 && (!unblockedOnly || (unblocked[w] & bit) != 0)) {
        return true;
    }
    for (uint64_t m = _liveMasks[entry.record]; m != 0; m &= m - 1) {
        const uint32_t k = static_cast<uint32_t>(std::countr_zero(m));
        ++work;
        // Live paths less those through the cell: live bits 1110 and through bits 0110 leave 1000,
        // so path 3 becomes the new witness.
        uint64_t rest = live[k] & ~entry.ThroughWord(throughBits, k);
        if (unblockedOnly) rest &= unblocked[k];
        if (rest != 0) {
            witness = k * 64 + static_cast<uint32_t>(std::countr_zero(rest));
            return true;
        }
    }
    return false;
}

// Whether breaking the cell would leave some remaining word without an active path (or a word
// that must keep one without an unblocked path). Only the words through the cell can lose one.
bool WordPathService::WouldBreakFail(int32_t cell) {
    const CellWord* entry = _cellWords.data() + _cellWordStart[cell];
    const CellWord* const end = _cellWords.data() + _cellWordStart[cell + 1];
    const uint8_t* recordState = _recordState.data();
    int64_t work = end - entry;
    bool fails = false;
    // Stops at the first word that would lose out. Nothing but the witnesses changes here, so
    // asking does not break the cell.
    for (; entry != end && !fails; ++entry) {
        const uint32_t r = entry->record;
        const uint8_t state = recordState[r];
        if (state == NOT_REMAINING) continue;
        // Each of the two questions has its own witness, since a path that answers the first may
        // be blocked and so fail the second.
        fails = !KeepsPathAvoiding(*entry, false, _witness[r], work) ||
                (state == REMAINING_UNBLOCKED && !KeepsPathAvoiding(*entry, true, _witnessUnblocked[r], work));
    }
    _collectWork += work;
    return fails;
}

// The cell died: every live path of a remaining word through it dies with it.
void WordPathService::KillPathsThrough(int32_t cell) {
    const CellWord* entry = _cellWords.data() + _cellWordStart[cell];
    const CellWord* const end = _cellWords.data() + _cellWordStart[cell + 1];
    const uint8_t* recordState = _recordState.data();
    uint64_t* liveMasks = _liveMasks.data();
    uint64_t* liveBits = _liveBits.data();
    const uint64_t* throughBits = _throughBits.data();
    int64_t work = 0;
    for (; entry != end; ++entry) {
        if (recordState[entry->record] == NOT_REMAINING) continue;
        uint64_t* live = liveBits + entry->bits;
        // Shifted back by the entry's first word so that the word number can index it directly.
        // The mask below has bits only inside the entry's range, so no word outside it is read.
        const uint64_t* through = throughBits + entry->through - entry->first;
        uint64_t mask = liveMasks[entry->record];
        ++work;
        for (uint64_t m = mask & entry->throughMask; m != 0; m &= m - 1) {
            const uint32_t w = static_cast<uint32_t>(std::countr_zero(m));
            const uint64_t rest = live[w] & ~through[w];
            live[w] = rest;
            // Takes word w out of the mask once no live path is left in it, and otherwise
            // subtracts nothing. The loop runs over a copy, so changing the mask does not disturb
            // it.
            mask &= ~(uint64_t{rest == 0} << w);
            ++work;
        }
        liveMasks[entry->record] = mask;
    }
    _collectWork += work;
}

// Where the live paths of a remaining word offer several cells for one letter, tries to break them
// in random order and keeps a break only if every remaining word still has its path. With two
// cells for the T of CAT, the first one drawn may go; the other then stays, as breaking it would
// leave CAT without a path.
void WordPathService::BreakRedundantAlternatives() {
    _cellsToBreakList.clear();
    for (uint32_t r : _remainingOrder) {
        const WordRecord& record = _records[r];
        const uint64_t* live = LiveBits(record);
        for (uint32_t i = 0; i < record.length; ++i) {
            // The cells at letter i of the word's still active paths, first seen first (a
            // broken cell's paths have left the live set).
            _alternativeCellsBuffer.clear();
            const uint32_t token = ++_cellMarkToken;
            const uint32_t* pathCellStart = _pathCellStart.data() + record.firstPath;
            // Offset by the letter, so adding a path's start gives its cell directly: start 8 and
            // letter 2 read entry 10.
            const int32_t* pathCells = _pathCells.data() + i;
            uint32_t* cellMark = _cellMark.data();
            for (uint64_t m = _liveMasks[r]; m != 0; m &= m - 1) {
                const uint32_t w = static_cast<uint32_t>(std::countr_zero(m));
                ++_collectWork;
                for (uint64_t bits = live[w]; bits != 0; bits &= bits - 1) {
                    const uint32_t k = w * 64 + static_cast<uint32_t>(std::countr_zero(bits));
                    const int32_t cell = pathCells[pathCellStart[k]];
                    ++_collectWork;
                    if (cellMark[cell] == token || _cellsToBreak[cell] || !IsLive(cell)) continue;
                    cellMark[cell] = token;
                    _alternativeCellsBuffer.push_back(cell);
                }
            }
            const size_t n = _alternativeCellsBuffer.size();
            // A letter with one cell left has nothing to choose from, so no random number is drawn
            // for it.
            if (n <= 1) continue;
            for (size_t k = 0; k + 1 < n; ++k) {
                // Shuffles in place by swapping each position with itself or a later one: three
                // cells take a draw among 3 and then one among 2.
                const int r = engine::Random::Range(0, static_cast<int>(n - k));
                std::swap(_alternativeCellsBuffer[k], _alternativeCellsBuffer[k + static_cast<size_t>(r)]);
            }
            for (int32_t cell : _alternativeCellsBuffer) {
                // With a word already failing no break can be kept; the draws above still happen.
                if (_cellsToBreak[cell] || _failingWords > 0) continue;
                if (WouldBreakFail(cell)) continue;
                // The count stays as it is until the end, but the cell's paths die at once, so the
                // checks for later cells and letters already reckon with this break.
                _cellsToBreak[cell] = 1;
                _cellsToBreakList.push_back(cell);
                KillPathsThrough(cell);
            }
        }
    }
    // The kept breaks become 0 counts; their paths are dead already.
    for (int32_t cell : _cellsToBreakList) {
        _cellsToBreak[cell] = 0;
        if (!_hasCount[cell]) continue;
        _counts[cell] = 0;
        MarkAffected(cell);
    }
    _cellsToBreakList.clear();
}

// A cell is reachable while some remaining word has a live path through it.
void WordPathService::BreakUnreachableCells() {
    const size_t cellCount = _cellPositions.size();
    for (size_t cell = 0; cell < cellCount; ++cell) {
        // Cells at 0 or below are broken already; setting one from -1 to 0 would change its count
        // and report it for nothing.
        if (!_hasCount[cell] || _counts[cell] <= 0) continue;
        bool reachable = false;
        for (uint32_t e = _cellWordStart[cell]; e < _cellWordStart[cell + 1] && !reachable; ++e) {
            const CellWord& entry = _cellWords[e];
            if (_recordState[entry.record] == NOT_REMAINING) continue;
            const uint64_t* live = _liveBits.data() + entry.bits;
            const uint64_t* through = _throughBits.data() + entry.through - entry.first;
            ++_collectWork;
            // Only words of paths that have both a live path and one through the cell are
            // compared, and the first overlap settles it.
            for (uint64_t m = _liveMasks[entry.record] & entry.throughMask; m != 0 && !reachable; m &= m - 1) {
                const uint32_t w = static_cast<uint32_t>(std::countr_zero(m));
                reachable = (live[w] & through[w]) != 0;
                ++_collectWork;
            }
        }
        if (reachable) continue;
        _counts[cell] = 0;
        MarkAffected(static_cast<int32_t>(cell));
    }
    // A cell off the board lies on none of the stored paths, so nothing can reach it and a count
    // above 0 drops to 0.
    for (auto& [cell, count] : _offBoardCounts) {
        if (count <= 0) continue;
        count = 0;
        _affectedOffBoard.push_back(cell);
    }
}

// ---- path questions ----

bool WordPathService::DoesAnyPathContainCell(const std::u16string& word, Vorel2Int cell) const {
    const WordRecord* record = FindRecord(word);
    const int32_t dense = DenseCell(cell);
    if (record == nullptr || dense < 0) return false;
    // Asks about all paths the search kept, including those that have died or are blocked since.
    return std::find(record->unionCells.begin(), record->unionCells.end(), dense) != record->unionCells.end();
}

// The pointer leads into the record's list and is not the caller's to free; it stays good only as
// long as that list does. The other path queries below hand out pointers in the same way.
bool WordPathService::TryGetFirstPath(const std::u16string& word, const WordPath*& path) const {
    path = nullptr;
    const WordRecord* record = FindRecord(word);
    if (record == nullptr || record->paths->empty()) return false;
    path = &record->paths->front();
    return !path->empty();
}

bool WordPathService::TryGetHorizontalPath(const std::u16string& word, const WordPath*& path) const {
    path = nullptr;
    const WordRecord* record = FindRecord(word);
    if (record == nullptr) return false;
    for (const WordPath& candidate : *record->paths) {
        if (candidate.empty()) continue;
        const int y = candidate.front().Y;
        // Either direction will do, and a path of a single cell counts as horizontal. Blocked
        // cells and counts are not looked at here.
        if (std::all_of(candidate.begin(), candidate.end(), [y](const Vorel2Int& c) { return c.Y == y; })) {
            path = &candidate;
            return true;
        }
    }
    return false;
}

bool WordPathService::HasHorizontalPath(const std::u16string& word) const {
    const WordPath* path = nullptr;
    return TryGetHorizontalPath(word, path);
}

bool WordPathService::TryGetFirstUnblockedPath(const std::u16string& word, const WordPath*& path) const {
    path = nullptr;
    const WordRecord* record = FindRecord(word);
    if (record == nullptr) return false;
    for (const WordPath& candidate : *record->paths) {
        // Only blocked cells rule a path out; usage counts are not asked.
        if (!candidate.empty() && !IsPathBlocked(&candidate)) {
            path = &candidate;
            return true;
        }
    }
    return false;
}

// Order of choice: the first horizontal path if it is unblocked, then the first unblocked path of
// whatever shape, then the horizontal one although blocked, then simply the first. False is left
// for a word with no path at all.
bool WordPathService::TryGetTutorialPath(const std::u16string& word, const WordPath*& path) const {
    const WordPath* horizontal = nullptr;
    const bool hasHorizontal = TryGetHorizontalPath(word, horizontal);
    if (hasHorizontal && !IsPathBlocked(horizontal)) {
        path = horizontal;
        return true;
    }
    if (TryGetFirstUnblockedPath(word, path)) return true;
    if (hasHorizontal) {
        // The failed call above has set path to null, so it is assigned here again.
        path = horizontal;
        return true;
    }
    return TryGetFirstPath(word, path);
}

bool WordPathService::IsRightToLeftHorizontal(const WordPath& path) {
    if (path.size() < 2) return false;
    const int y = path.front().Y;
    for (const Vorel2Int& cell : path) {
        if (cell.Y != y) return false;
    }
    // Cells of a path are distinct neighbours, so on one row it can only run straight on and its
    // two ends tell the direction: x 4, 3, 2 passes and 2, 3, 4 does not.
    return path.back().X < path.front().X;
}

bool WordPathService::TryGetRightToLeftHorizontalPathOnRow(const std::u16string& word, int rowY, const WordPath*& path) const {
    path = nullptr;
    const WordRecord* record = FindRecord(word);
    if (record == nullptr) return false;
    for (const WordPath& candidate : *record->paths) {
        // Unlike the plain horizontal query, this one wants a path that can be swiped now, with no
        // blocked cell and each count above 0.
        if (IsRightToLeftHorizontal(candidate) && candidate.front().Y == rowY && IsPathPlayable(candidate)) {
            path = &candidate;
            return true;
        }
    }
    return false;
}

bool WordPathService::HasRightToLeftHorizontalPathOnRow(const std::u16string& word, int rowY) const {
    const WordPath* path = nullptr;
    return TryGetRightToLeftHorizontalPathOnRow(word, rowY, path);
}

bool WordPathService::TryGetFirstRightToLeftHorizontalPath(const std::u16string& word, const WordPath*& path) const {
    path = nullptr;
    const WordRecord* record = FindRecord(word);
    if (record == nullptr) return false;
    for (const WordPath& candidate : *record->paths) {
        if (IsRightToLeftHorizontal(candidate) && IsPathPlayable(candidate)) {
            path = &candidate;
            return true;
        }
    }
    return false;
}

bool WordPathService::TryGetRightToLeftHorizontalPath(const std::u16string& word, const WordPath*& path) const {
    // The middle row is tried first: row 3 for a height of 7 and also for a height of 6. Only when
    // it has no such path does the first one on any row do.
    if (TryGetRightToLeftHorizontalPathOnRow(word, _boardHeight / 2, path)) return true;
    return TryGetFirstRightToLeftHorizontalPath(word, path);
}

bool WordPathService::HasRightToLeftHorizontalPath(const std::u16string& word) const {
    const WordPath* path = nullptr;
    return TryGetRightToLeftHorizontalPath(word, path);
}

void WordPathService::AppendUniquePathCells(const std::u16string& word, std::unordered_set<Vorel2Int>* cells) const {
    if (cells == nullptr) return;
    const WordRecord* record = FindRecord(word);
    if (record == nullptr) return;
    // Adds to what the set already holds, so calls for several words gather their cells together.
    for (int32_t cell : record->unionCells) cells->insert(_cellPositions[cell]);
}

bool WordPathService::IsPathPlayable(const WordPath& path) const {
    // The empty path is turned away here because all_of would accept it.
    if (path.empty() || IsPathBlocked(&path)) return false;
    return std::all_of(path.begin(), path.end(), [this](Vorel2Int cell) { return GetUsageCount(cell) > 0; });
}

// No path at all counts as blocked, an empty one as not blocked. The test goes by position in the
// set, so it also works for paths that are not from this service's lists.
bool WordPathService::IsPathBlocked(const WordPath* path) const {
    if (path == nullptr) return true;
    for (const Vorel2Int& cell : *path) {
        if (_blockedCells.count(cell) != 0) return true;
    }
    return false;
}
