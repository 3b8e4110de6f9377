/*
 * Joins the in-game panel view to the game's services: it answers the view's questions about
 * prices, amounts, unlocks and progress, carries out button clicks, and passes requests from the
 * rest of the game on to the view. Show takes the level's services from the open data and
 * subscribes to extra-word progress; Hide and Reset drop both again. Outside that span the queries
 * that depend on those services fall back to 0, false or empty, so each use checks for null.
 * Player data such as coins, boosters and level is read afresh from the data scope at each call
 * and not cached here.
 */
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "ApplicationScope/Data/ItemType.h"
#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/CoinHolderView.h"
#include "ApplicationScope/UI/WeekendEventRewardPopup/WeekendEventRewardPopupOpenData.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/UISystem/Data/PopupQueueConstants.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupController.h"
#include "GameplayScope/UI/ExtraWordsPopup/ExtraWordsPopupOpenData.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupOpenData.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelOpenData.h"
#include "GameplayScope/UI/InGamePanel/Views/BonusLevelTimerView.h"
#include "GameplayScope/UI/InGamePanel/Views/InGameBoosterView.h"
#include "GameplayScope/UI/InGameSettingsPopup/InGameSettingsPopupOpenData.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/core/Random.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
// Recorded as the source of booster purchases made here; the reward methods take their source from
// the caller instead.
constexpr const char* INVENTORY_SOURCE = "InGamePanel";

// Maps a booster to its inventory item. An undefined type gives None, so callers test IsDefined
// first to keep None out of the inventory calls.
int BoosterItem(BoosterType type) {
    switch (type) {
        case BoosterType::Hint: return static_cast<int>(ItemType::Hint);
        case BoosterType::Firework: return static_cast<int>(ItemType::Firework);
    }
    return static_cast<int>(ItemType::None);
}

// An enum variable can hold a value outside its named ones, so types are tested before they reach
// the inventory or the booster manager. A new booster must be added here as well as in the
// switches for item, price and unlock level, or its purchase and activation are refused.
bool IsDefined(BoosterType type) { return type == BoosterType::Hint || type == BoosterType::Firework; }

void LogUndefined(BoosterType type) { TavrixLog::Log(std::string("Undefined booster type: ") + ToBoosterTypeName(type), "UI"); }
}  // namespace

// ---- lifecycle ----

void InGamePanelController::DeclareMembers(InjectionMembers& members) {
    members.Of<InGamePanelController, BasePanelController>()
        .Inject(_cameraManager)
        .Inject(_playerStatisticsService)
        .Inject(_tutorialManager)
        .Inject(_dailyPuzzleManager)
        .Inject(_wordDefinitionService)
        .Inject(_safeAreaService)
        .InjectOptional(_soundManager);
}

void InGamePanelController::Initialize(BasePanel* panel) {
    BasePanelController::Initialize(panel);
    // A panel of another type leaves the pointer null. The controller then still answers data
    // queries, but whatever is meant for the view has no effect.
    _inGamePanel = dynamic_cast<InGamePanel*>(panel);
    if (_inGamePanel != nullptr) _inGamePanel->Initialize(*this);
}

engine::Routine InGamePanelController::Reset() {
    // The progress subscription is cut before the view is reset, so a late progress event cannot
    // write into a view that is being cleared.
    ClearServices();
    if (_inGamePanel != nullptr) _inGamePanel->Reset();
    co_await BasePanelController::Reset();
}

