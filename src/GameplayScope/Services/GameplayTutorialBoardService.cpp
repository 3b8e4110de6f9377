/*
 * Answers a tutorial's questions about the board by joining the grid, the word paths, the
 * obstacles and the objectives. A word becomes tiles in TryGetWordPathLetters, and both the search
 * for the nearest word and the transforms of a word build on it. The TryGet methods empty their
 * out parameter first and return whether it was filled. Letters and transforms are handed out as
 * plain pointers that the caller does not own. A missing service generally reads as no answer
 * rather than an error.
 */
#include "GameplayScope/Services/GameplayTutorialBoardService.h"

#include <limits>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/ObstacleService.h"
#include "GameplayScope/Services/WordPathSearchResult.h"
#include "GameplayScope/Services/WordPathService.h"
#include "engine/scene/GameObject.h"

void GameplayTutorialBoardService::DeclareMembers(InjectionMembers& members) {
    members.Of<GameplayTutorialBoardService, VorelService>()
        .Inject(_wordPathService)
        .Inject(_obstacleService)
        .Inject(_objectiveService)
        .Inject(_gridManager);
}

void GameplayTutorialBoardService::Reset() {
    VorelService::Reset();
    _highlightedLetters.clear();
}

bool GameplayTutorialBoardService::TryGetClosedCurtainObstacle(CurtainObstacle*& curtain) const {
    // Nulled first, so a missing obstacle service cannot leave an old pointer with the caller.
    curtain = nullptr;
    return _obstacleService != nullptr && _obstacleService->TryGetClosedCurtainObstacle(curtain);
}

engine::Vector3 GameplayTutorialBoardService::GetCurtainCenter(const CurtainObstacle& curtain) const {
    // The mean over every covered cell, letter or not; a curtain over nothing stands where its
    // drawing does, at the grid.
    if (_gridManager == nullptr) return {};
    const std::vector<Vorel2Int>& cells = curtain.CoveredCells();
    if (cells.empty()) return _gridManager->GetGridWorldPosition();
    engine::Vector3 sum{};
    for (const Vorel2Int& cell : cells) {
        const engine::Vector3 p = _gridManager->GetCellWorldPosition(cell);
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
    }
    // Cells at x 0, 1 and 5 give 2, so the centre leans towards the crowded side; the middle of
    // the extent would be 2.5.
    const float n = static_cast<float>(cells.size());
    return {sum.x / n, sum.y / n, sum.z / n};
}

// Goes through the target words in display order, drops those that are collected, have no path
// letters or have a covered tile, and keeps the one whose mean tile position lies nearest the
// curtain's centre.
bool GameplayTutorialBoardService::TryGetNearestCollectableWord(const CurtainObstacle* curtain, std::u16string& word) {
    word.clear();
    if (curtain == nullptr || _gridManager == nullptr || _gridManager->Grid() == nullptr) return false;
    const engine::Vector3 centre = GetCurtainCenter(*curtain);
    float best = std::numeric_limits<float>::max();
    for (const std::u16string& candidate : _gridManager->GetTargetWordsInDisplayOrder()) {
        if (_objectiveService != nullptr && _objectiveService->IsCollected(candidate)) continue;
        // The buffer is a member reused for each candidate and cleared by the callee, so its
        // contents hold only until the next candidate or call.
        if (!TryGetWordPathLetters(candidate, _nearestWordLettersBuffer)) continue;
        if (!AreAllPathLettersUncovered(_nearestWordLettersBuffer)) continue;
        const engine::Vector3 c = GetWordLettersCenter(_nearestWordLettersBuffer);
        const float dx = c.x - centre.x;
        const float dy = c.y - centre.y;
        const float dz = c.z - centre.z;
        // The squared distance is enough for comparing and saves the root: offsets (3, 4, 0) and
        // (0, 6, 0) give 25 and 36, in the same order as 5 and 6.
        const float distance = dx * dx + dy * dy + dz * dz;
        if (distance < best) {  // strict: on a tie the earlier word stays
            best = distance;
            word = candidate;
        }
    }
    // The word was cleared at the top, so text in it means that some candidate was chosen.
    return !word.empty();
}

