#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ApplicationScope/Services/CelebrationTextData.h"
#include "ApplicationScope/Services/LevelEndCelebrationResult.h"
#include "Core/ScopeSystem/VorelService.h"
#include "engine/routine/Routine.h"

class RandomService;
class PlayerStatisticsService;

// Picks the level-completed screen's celebration line: the first type in priority order with a
// candidate that matches the player statistics, one of its candidates at random, localised and
// formatted. Main thread only.
class LevelEndCelebrationsService final : public VorelService {
public:
    static constexpr const char* CELEBRATION_TEXT_DATA_FILE_NAME = "celebration_text_data.json";
    static constexpr float FAST_PLAY_MAX_SECONDS_PER_WORD = 7.0f;
    static constexpr int FAST_PLAY_MIN_PERCENTILE = 85;
    static constexpr int FAST_PLAY_MAX_PERCENTILE = 99;
    static constexpr const char* LOG_TAG = "LevelEndCelebrationsService";

    // Texts come from the localisation; a missing text (or no language loaded) gives the key.

    void DeclareMembers(InjectionMembers& members) override;
    void Reset() override;

    // Reads the data file of the assets folder through the file service; a file that cannot be
    // read leaves the list as it is.
    engine::Routine LoadCelebrationTextData();
    void OnCelebrationTextDataLoaded(std::string_view json);
    bool IsLoaded() const { return !_celebrationTextDataList.empty(); }
    const std::vector<CelebrationTextData>& CelebrationTextDataList() const { return _celebrationTextDataList; }

    LevelEndCelebrationResult GetCelebrationForLastCompletedLevel();

    // The fast-play percentile for T target words in D seconds; none below one word or at
    // 7 s per word and slower.
    static std::optional<int> GetFastPlayPercentile(int targetWordsCollected, int durationSeconds);
    static std::string GetLocalizationKey(const std::optional<std::string>& localizationId);

    // Tests.
    void SetDependenciesForTests(RandomService* randomService, PlayerStatisticsService* playerStatisticsService) {
        _randomService = randomService;
        _playerStatisticsService = playerStatisticsService;
    }
    // Texts from this lookup instead of the localisation; null goes back to the localisation.
    void SetLocalizerForTests(std::function<std::string(std::string_view key)> localizer) {
        _localizerForTests = std::move(localizer);
    }

private:
    static const std::array<CelebrationType, 7> _celebrationPriorityOrder;

    LevelEndCelebrationResult BuildResult(const CelebrationTextData& entry, const std::vector<int>& arguments);

    RandomService* _randomService = nullptr;                      // injected
    PlayerStatisticsService* _playerStatisticsService = nullptr;  // injected
    std::function<std::string(std::string_view key)> _localizerForTests;
    std::vector<CelebrationTextData> _celebrationTextDataList;
};
