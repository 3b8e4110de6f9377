/*
 * Drives the screen shown for a finished daily puzzle. Show raises the dimming overlay and stores
 * a copy of the open data before the panel fills itself, so texts and the share message are built
 * from that copy. Hide and Reset both lower the overlay. ReturnToMainMenu runs Hide as a UI
 * manager task and shows the main panel when it completes. Managers, data scope and panel are
 * checked for null where they are used, so a missing one gives a fallback value or skips the step.
 */
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"

#include <exception>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/NativeShareSystem/NativeShareUtility.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanel.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Clock.h"

namespace {
// The pattern comes from a translation and is known only at run time, hence fmt::runtime, which
// moves format errors from compile time to an exception. "Daily {0}" with "#12" gives "Daily #12",
// while a broken "Daily {0" falls back to "Daily {0 #12". A pattern with no placeholder is not an
// error for fmt: the value is then silently dropped.
std::string FormatOrPattern(const std::string& pattern, const std::string& value) {
    try {
        return fmt::format(fmt::runtime(pattern), value);
    } catch (const fmt::format_error&) {
        // A damaged translation must not take the screen down.
        return pattern + " " + value;
    }
}
}  // namespace

const char* DailyPuzzleCompletedPanelController::MonthNameKey(int month) {
    // The order is the calendar's, since the index is month - 1: 9 reads KEYS[8], "id_september".
    static constexpr const char* KEYS[12] = {"id_january",   "id_february", "id_march",    "id_april",
                                             "id_may",       "id_june",     "id_july",     "id_august",
                                             "id_september", "id_october",  "id_november", "id_december"};
    return month >= 1 && month <= 12 ? KEYS[month - 1] : KEYS[0];
}

void DailyPuzzleCompletedPanelController::DeclareMembers(InjectionMembers& members) {
    members.Of<DailyPuzzleCompletedPanelController, BasePanelController>()
        .Inject(_dailyPuzzleManager)
        .Inject(_visualFXManager)
        .Inject(_soundManager);
}

void DailyPuzzleCompletedPanelController::CreateMembers(UIManager& uiManager) { BasePanelController::CreateMembers(uiManager); }

void DailyPuzzleCompletedPanelController::Initialize(BasePanel* panel) {
    BasePanelController::Initialize(panel);
    // Null when the panel is of another type; later uses of the field check for that.
    _dailyPuzzleCompletedPanel = dynamic_cast<DailyPuzzleCompletedPanel*>(panel);
    if (_dailyPuzzleCompletedPanel != nullptr) _dailyPuzzleCompletedPanel->Initialize(*this);
}

engine::Routine DailyPuzzleCompletedPanelController::Reset() {
    // Lowered here as well as in Hide, so a reset that no hide came before does not leave the menu
    // dimmed.
    if (_uiManager != nullptr)
        _uiManager->ActivatePanelOverlay(false, nullptr, nullptr, PANEL_OVERLAY_FADE_DURATION, PANEL_OVERLAY_OPACITY,
                                         SoundType::Undefined, false);
    _openData.reset();
    _isReturning = false;
    co_await BasePanelController::Reset();
}

void DailyPuzzleCompletedPanelController::Show(const PanelOpenData& openData) {
    // Only Show and Reset clear this flag, so one showing can start the return to the menu once.
    _isReturning = false;
    if (_uiManager != nullptr)
        _uiManager->ActivatePanelOverlay(true, nullptr, nullptr, PANEL_OVERLAY_FADE_DURATION, PANEL_OVERLAY_OPACITY,
                                         SoundType::Undefined, false);
    BasePanelController::Show(openData);
    // Stored before OnShown below, so the panel can already read OpenData() while it fills itself.
    // Data of another type leaves the stored value as it was.
    if (const auto* data = dynamic_cast<const DailyPuzzleCompletedPanelOpenData*>(&openData)) _openData = *data;
    if (_dailyPuzzleCompletedPanel != nullptr) _dailyPuzzleCompletedPanel->OnShown(openData);
}

engine::Routine DailyPuzzleCompletedPanelController::Hide(Action onComplete) {
    if (_uiManager != nullptr)
        _uiManager->ActivatePanelOverlay(false, nullptr, nullptr, PANEL_OVERLAY_FADE_DURATION, PANEL_OVERLAY_OPACITY,
                                         SoundType::Undefined, false);
    co_await BasePanelController::Hide(std::move(onComplete));
}