// The order matters: services are in place before OnShown, so anything the view asks this
// controller while it is being shown gets this level's values and not the fallbacks.
void InGamePanelController::Show(const PanelOpenData& openData) {
    BasePanelController::Show(openData);
    // Covers a second Show without a Hide in between: the old subscription goes before a new one
    // is made, so one progress change does not refresh the meter twice. If the open data is of
    // another type, the services simply stay null.
    ClearServices();
    if (const auto* data = dynamic_cast<const InGamePanelOpenData*>(&openData)) {
        // The three services of the gameplay scope are held through ScopeHandle, while the weekend
        // service belongs to the application scope and is assigned directly.
        _extraWordService = ScopeHandle<ExtraWordService>::Of(data->ExtraWordService);
        _weekendEventService = data->WeekendEventService;
        _inGameBoosterManager = ScopeHandle<InGameBoosterManager>::Of(data->InGameBoosterManager);
        _objectiveService = ScopeHandle<ObjectiveService>::Of(data->ObjectiveService);
    }
    if (_extraWordService != nullptr) {
        // The callback captures this, so the connection is kept and ClearServices disconnects it.
        _extraWordProgressConnection = _extraWordService->OnProgressChanged.Subscribe([this] { RefreshExtraWordView(); });
    }
    if (_inGamePanel == nullptr) return;
    _inGamePanel->OnShown(openData);
    // Comes after OnShown so that the visibility decided here is the one that stands.
    RefreshDictionaryButton();
    if (_weekendEventService != nullptr && _weekendEventService->IsCollectingActive()) {
        const int itemId = _weekendEventService->CurrentItemId();
        // The picture names of the shipped item list.
        const std::string sprite = fmt::format("WeekendEventItem{0}", itemId);
        // The name is built from the item id, for example WeekendEventItem3 for id 3. An id
        // without a registered sprite keeps the icon the indicator already has and leaves a
        // warning in the log.
        if (engine::ui::SpriteRegistry::Has(sprite)) {
            _inGamePanel->SetWeekendEventIndicatorIcon(sprite);
        } else {
            TavrixLog::WarningLog(fmt::format("Missing weekend event item sprite for item id: {0}", itemId),
                                  "InGamePanelController");
        }
    }
}

engine::Routine InGamePanelController::Hide(Action onComplete) {
    // Services are dropped before the base class hides the panel, so progress made from then on no
    // longer reaches the view, and service queries already give their fallbacks while it closes.
    ClearServices();
    co_await BasePanelController::Hide(std::move(onComplete));
}

void InGamePanelController::ClearServices() {
    // Disconnects first, while the service is still referenced, then forgets the services. This
    // also runs before any subscription exists, from the first Show or a Reset. Actions handed to
    // the tutorial manager test their services again because this may have run before they do.
    _extraWordProgressConnection.Disconnect();
    _extraWordService = nullptr;
    _objectiveService = nullptr;
    _weekendEventService = nullptr;
    _inGameBoosterManager = nullptr;
}

// ---- queries ----

bool InGamePanelController::IsStable() const { return IsOpen() && IsShowHideSequenceComplete(); }

int InGamePanelController::GetLevel() const {
    const DataScope* data = GetDataScope();
    // Without player data the default level is used, so booster unlocks are judged against that
    // level.
    return data != nullptr ? data->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
}

int InGamePanelController::GetCoinAmount() const {
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetInventoryItemAmount(static_cast<int>(ItemType::Coin)) : 0;
}

// A result of 0, also given when there is no player data, sends a click on an unlocked booster to
// BuyBooster.
int InGamePanelController::GetBoosterAmount(BoosterType boosterType) const {
    if (!IsDefined(boosterType)) {
        LogUndefined(boosterType);
        return 0;
    }
    const DataScope* data = GetDataScope();
    return data != nullptr ? data->GetInventoryItemAmount(BoosterItem(boosterType)) : 0;
}

int InGamePanelController::GetBoosterPrice(BoosterType boosterType) const {
    switch (boosterType) {
        case BoosterType::Hint: return RemoteValues::BoosterData.HintPrice;
        case BoosterType::Firework: return RemoteValues::BoosterData.FireworkPrice;
    }
    // The price of an undefined type is 0, which is not a free booster: BuyBooster rejects the
    // type before it touches the inventory.
    return 0;
}

// The first level counts as unlocked: with a first level of 5, level 4 gives false and level 5
// gives true. An undefined type is locked at any level, so clicks on it end at once.
bool InGamePanelController::IsBoosterUnlocked(BoosterType boosterType) const {
    switch (boosterType) {
        case BoosterType::Hint: return GetLevel() >= RemoteValues::BoosterData.HintFirstLevel;
        case BoosterType::Firework: return GetLevel() >= RemoteValues::BoosterData.FireworkFirstLevel;
    }
    return false;
}

// Without the service both progress and total are 0, so the view can be handed 0 of 0 and must not
// divide by the total unchecked.
int InGamePanelController::GetExtraWordCurrentProgress() const {
    return _extraWordService != nullptr ? _extraWordService->GetCurrentProgress() : 0;
}
int InGamePanelController::GetExtraWordTotalProgress() const {
    return _extraWordService != nullptr ? _extraWordService->GetTotalProgress() : 0;
}
int InGamePanelController::GetExtraWordReward() const {
    return _extraWordService != nullptr ? _extraWordService->GetReward() : 0;
}

