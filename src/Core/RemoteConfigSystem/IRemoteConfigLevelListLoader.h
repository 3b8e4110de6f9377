#pragma once

// Re-reads the level lists under their remote ids after remote values arrive. Implemented by the
// resources scope; the remote config service calls the three in this order.
class IRemoteConfigLevelListLoader {
public:
    virtual ~IRemoteConfigLevelListLoader() = default;
    virtual void LoadRemoteConfigLevelList(int levelListId) = 0;
    virtual void LoadRemoteConfigBonusLevelList(int bonusLevelListId) = 0;
    virtual void LoadRemoteConfigSagaJourneyLevelLists(int startListId) = 0;
};
