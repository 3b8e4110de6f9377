#pragma once
#include <vector>

#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Panel/BasePanelController.h"
#include "MainMenuScope/UI/LeaderboardPanel/LeaderboardEntryViewData.h"
#include "engine/core/Event.h"

class BackgroundManager;
class ConnectivityManager;
class LeaderboardManager;
class LeaderboardPanel;
class MenuTutorials;
class ProfileService;
class SoundManager;
class TimeManager;
namespace engine::ui {
class RectTransform;
}

// The race panel's logic: the ranking of the running season split into podium and list, rebuilt
// on every connectivity answer; the countdown bound to the season timer; hide back to the menu,
// continue straight into the next level (or chapter), and the info button with its tutorial.
// Main thread only.
class LeaderboardPanelController final : public BasePanelController {
public:
    static constexpr const char* VIEW_NAME = "LeaderboardPanel";
    static constexpr float OVERLAY_OPACITY = 150.0f / 255.0f;
    static constexpr const char* NEXT_CHAPTER_INPUT_LOCK_KEY = "NextChapterMenuViewInputLock";
    static constexpr const char* CONTINUE_INPUT_LOCK_KEY = "LeaderboardPanelContinueInputLock";

    void DeclareMembers(InjectionMembers& members) override;
    void CreateMembers(UIManager& uiManager) override { BasePanelController::CreateMembers(uiManager); }
    void Initialize(BasePanel* panel) override;
    engine::Routine Reset() override;
    void Show(const PanelOpenData& panelOpenData) override;
    engine::Routine Hide(Action onComplete) override;
    void HandleOverlayPointerUp() override { HidePanel(); }

    void RefreshEntries();
    void OnConnectionUpdated(bool isConnected);
    void HidePanel();
    void OnContinueButtonClicked();
    void OnInfoButtonClicked();
    void ShowInfoPopup();
    engine::ui::RectTransform* GetInfoButtonRectTransform() const;
    void SetInfoButtonTutorialClickMode(bool enabled);
    void PlaySound(SoundType sound);

    LeaderboardPanel* GetLeaderboardPanel() const { return _leaderboardPanel; }
    // The view data of the ranking now, in list order.
    std::vector<LeaderboardEntryViewData> CreateViewData() const;

private:
    MenuTutorials* Tutorials() const;
    bool IsInfoTutorialActive() const;
    void StopListening();

    LeaderboardManager* _leaderboardManager = nullptr;    // injected
    ProfileService* _profileService = nullptr;            // injected
    TimeManager* _timeManager = nullptr;                  // injected
    BackgroundManager* _backgroundManager = nullptr;      // injected
    ConnectivityManager* _connectivityManager = nullptr;  // injected
    SoundManager* _soundManager = nullptr;                // injected
    LeaderboardPanel* _leaderboardPanel = nullptr;
    engine::Event<bool>::Connection _connectionUpdated;
    bool _isLeaving = false;
};
