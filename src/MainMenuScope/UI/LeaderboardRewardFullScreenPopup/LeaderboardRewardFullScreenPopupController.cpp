/*
 * Drives the leaderboard reward popup from showing to claim. Show picks its data from a debug
 * preview or from the leaderboard manager's pending reward, fills the view and then opens it.
 * OnCollectButtonClicked walks through three flags, opening, awaiting claim and claimed, so that
 * one showing can open and claim only once. CollectRewardsAndHide reads everything it needs from
 * the view and the manager, grants, starts the collect flights and hides. The coin flight holds a
 * menu input lock until its completion callback or a Reset releases it.
 */
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupController.h"

#include <utility>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopup.h"
#include "MainMenuScope/UI/LeaderboardRewardFullScreenPopup/LeaderboardRewardFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"

void LeaderboardRewardFullScreenPopupController::DeclareMembers(InjectionMembers& members) {
    // All four services are optional and may stay null, which is why their uses below are guarded.
    members.Of<LeaderboardRewardFullScreenPopupController, BaseFullScreenPopupController>()
        .InjectOptional(_leaderboardManager)
        .InjectOptional(_profileService)
        .InjectOptional(_visualFXManager)
        .InjectOptional(_soundManager);
}

// The cast leaves _popup null when the base view is of another type, and the other methods check
// for that. The icons do not depend on the reward, so they are set once here and not on each Show.
void LeaderboardRewardFullScreenPopupController::Initialize() {
    BaseFullScreenPopupController::Initialize();
    _popup = dynamic_cast<LeaderboardRewardFullScreenPopup*>(_baseFullPopup);
    if (const ResourcesScope* resources = GetResourcesScope(); resources != nullptr && _popup != nullptr)
        _popup->SetRewardIcons(resources->GetItemSprite(ItemType::Coin), resources->GetItemSprite(ItemType::Hint),
                               resources->GetItemSprite(ItemType::Firework));
}

void LeaderboardRewardFullScreenPopupController::Reset() {
    BaseFullScreenPopupController::Reset();
    // A reset during a coin flight would otherwise leave the menu input locked. The call does
    // nothing when the lock is not held.
    ReleaseCollectFlightLock();
    _isOpeningReward = _isAwaitingClaim = _isClaimed = false;
    _isDebugPreview = false;
    _debugRank = 0;
    _debugRewardData = RewardData{};
    _debugPodiumEntries.clear();
    _debugIncludesLeaderboardFrame = false;
}

// Returns the value of the first entry of the type and does not add up duplicates; a missing type
// gives 0. For a list of 50 coins and 1 hint, Coin gives 50 and Firework gives 0.
int LeaderboardRewardFullScreenPopupController::GetRewardAmount(const RewardData& rewardData, ItemType itemType) {
    for (const RewardItemData& item : rewardData.RewardItemDataList()) {
        if (item.ItemType == itemType) return item.Value;
    }
    return 0;
}

const char* LeaderboardRewardFullScreenPopupController::GetWonPlaceLocalizationKey(int rank) {
    switch (rank) {
        case 2: return "id_leaderboard_won_second_place";
        case 3: return "id_leaderboard_won_third_place";
        // Covers rank 1 and any rank other than 2 or 3. Outside a preview a rank of 0 does not get
        // this far, because Show returns earlier.
        default: return "id_leaderboard_won_first_place";
    }
}

std::vector<LeaderboardEntryViewData> LeaderboardRewardFullScreenPopupController::CreateViewData(
    const std::vector<LeaderboardEntry>& entries) const {
    std::vector<LeaderboardEntryViewData> rows;
    // Keeps the order and number of the entries. Without a profile service the rows still appear,
    // with default sprites.
    for (const LeaderboardEntry& entry : entries) {
        rows.push_back(LeaderboardEntryViewData::Create(
            entry, _profileService != nullptr ? _profileService->GetAvatarSprite(entry.AvatarId) : engine::ui::Sprite{},
            _profileService != nullptr ? _profileService->GetFrameSprite(entry.FrameId) : engine::ui::Sprite{}));
    }
    return rows;
}