int InGamePanelController::GetWeekendEventCurrentProgress() const {
    return _weekendEventService != nullptr ? _weekendEventService->DisplayedCollectedCount() : 0;
}
int InGamePanelController::GetWeekendEventTotalProgress() const {
    return _weekendEventService != nullptr ? _weekendEventService->CurrentStageTarget() : 0;
}
int InGamePanelController::GetWeekendEventReward() const {
    return _weekendEventService != nullptr ? _weekendEventService->CurrentStageReward() : 0;
}

// One of three signs is enough: the tutorial is done, there is progress now, or a reward was
// collected earlier. The last one keeps the meter visible for a player whose progress is 0 but who
// has already used it.
bool InGamePanelController::ShouldShowExtraWordView() const {
    if (_tutorialManager != nullptr && _tutorialManager->IsExtraWordTutorialCompleted()) return true;
    if (GetExtraWordCurrentProgress() > 0) return true;
    const DataScope* data = GetDataScope();
    return data != nullptr && data->GetPlayerConfig(PlayerConfigKeyConstants::EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY) > 0;
}

bool InGamePanelController::ShouldShowWeekendEventIndicator() const {
    return _weekendEventService != nullptr && _weekendEventService->IsActiveInLevel() &&
           _weekendEventService->CurrentState() != WeekendEventState::None;
}

bool InGamePanelController::IsDictionaryAvailable() const {
    const DataScope* data = GetDataScope();
    return data != nullptr && data->IsDictionaryAvailable();
}

bool InGamePanelController::ShouldSkipShowAnimationForTutorial() const {
    return _tutorialManager != nullptr && _tutorialManager->ShouldSkipInGamePanelShowAnimation();
}

engine::ui::Camera* InGamePanelController::GetUiCamera() const {
    return _cameraManager != nullptr ? _cameraManager->GetMainCamera() : nullptr;
}

int InGamePanelController::GetRewardedBoxDailyWatchCount() const {
    return _playerStatisticsService != nullptr ? _playerStatisticsService->GetRewardedBoxDailyWatchCount() : 0;
}

void InGamePanelController::RegisterRewardedBoxWatch() {
    if (_playerStatisticsService != nullptr) _playerStatisticsService->RegisterRewardedBoxWatch();
}

void InGamePanelController::GiveCoinReward(int amount, const std::string& source) {
    DataScope* data = GetDataScope();
    // Only positive amounts pass. Spending goes through BuyInventoryItem instead.
    if (data == nullptr || amount <= 0) return;
    data->UpdateInventoryItemAmount(static_cast<int>(ItemType::Coin), amount, source);
}

void InGamePanelController::GiveRewardedBoxReward(int amount, const std::string& source) {
    // The booking must be a named local: it lives until the end of the method and so spans both
    // the coins and the watch count. As an unnamed temporary it would be gone before either was
    // written.
    DataScope::Booking booking(GetDataScope());
    GiveCoinReward(amount, source);
    RegisterRewardedBoxWatch();
}

void InGamePanelController::ShowRewardPopup(int amount, const std::string& source) {
    if (_uiManager != nullptr) _uiManager->ShowRewardPopup(amount, source, true);
}

