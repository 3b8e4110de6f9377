/*
 * Runs the rules of a daily prize wheel: which slices the day offers, how many spins are left,
 * which slice a spin draws and when it pays. Showing the panel loads the day's state from
 * DataScope, or starts a new day from the remote config. A spin then passes from TrySpin through
 * StartSpin to Spin, which stores the draw before the panel animates it, and the end of the
 * animation leads through FinishSpin to Claim, which pays. The stored draw links the two halves,
 * so a slice drawn but not yet paid is picked up at the next show of the same day. Spin and claim
 * entry points first check that the loaded state belongs to today.
 */
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/RandomService.h"
#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/RewardedService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Data/SoundType.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanel.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelOpenData.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Clock.h"

namespace {
namespace Keys = PlayerConfigKeyConstants;

// The result is a view into the caller's text, not a copy, so it must not outlive that text. A
// text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Empty pieces are kept: "a,,b" gives three parts and an empty text gives one empty part. The
// parsers rely on this to reject a stray or trailing comma instead of skipping it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

bool IsBlank(std::string_view text) { return Trim(text).empty(); }

// "C" in any case is the only item code the wheel knows.
std::optional<ItemType> ParseItemCode(std::string_view text) {
    const std::string_view code = Trim(text);
    if (code == "C" || code == "c") return ItemType::Coin;
    return std::nullopt;
}

// std::from_chars does not accept a leading plus, so one is removed here. A lone "+" and doubled
// signs such as "+-5" are left as they are, so that the number parse then fails on them.
std::string_view WithoutPlus(std::string_view number) {
    if (number.size() > 1 && number.front() == '+' && number[1] != '-' && number[1] != '+') number.remove_prefix(1);
    return number;
}

// Accepts a number only if it fills the whole trimmed text: " +12 " gives 12, while "12x", an
// empty text and a value too large for int give nullopt.
std::optional<int> ParseInt(std::string_view text) {
    const std::string_view number = WithoutPlus(Trim(text));
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops quietly at the first character it cannot use, so the end pointer has to be
    // compared as well as the error code.
    if (error != std::errc() || end != number.data() + number.size() || number.empty()) return std::nullopt;
    return value;
}

// Same whole-text rule as ParseInt, with exponents allowed, so "1e2" gives 100. from_chars also
// reads "inf" and "nan", which the isfinite test turns away before they can reach the weight sums.
std::optional<float> ParseFloat(std::string_view text) {
    const std::string_view number = WithoutPlus(Trim(text));
    float value = 0.0f;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (error != std::errc() || end != number.data() + number.size() || number.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string_view ItemTypeName(ItemType type) {
    switch (type) {
        case ItemType::None: return "None";
        case ItemType::Coin: return "Coin";
        case ItemType::Life: return "Life";
        case ItemType::EndGameJourneyCurrency: return "EndGameJourneyCurrency";
        case ItemType::Hint: return "Hint";
        case ItemType::Firework: return "Firework";
        case ItemType::DailyDashCurrency: return "DailyDashCurrency";
    }
    // Reached only by a value outside the cases above, for example an integer cast to ItemType.
    return "None";
}
}  // namespace

FortuneWheelPanelController::FortuneWheelPanelController() {
    // TrySpin and ShouldShowRewardedLoading reach the ads through these two callables, not through
    // AdvertisementManager directly.
    _rewardedAds.IsReady = [] { return AdvertisementManager::IsRewardedAdReady(); };
    _rewardedAds.Show = [](std::string_view source, std::function<void()> onCompleted, std::function<void()> onFailed) {
        AdvertisementManager::ShowRewardedAd(source, std::move(onCompleted), std::move(onFailed));
    };
}

// ---- texts ----------------------------------------------------------------------------------------

std::optional<FortuneWheelPanelController::SliceList> FortuneWheelPanelController::ParseSlices(std::string_view text) {
    // Reads texts such as "C:10,C:20,C:30,C:40,C:50,C:60", both from the remote config and from
    // the saved day. It is all or nothing: one bad entry or a wrong number of entries rejects the
    // list, so callers keep what they had. The position in the text becomes the slice index.
    if (IsBlank(text)) return std::nullopt;
    const std::vector<std::string_view> entries = Split(text, ',');
    if (static_cast<int>(entries.size()) != SLICE_COUNT) return std::nullopt;
    SliceList slices;
    for (const std::string_view entry : entries) {
        const std::vector<std::string_view> parts = Split(entry, ':');
        if (parts.size() != 2) return std::nullopt;
        const std::optional<ItemType> type = ParseItemCode(parts[0]);
        const std::optional<int> amount = ParseInt(parts[1]);
        // Zero and negative amounts are refused, so a parsed slice has something to pay.
        if (!type || !amount || *amount <= 0) return std::nullopt;
        slices.emplace_back(*type, *amount);
    }
    return slices;
}

std::optional<FortuneWheelPanelController::ItemValues> FortuneWheelPanelController::ParseItemValues(std::string_view text) {
    if (IsBlank(text)) return std::nullopt;
    ItemValues values;
    // Unlike the slice list, the number of entries is free here, but each must be a code and a
    // value.
    for (const std::string_view entry : Split(text, ',')) {
        const std::vector<std::string_view> parts = Split(entry, ':');
        if (parts.size() != 2) return std::nullopt;
        const std::optional<ItemType> type = ParseItemCode(parts[0]);
        const std::optional<float> value = ParseFloat(parts[1]);
        // Parsed values are above zero, which leaves negative numbers free for EffectiveWeight to
        // signal a missing entry.
        if (!type || !value || *value <= 0.0f) return std::nullopt;
        if (!values.emplace(*type, *value).second) return std::nullopt;  // a code named twice
    }
    return values;
}

// Writes the form ParseSlices reads back. "C" is the one code that parser knows, so another item
// type throws rather than being saved as coins.
std::string FortuneWheelPanelController::WriteSlices(const SliceList& slices) {
    std::string text;
    for (const FortuneWheelSliceData& slice : slices) {
        if (slice.ItemType != ItemType::Coin) throw std::logic_error("Only coin slices can be written.");
        if (!text.empty()) text += ',';
        text += "C:" + std::to_string(slice.RewardAmount);
    }
    return text;
}

// ---- day and spin counts ------------------------------------------------------------------------

int FortuneWheelPanelController::GetTodayDateKey(const TimeManager* timeManager) {
    // Without a manager the static clock is used, so the day key can be worked out with no
    // injected TimeManager.
    const int64_t now = timeManager != nullptr ? timeManager->GetTime() : TimeManager::GetTimeStatic();
    return DailyPuzzleManager::GetDateKey(engine::DateTimeFromUnixSeconds(now));
}

int FortuneWheelPanelController::GetStoredCompletedSpinCount(const DataScope* dataScope, int todayDateKey) {
    // A count saved on another day says nothing about today, so it reads as 0. Nothing is written
    // here; the stored count is reset when the new day's state is set up.
    if (dataScope == nullptr || dataScope->GetFortuneWheelDateKey() != todayDateKey) return 0;
    return dataScope->GetPlayerConfig(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY);
}

int FortuneWheelPanelController::GetRemainingSpinCount(int completedSpinCount) {
    const FortuneWheelData& wheel = RemoteValues::FortuneWheelData;
    // The clamp matters when the config is lowered during the day: with 1 free and 2 rewarded
    // spins allowed and 4 already used, the result is 0, not -1.
    return std::max(0, wheel.FreeSpinCount + wheel.RewardedSpinCount - completedSpinCount);
}

bool FortuneWheelPanelController::HasFreeSpin(int completedSpinCount) {
    // Free spins are used up before rewarded ones, so the count alone decides: with 1 free spin, a
    // count of 0 is free and a count of 1 needs an ad.
    return completedSpinCount < RemoteValues::FortuneWheelData.FreeSpinCount;
}

// Reads the stored count without comparing dates. The spin checks call EnsureCurrentDayState
// first, as otherwise yesterday's count could be taken for today's.
int FortuneWheelPanelController::GetCompletedSpinCount() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetPlayerConfig(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY) : 0;
}

int FortuneWheelPanelController::GetRemainingSpinCount() const { return GetRemainingSpinCount(GetCompletedSpinCount()); }

bool FortuneWheelPanelController::HasRemainingSpin() {
    EnsureCurrentDayState();
    return GetRemainingSpinCount() > 0;
}

bool FortuneWheelPanelController::HasFreeSpin() {
    EnsureCurrentDayState();
    return HasFreeSpin(GetCompletedSpinCount());
}

bool FortuneWheelPanelController::ShouldShowRewardedLoading() {
    EnsureCurrentDayState();
    // True only when the next spin exists, has to be paid for with an ad, and no ad is ready yet.
    return GetRemainingSpinCount() > 0 && !HasFreeSpin(GetCompletedSpinCount()) && !_rewardedAds.IsReady();
}

int FortuneWheelPanelController::GetCoinAmount() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0;
}

