/*
 * Keeps a list of level thresholds paired with advertising calls and runs the ones the player has
 * reached. CreateMembers must fill the list before Initialize starts the task, and Reset empties
 * it.
 */
#include "MainMenuScope/Managers/LevelActionsManager.h"

#include <string>

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/routine/Routine.h"

void LevelActionsManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _levelActions.clear();
    _levelActions.emplace_back(3, [] { AdvertisementManager::TryCreateBanner(); });
    _levelActions.emplace_back(4, [] { AdvertisementManager::LoadInterstitial(); });
    _levelActions.emplace_back(5, [] { AdvertisementManager::LoadRewardedAd(); });
}

void LevelActionsManager::Initialize() {
    VorelManager::Initialize();
    const DataScope* data = GetDataScope();
    // Without a data scope the default level decides what runs.
    const int level = data != nullptr ? data->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
    GetNewTask([this, level] { return RunActionsForLevel(level); })->Start();
}

void LevelActionsManager::Reset() {
    VorelManager::Reset();
    _levelActions.clear();
}

engine::Routine LevelActionsManager::RunActionsForLevel(int playerLevel) {
    // A copy: the list may be emptied by a reset while the routine waits.
    const std::vector<LevelAction> actions = _levelActions;
    for (const LevelAction& entry : actions) {
        // The threshold is inclusive: at level 4 the entries for 3 and 4 run and the one for 5 is
        // skipped, without waiting any frames.
        if (entry.first > playerLevel) continue;
        if (entry.second) entry.second();
        // Spreads the calls over frames; the log line follows only after this wait.
        for (int frame = 0; frame < FRAMES_BETWEEN_ACTIONS; ++frame) co_await engine::WaitForEndOfFrame();
        TavrixLog::Log("Running action for level: " + std::to_string(entry.first), LOG_TAG);
    }
}