void DailyPuzzleCompletedPanelController::ReturnToMainMenu() {
    // A second tap during the hide animation ends here; otherwise two hides would run and the main
    // panel would be shown twice.
    if (_isReturning || !IsOpen() || _uiManager == nullptr) return;
    _isReturning = true;
    // A local copy lets the completion callback reach the UI manager without going through this
    // controller.
    UIManager* ui = _uiManager;
    _uiManager->GetNewTask([this, ui] { return Hide([ui] { ui->ShowMainPanel(""); }); })->Start();
}

int DailyPuzzleCompletedPanelController::TodayDayOfMonth() const {
    // Without the manager the device's local date stands in; month and year follow the same rule,
    // so the three parts come from one source.
    return _dailyPuzzleManager != nullptr ? _dailyPuzzleManager->GetTodayDayOfMonth() : engine::Clock::Current().LocalNow().day;
}

int DailyPuzzleCompletedPanelController::TodayMonth() const {
    return _dailyPuzzleManager != nullptr ? _dailyPuzzleManager->GetTodayMonth() : engine::Clock::Current().LocalNow().month;
}

int DailyPuzzleCompletedPanelController::TodayYear() const {
    return _dailyPuzzleManager != nullptr ? _dailyPuzzleManager->GetTodayYear() : engine::Clock::Current().LocalNow().year;
}

int DailyPuzzleCompletedPanelController::PuzzleNumber() const {
    return _dailyPuzzleManager != nullptr ? _dailyPuzzleManager->GetDailyPuzzleLevelIndex() : 0;
}

int DailyPuzzleCompletedPanelController::GetCoinAmount() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0;
}

std::string DailyPuzzleCompletedPanelController::BuildShareMessage() const {
    // Missing open data counts as zeros, so the text can still be built.
    const int streak = _openData ? _openData->CurrentStreak : 0;
    const int earned = _openData ? _openData->EarnedGemCount : 0;
    const int possible = _openData ? _openData->MaxGemCount : 0;
    const std::string headline =
        FormatOrPattern(LocalizationSystem::Localize("id_daily_share_description"), fmt::format("#{0}", PuzzleNumber()));
    // Month first, both padded to two digits: March 7 starts as "03/07/".
    const std::string date = fmt::format("{0:02}/{1:02}/{2}", TodayMonth(), TodayDayOfMonth(), TodayYear());
    // Only exactly 1 takes the singular; a streak of 0 reads "days".
    const std::string unit = LocalizationSystem::Localize(streak == 1 ? "id_day" : "id_days");
    std::string message = headline + "\n";
    message += date + " \u2600\uFE0F " + std::to_string(streak) + " " + unit + "\n";
    message += "\n";
    message += "\U0001F48E " + std::to_string(earned) + "\n";
    // The last line counts the gems missed: 3 earned of 4 possible gives 1.
    message += "\u2716\uFE0F " + std::to_string(possible - earned);
    return message;
}

void DailyPuzzleCompletedPanelController::Share() {
    const std::string message = BuildShareMessage();
    try {
        NativeShareUtility::ShareText(message);
    } catch (const std::exception& error) {
        // A chooser the platform refuses leaves the page as it was; the tap must not end the game.
        TavrixLog::ErrorLog(std::string("Share failed: ") + error.what(), "DailyPuzzleCompletedPanel");
    }
}

void DailyPuzzleCompletedPanelController::PlayCoinCollectAnimation(int rewardAmount) {
    DailyPuzzleCompletedPanel* panel = _dailyPuzzleCompletedPanel;
    if (panel == nullptr) return;
    CoinHolderView* coins = panel->GetCoinHolderView();
    engine::Transform* target = coins != nullptr ? coins->GetCoinImageTransform() : nullptr;
    engine::Transform* start = panel->GetRewardIconTransform();
    // Both callbacks keep raw pointers, so the panel and its coin holder have to outlive the
    // flight.
    auto landed = [panel, rewardAmount] { panel->OnRewardCoinsLanded(rewardAmount); };
    // With no effect manager, or one end of the flight missing, the landing is reported at once,
    // so the panel still gets its reward callback.
    if (_visualFXManager == nullptr || target == nullptr || start == nullptr) {
        landed();
        return;
    }
    auto onHit = [coins] {
        if (coins != nullptr) coins->StartHitEffect();
    };
    _visualFXManager->PlayCoinCollectAnimation(target, start, nullptr, std::move(landed), std::move(onHit),
                                               UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, false);
}