// ---- day state ----------------------------------------------------------------------------------

void FortuneWheelPanelController::EnsureCurrentDayState() {
    // Reloading also sets _activeDateKey, so until the date changes again further calls stop at
    // this comparison.
    if (_activeDateKey != GetTodayDateKey(_timeManager)) InitializeFortuneWheelState();
}

// Loads the config values, then takes the slices from the saved day if it is today's, or else from
// the config. A part of the config that does not parse is logged and leaves the earlier value of
// that member in place.
void FortuneWheelPanelController::InitializeFortuneWheelState() {
    const FortuneWheelData& config = RemoteValues::FortuneWheelData;
    _sliceRewardMultiplier = config.SliceRewardMultiplier;
    _activeDateKey = GetTodayDateKey(_timeManager);
    // Cleared first, so a draw from an earlier day cannot survive the reload; today's draw is read
    // back from storage below.
    _selectedSliceIndex = NO_SELECTED_SLICE_INDEX;
    if (std::optional<ItemValues> weights = ParseItemValues(config.Weights)) {
        _weights = std::move(*weights);
    } else {
        TavrixLog::WarningLog("Fortune Wheel remote weights configuration is invalid.", TAG);
    }
    if (std::optional<ItemValues> dividers = ParseItemValues(config.Divider)) {
        _dividers = std::move(*dividers);
    } else {
        TavrixLog::WarningLog("Fortune Wheel remote divider configuration is invalid.", TAG);
    }
    DataScope* data = GetDataScope();
    if (data == nullptr) return;
    // On the same day the saved slices win over the config, because payments have already raised
    // some amounts. If the saved text does not parse, control falls through to the config path,
    // which also resets the spin count.
    if (data->GetFortuneWheelDateKey() == _activeDateKey) {
        if (std::optional<SliceList> stored = ParseSlices(data->GetFortuneWheelSlices())) {
            _sliceData = std::move(*stored);
            // The stored value is one above the index: 3 means slice 2, and 0 becomes -1, which
            // fails the range check and leaves nothing selected.
            const int drawn = data->GetPlayerConfig(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY) - 1;
            if (drawn >= 0 && drawn < SLICE_COUNT) _selectedSliceIndex = drawn;
            return;
        }
    }
    if (std::optional<SliceList> configured = ParseSlices(config.Slices)) {
        _sliceData = std::move(*configured);
        // A new day: its slices, no spin used and nothing drawn, together.
        DataScope::Booking booking(data);
        data->UpdatePlayerConfig(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, 0);
        data->UpdatePlayerConfig(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY, 0);
        // Saves the date key together with the slices. Without it the stored day would stay the
        // old one, and the next load would reset the count again.
        SaveCurrentState();
        return;
    }
    TavrixLog::WarningLog("Fortune Wheel remote slice configuration is invalid.", TAG);
}

