#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "Core/ScopeSystem/VorelManager.h"
#include "engine/routine/Routine.h"

// Prepares advertising by the player's level each time the menu opens: from level 3 the banner,
// from 4 the interstitial, from 5 the rewarded advertisement, three frames apart. Main thread only.
class LevelActionsManager final : public VorelManager {
public:
    using LevelAction = std::pair<int, std::function<void()>>;  // (first level, action)
    static constexpr int FRAMES_BETWEEN_ACTIONS = 3;
    static constexpr const char* LOG_TAG = "Ads";

    void CreateMembers(BaseScope& scope) override;  // fills the list
    void Initialize() override;                     // runs the actions for the stored level as a task
    void Reset() override;                          // empties the list

    engine::Routine RunActionsForLevel(int playerLevel);
    const std::vector<LevelAction>& LevelActions() const { return _levelActions; }
    // Replaces the list (tests).
    void SetLevelActionsForTests(std::vector<LevelAction> actions) { _levelActions = std::move(actions); }

private:
    std::vector<LevelAction> _levelActions;
};
