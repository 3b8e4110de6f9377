#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/Managers/ITutorialStep.h"
#include "engine/core/LifetimeToken.h"

class CurtainObstacle;

// Steps that explain one thing on the board with the popup's "Got it": the board stays locked
// until the button is pressed.

// Level 2: the tile with the highest usage count, raised with its circle.
class UsageCountTutorialStep final : public ITutorialStep {
public:
    explicit UsageCountTutorialStep(ITutorialStepHost& host) : _host(host) {}

    TutorialStepKind Kind() const override { return TutorialStepKind::UsageCount; }
    void Begin() override;
    void OnGotIt() override;
    void End() override {}

private:
    ITutorialStepHost& _host;
};

// The curtain's number. With a following word (a word that would open the curtain at once) the
// number comes first and the word's step follows once the popup is gone.
class CurtainCountTutorialStep final : public ITutorialStep {
public:
    CurtainCountTutorialStep(ITutorialStepHost& host, CurtainObstacle* curtain, std::u16string followingWord = {})
        : _host(host), _curtain(curtain), _followingWord(std::move(followingWord)) {}

    TutorialStepKind Kind() const override { return TutorialStepKind::CurtainCount; }
    void Begin() override;
    void OnGotIt() override;
    void End() override { _alive.Renew(); }
    bool IsActive() const override { return !_isWaitingForWord; }
    const std::vector<std::u16string>& ForcedWords() const override { return _followingWords; }

    // What follows the curtain's tutorial: the backward word, else the boosters; the board is
    // let go when nothing runs.
    static void ContinueAfterCurtain(ITutorialStepHost& host);

private:
    ITutorialStepHost& _host;
    CurtainObstacle* _curtain = nullptr;
    std::u16string _followingWord;
    std::vector<std::u16string> _followingWords;
    bool _isWaitingForWord = false;  // the count is done; its popup goes before the word begins
    engine::LifetimeToken _alive;
};

// The daily level's gem, after its first word: raised with its cell once the board settled.
class DailyPuzzleGemInfoTutorialStep final : public ITutorialStep {
public:
    // afterFirstWord: the gem shows after a short delay (the collected word's letters fly first).
    DailyPuzzleGemInfoTutorialStep(ITutorialStepHost& host, bool afterFirstWord) : _host(host), _afterFirstWord(afterFirstWord) {}

    TutorialStepKind Kind() const override { return TutorialStepKind::DailyPuzzleGemInfo; }
    void Begin() override;
    void OnGotIt() override;
    void End() override;

private:
    void ShowGem();

    ITutorialStepHost& _host;
    bool _afterFirstWord = false;
    std::shared_ptr<VorelTask> _startTask;
    engine::LifetimeToken _alive;
};
