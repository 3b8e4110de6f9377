/*
 * Runs a meter that fills by one for each extra word and pays coins once it is full. Both counters
 * live in the player config, not in this object, so the queries read them afresh through Data()
 * and look the current step up in the remote list. RegisterExtraWordCollected raises the count
 * until the step's requirement is met; TryCollectReward then pays, empties the meter and moves on
 * a step. Of these two only the payout raises OnProgressChanged, so a counted word shows in the
 * return value alone.
 */
#include "GameplayScope/Services/ExtraWordService.h"

#include <algorithm>

#include "ApplicationScope/Data/ItemType.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "engine/io/JsonText.h"

void ExtraWordService::DeclareMembers(InjectionMembers& members) {
    members.Of<ExtraWordService, VorelService>().Inject(_objectiveService);
}

void ExtraWordService::Reset() { OnProgressChanged.Clear(); }

void ExtraWordService::Bind(DataScope* dataScope, ObjectiveService* objectiveService) {
    _dataScope = dataScope;
    _objectiveService = objectiveService;
}

// A bound store wins. The result can be null, so callers test it before use.
DataScope* ExtraWordService::Data() const { return _dataScope ? _dataScope : GetDataScope(); }

ExtraWordCollectLevel ExtraWordService::GetCurrentCollectLevel() const {
    const auto& levels = RemoteValues::ExtraWordCollectLevels;
    // Also keeps levels.size() - 1 below from wrapping round on an empty list.
    if (levels.empty()) return ExtraWordCollectLevel{1, 0};
    const DataScope* data = Data();
    const int step = data ? data->GetPlayerConfig(PlayerConfigKeyConstants::EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY) : 0;
    // A damaged negative index reads as the first step.
    const size_t index = std::min(static_cast<size_t>(std::max(0, step)), levels.size() - 1);
    // A copy, so the count patched below never reaches the shared remote list.
    ExtraWordCollectLevel level = levels[index];
    // A configured step needing no words would hold the meter for good: it needs what the
    // built-in steps would need at this step (their last one repeating), and keeps its reward.
    if (level.RequiredCount <= 0) level.RequiredCount = DefaultRequiredCount(static_cast<size_t>(std::max(0, step)));
    return level;
}

int ExtraWordService::DefaultRequiredCount(size_t index) {
    // Parsed on the first call and kept for the rest of the run; later calls only index the list.
    static const std::vector<int> counts = [] {
        std::vector<int> read;
        const auto json = engine::io::ParseJson(RemoteValues::GetDefaultValue("extra_word_collect_counts", false), false);
        if (json.is_array()) {
            for (const auto& entry : json) read.push_back(entry.value("required_count", 1));
        }
        return read;
    }();
    // With counts 5, 10 and 20, index 7 becomes min(7, 2) = 2 and gives 20. The floor of 1 keeps a
    // step from being full with no words.
    return counts.empty() ? 1 : std::max(1, counts[std::min(index, counts.size() - 1)]);
}

int ExtraWordService::GetCurrentProgress() const {
    const DataScope* data = Data();
    return data ? data->GetPlayerConfig(PlayerConfigKeyConstants::COLLECTED_EXTRA_WORD_COUNT_KEY) : 0;
}

bool ExtraWordService::CanCollectReward() const {
    const int required = GetTotalProgress();
    return required > 0 && GetCurrentProgress() >= required;
}

std::vector<std::u16string> ExtraWordService::GetCollectedExtraWords() const {
    return _objectiveService ? _objectiveService->GetCollectedExtraWords() : std::vector<std::u16string>{};
}

bool ExtraWordService::RegisterExtraWordCollected() {
    DataScope* data = Data();
    if (data == nullptr) return false;
    const int required = GetTotalProgress();
    const int progress = GetCurrentProgress();
    // Progress stops at the requirement: with 5 required, a saved 4 becomes 5 and the next word is
    // refused, not carried over to the next step.
    if (required <= 0 || progress >= required) return false;
    // Saved with the level, which records the word: a kill in between counts the word once.
    data->UpdatePlayerConfigWithLevelProgress(PlayerConfigKeyConstants::COLLECTED_EXTRA_WORD_COUNT_KEY, progress + 1);
    return true;
}

bool ExtraWordService::TryCollectReward(bool isFromAds) {
    DataScope* data = Data();
    if (data == nullptr || !CanCollectReward()) return false;
    // The coins and the emptied meter are one commit: a kill never leaves both or neither.
    DataScope::Booking booking(data);
    // Read before the step count goes up below, or GetReward would answer for the next step. A
    // reward of 10 pays 20 from an advertisement.
    const int reward = GetReward();
    data->UpdateInventoryItemAmount(static_cast<int>(ItemType::Coin), isFromAds ? reward * REWARD_MULTIPLIER : reward,
                                    REWARD_SOURCE);
    const int step = data->GetPlayerConfig(PlayerConfigKeyConstants::EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY);
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::COLLECTED_EXTRA_WORD_COUNT_KEY, 0);
    // Counts on past the end of the list; GetCurrentCollectLevel clamps it when reading.
    data->UpdatePlayerConfig(PlayerConfigKeyConstants::EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY, step + 1);
    OnProgressChanged.Invoke();
    return true;
}
