#pragma once
#include <string>
#include <vector>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Services/WordPathSearchResult.h"
#include "engine/scene/Vector3.h"

class CurtainObstacle;
class GridManager;
class ObjectiveService;
class ObstacleService;
class WordLetter;
class WordPathService;
namespace engine {
class Transform;
}

// The tutorials' questions about the board: which word to force, where a closed curtain is,
// which tile to point at, and the tiles along a word's tutorial path. Main thread only.
class GameplayTutorialBoardService final : public VorelService {
public:
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override { VorelService::Initialize(); }
    void Reset() override;

    bool TryGetClosedCurtainObstacle(CurtainObstacle*& curtain) const;
    bool TryGetNearestCollectableWord(const CurtainObstacle* curtain, std::u16string& word);
    bool TryGetHighestUsageWordLetter(WordLetter*& letter) const;
    void HighlightWord(const std::u16string& word) { (void)word; }
    void ClearWordHighlight();
    bool HasHorizontalPath(const std::u16string& word) const;
    bool HasRightToLeftPath(const std::u16string& word) const;
    bool HasRightToLeftPathOnRow(const std::u16string& word, int rowY) const;
    int GetMiddleGridRow() const;
    bool TryGetWordPathLetters(const std::u16string& word, std::vector<WordLetter*>& letters) const;
    bool TryGetRightToLeftWordPathLetters(const std::u16string& word, std::vector<WordLetter*>& letters) const;
    bool TryGetWordPathTransforms(const std::u16string& word, std::vector<engine::Transform*>& transforms) const;
    bool AreAllPathLettersUncovered(const std::vector<WordLetter*>& letters) const;
    engine::Vector3 GetWordLettersCenter(const std::vector<WordLetter*>& letters) const;
    // The mean world position of the tiles under the curtain; zero when none stands there.
    engine::Vector3 GetCurtainCenter(const CurtainObstacle& curtain) const;

private:
    bool IsPathLive(const WordPath* path) const;
    void AppendPathLetters(const WordPath* path, std::vector<WordLetter*>& letters) const;

    WordPathService* _wordPathService = nullptr;    // injected
    ObstacleService* _obstacleService = nullptr;    // injected
    ObjectiveService* _objectiveService = nullptr;  // injected
    GridManager* _gridManager = nullptr;            // injected

    std::vector<WordLetter*> _highlightedLetters;
    std::vector<WordLetter*> _nearestWordLettersBuffer;
};