void LeaderboardRewardFullScreenPopupController::Show(std::shared_ptr<IQueueableOpenData> openData) {
    // Cleared on each showing, so a popup shown again after a claim begins with a closed box and
    // accepts taps.
    _isOpeningReward = _isAwaitingClaim = _isClaimed = false;
    const auto* data = dynamic_cast<const LeaderboardRewardFullScreenPopupOpenData*>(openData.get());
    // Null open data, or open data of another type, counts as a regular showing.
    _isDebugPreview = data != nullptr && data->IsDebugPreview;
    int place = 0;
    RewardData reward;
    bool frameShown = false;
    std::vector<LeaderboardEntry> podium;
    if (_isDebugPreview) {
        // Kept in members because the claim comes at a later tap, when this method's open data has
        // long been moved on.
        _debugRank = data->Rank;
        _debugRewardData = data->RewardData;
        _debugPodiumEntries = data->PodiumEntries;
        _debugIncludesLeaderboardFrame = data->IncludesLeaderboardFrame;
        place = _debugRank;
        reward = _debugRewardData;
        frameShown = _debugIncludesLeaderboardFrame;
        podium = _debugPodiumEntries;
    } else if (_leaderboardManager != nullptr) {
        place = _leaderboardManager->GetPendingRewardRank();
        reward = _leaderboardManager->GetRewardForRank(place);
        frameShown = _leaderboardManager->HasPendingLeaderboardFrameReward();
        podium = _leaderboardManager->GetFinishedPodium();
    }
    _shownRank = place;
    if (!_isDebugPreview && place == 0) {
        // Granted meanwhile (the next season's settle): there is nothing left to open.
        TavrixLog::Log("Leaderboard reward popup shown without a pending reward", "Leaderboard", TavrixLogType::UI);
        // Still shown before it is hidden, so the popup runs through its usual show and hide. The
        // view is not filled and the overlay is not activated on this path.
        BaseFullScreenPopupController::Show(std::move(openData));
        Hide(nullptr, nullptr);
        return;
    }
    if (_popup != nullptr) {
        // A preview with the frame counts the win it stands for: 2 stored wins are shown as 3. A
        // real pending reward shows the stored count as it is.
        const int winCount = (_profileService != nullptr ? _profileService->GetLeaderboardWinCount() : 0) +
                             (_isDebugPreview && frameShown ? 1 : 0);
        // The view is filled before the base Show, so it has its content when it opens.
        _popup->SetRewardLayout(GetRewardAmount(reward, ItemType::Coin), GetRewardAmount(reward, ItemType::Hint),
                                GetRewardAmount(reward, ItemType::Firework), frameShown);
        _popup->SetTitleText(LocalizationSystem::Localize(GetWonPlaceLocalizationKey(place)));
        _popup->SetRewardBoxVisuals(place - 1);
        if (_profileService != nullptr)
            _popup->SetLeaderboardFrameRewardVisuals(_profileService->GetSelectedAvatarSprite(),
                                                     _profileService->GetLeaderboardFrameSprite(), winCount);
        _popup->ShowPodium(CreateViewData(podium));
    }
    BaseFullScreenPopupController::Show(std::move(openData));
    if (_uiManager != nullptr && _popup != nullptr)
        _uiManager->ActivateOverlay(true, nullptr, nullptr, 0.0f, OVERLAY_OPACITY, SoundType::Undefined, false);
}

void LeaderboardRewardFullScreenPopupController::OnCollectButtonClicked() {
    // The claimed check stops further taps while the popup is hiding, which would otherwise claim
    // a second time.
    if (!IsOpen() || _isClaimed) return;
    if (_isAwaitingClaim) {
        CollectRewardsAndHide();
        return;
    }
    if (_isOpeningReward || _popup == nullptr) return;
    // Set before the sequence starts. If the callback ran at once, setting it afterwards would
    // leave it true and block later taps.
    _isOpeningReward = true;
    _popup->SetButtonCollectText();
    // The callback captures this controller, so the controller must outlive the sequence.
    _popup->PlayRewardOpenSequence([this] { OnRewardOpenSequenceCompleted(); });
}

void LeaderboardRewardFullScreenPopupController::OnRewardOpenSequenceCompleted() {
    _isOpeningReward = false;
    _isAwaitingClaim = true;
}

