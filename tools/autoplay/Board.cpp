/*
 * Plays an open board by dragging target words until the level is won, the gameplay scope goes
 * away or a fault ends the attempt. Each round of PlayBoard waits for input through WaitForBoard,
 * asks NextPlayableWord for a word and its cells, turns the cells into screen points, drags
 * through them and checks that the pending list shrank. Stepping frames can end the scene, so the
 * scope is fetched again from the session after waits. Some faults stop play at once, while a
 * covered tile is only noted and the drag still goes ahead.
 */
#include "Board.h"

#include <cmath>

#include <fmt/format.h>

#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "Session.h"
#include "Touch.h"
#include "engine/io/TextUtf.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace autoplay {

namespace {

// The budget for the board to unlock, for a move to play out and for the win to follow the last
// word.
constexpr int SETTLE_FRAMES = 900;

engine::Vector2 ToScreen(engine::ui::Camera* camera, engine::Vector3 world) {
    return engine::ui::RectTransformUtility::WorldToScreenPoint(camera, world);
}

// A touch target the size of the screen is a backdrop (the board's own catcher, a dimming
// layer that is not shown); anything smaller drawn over a tile hides it from the player.
bool CoversScreen(const engine::GameObject& object) {
    // An object without a RectTransform has no screen rectangle to measure, so it is treated as a
    // backdrop and never reported as hiding a tile.
    const auto* rect = dynamic_cast<const engine::ui::RectTransform*>(&object.GetTransform());
    if (rect == nullptr) return true;
    const auto corners = rect->GetWorldCorners();
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(const_cast<engine::GameObject&>(object));
    engine::ui::Camera* camera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
    // Two opposite corners are enough for the size, and fabs makes their order irrelevant.
    const engine::Vector2 a = ToScreen(camera, corners[0]);
    const engine::Vector2 c = ToScreen(camera, corners[2]);
    const float width = std::fabs(c.x - a.x);
    const float height = std::fabs(c.y - a.y);
    // Both sides must reach 90 percent. On a 1000 by 2000 screen a 950 by 1700 panel fails on
    // height (1700 < 1800) and so counts as an obstacle.
    return width >= 0.9f * static_cast<float>(engine::Screen::Width()) &&
           height >= 0.9f * static_cast<float>(engine::Screen::Height());
}

std::string PendingList(GameplayScope& scope) {
    std::string list;
    for (const std::u16string& word : scope.GetObjectiveService().PendingTargetWords()) {
        list += (list.empty() ? "" : ", ") + engine::text::Utf16ToUtf8(word);
    }
    return list;
}

// The word a player would swipe next: the one a tutorial forces, along the tiles it points at;
// otherwise the first pending word with a path over live tiles under no closed curtain.
std::pair<std::u16string, WordPath> NextPlayableWord(GameplayScope& scope) {
    const GridManager& grid = scope.GetGridManager();
    const WordPathService& paths = scope.GetWordPathService();
    const WordPathSearchResult* result = paths.CurrentResult();
    // An empty pair stands for no playable word; PlayBoard recognises it by the empty path.
    if (result == nullptr) return {};
    const auto* tutorial = scope.GetDependencyInjector().GetDependency<TutorialManager>();
    if (tutorial != nullptr && tutorial->IsForcedCollectionActive()) {
        std::vector<WordLetter*> letters;
        WordPath cells;
        // The player follows the hand: the raised tiles when there are any (the backward word's
        // right-to-left path), else the board's tutorial path.
        bool found = false;
        if (!tutorial->RaisedTutorialLetters().empty()) {
            letters = tutorial->RaisedTutorialLetters();
            found = true;
        } else if (tutorial->IsBackwardWordStepActive()) {
            found = grid.TryGetRightToLeftTutorialWordPathLetters(tutorial->AllowedWord(), letters);
        } else {
            found = grid.TryGetTutorialWordPathLetters(tutorial->AllowedWord(), letters);
        }
        // If the forced word has no tutorial path, the search falls through to the ordinary
        // pending words. The tutorial may then refuse the drag, which PlayBoard explains in its
        // fault.
        if (found) {
            for (const WordLetter* letter : letters) cells.push_back(letter->Cell()->Index());
            return {tutorial->AllowedWord(), cells};
        }
    }
    // Words are tried in pending order and paths in result order, and the first fully live one
    // wins. One missing, dead or inactive cell rules out the whole path, since live cannot become
    // true again.
    for (const std::u16string& word : scope.GetObjectiveService().PendingTargetWords()) {
        for (const WordPath& path : result->GetPaths(word)) {
            bool live = !path.empty() && !paths.IsPathBlocked(&path);
            for (const Vorel2Int& cell : path) {
                WordLetter* letter = nullptr;
                live = live && grid.TryGetWordLetterAtCell(cell, letter) && letter->IsLive() && letter->Cell()->IsActive();
            }
            if (live) return {word, path};
        }
    }
    return {};
}

}  // namespace

