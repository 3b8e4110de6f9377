/*
 * Turns the current state of a level's board into the tutorial step that fits it. Methods that
 * depend on a word or a curtain look for it on the board and return nullptr when there is none,
 * while the others simply build their step. Nothing is kept between calls, so each call judges the
 * board as it is at that moment. The steps are returned without being begun; that is left to the
 * caller.
 */
#include "GameplayScope/Tutorial/GameplayTutorialSteps.h"

#include "ApplicationScope/Managers/ITutorialBoard.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Tutorial/ForcedWordTutorialStep.h"
#include "GameplayScope/Tutorial/InfoTutorialSteps.h"
#include "GameplayScope/Tutorial/PanelTutorialSteps.h"

// Picks up to three words, all different, and fewer when the level has fewer. For a display order
// A, B, C, D where only B has a horizontal path, the result is B, D, A. If only D has one, the
// result is D, A, B.
std::vector<std::u16string> GameplayTutorialSteps::ChooseGameplayWords(const ITutorialBoard& board) {
    std::vector<std::u16string> words;
    const std::vector<std::u16string> order = board.GetTargetWordsInDisplayOrder();
    if (order.empty()) return words;
    std::u16string first = order.front();
    for (const std::u16string& word : order) {
        if (board.HasHorizontalTutorialPath(word)) {
            first = word;
            break;
        }
    }
    words.push_back(first);
    if (order.size() == 1) return words;
    std::u16string second;
    // When the last shown word is already the first pick, the earliest other word takes its place,
    // so the same word is not forced twice.
    if (order.back() != first) {
        second = order.back();
    } else {
        for (const std::u16string& word : order) {
            if (word != first) {
                second = word;
                break;
            }
        }
    }
    // Still empty when no entry differs from the first pick; the tutorial then has a single word.
    if (second.empty()) return words;
    words.push_back(second);
    for (const std::u16string& word : order) {
        if (word != first && word != second) {
            words.push_back(word);
            break;
        }
    }
    return words;
}

std::shared_ptr<ITutorialStep> GameplayTutorialSteps::GameplayWords(ITutorialStepHost& host, ITutorialBoard& board,
                                                                    const std::vector<std::u16string>& collectedTargetWords) {
    std::vector<std::u16string> words = ChooseGameplayWords(board);
    if (words.empty()) return nullptr;
    // The index is worked out in its own statement because the next one moves the list away. It
    // equals the size of the list when all the words are already collected.
    const int index = ForcedWordTutorialStep::FirstUncollected(words, collectedTargetWords);
    return std::make_shared<ForcedWordTutorialStep>(host, TutorialStepKind::GameplayWords, std::move(words), index);
}

std::shared_ptr<ITutorialStep> GameplayTutorialSteps::UsageCount(ITutorialStepHost& host, ITutorialBoard&) {
    return std::make_shared<UsageCountTutorialStep>(host);
}

std::shared_ptr<ITutorialStep> GameplayTutorialSteps::DailyPuzzleWord(ITutorialStepHost& host, ITutorialBoard& board) {
    std::u16string word = board.GetDailyPuzzleTutorialForcedWord();
    if (word.empty()) return nullptr;
    return std::make_shared<ForcedWordTutorialStep>(host, TutorialStepKind::DailyPuzzleWord,
                                                    std::vector<std::u16string>{std::move(word)});
}

std::shared_ptr<ITutorialStep> GameplayTutorialSteps::DailyPuzzleGemInfo(ITutorialStepHost& host, ITutorialBoard&) {
    // With false the gem is shown as soon as the step begins, without the delay used after a first
    // word.
    return std::make_shared<DailyPuzzleGemInfoTutorialStep>(host, false);
}

// Chooses between three openings. With countOnly, or without a collectable word near the curtain,
// the number is explained alone. With 1 word remaining the number comes first and the word
// follows; with 3 remaining the forced word comes first.
std::shared_ptr<ITutorialStep> GameplayTutorialSteps::Curtain(ITutorialStepHost& host, ITutorialBoard& board, bool countOnly) {
    CurtainObstacle* curtain = nullptr;
    if (!board.TryGetClosedCurtainObstacle(curtain) || curtain == nullptr) return nullptr;
    // Reached only with a closed curtain in hand, so a nullptr result leaves the host's board as
    // it was.
    host.HoldBoard(board);
    if (!countOnly) {
        std::u16string word;
        if (board.TryGetNearestCollectableTutorialWord(curtain, word) && !word.empty()) {
            // A word that opens the curtain would take its number away before it is explained:
            // then the number comes first and the word after it.
            if (curtain->RemainingTargetWordCount() <= 1) {
                return std::make_shared<CurtainCountTutorialStep>(host, curtain, std::move(word));
            }
            return ForcedWordTutorialStep::CurtainWord(host, *curtain, std::move(word), false);
        }
    }
    return std::make_shared<CurtainCountTutorialStep>(host, curtain);
}

std::shared_ptr<ITutorialStep> GameplayTutorialSteps::BackwardWord(ITutorialStepHost& host, ITutorialBoard& board) {
    const std::vector<std::u16string> order = board.GetTargetWordsInDisplayOrder();
    if (order.empty()) return nullptr;
    // A word on the middle row first, else the first that reads right to left.
    const int middleRow = board.GetMiddleGridRow();
    std::u16string chosen;
    std::u16string firstCandidate;
    // One pass finds both choices. If A and C read right to left but only C does so on the middle
    // row, firstCandidate becomes A and chosen becomes C. Without C, A is used.
    for (const std::u16string& word : order) {
        if (board.IsTargetWordCollected(word) || !board.HasRightToLeftTutorialPath(word)) continue;
        if (firstCandidate.empty()) firstCandidate = word;
        if (board.HasRightToLeftTutorialPathOnRow(word, middleRow)) {
            chosen = word;
            break;
        }
    }
    if (chosen.empty()) chosen = firstCandidate;
    if (chosen.empty()) return nullptr;
    host.HoldBoard(board);
    return std::make_shared<ForcedWordTutorialStep>(host, TutorialStepKind::BackwardWord,
                                                    std::vector<std::u16string>{std::move(chosen)});
}

std::shared_ptr<ITutorialStep> GameplayTutorialSteps::ExtraWord(ITutorialStepHost& host) {
    return std::make_shared<ExtraWordTutorialStep>(host);
}

std::shared_ptr<ITutorialStep> GameplayTutorialSteps::Booster(ITutorialStepHost& host, BoosterType boosterType) {
    return std::make_shared<BoosterTutorialStep>(host, boosterType);
}
