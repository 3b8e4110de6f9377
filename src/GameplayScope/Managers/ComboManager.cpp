#include "GameplayScope/Managers/ComboManager.h"

#include <algorithm>

#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "DataScope/DataScope.h"
#include "engine/routine/Routine.h"

bool ComboManager::AreCombosOn(const ComboData& data, int currentCampaignLevel) {
    return data.IsActive && currentCampaignLevel >= data.FirstLevel;
}

ComboManager::ComboOrStreak ComboManager::Decide(const ComboData& data, int currentCampaignLevel, bool shouldShowCombo,
                                                 int streak) {
    if (!AreCombosOn(data, currentCampaignLevel) || !shouldShowCombo) return ComboOrStreak::Streak;
    // An interval of 0 or 1 means every qualifying word.
    if (data.ShowInterval < 2 || streak % data.ShowInterval == 0) return ComboOrStreak::Combo;
    return ComboOrStreak::Streak;
}

void ComboManager::Reset() {
    KillCombo();
    _comboVisualDataOrder = 0;
    _highestCombo = 0;
    _streak = 0;
    VorelManager::Reset();
}

bool ComboManager::RegisterCorrectWord() {
    ++_streak;
    return _streak >= MIN_COMBO_STREAK;
}

void ComboManager::RegisterWrongWord() {
    _streak = 0;
    _comboVisualDataOrder = 0;
    _highestCombo = 0;
}

void ComboManager::TryShowComboOrStreak(bool shouldShowCombo) {
    const DataScope* dataScope = GetDataScope();
    TryShowComboOrStreak(shouldShowCombo, dataScope != nullptr ? dataScope->GetCurrentLevel() : 0);
}

void ComboManager::TryShowComboOrStreak(bool shouldShowCombo, int currentCampaignLevel) {
    if (Decide(RemoteValues::ComboData, currentCampaignLevel, shouldShowCombo, _streak) == ComboOrStreak::Combo) {
        ShowCombo();
    } else if (_presenter != nullptr) {
        _presenter->PlayStreakEffect();
    }
}

void ComboManager::ShowCombo() {
    KillCombo();
    _highestCombo = std::max(_highestCombo, _comboVisualDataOrder);
    if (_presenter != nullptr) {
        _presenter->PositionAtFirstTargetWord();
        _presenter->ShowBanner(_streak, _highestCombo);
        _presenter->PlayBackgroundGlowEffect();
        _presenter->PlayStreakEffect();
        _presenter->PlayComboScreenEffect();
    }
    ++_comboVisualDataOrder;
    _hideRoutine = StartRoutine(HideComboAfterDelay());
}

void ComboManager::KillCombo() {
    if (_hideRoutine) {
        StopRoutine(*_hideRoutine);
        _hideRoutine.reset();
    }
    if (_presenter != nullptr) _presenter->HideInstant();
}

engine::Routine ComboManager::HideComboAfterDelay() {
    co_await engine::WaitForSeconds(COMBO_DISPLAY_DURATION);
    _hideRoutine.reset();
    if (_presenter != nullptr) _presenter->SlideOut();
}
