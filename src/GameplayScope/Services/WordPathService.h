#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Services/WordPathSearchResult.h"
#include "ResourcesScope/Extensions/LevelDataExtensions.h"

struct LevelData;

// Everything one level's search and its collects hold, apart from the service, so a search run
// on a worker hands its whole outcome over in one move.
struct WordPathState {
    struct WordRecord {
        std::u16string word;
        std::shared_ptr<const WordPathList> paths;
        uint32_t length = 0;     // letters per path
        uint32_t firstPath = 0;  // global number of its first path
        uint32_t pathCount = 0;
        std::vector<int32_t> unionCells;  // dense cells of all its paths, each once
        // Its path sets are bit sets of `bitWords` words, bit k for path firstPath + k.
        uint32_t bitWords = 0;
        uint32_t bitsOffset = 0;  // its live and unblocked sets in _liveBits, _unblockedBits
        bool truncated = false;
    };

    // Board letters in insertion order (row 0 first, left to right) as dense cell numbers.
    std::vector<Vorel2Int> _cellPositions;
    std::vector<char16_t> _cellLetters;
    std::vector<std::array<int32_t, 4>> _cellNeighbors;  // in _neighborOffsets order, -1 none
    std::unordered_map<Vorel2Int, int32_t> _cellLookup;

    // Usage counts: dense for board cells; restored entries off the board live beside them.
    std::vector<int32_t> _counts;
    std::vector<uint8_t> _hasCount;
    WordPathSearchResult::CountMap _offBoardCounts;

    std::vector<WordRecord> _records;
    std::unordered_map<std::u16string, uint32_t> _pathsByWord;  // word -> record

    // All paths, flat: cells of path p from _pathCells[_pathCellStart[p]].
    std::vector<int32_t> _pathCells;
    std::vector<uint32_t> _pathCellStart;
    std::vector<uint32_t> _pathRecord;
    // Cell -> the words with a path through it (CSR), each with where its bit sets are. The
    // entries of one cell lie together, so a try or a break reads one stretch of memory. The
    // search finds paths start cell by start cell, so a word's paths through a cell lie close
    // together: only its bit-set words `first` to `last` are stored, from `through` on.
    struct CellWord {
        uint32_t record;
        uint32_t bits;  // the word's live and unblocked sets
        uint32_t through;
        uint32_t first;
        uint32_t last;
        uint64_t throughMask;  // bit w: its paths through the cell fill some of bit-set word w
        uint64_t ThroughWord(const uint64_t* throughBits, uint32_t w) const {
            return w >= first && w < last ? throughBits[through + w - first] : 0;
        }
    };
    std::vector<uint32_t> _cellWordStart;
    std::vector<CellWord> _cellWords;
    std::vector<uint64_t> _throughBits;

    std::unordered_set<Vorel2Int> _blockedCells;
    std::vector<uint8_t> _cellBlocked;

    // Search buffers.
    std::vector<int32_t> _pathBuffer;
    std::vector<uint8_t> _visitedCells;
    std::vector<uint8_t> _reach;  // [letter index][cell]: the rest of the word can follow from here

    // Collect buffers, reused so a collect allocates only its result.
    // Per word: not remaining, remaining, or remaining and bound to keep an unblocked path.
    enum RecordState : uint8_t { NOT_REMAINING = 0, REMAINING = 1, REMAINING_UNBLOCKED = 2 };
    std::vector<uint8_t> _recordState;
    std::vector<uint32_t> _remainingRecords;  // each remaining word with paths once
    std::vector<uint32_t> _remainingOrder;    // them in list order, as often as listed
    // Per word, a live path (and a live unblocked one) that kept it at the last ask.
    std::vector<uint32_t> _witness;
    std::vector<uint32_t> _witnessUnblocked;
    // Live paths per word (no cell broken or tentatively broken), kept from collect to collect
    // for the words still remaining (tracked); paths with no cell under a closed curtain, kept
    // for every word.
    std::vector<uint64_t> _liveBits;
    // Per word, bit w set while word w of its live set is non-zero, so a kill or a scan walks
    // only the words still holding live paths. A word has at most MAX_PATHS_PER_WORD paths, so
    // one mask covers its set.
    std::vector<uint64_t> _liveMasks;
    std::vector<uint64_t> _unblockedBits;
    std::vector<uint8_t> _recordTracked;
    std::vector<int32_t> _newlyDeadCells;  // lowered to 0 by the collected word
    int64_t _collectWork = 0;
    int _failingWords = 0;
    std::vector<uint32_t> _pathBlockedCells;  // its cells under closed curtains
    std::vector<uint8_t> _cellsToBreak;
    std::vector<int32_t> _cellsToBreakList;
    std::vector<uint32_t> _cellMark;  // dedupe token for alternatives and reachability
    uint32_t _cellMarkToken = 0;
    std::vector<int32_t> _alternativeCellsBuffer;
    std::vector<uint32_t> _affectedMark;
    uint32_t _affectedToken = 0;
    std::vector<int32_t> _affectedCells;
    std::vector<Vorel2Int> _affectedOffBoard;