void FortuneWheelPanelController::SaveCurrentState() {
    DataScope* data = GetDataScope();
    // With no valid slice list, the saved day is left as it was.
    if (data == nullptr || !HasValidSliceConfiguration()) return;
    data->SaveFortuneWheelState(_activeDateKey, WriteSlices(_sliceData));
}

void FortuneWheelPanelController::SetSelectedSliceIndex(int sliceIndex) {
    _selectedSliceIndex = sliceIndex;
    // Keeps storage in step with the member. Slice 0 is stored as 1, so that 0 can mean that
    // nothing is drawn.
    if (DataScope* data = GetDataScope()) data->UpdatePlayerConfig(Keys::FORTUNE_WHEEL_DRAWN_SLICE_KEY, sliceIndex + 1);
}

// ---- draw and claim -----------------------------------------------------------------------------

float FortuneWheelPanelController::EffectiveWeight(const FortuneWheelSliceData& slice) const {
    const auto weight = _weights.find(slice.ItemType);
    const auto divider = _dividers.find(slice.ItemType);
    // The item lacks a weight or a divider. Real weights are not negative, so Spin can tell this
    // result apart and cancel the draw.
    if (weight == _weights.end() || divider == _dividers.end()) return -1.0f;
    // An amount of 1 keeps its full weight whatever the divider is.
    if (slice.RewardAmount == 1) return weight->second;
    // Larger rewards get smaller weights. With weight 100 and divider 2, an amount of 50 scales to
    // 10 and leaves 10; an amount of 3 scales to 0.6, which is raised to 1, so that a small amount
    // cannot push the weight above 100.
    const float scaled = static_cast<float>(slice.RewardAmount) * divider->second / 10.0f;
    return weight->second / std::max(scaled, 1.0f);
}

