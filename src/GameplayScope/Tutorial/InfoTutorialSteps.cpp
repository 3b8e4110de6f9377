/*
 * Runs the explaining steps as pairs: Begin locks input, raises the subject through the host's
 * spotlight and shows a popup, and OnGotIt undoes this, stores the progress and ends the step.
 * What follows waits for the popup's hide callback. Callbacks that run after FinishStep capture
 * the host and not the step, so they do not need the step to be alive. Callbacks that do use the
 * step are wrapped by its lifetime token, which End renews to cancel them.
 */
#include "GameplayScope/Tutorial/InfoTutorialSteps.h"

#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/GameplayTutorialStep.h"
#include "ApplicationScope/Managers/ITutorialBoard.h"
#include "ApplicationScope/Managers/TutorialBoardSpotlight.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Tutorial/ForcedWordTutorialStep.h"

namespace Keys = PlayerConfigKeyConstants;

// ---- usage count ----

void UsageCountTutorialStep::Begin() {
    _host.ClearWrongMoveHint();
    _host.LockGameplayUIInput();
    TutorialBoardSpotlight& spotlight = _host.Spotlight();
    // Whatever an earlier step left raised or highlighted is put back first, so that only the
    // counted tile stands out.
    spotlight.ReturnHand();
    spotlight.ClearHighlight();
    spotlight.RestoreLetters();
    spotlight.RaiseUsageCountLetter();
    _host.LockGameplayInputForTransition();
    _host.ShowTutorialPopup(TutorialPopupStep::UsageCountInfo);
}

void UsageCountTutorialStep::OnGotIt() {
    // Copied to a local because the hide callback runs after FinishStep and must not reach the
    // host through this step.
    ITutorialStepHost* host = &_host;
    host->Spotlight().RestoreUsageCountLetter();
    host->UnlockGameplayUIInput();
    host->UnlockGameplayInputForTransition();
    host->Spotlight().ClearHighlight();
    host->Store(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, static_cast<int>(GameplayTutorialStep::Completed));
    host->FinishStep(*this);
    host->HideTutorialPopup([host] {
        TutorialBoardSpotlight& spotlight = host->Spotlight();
        spotlight.RestoreLetters();
        spotlight.RestoreUsageCountLetter();
        // The board is let go last, after the letters have been restored.
        spotlight.SetBoard(nullptr);
    });
}

// ---- curtain count ----

void CurtainCountTutorialStep::Begin() {
    _host.ClearWrongMoveHint();
    // ForcedWords returns a reference, so the word needs a list that lives in the step. Without a
    // following word the list stays empty.
    if (!_followingWord.empty()) _followingWords = {_followingWord};
    _host.LockGameplayUIInput();
    _host.LockGameplayInputForTransition();
    TutorialBoardSpotlight& spotlight = _host.Spotlight();
    spotlight.ReturnHand();
    spotlight.ClearHighlight();
    spotlight.RestoreLetters();
    spotlight.RaiseCurtain(_curtain);
    // The selection colour of the active chapter background.
    ITutorialBoard* board = _host.Board();
    if (_curtain != nullptr && !_curtain->IsOpen() && board != nullptr) {
        _curtain->SetTutorialCircleVisible(true, board->GetSelectionColor().BaseColor);
    }
    // Completed is stored by OnGotIt only when no word follows; otherwise the phase is still
    // InProgress when the word's step takes over.
    _host.Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::InProgress));
    _host.ShowTutorialPopup(TutorialPopupStep::CurtainCountInfo);
}

