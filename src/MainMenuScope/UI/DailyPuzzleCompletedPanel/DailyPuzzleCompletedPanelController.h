#pragma once
#include <optional>
#include <string>

#include "Core/ScopeSystem/Data/DailyPuzzleCompletedPanelOpenData.h"
#include "Core/UISystem/Panel/BasePanelController.h"

class DailyPuzzleCompletedPanel;
class DailyPuzzleManager;
class SoundManager;
class VisualFXManager;

// Today's daily puzzle result: the date, the gems earned of those possible, a mark per gem in
// collect order, four statistics, the gem bar with the coins of a full bar, and a share text.
// Opened after a won daily level (the bar fills and pays its flight) or from the menu's daily
// tile (the bar stands still). It pays nothing itself: the coins of a full bar were booked with
// the win. Main thread only.
class DailyPuzzleCompletedPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "DailyPuzzleCompletedPanel";
    static constexpr float PANEL_OVERLAY_FADE_DURATION = 0.2f;
    static constexpr float PANEL_OVERLAY_OPACITY = 150.0f / 255.0f;

    void DeclareMembers(InjectionMembers& members) override;
    void CreateMembers(UIManager& uiManager) override;
    void Initialize(BasePanel* panel) override;
    engine::Routine Reset() override;
    void Show(const PanelOpenData& openData) override;
    engine::Routine Hide(Action onComplete) override;

    std::string BuildShareMessage() const;
    void Share();  // the share text through the platform's chooser
    void PlayCoinCollectAnimation(int rewardAmount);
    void ReturnToMainMenu();

    // Today's date as the player's clock reads it (the daily puzzle manager's).
    int TodayDayOfMonth() const;
    int TodayMonth() const;
    int TodayYear() const;
    int PuzzleNumber() const;
    int GetCoinAmount() const;
    SoundManager* GetSoundManager() const { return _soundManager; }

    const std::optional<DailyPuzzleCompletedPanelOpenData>& OpenData() const { return _openData; }
    DailyPuzzleCompletedPanel* GetDailyPuzzleCompletedPanel() const { return _dailyPuzzleCompletedPanel; }

    // The localisation key of a month's name; "id_january" for anything outside 1 to 12.
    static const char* MonthNameKey(int month);

private:
    DailyPuzzleManager* _dailyPuzzleManager = nullptr;  // injected
    VisualFXManager* _visualFXManager = nullptr;        // injected
    SoundManager* _soundManager = nullptr;              // injected
    DailyPuzzleCompletedPanel* _dailyPuzzleCompletedPanel = nullptr;
    std::optional<DailyPuzzleCompletedPanelOpenData> _openData;
    bool _isReturning = false;
};