// Draws a random multiple of REWARD_COIN_STEP between two limits, which come from the general box
// settings or, for purchasers, from a reward step. Each call draws anew, so a caller that shows
// the amount and later pays it must keep the number.
int InGamePanelController::GetRewardedBoxReward() const {
    int lower = RemoteValues::RewardedBoxData.RewardLowerLimit;
    int upper = RemoteValues::RewardedBoxData.RewardUpperLimit;
    const auto& iapLogic = RemoteValues::RewardedBoxIAPLogicData;
    const DataScope* data = GetDataScope();
    // The list must exist and hold at least one step, since back() on an empty vector is
    // undefined. If a condition fails, the general limits stay in force.
    if (iapLogic.IsActive && iapLogic.RewardSteps && !iapLogic.RewardSteps->empty() && data != nullptr &&
        data->IsPlayerPurchaser()) {
        const auto& steps = *iapLogic.RewardSteps;
        // Counts down through the steps, each lasting for AdAmount watches. With steps of 3 and 5
        // watches and a final one, a count of 4 is not below 3, leaves 1, and 1 is below 5, so the
        // second step is chosen. A count of 8 leaves 5, then 0, and ends on the final step.
        int remaining =
            _playerStatisticsService != nullptr ? _playerStatisticsService->GetRewardedBoxWatchCountAfterPurchase() : 0;
        const RewardedBoxRewardStepData* chosen = &steps.back();
        // The last step is left out of the loop because it is already the default: it has no end,
        // and its AdAmount is not read.
        for (size_t i = 0; i + 1 < steps.size(); ++i) {
            if (remaining < steps[i].AdAmount) {
                chosen = &steps[i];
                break;
            }
            remaining -= steps[i].AdAmount;
        }
        lower = chosen->MinValue;
        upper = chosen->MaxValue;
    }
    const int step = REWARD_COIN_STEP;
    // The limits are rounded inwards so that the result never leaves them. If the step were 10,
    // limits 23 and 58 would give 30 and 50. The cast to double is needed because integer division
    // would cut 23 / 10 to 2 before ceil, giving 20, which is below the limit.
    const int lo = static_cast<int>(std::ceil(static_cast<double>(lower) / step)) * step;
    const int hi = static_cast<int>(std::floor(static_cast<double>(upper) / step)) * step;
    // No multiple fits between the limits, as with 12 to 18 and a step of 10, where lo is 20 and
    // hi is 10. The lower limit is then returned unrounded, and Range is not called with an empty
    // interval.
    if (hi < lo) return lower;
    // The + 1 lets hi itself be drawn, which relies on Range leaving out its upper bound. For 30
    // to 50 in tens it draws 0, 1 or 2, giving 30, 40 or 50.
    return lo + step * engine::Random::Range(0, (hi - lo) / step + 1);
}

// ---- actions ----

void InGamePanelController::OnBoosterButtonClicked(BoosterType boosterType, engine::Transform* viewTransform) {
    // A locked booster ignores the click entirely: no shop and no purchase. An unlocked one is
    // used from stock first, and coins are spent only when the stock is 0.
    if (!IsBoosterUnlocked(boosterType)) return;
    if (GetBoosterAmount(boosterType) > 0) {
        ActivateBooster(boosterType, viewTransform);
        return;
    }
    BuyBooster(boosterType, viewTransform);
}

void InGamePanelController::BuyBooster(BoosterType boosterType, engine::Transform* viewTransform) {
    const int price = GetBoosterPrice(boosterType);
    // Having exactly the price is enough. With fewer coins the shop opens and the click ends
    // there; the purchase is not resumed afterwards.
    if (GetCoinAmount() < price) {
        if (_uiManager != nullptr) _uiManager->ShowShopPopup(true);
        TavrixLog::Log(std::string("Not enough coins to buy booster: ") + ToBoosterTypeName(boosterType), "UI");
        return;
    }
    if (!IsDefined(boosterType)) {
        LogUndefined(boosterType);
        return;
    }
    DataScope* data = GetDataScope();
    // The result decides the rest: if the purchase is refused, no booster is activated and the
    // shown coin amount stays as it was.
    if (data == nullptr || !data->BuyInventoryItem(BoosterItem(boosterType), price, INVENTORY_SOURCE)) return;
    ActivateBooster(boosterType, viewTransform);
    // ActivateBooster refreshes only the booster button, so the coin display is updated here. The
    // amount is read again rather than computed from the price, so it shows what the inventory
    // really holds.
    UpdateInGameCoinAmount(GetCoinAmount());
}

void InGamePanelController::ActivateBooster(BoosterType boosterType, engine::Transform* viewTransform) {
    if (_inGameBoosterManager == nullptr) return;
    if (!IsDefined(boosterType)) {
        LogUndefined(boosterType);
        return;
    }
    // Wrapped as an action because the tutorial may take charge of running it. It captures this
    // and viewTransform as plain pointers, so both must still exist when it runs.
    auto activate = [this, boosterType, viewTransform] {
        // Tested again because the panel may have been hidden, and the services cleared, between
        // the click and this call.
        if (_inGameBoosterManager == nullptr) return;
        if (boosterType == BoosterType::Firework) {
            _inGameBoosterManager->ActivateFireworkBooster(viewTransform);
        } else {
            // Hint is the only type left here because undefined ones were turned away above. A
            // third booster would need its own branch, or it would fire as a hint.
            _inGameBoosterManager->ActivateHintBooster(viewTransform);
        }
        // Comes after the activation so that the button shows the state the activation left
        // behind.
        if (_inGamePanel != nullptr) _inGamePanel->RefreshBoosterView(boosterType);
    };
    // While this booster's tutorial is active, the action is handed over and not also run here;
    // doing both could use two boosters for one click.
    if (_tutorialManager != nullptr && _tutorialManager->IsBoosterTutorialActiveFor(boosterType)) {
        _tutorialManager->CompleteBoosterTutorialInteraction(boosterType, activate);
        return;
    }
    activate();
}