int FortuneWheelPanelController::Spin() {
    EnsureCurrentDayState();
    // A drawn slice that is still unpaid blocks a new draw, which would otherwise overwrite it and
    // lose its reward.
    if (_selectedSliceIndex != NO_SELECTED_SLICE_INDEX || GetRemainingSpinCount() <= 0) return NO_SELECTED_SLICE_INDEX;
    if (!HasValidSliceConfiguration()) {
        TavrixLog::WarningLog("Fortune Wheel slice configuration is invalid.", TAG);
        return NO_SELECTED_SLICE_INDEX;
    }
    float weights[SLICE_COUNT] = {};
    float sum = 0.0f;
    for (int i = 0; i < SLICE_COUNT; ++i) {
        const FortuneWheelSliceData& slice = _sliceData[static_cast<size_t>(i)];
        weights[i] = EffectiveWeight(slice);
        if (weights[i] < 0.0f) {
            TavrixLog::WarningLog(
                fmt::format("Missing Fortune Wheel weight configuration for {0}.", ItemTypeName(slice.ItemType)), TAG);
            return NO_SELECTED_SLICE_INDEX;
        }
        sum += weights[i];
    }
    // Written as a negation so that a NaN sum is refused too, since comparisons with NaN are
    // false.
    if (!(sum > 0.0f)) {
        TavrixLog::WarningLog("Fortune Wheel total effective weight must be greater than zero.", TAG);
        return NO_SELECTED_SLICE_INDEX;
    }
    // With no random service r is 0, which picks the first slice that has a weight above zero.
    const float r = _randomService != nullptr ? _randomService->NextFloat(0.0f, sum) : 0.0f;
    // The last slice is the fallback when no running total exceeds r, as can happen if r equals
    // the sum.
    int drawn = SLICE_COUNT - 1;
    float running = 0.0f;
    for (int i = 0; i < SLICE_COUNT; ++i) {
        running += weights[i];
        // With weights 4, 2, 1, 1, 1, 1 and r = 5, the totals run 4, then 6, so slice 1 is drawn.
        // The strict comparison means a slice of zero weight cannot be hit, even at r = 0.
        if (running > r) {
            drawn = i;
            break;
        }
    }
    return SelectSlice(drawn);
}

int FortuneWheelPanelController::SelectSlice(int sliceIndex) {
    DataScope* data = GetDataScope();
    // The spin and the slice it drew, before any animation: a kill while the wheel turns keeps both.
    DataScope::Booking booking(data);
    SetSelectedSliceIndex(sliceIndex);
    // The spin is spent at the draw, so Claim leaves the count alone, and a resumed landing does
    // not use a second spin.
    if (data != nullptr) data->UpdatePlayerConfig(Keys::FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY, GetCompletedSpinCount() + 1);
    SaveCurrentState();
    return sliceIndex;
}

