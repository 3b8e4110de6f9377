#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/Managers/ITutorialStep.h"
#include "engine/core/LifetimeToken.h"

class CurtainObstacle;
class ITutorialBoard;
class WordLetter;

// A step that lets exactly one word be collected: the first-play words of level 1 (in turn, the
// first two with popup and raised tiles, the third without), the daily level's first word, a
// word read right to left, or the word beside a curtain. It shows the word's path with the
// looping hand and hands over to the step that explains what followed (the gem, the count).
class ForcedWordTutorialStep final : public ITutorialStep {
public:
    // words: the forced words in turn; index: the one to start with.
    ForcedWordTutorialStep(ITutorialStepHost& host, TutorialStepKind kind, std::vector<std::u16string> words, int index = 0);
    // The curtain's word; afterCount when its count was explained first.
    static std::shared_ptr<ForcedWordTutorialStep> CurtainWord(ITutorialStepHost& host, CurtainObstacle& curtain,
                                                               std::u16string word, bool afterCount);

    TutorialStepKind Kind() const override { return _kind; }
    void Begin() override;
    void OnWordCollectStarted(const std::u16string& word) override;
    void OnWordCollected(const std::u16string& word) override;
    void Persist(const std::vector<std::u16string>& collectedTargetWords) override;
    void End() override;

    const std::u16string& AllowedWord() const override { return _allowedWord; }
    const std::vector<std::u16string>& ForcedWords() const override { return _forcedWords; }
    int ForcedWordIndex() const override { return _index; }
    void RefreshWordHighlight() override;

    // The level's first uncollected forced word; the count of words when every one is in.
    static int FirstUncollected(const std::vector<std::u16string>& words, const std::vector<std::u16string>& collected);

private:
    bool IsGameplayWord() const { return _kind == TutorialStepKind::GameplayWords; }
    bool IsOverlayWord() const;  // the gameplay words shown with popup and raised tiles
    void BeginWord(bool delayHandForLevelOpen);
    void BeginCurtainWord();
    void FinishWords();
    void CompleteDailyPuzzleWord();
    void CompleteBackwardWord();
    void CompleteCurtainWordAfterCount();

    // ---- the hand ----
    void ShowPathVisualsForAllowedWord();
    bool FillAllowedWordPath(std::vector<WordLetter*>& letters) const;
    bool ShouldStartHandAtOnce() const;
    void StartDelayedHand(float delaySeconds);
    void StopPendingHandStart();
    void RaiseForcedWordLetters();

    ITutorialStepHost& _host;
    TutorialStepKind _kind;
    std::vector<std::u16string> _forcedWords;
    int _index = 0;
    std::u16string _allowedWord;
    bool _delayHandForLevelOpen = false;
    CurtainObstacle* _curtain = nullptr;  // the curtain beside the word
    bool _isAfterCount = false;
    std::vector<WordLetter*> _handLetters;
    std::shared_ptr<VorelTask> _handStartTask;
    engine::LifetimeToken _alive;
};
