#pragma once
#include "ApplicationScope/Managers/ITutorialStep.h"
#include "Core/ScopeSystem/VorelService.h"

// The gameplay's tutorial steps, built on the level's board: which words a step forces is read
// from the board here. Holds nothing; registered by the application scope for the tutorial manager.
class GameplayTutorialSteps final : public VorelService, public ITutorialStepFactory {
public:
    std::shared_ptr<ITutorialStep> GameplayWords(ITutorialStepHost& host, ITutorialBoard& board,
                                                 const std::vector<std::u16string>& collectedTargetWords) override;
    std::shared_ptr<ITutorialStep> UsageCount(ITutorialStepHost& host, ITutorialBoard& board) override;
    std::shared_ptr<ITutorialStep> DailyPuzzleWord(ITutorialStepHost& host, ITutorialBoard& board) override;
    std::shared_ptr<ITutorialStep> DailyPuzzleGemInfo(ITutorialStepHost& host, ITutorialBoard& board) override;
    std::shared_ptr<ITutorialStep> Curtain(ITutorialStepHost& host, ITutorialBoard& board, bool countOnly) override;
    std::shared_ptr<ITutorialStep> BackwardWord(ITutorialStepHost& host, ITutorialBoard& board) override;
    std::shared_ptr<ITutorialStep> ExtraWord(ITutorialStepHost& host) override;
    std::shared_ptr<ITutorialStep> Booster(ITutorialStepHost& host, BoosterType boosterType) override;

    // The level-1 words: first one with a horizontal path (else the first shown), second the last
    // shown, third the first of the rest.
    static std::vector<std::u16string> ChooseGameplayWords(const ITutorialBoard& board);
};