std::optional<FortuneWheelSliceData> FortuneWheelPanelController::Claim() {
    EnsureCurrentDayState();  // a new day since the draw dropped the drawn slice
    // Nothing is drawn, or it was already paid, so a repeated call pays nothing.
    if (_selectedSliceIndex < 0 || _selectedSliceIndex >= static_cast<int>(_sliceData.size())) return std::nullopt;
    FortuneWheelSliceData& slice = _sliceData[static_cast<size_t>(_selectedSliceIndex)];
    // A copy, because slice is a reference whose amount is raised below; the coins, the event and
    // the return value all use the amount before that.
    const FortuneWheelSliceData paid = slice;
    {
        // The coins, the multiplied slice and the cleared draw: one commit, so it pays exactly once.
        DataScope::Booking booking(GetDataScope());
        if (DataScope* data = GetDataScope())
            data->UpdateInventoryItemAmount(static_cast<int>(paid.ItemType), paid.RewardAmount, REWARD_SOURCE);
        // With a multiplier of 3, a slice of 50 pays 50 now and offers 150 next time. The product
        // is taken in 64 bits and capped, so 2,000,000,000 times 2 becomes 2,147,483,647 instead
        // of overflowing.
        const int64_t grown = static_cast<int64_t>(paid.RewardAmount) * _sliceRewardMultiplier;
        slice.SetRewardAmount(static_cast<int>(std::min<int64_t>(grown, std::numeric_limits<int32_t>::max())));
        SaveCurrentState();
        SetSelectedSliceIndex(NO_SELECTED_SLICE_INDEX);
    }
    // Invoked after the booking's scope has closed, so listeners run with the payment and the
    // cleared draw already in place.
    OnSlicePaid.Invoke(paid);
    return paid;
}

// ---- spin flow ----------------------------------------------------------------------------------

void FortuneWheelPanelController::TrySpin(Action onSpinStarted, Action onSpinFlowComplete) {
    // Tries a free spin, then a rewarded one if an ad is ready. When neither is possible, only
    // onSpinFlowComplete is called, so the caller still learns that the flow has ended.
    EnsureCurrentDayState();
    const bool hasSpin = GetRemainingSpinCount() > 0;
    if (hasSpin && HasFreeSpin(GetCompletedSpinCount())) {
        StartSpin(false, std::move(onSpinStarted), std::move(onSpinFlowComplete));
        return;
    }
    if (hasSpin && _rewardedAds.IsReady()) {
        // Only the ad's reward grants the spin; a failed or skipped ad ends the flow without one.
        auto shared = std::make_shared<std::pair<Action, Action>>(std::move(onSpinStarted), std::move(onSpinFlowComplete));
        // Both ad callbacks need the completion action, so they share one holder rather than each
        // moving it. This one also captures the controller, which must therefore outlive the ad.
        auto onCompleted = [this, shared] { StartSpin(true, shared->first, shared->second); };
        auto onFailed = [shared] {
            if (shared->second) shared->second();
        };
        _rewardedAds.Show(REWARDED_SPIN_SOURCE, std::move(onCompleted), std::move(onFailed));
        return;
    }
    if (onSpinFlowComplete) onSpinFlowComplete();
}

void FortuneWheelPanelController::StartSpin(bool isRewardedSpin, Action onSpinStarted, Action onSpinFlowComplete) {
    // Spin checks the day and the remaining count again, since time has passed if an ad was shown.
    // A negative result means no slice was drawn.
    const int sliceIndex = Spin();
    if (sliceIndex < 0) {
        if (onSpinFlowComplete) onSpinFlowComplete();
        return;
    }
    if (_fortuneWheelPanel == nullptr) {
        // With no panel there is nothing to animate, so the slice is paid at once.
        FinishSpin(std::move(onSpinFlowComplete));
        return;
    }
    if (!IsOpen()) {
        // Closed while the ad played: the drawn slice waits for the next show of the day.
        if (onSpinFlowComplete) onSpinFlowComplete();
        return;
    }
    _isSpinning = true;
    // The slice is already stored, so the animation only has to land on it; payment waits for its
    // completion callback.
    _fortuneWheelPanel->StartSpinAnimation(sliceIndex, isRewardedSpin, [this, done = onSpinFlowComplete] { FinishSpin(done); });
    if (onSpinStarted) onSpinStarted();
}

