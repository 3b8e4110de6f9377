#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Core/RemoteConfigSystem/Data/AdFloorLogicData.h"
#include "Core/RemoteConfigSystem/Data/BannerAdData.h"
#include "Core/RemoteConfigSystem/Data/BonusLevelData.h"
#include "Core/RemoteConfigSystem/Data/BoosterData.h"
#include "Core/RemoteConfigSystem/Data/ComboData.h"
#include "Core/RemoteConfigSystem/Data/DailyDashData.h"
#include "Core/RemoteConfigSystem/Data/DailyPuzzleData.h"
#include "Core/RemoteConfigSystem/Data/DictionaryData.h"
#include "Core/RemoteConfigSystem/Data/ExtraWordCollectLevel.h"
#include "Core/RemoteConfigSystem/Data/FortuneWheelData.h"
#include "Core/RemoteConfigSystem/Data/GameEconomyData.h"
#include "Core/RemoteConfigSystem/Data/IncrementalAdUnitData.h"
#include "Core/RemoteConfigSystem/Data/InterstitialAdData.h"
#include "Core/RemoteConfigSystem/Data/InterstitialLevelInterval.h"
#include "Core/RemoteConfigSystem/Data/LeaderboardData.h"
#include "Core/RemoteConfigSystem/Data/LetterVisualData.h"
#include "Core/RemoteConfigSystem/Data/LevelEndRewardedData.h"
#include "Core/RemoteConfigSystem/Data/RewardedAdData.h"
#include "Core/RemoteConfigSystem/Data/RewardedBoxData.h"
#include "Core/RemoteConfigSystem/Data/RewardedBoxIAPLogicData.h"
#include "Core/RemoteConfigSystem/Data/RewardedHintData.h"
#include "Core/RemoteConfigSystem/Data/SagaJourneyData.h"
#include "Core/RemoteConfigSystem/Data/StarterPackData.h"
#include "Core/RemoteConfigSystem/Data/WeekendEventData.h"

class RemoteConfigService;

// Every tunable number of the game. Filled key by key from the remote service, each key falling
// back to its built-in default, once at start-up and again after every activated fetch. Read
// the holder when a value is needed; keep no copies. Main thread only.
class RemoteValues {
public:
    // Fills every member in key order; platform defaults follow the build.
    static void Initialize(RemoteConfigService& service);
    static void Initialize(RemoteConfigService& service, bool isIOS);
    // Reads the members of one key as Initialize does; false for a key the holder does not know.
    static bool InitializeValue(RemoteConfigService& service, std::string_view remoteKey, bool isIOS);
    // Back to the zero state of a process that has not filled the holder yet (tests).
    static void ResetForTests();

    // The built-in default text of a key (JSON for records), as Initialize passes it.
    static const std::string& GetDefaultValue(std::string_view remoteKey, bool isIOS);

    static inline ::GameEconomyData GameEconomyData{};
    static inline int ActiveLevelListId = 0;
    static inline bool HapticActive = false;
    static inline bool IsRateUsActive = false;
    static inline bool RateUsSendStore = false;
    static inline int RateUsStarCount = 0;
    static inline bool RemoveAdsActive = false;
    static inline bool RemoveAdsForceShow = false;
    static inline bool DynamicFpsActive = false;
    static inline int LODLimitScore = 0;
    static inline bool ShadowActive = false;
    static inline ::StarterPackData StarterPackData{};
    static inline bool UpdateRewardEnabled = false;
    static inline std::vector<ExtraWordCollectLevel> ExtraWordCollectLevels;
    static inline int LevelEndProgressBarReward = 0;
    static inline std::vector<int> LevelEndProgressBarObjectives;
    static inline std::vector<int> BackgroundList;
    static inline ::RewardedBoxData RewardedBoxData{};
    static inline ::RewardedBoxIAPLogicData RewardedBoxIAPLogicData{};
    static inline ::LevelEndRewardedData LevelEndRewardedData{};
    static inline ::RewardedHintData RewardedHintData{};
    static inline ::BoosterData BoosterData{};
    static inline ::ComboData ComboData{};
    static inline ::DailyPuzzleData DailyPuzzleData{};
    static inline ::LetterVisualData LetterVisualData{};
    static inline ::FortuneWheelData FortuneWheelData{};
    static inline ::DictionaryData DictionaryData{};
    static inline bool HardWordCurrencyEventActive = false;
    static inline ::InterstitialAdData InterstitialAdData{};
    static inline ::BannerAdData BannerAdData{};
    static inline ::RewardedAdData RewardedAdData{};
    static inline bool RewardedResetsInterstitialTimer = false;
    static inline std::vector<InterstitialLevelInterval> InterstitialLevelIntervals;
    static inline AdFloorLogicData InterstitialAdFloorLogicData{};
    static inline AdFloorLogicData RewardedAdFloorLogicData{};
    static inline std::vector<IncrementalAdUnitData> InterstitialIncrementalAdUnitData;
    static inline std::vector<IncrementalAdUnitData> RewardedIncrementalAdUnitData;
    static inline bool FirstAttemptNoRewardedLogicActive = false;
    static inline bool ForceUpdateAllActive = false;
    static inline bool ForceUpdateCrownJourneyActive = false;
    static inline std::string ForceUpdateVersionNumber;
    static inline ::BonusLevelData BonusLevelData{};
    static inline ::WeekendEventData WeekendEventData{};
    static inline ::DailyDashData DailyDashData{};
    // Whether the remote service holds a non-empty "saga_journey_data"; the saga runs only then.
    static inline bool HasSagaJourneyData = false;
    static inline ::SagaJourneyData SagaJourneyData{};
    static inline ::LeaderboardData LeaderboardData{};
};