// Returns true when the board takes input, but also when the gameplay scope has gone, so the
// caller must fetch the scope again and test it for null.
bool WaitForBoard(Session& session, Touch* touch, std::vector<std::string>& faults) {
    // A tutorial step that waits for its "Got it" is read and dismissed, as a player would; an
    // intro (the bonus level's) holds the board until it has played.
    int gotItTaps = 0;
    // Counts passes, not frames: a pass that taps Got it can spend up to 150 frames (30 before the
    // tap, 120 after). The tap limit below bounds those passes.
    for (int frame = 0; frame < SETTLE_FRAMES; ++frame) {
        if (session.Gameplay() == nullptr) return true;
        UIManager* ui = session.UI();
        auto* popup = dynamic_cast<TutorialPopupController*>(ui->GetPopupController(TutorialPopupController::VIEW_NAME));
        VorelButton* gotIt = popup != nullptr && popup->IsOpen() && popup->GetTutorialPopup() != nullptr
                                 ? popup->GetTutorialPopup()->GetGotItButton()
                                 : nullptr;
        if (gotIt != nullptr && gotIt->GetGameObject().ActiveInHierarchy()) {
            session.StepUntil([] { return false; }, 30);  // the popup's entrance
            // Eight taps are allowed; a ninth attempt means the popup keeps standing or coming
            // back, and is reported instead of tapped.
            if (++gotItTaps > 8) {
                faults.push_back("the tutorial's Got it did not close it");
                return false;
            }
            // With a Touch the button must first resolve to a touchable target, so an unreachable
            // one becomes a fault. Without it the tap goes straight to the button's screen point.
            if (touch != nullptr) {
                const std::optional<Target> target = touch->TargetOf(gotIt->GetGameObject());
                if (!target) {
                    faults.push_back("the tutorial's Got it cannot be touched");
                    return false;
                }
                touch->Tap(*target);
            } else {
                session.TapAt(ScreenPointOf(gotIt->GetGameObject()));
            }
            session.StepUntil([popup] { return !popup->IsOpen(); }, 120);
            continue;
        }
        // An open popup without an active Got it holds the board for the first 30 passes, which
        // gives a late button time to appear. After that only the input lock counts.
        if (!InputLock::GameplayInputLock().IsLocked() && (popup == nullptr || !popup->IsOpen() || frame >= 30)) return true;
        session.Step();
    }
    faults.push_back("the board stayed locked");
    return false;
}