void FortuneWheelPanelController::FinishSpin(Action onSpinFlowComplete) {
    _isSpinning = false;
    // Claim clears the selection, so the index is kept here for the collect animation.
    const int sliceIndex = _selectedSliceIndex;
    const std::optional<FortuneWheelSliceData> paid = Claim();
    // Claim has already run by this point, so a closed panel skips only the animation, not the
    // coins.
    if (!paid || _fortuneWheelPanel == nullptr || !IsOpen()) {
        if (onSpinFlowComplete) onSpinFlowComplete();
        return;
    }
    // Read after Claim, so this is the raised amount the slice now offers, not the amount just
    // paid.
    _fortuneWheelPanel->PlayRewardCollectAnimation(sliceIndex, _sliceData[static_cast<size_t>(sliceIndex)].RewardAmount,
                                                   std::move(onSpinFlowComplete));
}

void FortuneWheelPanelController::PayWaitingSlice() {
    // Enters the flow at the landing, without a new draw, and then joins the normal path in
    // FinishSpin.
    if (_selectedSliceIndex < 0 || _fortuneWheelPanel == nullptr) return;
    _fortuneWheelPanel->ResumeLanding(_selectedSliceIndex,
                                      [this](Action onFlowComplete) { FinishSpin(std::move(onFlowComplete)); });
}

// ---- lifecycle ----------------------------------------------------------------------------------

void FortuneWheelPanelController::DeclareMembers(InjectionMembers& members) {
    members.Of<FortuneWheelPanelController, BasePanelController>()
        .Inject(_randomService)
        .Inject(_timeManager)
        .Inject(_visualFXManager)
        .Inject(_soundManager);
}

void FortuneWheelPanelController::CreateMembers(UIManager& uiManager) { BasePanelController::CreateMembers(uiManager); }

void FortuneWheelPanelController::Initialize(BasePanel* panel) {
    BasePanelController::Initialize(panel);
    // Gives null for a panel of another type; the methods that use the pointer test it first.
    _fortuneWheelPanel = dynamic_cast<FortuneWheelPanel*>(panel);
    if (_fortuneWheelPanel != nullptr) _fortuneWheelPanel->Initialize(*this);
}

void FortuneWheelPanelController::Show(const PanelOpenData& panelOpenData) {
    const auto* data = dynamic_cast<const FortuneWheelPanelOpenData*>(&panelOpenData);
    _keepPanelOverlayOnHide = data != nullptr && data->KeepPanelOverlayOnHide;
    Subscribe();
    // Runs before the base Show and OnShown, so that the panel draws today's slices and counts.
    InitializeFortuneWheelState();
    BasePanelController::Show(panelOpenData);
    if (_fortuneWheelPanel == nullptr) return;
    _fortuneWheelPanel->OnShown(panelOpenData);
    // Comes last because the resumed landing plays on a panel that OnShown has already set up.
    PayWaitingSlice();
}

engine::Routine FortuneWheelPanelController::Hide(Action onComplete) {
    // Unsubscribed before the wait, so an ad that loads during the hide animation no longer
    // refreshes the panel. The drawn slice is not touched and stays stored for the next show.
    Unsubscribe();
    _isSpinning = false;
    co_await BasePanelController::Hide(std::move(onComplete));
}

engine::Routine FortuneWheelPanelController::Reset() {
    _keepPanelOverlayOnHide = false;
    _isSpinning = false;
    Unsubscribe();
    co_await BasePanelController::Reset();
}

void FortuneWheelPanelController::HidePanel() {
    if (!IsOpen() || _uiManager == nullptr) return;
    UIManager* ui = _uiManager;
    // Hide is a coroutine and needs a task to run it. The main panel is shown from its completion
    // callback, which holds the UI manager directly rather than through the controller.
    _uiManager->GetNewTask([this, ui] { return Hide([ui] { ui->ShowMainPanel(""); }); })->Start();
}

void FortuneWheelPanelController::RefreshDailyState() {
    // Reloads even if the panel is closed; only the redraw depends on it being open. The midnight
    // timer ends here.
    InitializeFortuneWheelState();
    if (_fortuneWheelPanel != nullptr && IsOpen()) _fortuneWheelPanel->RefreshDailyState();
}