bool GameplayTutorialBoardService::TryGetHighestUsageWordLetter(WordLetter*& letter) const {
    letter = nullptr;
    const WordGrid* grid = _gridManager != nullptr ? _gridManager->Grid() : nullptr;
    if (grid == nullptr || _gridManager->IsGridEmpty()) return false;
    int best = std::numeric_limits<int>::min();
    for (int y = 0; y < grid->Height(); ++y) {
        for (int x = 0; x < grid->Width(); ++x) {
            WordLetter* candidate = nullptr;
            if (!_gridManager->TryGetWordLetterAtCell({x, y}, candidate) || candidate == nullptr) continue;
            // A broken tile's cell is hidden; without a drawn cell its shown state stands in.
            const engine::Transform* view = _gridManager->GetWordCellTransform(*candidate->Cell());
            if (view != nullptr ? !view->GetGameObject().ActiveInHierarchy() : !candidate->Cell()->IsActive()) continue;
            // Rows are scanned upwards: on a tie a higher row wins, within a row the first stays.
            const int count = candidate->UsageCount();
            // The null test comes first because it lets the first candidate in and guards the
            // Cell() call at the end. With equal counts at (0, 1), (2, 1) and (1, 4), the first is
            // taken, the second is refused for lying on the same row, and the third replaces it.
            if (letter == nullptr || count > best || (count == best && y > letter->Cell()->Index().Y)) {
                best = count;
                letter = candidate;
            }
        }
    }
    return letter != nullptr;
}

void GameplayTutorialBoardService::ClearWordHighlight() {
    for (WordLetter* letter : _highlightedLetters) {
        if (letter != nullptr) letter->SetState(WordLetterState::Default);
    }
    _highlightedLetters.clear();
}

// Without a path service the answer is no, here and in the two right-to-left checks below.
bool GameplayTutorialBoardService::HasHorizontalPath(const std::u16string& word) const {
    return _wordPathService != nullptr && _wordPathService->HasHorizontalPath(word);
}

bool GameplayTutorialBoardService::HasRightToLeftPath(const std::u16string& word) const {
    return _wordPathService != nullptr && _wordPathService->HasRightToLeftHorizontalPath(word);
}

bool GameplayTutorialBoardService::HasRightToLeftPathOnRow(const std::u16string& word, int rowY) const {
    return _wordPathService != nullptr && _wordPathService->HasRightToLeftHorizontalPathOnRow(word, rowY);
}

int GameplayTutorialBoardService::GetMiddleGridRow() const {
    const WordGrid* grid = _gridManager != nullptr ? _gridManager->Grid() : nullptr;
    if (grid == nullptr || grid->Height() <= 0) return 0;
    // Integer division: 7 rows give row 3, the exact middle, and 6 rows also give 3, the upper of
    // the two middle rows. The 0 returned for a missing grid looks the same as a real row 0.
    return grid->Height() / 2;
}

// Adds to the list without clearing it, so callers clear it first. Cells without a letter are
// skipped, which can leave fewer letters than the path has cells, in path order.
void GameplayTutorialBoardService::AppendPathLetters(const WordPath* path, std::vector<WordLetter*>& letters) const {
    if (path == nullptr || _gridManager == nullptr || _gridManager->Grid() == nullptr) return;
    for (const Vorel2Int& cell : *path) {
        WordLetter* letter = nullptr;
        if (_gridManager->TryGetWordLetterAtCell(cell, letter) && letter != nullptr) letters.push_back(letter);
    }
}