// The caller must have a running level, because the scope is used without a null test at first.
// Returns made inside the loop leave won at false and frames at 0, with the reason in the faults.
BoardResult PlayBoard(Session& session, Touch* touch) {
    BoardResult result;
    GameplayScope* scope = session.Gameplay();
    result.levelId = scope->CurrentLevelData() ? scope->CurrentLevelData()->Id : -1;
    const size_t targetCount = scope->GetObjectiveService().TargetWords().size();
    if (targetCount == 0) {
        result.faults.push_back("the level has no target words");
        return result;
    }
    const int64_t startFrame = session.Frames();
    const int screenWidth = engine::Screen::Width();
    const int screenHeight = engine::Screen::Height();
    while (session.Gameplay() != nullptr && !session.Gameplay()->GetGameManager().IsLevelWon()) {
        scope = session.Gameplay();
        // The last word can be collected before the win is registered, so an empty pending list
        // gets time to turn into a win or a closed scene.
        if (scope->GetObjectiveService().PendingTargetWords().empty()) {
            if (!session.StepUntil(
                    [&] { return session.Gameplay() == nullptr || session.Gameplay()->GetGameManager().IsLevelWon(); },
                    SETTLE_FRAMES)) {
                result.faults.push_back("every target word is found but the level is not won");
            }
            break;
        }
        // Guards against endless dragging, with two drags to spare: a level with 5 targets may
        // make 7, and an eighth is refused.
        if (static_cast<size_t>(result.words) >= targetCount + 2) {
            result.faults.push_back("more drags than target words; still pending: " + PendingList(*scope));
            return result;
        }
        if (!WaitForBoard(session, touch, result.faults)) return result;
        // WaitForBoard may have stepped many frames, so the scope from the top of the loop can be
        // stale.
        scope = session.Gameplay();
        if (scope == nullptr) break;
        const auto [word, path] = NextPlayableWord(*scope);
        const std::string wordText = engine::text::Utf16ToUtf8(word);
        if (path.empty()) {
            result.faults.push_back("no live path for any of " + PendingList(*scope));
            return result;
        }
        std::vector<engine::Vector2> points;
        for (const Vorel2Int& cell : path) {
            WordLetter* letter = nullptr;
            if (!scope->GetGridManager().TryGetWordLetterAtCell(cell, letter)) {
                result.faults.push_back(fmt::format("no tile at ({0},{1}) on the path of {2}", cell.X, cell.Y, wordText));
                return result;
            }
            const engine::Vector2 point =
                ToScreen(engine::ui::Camera::Main(), scope->GetGridManager().GetLetterWorldPosition(*letter));
            // Zero is on screen and the width itself is not: at a width of 1080, x = 1079.5 passes
            // and x = 1080 is off screen.
            if (point.x < 0.0f || point.y < 0.0f || point.x >= static_cast<float>(screenWidth) ||
                point.y >= static_cast<float>(screenHeight)) {
                result.faults.push_back(
                    fmt::format("a tile of {0} is off screen at ({1:.0f},{2:.0f})", wordText, point.x, point.y));
                return result;
            }
            const engine::Vector3 world = scope->GetGridManager().GetLetterWorldPosition(*letter);
            TargetWord* collected = nullptr;
            if (scope->GetGridManager().ContainsTargetWordGroup(world) ||
                scope->GetGridManager().TryGetCollectedTargetWordAt(world, collected)) {
                result.faults.push_back(fmt::format("a tile of {0} lies under the target-word rows", wordText));
            }
            for (const engine::ui::RaycastResult& hit : engine::ui::EventSystem::RaycastAll(point)) {
                // Full-screen hits are passed over, and the first smaller one is reported before
                // the search stops, giving at most one such fault per tile.
                if (hit.gameObject == nullptr || CoversScreen(*hit.gameObject)) continue;
                result.faults.push_back(fmt::format("a tile of {0} lies under {1}", wordText, PathOf(*hit.gameObject)));
                break;
            }
            points.push_back(point);
        }
        const size_t pendingBefore = scope->GetObjectiveService().PendingTargetWords().size();
        // Cleared right before the drag, so that the popups named in the fault below are those
        // shown since this move began.
        session.ClearShownPopups();
        session.DragThrough(points);
        ++result.words;
        // Settled once the move has played out; the winning move hands over to the level's end at
        // once (what shows on the way back, an interstitial, is its caller's to answer).
        if (!session.StepUntil(
                [&] {
                    GameplayScope* now = session.Gameplay();
                    return now == nullptr || now->GetGameManager().IsLevelWon() ||
                           now->GetCollectManager().HeldCollectLockCount() == 0;
                },
                SETTLE_FRAMES)) {
            result.faults.push_back("the move of " + wordText + " never settled");
            return result;
        }
        // A collected word must shorten the list: 4 pending before and 3 after is progress, 4 and
        // 4 is a fault. A won level or a closed scene is exempt, as there is nothing left to
        // compare.
        if (session.Gameplay() != nullptr && !session.Gameplay()->GetGameManager().IsLevelWon() &&
            session.Gameplay()->GetObjectiveService().PendingTargetWords().size() >= pendingBefore) {
            // A tutorial still forcing a word is the likely cause of a refused drag, so it is
            // reported ahead of the general fault.
            const auto* tutorial = session.Gameplay()->GetDependencyInjector().GetDependency<TutorialManager>();
            if (tutorial != nullptr && tutorial->IsForcedCollectionActive()) {
                result.faults.push_back("a tutorial forces " + engine::text::Utf16ToUtf8(tutorial->AllowedWord()) +
                                        ", which has no tutorial path on the board");
            }
            std::string opened;
            for (const std::string& popup : session.ShownPopups()) opened += (opened.empty() ? "" : ", ") + popup;
            result.faults.push_back("dragging " + wordText + " did not collect it" +
                                    (opened.empty() ? std::string() : " (it opened " + opened + ")"));
            return result;
        }
    }
    result.won = true;
    result.frames = session.Frames() - startFrame;
    return result;
}

}  // namespace autoplay