    int _boardWidth = 0;
    int _boardHeight = 0;
    int64_t _levelSearchSteps = 0;
    std::unique_ptr<WordPathSearchResult> _currentResult;
    // Holds the level's paths (WordPath); the lists handed out share it.
    std::shared_ptr<std::pmr::monotonic_buffer_resource> _pathArena;
};

// The board's rule engine. At level start it finds every way each target word can be spelled
// and gives every letter cell its usage count: the number of target words with a path through
// it. Each collected target word lowers the counts along its paths, then breaks redundant
// alternatives (chosen with the shared engine::Random, drawn in a fixed order) while every
// remaining word stays spellable, and breaks cells no remaining word can reach.
//
// Cells are Vorel2Int (X column, Y row of the letter rows). Main thread only; no scene access.
// BeginSearch runs a level's search on a worker of its own (a huge board's search takes many
// frames); FindWordPaths then takes over that outcome instead of searching again.
//
// Work is done on dense cell numbers. Each word's paths are bit sets: its live paths, and per
// cell the paths through it. Trying an alternative is a look at those bits of the words that
// pass through the cell, and a kept break clears the cell's paths from those words' live sets,
// so a collect runs the whole rules within a frame on any board the level limits let in. The
// outcome (counts, draws) is the plain rules'.
class WordPathService final : public VorelService, private WordPathState {
public:
    using CountMap = WordPathSearchResult::CountMap;

    // Bounds of the search on hostile boards (one letter everywhere, long words): a word keeps
    // at most this many paths, the first ones in discovery order (the level limits)...
    static constexpr int MAX_PATHS_PER_WORD = LevelDataExtensions::MAX_PATHS_PER_WORD;
    // ...and its search stops after this many cells entered, keeping what it found.
    static constexpr int64_t MAX_SEARCH_STEPS_PER_WORD = 1'000'000;
    // A whole level stops at these totals.
    static constexpr int64_t MAX_SEARCH_STEPS_PER_LEVEL = 16'000'000;
    static constexpr size_t MAX_PATHS_PER_LEVEL = LevelDataExtensions::MAX_PATHS_PER_LEVEL;
    static constexpr const char* LOG_TAG = "WordPathService";
    static_assert(MAX_PATHS_PER_WORD <= 64 * 64, "a word's live set is masked by one 64-bit word");

    WordPathService();
    ~WordPathService() override;

    // ---- lifecycle ----
    // Starts searching the level on a worker thread and returns at once. FindWordPaths with an
    // equal level takes that outcome (waiting for it when it is not done yet), with the same
    // paths, counts and log lines as its own search; any other call drops it. A search begun
    // before is dropped.
    void BeginSearch(const LevelData& levelData);
    // True from BeginSearch until the frame after its worker is done (the worker's note comes
    // in at the start of a frame; a fixed-step run waits for it, so that is the next frame).
    bool IsSearchPending() const;

    // Starts a level: clears everything (the blocked cells too), builds the board letters and
    // searches every target word in level order. The result lives until the next search or Reset.
    const WordPathSearchResult& FindWordPaths(const LevelData& levelData);
    // Replaces every count by the given ones (the restored save's cells).
    void RestoreUsageCounts(const CountMap& usageCounts);
    // Replaces the cells under closed curtains.
    void SetBlockedCells(const std::unordered_set<Vorel2Int>& blockedCells);
    void Reset() override;

    // ---- queries ----
    const WordPathSearchResult* CurrentResult() const { return _currentResult.get(); }
    int GetUsageCount(Vorel2Int cell) const;  // 0 for a cell without a count
    int BoardWidth() const { return _boardWidth; }
    int BoardHeight() const { return _boardHeight; }
    // True when a word's search hit one of the bounds above (the word keeps fewer paths).
    bool WasSearchTruncated(const std::u16string& word) const;
    // What the last collect looked at: path entries read, bit-set words and per-word looks.
    int64_t LastCollectWork() const { return _collectWork; }