bool GameplayTutorialBoardService::TryGetWordPathLetters(const std::u16string& word, std::vector<WordLetter*>& letters) const {
    letters.clear();
    const WordPath* path = nullptr;
    // The tutorial path is the starting point: when the service has none for the word, the other
    // paths are not tried.
    if (_wordPathService == nullptr || !_wordPathService->TryGetTutorialPath(word, path)) return false;
    // A tile of the tutorial path may have broken under an earlier word while the word kept
    // another path; pointing at the broken path would leave the forced word impossible.
    if (!IsPathLive(path) && _wordPathService->CurrentResult() != nullptr) {
        for (const WordPath& other : _wordPathService->CurrentResult()->GetPaths(word)) {
            if (IsPathLive(&other) && !_wordPathService->IsPathBlocked(&other)) {
                path = &other;
                break;
            }
        }
    }
    AppendPathLetters(path, letters);
    return !letters.empty();
}

// One missing or broken letter is enough to fail the whole path, and an empty path is not live
// either. AppendPathLetters is looser and merely skips cells without a letter.
bool GameplayTutorialBoardService::IsPathLive(const WordPath* path) const {
    if (path == nullptr || path->empty() || _gridManager == nullptr) return false;
    for (const Vorel2Int& cell : *path) {
        WordLetter* letter = nullptr;
        if (!_gridManager->TryGetWordLetterAtCell(cell, letter) || letter == nullptr || !letter->IsLive()) return false;
    }
    return true;
}

bool GameplayTutorialBoardService::TryGetRightToLeftWordPathLetters(const std::u16string& word,
                                                                    std::vector<WordLetter*>& letters) const {
    letters.clear();
    const WordPath* path = nullptr;
    // Takes the path as the service gives it; unlike TryGetWordPathLetters, it does not look for
    // another one when a tile is broken.
    if (_wordPathService != nullptr && _wordPathService->TryGetRightToLeftHorizontalPath(word, path)) {
        AppendPathLetters(path, letters);
    }
    return !letters.empty();
}

bool GameplayTutorialBoardService::TryGetWordPathTransforms(const std::u16string& word,
                                                            std::vector<engine::Transform*>& transforms) const {
    transforms.clear();
    std::vector<WordLetter*> letters;
    // Success also proves that the grid manager is set, since AppendPathLetters adds nothing
    // without it. The loop below relies on that and uses it unchecked.
    if (!TryGetWordPathLetters(word, letters)) return false;
    for (WordLetter* letter : letters) {
        WordLetterVisualController* view =
            letter->Cell() != nullptr ? _gridManager->GetTileView(letter->Cell()->Index()) : nullptr;
        // Tiles without a view are left out, so the list can be shorter than the word; the method
        // fails only when no view is found at all.
        if (view != nullptr) transforms.push_back(&view->GetGameObject().GetTransform());
    }
    return !transforms.empty();
}

bool GameplayTutorialBoardService::AreAllPathLettersUncovered(const std::vector<WordLetter*>& letters) const {
    // An empty list would otherwise pass the loop and count as uncovered, although there is no
    // tile to point at.
    if (letters.empty()) return false;
    for (const WordLetter* letter : letters) {
        if (letter == nullptr || letter->Cell() == nullptr) continue;
        // One covered tile rules the word out. Without an obstacle service nothing counts as
        // covered.
        if (_obstacleService != nullptr && _obstacleService->IsCellCovered(letter->Cell()->Index())) return false;
    }
    return true;
}

engine::Vector3 GameplayTutorialBoardService::GetWordLettersCenter(const std::vector<WordLetter*>& letters) const {
    engine::Vector3 sum{0.0f, 0.0f, 0.0f};
    int count = 0;
    for (const WordLetter* letter : letters) {
        if (letter == nullptr || _gridManager == nullptr) continue;
        const engine::Vector3 p = _gridManager->GetLetterWorldPosition(*letter);
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
        // Counts just the letters that were added up, so a null entry does not pull the mean
        // towards the origin: letters at x 2 and 4 beside a null give 3, not 2.
        ++count;
    }
    // With nothing counted the zero vector is returned, which also avoids dividing by zero.
    if (count == 0) return sum;
    return {sum.x / static_cast<float>(count), sum.y / static_cast<float>(count), sum.z / static_cast<float>(count)};
}
