#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "Core/RemoteConfigSystem/Data/ExtraWordCollectLevel.h"
#include "Core/ScopeSystem/VorelService.h"
#include "engine/core/Event.h"

class DataScope;
class ObjectiveService;

// The extra-word reward meter. It lives across levels in two player-config integers: the words
// counted toward the current step and the number of rewards collected (the step index). Each
// step comes from the remote list; past its end the last step repeats. Main thread only.
class ExtraWordService final : public VorelService {
public:
    static constexpr int REWARD_MULTIPLIER = 2;  // after a rewarded advertisement
    static constexpr const char* REWARD_SOURCE = "extra_words_collect";

    // ---- lifecycle ----
    void DeclareMembers(InjectionMembers& members) override;
    void Reset() override;  // drops the OnProgressChanged listeners
    // Tools and tests without a scope hand the stores in here.
    void Bind(DataScope* dataScope, ObjectiveService* objectiveService);

    // ---- queries ----
    // The current step; one word for no coins when the remote list is missing or empty.
    ExtraWordCollectLevel GetCurrentCollectLevel() const;
    int GetCurrentProgress() const;
    int GetTotalProgress() const { return GetCurrentCollectLevel().RequiredCount; }
    int GetReward() const { return GetCurrentCollectLevel().Reward; }
    bool CanCollectReward() const;
    std::vector<std::u16string> GetCollectedExtraWords() const;  // this level's, in order

    // ---- commands ----
    // Counts one extra word unless the step is already full (or needs no words). True when counted.
    bool RegisterExtraWordCollected();
    // Grants the step's coins (twice as many from an advertisement), starts the next step and
    // raises OnProgressChanged. False when the step is not full.
    bool TryCollectReward(bool isFromAds);

    // ---- events ----
    engine::Event<> OnProgressChanged;

private:
    DataScope* Data() const;
    static int DefaultRequiredCount(size_t index);

    ObjectiveService* _objectiveService = nullptr;  // injected
    DataScope* _dataScope = nullptr;                // the scope's unless bound
};