void CurtainCountTutorialStep::OnGotIt() {
    // A second press while the popup is hiding would otherwise unlock input again and hand over
    // twice.
    if (_isWaitingForWord) return;
    ITutorialStepHost* host = &_host;
    host->UnlockGameplayUIInput();
    host->UnlockGameplayInputForTransition();
    // Asks the spotlight instead of using _curtain: if no curtain is raised any more, or it has
    // opened meanwhile, the step ends without its word.
    CurtainObstacle* curtain = host->Spotlight().RaisedCurtain();
    if (!_followingWord.empty() && curtain != nullptr && !curtain->IsOpen()) {
        // The number is explained; now the word that opens the curtain.
        _isWaitingForWord = true;
        // FinishStep is not called on this path. The step has to survive until the popup is gone,
        // since the callback reads its members; if End comes first, the guard drops the callback
        // and no word begins.
        host->HideTutorialPopup(_alive.Guard([this, curtain] {
            curtain->SetTutorialCircleVisible(false, engine::ui::Color::White());
            _host.HandOver(*this, ForcedWordTutorialStep::CurtainWord(_host, *curtain, _followingWord, true));
        }));
        return;
    }
    host->Spotlight().RestoreCurtain();
    host->Store(Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, static_cast<int>(TutorialPhaseEnum::Completed));
    host->FinishStep(*this);
    host->HideTutorialPopup([host] { ContinueAfterCurtain(*host); });
}

// Each attempt is made only if the one before left no tutorial active, so at most one of them
// takes the board. Without a board the backward word is skipped and the boosters are tried
// directly.
void CurtainCountTutorialStep::ContinueAfterCurtain(ITutorialStepHost& host) {
    if (ITutorialBoard* board = host.Board()) host.TryStartBackwardWordTutorial(*board);
    if (!host.IsAnyTutorialActive()) host.TryStartBoosterTutorials();
    if (!host.IsAnyTutorialActive()) host.Spotlight().SetBoard(nullptr);
}

// ---- daily gem ----

void DailyPuzzleGemInfoTutorialStep::Begin() {
    if (!_afterFirstWord) {
        ShowGem();
        return;
    }
    _host.LockGameplayUIInput();
    _host.LockGameplayInputForTransition();
    // The callback drops the task handle before showing the gem, so a later End has no finished
    // task to stop.
    _startTask = _host.StartDelayedAction(TutorialManager::DAILY_PUZZLE_GEM_INFO_START_DELAY, _alive.Guard([this] {
        _startTask.reset();
        ShowGem();
    }));
    // If no delayed task could be started, the gem is shown at once. Otherwise input would stay
    // locked with no popup to unlock it.
    if (!_startTask) ShowGem();
}

void DailyPuzzleGemInfoTutorialStep::ShowGem() {
    _host.LockGameplayUIInput();
    _host.LockGameplayInputForTransition();
    TutorialBoardSpotlight& spotlight = _host.Spotlight();
    spotlight.ReturnHand();
    spotlight.ClearHighlight();
    spotlight.RestorePlayArea();
    if (ITutorialBoard* board = _host.Board()) {
        // The rule has to be set before the refresh for the gem to be placed by it, and the cell
        // is raised only afterwards. OnGotIt sets the rule back to Random.
        board->SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule::BottomRow);
        board->RefreshDailyPuzzleCurrency();
    }
    spotlight.RaiseGemCell();
    _host.ShowTutorialPopup(TutorialPopupStep::DailyPuzzleGemInfo);
}

void DailyPuzzleGemInfoTutorialStep::OnGotIt() {
    ITutorialStepHost* host = &_host;
    // Cancels a delayed start that is still pending, so the gem cannot be raised after the step is
    // done.
    End();
    host->UnlockGameplayUIInput();
    host->UnlockGameplayInputForTransition();
    host->Spotlight().RestoreGemCell();
    if (ITutorialBoard* board = host->Board()) board->SetDailyPuzzleGemPlacementRule(DailyPuzzleGemPlacementRule::Random);
    host->Store(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, static_cast<int>(DailyPuzzleTutorialStep::Completed));
    host->FinishStep(*this);
    host->HideTutorialPopup([host] {
        host->Spotlight().SetBoard(nullptr);
        host->TryStartBoosterTutorials();
    });
}

// Can be called repeatedly: the handle is cleared after the stop, and renewing the token only
// invalidates callbacks guarded before.
void DailyPuzzleGemInfoTutorialStep::End() {
    if (_startTask) _startTask->Stop();
    _startTask.reset();
    _alive.Renew();
}