bool InGamePanelController::IsFreePackAvailable() const { return _uiManager != nullptr && _uiManager->IsFreePackAvailable(); }

bool InGamePanelController::IsAnyPopupOpen() const { return _uiManager != nullptr && _uiManager->IsAnyPopupOpen(); }

void InGamePanelController::ShowShopPopup() {
    if (_uiManager != nullptr) _uiManager->ShowShopPopup(true);
}

void InGamePanelController::ShowExtraWordsPopup() {
    if (_extraWordService == nullptr || _uiManager == nullptr) return;
    // The open data is built inside the action, so if the tutorial delays it, the popup still gets
    // the words and progress of the moment it opens and not those of the click.
    auto open = [this] {
        if (_extraWordService == nullptr || _uiManager == nullptr) return;
        auto openData = std::make_shared<ExtraWordsPopupOpenData>();
        openData->Source = SOURCE;
        openData->ExtraWordService = _extraWordService.Get();
        openData->ExtraWords = _extraWordService->GetCollectedExtraWords();
        openData->CurrentProgress = GetExtraWordCurrentProgress();
        openData->TotalProgress = GetExtraWordTotalProgress();
        openData->Reward = GetExtraWordReward();
        _uiManager->AddPopupQueue(ExtraWordsPopupController::VIEW_NAME, std::move(openData),
                                  PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
    };
    // As with the boosters, an active tutorial receives the action in place of the direct call, so
    // one click queues the popup at most once.
    if (_tutorialManager != nullptr && _tutorialManager->IsExtraWordTutorialActive()) {
        _tutorialManager->CompleteExtraWordTutorialInteraction(open);
        return;
    }
    open();
}

void InGamePanelController::ShowWeekendEventRewardPopup() {
    if (_weekendEventService == nullptr || _uiManager == nullptr) return;
    // Sent only after the checks above, so clicks that cannot open the popup are not counted.
    TavrixAnalytics::SendEvent(WeekendEventService::BUTTON_CLICKED_EVENT_NAME);
    WeekendEventRewardPopupOpenData openData;
    openData.Source = SOURCE;
    openData.WeekendEventService = _weekendEventService;
    openData.CurrentProgress = _weekendEventService->DisplayedCollectedCount();
    openData.TotalProgress = _weekendEventService->CurrentStageTarget();
    openData.Reward = _weekendEventService->CurrentStageReward();
    // The popup opens with or without a pending reward; this flag tells it whether there is
    // something to claim.
    openData.CanClaim = _weekendEventService->HasPendingReward();
    openData.Flow = WeekendEventRewardPopupFlow::InGame;
    _uiManager->ShowWeekendEventRewardPopup(openData);
}

// Builds three lists matched by position: entry i of the definitions and of the feedback states
// belongs to found word i. Without an objective service there are no words and all the lists stay
// empty.
InGameDictionaryPopupOpenData InGamePanelController::BuildDictionaryOpenData(const std::string& source, int startIndex) const {
    InGameDictionaryPopupOpenData openData;
    openData.Source = source;
    if (_objectiveService != nullptr) openData.FoundTargetWords = _objectiveService->GetCollectedTargetWords();
    if (_wordDefinitionService != nullptr) {
        openData.Definitions = _wordDefinitionService->GetDefinitionTexts(openData.FoundTargetWords);
        openData.WordFeedbackStates = _wordDefinitionService->GetWordFeedbackStates(openData.FoundTargetWords);
    } else {
        // Keeps the lists the same length as the words when there is no definition service, so
        // indexing by word stays within bounds: each word gets an empty text and no feedback
        // state.
        openData.Definitions.assign(openData.FoundTargetWords.size(), std::string());
        openData.WordFeedbackStates.assign(openData.FoundTargetWords.size(), std::nullopt);
    }
    // The count is made signed before 1 is subtracted; an unsigned size of 0 would wrap to a huge
    // number.
    const int count = static_cast<int>(openData.FoundTargetWords.size());
    // A negative index asks for the last word: 4 words give 3, and an empty list gives 0 instead
    // of -1. Other values are used as given, so the caller must keep them within the list.
    openData.StartIndex = startIndex < 0 ? std::max(0, count - 1) : startIndex;
    return openData;
}

void InGamePanelController::ShowInGameDictionaryPopup() {
    if (!IsDictionaryAvailable() || _objectiveService == nullptr || _uiManager == nullptr) return;
    // The -1 opens the popup at the last word in the list of found ones.
    _uiManager->ShowInGameDictionaryPopup(BuildDictionaryOpenData(SOURCE, -1));
}

void InGamePanelController::ShowInGameSettingsPopup() {
    if (_uiManager == nullptr) return;
    auto openData = std::make_shared<InGameSettingsPopupOpenData>();
    openData->Source = SOURCE;
    // Goes through the popup queue at default priority, as the extra-word popup does, while the
    // dictionary and weekend popups are requested from the UI manager directly.
    _uiManager->AddPopupQueue("InGameSettingsPopup", std::move(openData), PopupQueueConstants::DEFAULT_POPUP_PRIORITY);
}

// ---- forwarded to the view ----

void InGamePanelController::PlayLevelWinOutroAnimation() {
    // From here on, calls without a view do nothing and getters return null, so callers must be
    // ready for null even while a level is running.
    if (_inGamePanel != nullptr) _inGamePanel->PlayLevelWinOutroAnimation();
}

void InGamePanelController::RefreshExtraWordView() {
    if (_inGamePanel == nullptr) return;
    _inGamePanel->UpdateExtraWordProgress(GetExtraWordCurrentProgress(), GetExtraWordTotalProgress());
    // Only ever switches the meter on. A meter shown earlier through SetExtraWordViewVisible is
    // therefore not hidden again by the next progress event.
    if (ShouldShowExtraWordView()) _inGamePanel->SetExtraWordViewVisible(true);
}

void InGamePanelController::SetExtraWordViewVisible(bool isVisible) {
    if (_inGamePanel != nullptr) _inGamePanel->SetExtraWordViewVisible(isVisible);
}
void InGamePanelController::SetExtraWordViewTutorialClickMode(bool enabled) {
    if (_inGamePanel != nullptr) _inGamePanel->SetExtraWordViewTutorialClickMode(enabled);
}
engine::ui::RectTransform* InGamePanelController::GetExtraWordViewRectTransform() const {
    return _inGamePanel != nullptr ? _inGamePanel->GetExtraWordViewRectTransform() : nullptr;
}
engine::Transform* InGamePanelController::GetExtraWordViewTransform() const {
    return _inGamePanel != nullptr ? _inGamePanel->GetExtraWordViewTransform() : nullptr;
}
void InGamePanelController::ShowDuplicateExtraWordTooltip(const std::u16string& word) {
    if (_inGamePanel != nullptr) _inGamePanel->ShowDuplicateExtraWordTooltip(word);
}
void InGamePanelController::ShowNoThreeLetterNotification(float gridBackgroundTopWorldY) {
    // The false says that this is not the level-start notice; notices requested through the
    // controller are treated as coming in mid-level.
    if (_inGamePanel != nullptr) _inGamePanel->ShowNoThreeLetterNotification(gridBackgroundTopWorldY, false);
}
void InGamePanelController::ShowGridTopNotification(float gridBackgroundTopWorldY, const std::string& localizationKey,
                                                    float holdSeconds) {
    if (_inGamePanel != nullptr)
        _inGamePanel->ShowGridTopNotification(gridBackgroundTopWorldY, localizationKey, false, holdSeconds);
}

void InGamePanelController::RefreshWeekendEventIndicatorView(bool isInstant) {
    if (_inGamePanel == nullptr) return;
    const bool isVisible = ShouldShowWeekendEventIndicator();
    _inGamePanel->SetWeekendEventIndicatorVisible(isVisible);
    // A hidden indicator takes its new value at once, since an animation would not be seen. When
    // it is visible, the caller's isInstant decides.
    _inGamePanel->UpdateWeekendEventProgress(GetWeekendEventCurrentProgress(), GetWeekendEventTotalProgress(),
                                             !isVisible || isInstant);
}

engine::Transform* InGamePanelController::GetWeekendEventIndicatorTransform() const {
    return _inGamePanel != nullptr ? _inGamePanel->GetWeekendEventIndicatorTransform() : nullptr;
}
void InGamePanelController::SetBoosterViewTutorialClickMode(BoosterType boosterType, bool enabled) {
    if (_inGamePanel != nullptr) _inGamePanel->SetBoosterViewTutorialClickMode(boosterType, enabled);
}
engine::ui::RectTransform* InGamePanelController::GetBoosterViewRectTransform(BoosterType boosterType) const {
    return _inGamePanel != nullptr ? _inGamePanel->GetBoosterViewRectTransform(boosterType) : nullptr;
}
void InGamePanelController::UpdateInGameCoinAmount(int amount) {
    // Changes the displayed number only; the inventory is not touched, so the caller must pass the
    // amount it wants shown.
    if (_inGamePanel != nullptr) _inGamePanel->UpdateInGameCoinAmount(amount);
}
// Each booster is refreshed by name, so a new type has to be added here too.
void InGamePanelController::RefreshInGameBoosterViews() {
    if (_inGamePanel == nullptr) return;
    _inGamePanel->RefreshBoosterView(BoosterType::Hint);
    _inGamePanel->RefreshBoosterView(BoosterType::Firework);
}
CoinHolderView* InGamePanelController::GetInGameCoinHolder() const {
    return _inGamePanel != nullptr ? _inGamePanel->GetInGameCoinHolder() : nullptr;
}
engine::Transform* InGamePanelController::GetInGameCoinHolderImageTransform() const {
    return _inGamePanel != nullptr ? _inGamePanel->GetInGameCoinHolderImageTransform() : nullptr;
}
void InGamePanelController::LiftInGameCoinHolderAtRest(engine::Transform& layer) {
    if (_inGamePanel != nullptr) _inGamePanel->LiftCoinHolderAtRest(layer);
}
ITimerText* InGamePanelController::GetBonusLevelTimerText() const {
    // Null can come from a missing panel or from a panel without a timer view; both end in a null
    // result.
    BonusLevelTimerView* timer = _inGamePanel != nullptr ? _inGamePanel->GetBonusLevelTimerView() : nullptr;
    return timer != nullptr ? timer->GetBonusLevelTimerText() : nullptr;
}
void InGamePanelController::HideBonusLevelTimer() {
    if (_inGamePanel != nullptr) _inGamePanel->HideBonusLevelTimer();
}
void InGamePanelController::ToggleCoinHolderNotification(bool state) {
    if (_inGamePanel != nullptr) _inGamePanel->ToggleCoinHolderNotification(state);
}

void InGamePanelController::RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate) {
    if (_inGamePanel == nullptr) return;
    // Without an active daily session the view is hidden and its counts set to 0, and the caller's
    // delay request is dropped because there is no progress text to hold back.
    if (_dailyPuzzleManager == nullptr || !_dailyPuzzleManager->IsSessionActive()) {
        _inGamePanel->RefreshDailyPuzzleProgressView(false, 0, 0, false);
        return;
    }
    _inGamePanel->RefreshDailyPuzzleProgressView(true, _dailyPuzzleManager->GetEarnedGemCount(),
                                                 _dailyPuzzleManager->GetTotalGemCount(), shouldDelayProgressTextUpdate);
}

engine::Transform* InGamePanelController::GetDailyPuzzleProgressCurrencyTransform() const {
    return _inGamePanel != nullptr ? _inGamePanel->GetDailyPuzzleProgressCurrencyTransform() : nullptr;
}
void InGamePanelController::PlayDailyPuzzleCurrencyHitAnimation() {
    if (_inGamePanel != nullptr) _inGamePanel->PlayDailyPuzzleCurrencyHitAnimation();
}
void InGamePanelController::RefreshDictionaryButton() {
    // Availability is read at the time of the call. Show does this once, so if it changes while
    // the panel is open, this must be called again.
    if (_inGamePanel != nullptr) _inGamePanel->SetDictionaryButtonVisible(IsDictionaryAvailable());
}