void FortuneWheelPanelController::Subscribe() {
    // Repeated Show calls without a Hide between them keep the one subscription.
    if (_isSubscribedToRewardedLoaded) return;
    _isSubscribedToRewardedLoaded = true;
    _rewardedLoadedConnection = RewardedService::OnRewardedLoaded.Subscribe([this] {
        if (_fortuneWheelPanel != nullptr && IsOpen()) _fortuneWheelPanel->RefreshRewardedState();
    });
}

void FortuneWheelPanelController::Unsubscribe() {
    // Clearing the flag lets the next Show subscribe again; both Hide and Reset come through here.
    _isSubscribedToRewardedLoaded = false;
    _rewardedLoadedConnection.Disconnect();
}

void FortuneWheelPanelController::ShowPanelOverlay() {
    if (_uiManager == nullptr) return;
    _uiManager->ActivatePanelOverlay(true, nullptr, nullptr, 0.0f, PANEL_OVERLAY_OPACITY, SoundType::Undefined, false);
}

void FortuneWheelPanelController::HidePanelOverlay() {
    // An opener that asked to keep the overlay still needs it after this panel closes, so it is
    // left on.
    if (_uiManager == nullptr || _keepPanelOverlayOnHide) return;
    _uiManager->ActivatePanelOverlay(false, nullptr, nullptr, 0.0f, PANEL_OVERLAY_OPACITY, SoundType::Undefined, false);
}

void FortuneWheelPanelController::StartFortuneWheelTimer(ITimerText& timerText) {
    if (_timeManager == nullptr) return;
    // Drops an earlier registration of the same text first, so that starting the timer twice does
    // not list it twice.
    _timeManager->RemoveTimerListener(FORTUNE_WHEEL_PANEL_TIMER_ID, &timerText);
    // The next midnight of the game clock: local wall-clock seconds, so a daylight-saving change
    // moves it with the calendar.
    engine::DateTime midnight = engine::DateTimeFromUnixSeconds(_timeManager->GetTime());
    // Goes back to the start of today, and the end time adds 24 hours: 15:30 on the 4th becomes
    // 00:00 on the 4th, then 00:00 on the 5th.
    midnight.hour = midnight.minute = midnight.second = midnight.millisecond = 0;
    TimerData timer;
    timer.TimerId = FORTUNE_WHEEL_PANEL_TIMER_ID;
    timer.EndTime = engine::DateTimeFromUnixSeconds(engine::UnixSecondsFromDateTime(midnight) + 24 * 60 * 60);
    // At midnight this loads the new day and redraws the open panel.
    timer.OnComplete = [this] { RefreshDailyState(); };
    _timeManager->AddTimer(std::move(timer));
    TimerListenerData listener;
    listener.TimerId = FORTUNE_WHEEL_PANEL_TIMER_ID;
    listener.TimerText = &timerText;
    listener.FormatType = TimeFormatType::Full;
    _timeManager->AddTimerListener(listener);
}

// Call this while the text still exists, because the listener was registered with its address. The
// timer goes too, so its completion callback no longer refers to this controller.
void FortuneWheelPanelController::StopFortuneWheelTimer(ITimerText& timerText) {
    if (_timeManager == nullptr) return;
    _timeManager->RemoveTimerListener(FORTUNE_WHEEL_PANEL_TIMER_ID, &timerText);
    _timeManager->RemoveTimer(FORTUNE_WHEEL_PANEL_TIMER_ID);
}

void FortuneWheelPanelController::PlayCoinCollectAnimation(engine::Transform* startTransform, Action onStart, Action onComplete) {
    engine::Transform* target = _fortuneWheelPanel != nullptr ? _fortuneWheelPanel->GetCoinImageTransform() : nullptr;
    // If there is nothing to fly from or to, both callbacks still run in order, so a flow waiting
    // on them can finish.
    if (_visualFXManager == nullptr || target == nullptr || startTransform == nullptr) {
        if (onStart) onStart();
        if (onComplete) onComplete();
        return;
    }
    FortuneWheelPanel* panel = _fortuneWheelPanel;
    auto onHit = [panel] {
        if (panel != nullptr) panel->StartCoinHolderHitEffect();
    };
    _visualFXManager->PlayCoinCollectAnimation(target, startTransform, std::move(onStart), std::move(onComplete),
                                               std::move(onHit), UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, false);
}