void LeaderboardRewardFullScreenPopupController::CollectRewardsAndHide() {
    _isAwaitingClaim = false;
    _isClaimed = true;
    // Read before the claim below, since the lookup relies on the rank still being pending.
    const RewardData reward = _isDebugPreview ? _debugRewardData
                              : _leaderboardManager != nullptr
                                  ? _leaderboardManager->GetRewardForRank(_leaderboardManager->GetPendingRewardRank())
                                  : RewardData{};
    const int coins = GetRewardAmount(reward, ItemType::Coin);
    const int hints = GetRewardAmount(reward, ItemType::Hint);
    const int fireworks = GetRewardAmount(reward, ItemType::Firework);
    // Read before anything changes: the popup hides below.
    const engine::Vector3 coinPosition = _popup != nullptr
                                             ? _popup->GetRewardWorldPosition(LeaderboardRewardFullScreenPopup::COIN_REWARD_INDEX)
                                             : engine::Vector3{};
    const engine::Vector3 hintPosition = _popup != nullptr
                                             ? _popup->GetRewardWorldPosition(LeaderboardRewardFullScreenPopup::HINT_REWARD_INDEX)
                                             : engine::Vector3{};
    const engine::Vector3 fireworkPosition =
        _popup != nullptr ? _popup->GetRewardWorldPosition(LeaderboardRewardFullScreenPopup::FIREWORK_REWARD_INDEX)
                          : engine::Vector3{};
    const float hintWidth =
        _popup != nullptr ? _popup->GetRewardIconWorldWidth(LeaderboardRewardFullScreenPopup::HINT_REWARD_INDEX) : 0.0f;
    const float fireworkWidth =
        _popup != nullptr ? _popup->GetRewardIconWorldWidth(LeaderboardRewardFullScreenPopup::FIREWORK_REWARD_INDEX) : 0.0f;
    // The grant and its claimed state are one commit; a reward already granted (the next
    // season's settle) is not granted again.
    if (_leaderboardManager != nullptr) {
        if (_isDebugPreview) {
            // The preview grants by rank and frame flag, while the amounts that fly come from the
            // preview's own reward data.
            _leaderboardManager->DebugGrantRankReward(_debugRank, _debugIncludesLeaderboardFrame);
        } else {
            _leaderboardManager->ClaimReward();
        }
    }
    // A first place changes the frame and the win count the menu's profile tile shows.
    if (_uiManager != nullptr) {
        if (MainPanelController* menu = _uiManager->GetMainPanelController()) menu->RefreshProfileMenuView();
    }
    if (_uiManager != nullptr) {
        if (coins > 0) {
            CoinHolderView* holder = _uiManager->GetMainPanelCoinHolder();
            engine::Transform* target = holder != nullptr ? holder->GetCoinImageTransform() : nullptr;
            // The flight needs a transform to start from, so one is placed at the saved position
            // instead of using an object of the popup that is about to hide.
            engine::Transform* start = _uiManager->PlaceCollectSpawn(coinPosition);
            if (_visualFXManager != nullptr && target != nullptr && start != nullptr) {
                // Taken before the flight begins, so that the completion callback finds a lock to
                // release even if it runs immediately.
                AcquireCollectFlightLock();
                _visualFXManager->PlayCoinCollectAnimation(
                    target, start, nullptr, [this] { OnCoinCollectComplete(); },
                    [holder] {
                        if (holder != nullptr) holder->StartHitEffect();
                    },
                    UISortingLayer::Animation, 0, true, true, 0.0f, 0.0f, true);
            } else {
                // With no flight to wait for, the coin counter is updated at once; the lock was
                // not taken, so its release does nothing.
                OnCoinCollectComplete();
            }
        }
        const ResourcesScope* resources = GetResourcesScope();
        // The firework waits only when a hint flies first: both rewards give delays of 0 and 0.3,
        // a firework alone starts at 0.
        float delay = 0.0f;
        if (hints > 0 && resources != nullptr) {
            _uiManager->PlayMainPanelBoosterCollectAnimation(resources->GetItemSprite(ItemType::Hint), hintPosition, 0.0f,
                                                             hintWidth);
            delay = BOOSTER_COLLECT_STAGGER;
        }
        if (fireworks > 0 && resources != nullptr)
            _uiManager->PlayMainPanelBoosterCollectAnimation(resources->GetItemSprite(ItemType::Firework), fireworkPosition,
                                                             delay, fireworkWidth);
    }
    Hide(nullptr, nullptr);
}

void LeaderboardRewardFullScreenPopupController::OnCoinCollectComplete() {
    if (_uiManager != nullptr) {
        // Reads the total from the inventory instead of adding the reward, so the counter matches
        // the stored amount when the coins land. Without a data scope it shows 0.
        const DataScope* data = GetDataScope();
        _uiManager->UpdateMainPanelCoinAmount(data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin))
                                                              : 0);
    }
    ReleaseCollectFlightLock();
}

void LeaderboardRewardFullScreenPopupController::AcquireCollectFlightLock() {
    // The lock is changed by Increase and Decrease calls, so the flag keeps them paired: two
    // acquires in a row raise it once, and a second release cannot lower it again.
    if (_isCollectFlightLocked) return;
    _isCollectFlightLocked = true;
    InputLock::MainMenuInputLock().Increase(COLLECT_FLIGHT_INPUT_LOCK_KEY);
}

void LeaderboardRewardFullScreenPopupController::ReleaseCollectFlightLock() {
    if (!_isCollectFlightLocked) return;
    _isCollectFlightLocked = false;
    InputLock::MainMenuInputLock().Decrease(COLLECT_FLIGHT_INPUT_LOCK_KEY);
}

void LeaderboardRewardFullScreenPopupController::PlaySound(SoundType sound) {
    if (_soundManager != nullptr) _soundManager->PlaySound(sound);
}