    // ---- moves ----
    // Applies a collected target word. remainingTargetWords is the pending list, without the
    // word. Returns each cell whose count changed, once, in no meaningful order. A word that is
    // not a target word changes nothing and gives an empty list.
    std::vector<Vorel2Int> ConsumeTargetWordUsage(const std::u16string& word,
                                                  const std::vector<std::u16string>& remainingTargetWords);

    // ---- path questions ----
    // Empty words and non-target words give false or nothing. "First" is discovery order. The
    // paths handed out stay owned by the service until the next search or Reset.
    bool DoesAnyPathContainCell(const std::u16string& word, Vorel2Int cell) const;
    bool TryGetFirstPath(const std::u16string& word, const WordPath*& path) const;
    bool TryGetHorizontalPath(const std::u16string& word, const WordPath*& path) const;
    bool HasHorizontalPath(const std::u16string& word) const;
    bool TryGetFirstUnblockedPath(const std::u16string& word, const WordPath*& path) const;
    // Horizontal and unblocked, else unblocked, else horizontal, else the first path.
    bool TryGetTutorialPath(const std::u16string& word, const WordPath*& path) const;
    // The right-to-left lookups take only playable paths: a backward word the tutorial forces
    // through a closed curtain or a broken tile could never be collected.
    bool TryGetRightToLeftHorizontalPathOnRow(const std::u16string& word, int rowY, const WordPath*& path) const;
    bool HasRightToLeftHorizontalPathOnRow(const std::u16string& word, int rowY) const;
    bool TryGetFirstRightToLeftHorizontalPath(const std::u16string& word, const WordPath*& path) const;
    // On the middle row (height / 2) first, else anywhere.
    bool TryGetRightToLeftHorizontalPath(const std::u16string& word, const WordPath*& path) const;
    bool HasRightToLeftHorizontalPath(const std::u16string& word) const;
    // Adds every cell of every path of the word (nothing when cells is null).
    void AppendUniquePathCells(const std::u16string& word, std::unordered_set<Vorel2Int>* cells) const;
    // True for a null path or one with a blocked cell.
    bool IsPathBlocked(const WordPath* path) const;
    // No tile under a closed curtain and none broken: a player can swipe it now.
    bool IsPathPlayable(const WordPath& path) const;

    static bool IsRightToLeftHorizontal(const WordPath& path);

private:
    struct PendingSearch;

    void ClearState();
    void BuildBoard(const LevelData& levelData);
    void SearchWord(WordRecord& record);
    void BuildCellPathIndex();
    int32_t DenseCell(Vorel2Int cell) const;  // -1 off the board
    bool IsLive(int32_t cell) const { return _hasCount[cell] != 0 && _counts[cell] > 0; }
    uint64_t* LiveBits(const WordRecord& record) { return _liveBits.data() + record.bitsOffset; }
    const WordRecord* FindRecord(const std::u16string& word) const;
    const int32_t* PathCells(uint32_t path) const { return _pathCells.data() + _pathCellStart[path]; }

    // Breaking steps of a collect.
    void PrepareRemainingWords(const std::vector<std::u16string>& remainingTargetWords);
    void BreakRedundantAlternatives();
    void BreakUnreachableCells();
    void TrackRecord(uint32_t record);
    void SetCellBlocked(int32_t cell, uint8_t blocked);
    bool KeepsPathAvoiding(const CellWord& entry, bool unblockedOnly, uint32_t& witness, int64_t& work) const;
    bool WouldBreakFail(int32_t cell);
    void KillPathsThrough(int32_t cell);
    void MarkAffected(int32_t cell);

    static constexpr std::array<Vorel2Int, 4> _neighborOffsets{Vorel2Int(1, 0), Vorel2Int(-1, 0), Vorel2Int(0, 1),
                                                               Vorel2Int(0, -1)};

    void LogError(std::string message);
    void LogWarning(std::string message);
    bool Cancelled() const { return _cancel != nullptr && _cancel->load(std::memory_order_relaxed); }
    void CancelSearch();

    // Set on a search that runs on a worker: its log lines wait for the main thread, and the
    // flag, when raised, cuts it short (its result is thrown away).
    bool _deferLogs = false;
    std::vector<std::pair<bool, std::string>> _deferredLogs;  // (error, message)
    const std::atomic<bool>* _cancel = nullptr;
    std::unique_ptr<PendingSearch> _pending;
    std::unique_ptr<PendingSearch> _retired;  // the last one taken over, freed by the next worker
};
