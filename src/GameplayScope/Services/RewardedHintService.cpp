/*
 * Counts wrong moves and, once there are enough, keeps a bubble on the next letter worth
 * revealing, trading a touch on it for an advertisement and a revealed letter. Wrong moves,
 * collected words and loaded advertisements lead to one placement step that shows, moves or hides
 * the bubble. Two flags hold that step back: one while an advertisement runs, one while the
 * bubble's own word is flying to the board. The level and the objective events have to be set
 * before Initialize, which reads the events pointer once.
 */
#include "GameplayScope/Services/RewardedHintService.h"

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "Core/AdvertisementSystem/RewardedService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"

void RewardedHintService::Initialize() {
    VorelService::Initialize();
    if (_onTargetWordCollected != nullptr) {
        _targetWordCollectedConnection =
            _onTargetWordCollected->Subscribe([this](const std::u16string& word) { OnTargetWordCollected(word); });
    }
    SubscribeToRewardedLoaded();
}

void RewardedHintService::SubscribeToRewardedLoaded() {
    // The loaded event is static and outlives this service's resets, so the flag keeps a second
    // Initialize from connecting again.
    if (_isSubscribedToRewardedLoaded) return;
    _rewardedLoadedConnection = RewardedService::OnRewardedLoaded.Subscribe([this] { OnRewardedLoaded(); });
    _isSubscribedToRewardedLoaded = true;
}

void RewardedHintService::Reset() {
    // Events are cut off first, so none can place a bubble while the rest is being cleared.
    _targetWordCollectedConnection.Disconnect();
    _rewardedLoadedConnection.Disconnect();
    _isSubscribedToRewardedLoaded = false;
    _isShowingAd = false;
    _isWaitingForFirstLetterHit = false;
    HideView();
    _wrongMoveCount = 0;
    VorelService::Reset();
}

// With a threshold of 3, the third call is the first that can bring up the bubble.
void RewardedHintService::RegisterWrongMove() {
    ++_wrongMoveCount;
    RefreshPlacement();
}

bool RewardedHintService::IsFeatureAvailable() const {
    const auto& record = RemoteValues::RewardedHintData;
    // A threshold of zero or less turns the feature off; otherwise a count of 0 would already
    // satisfy it and the bubble would show from the start.
    if (_level == nullptr || !record.IsActive || record.WrongMoveCount <= 0) return false;
    return _level->CurrentCampaignLevel() >= record.StartLevel && _level->IsRewardedAdAvailable() &&
           !_level->IsAnyTutorialActive() && !_level->IsLevelWon();
}

bool RewardedHintService::IsRewardedReadyOrSkipped() const {
    if (DefineSymbolUtility::IsDevelopmentMode() && AdvertisementManager::DebuggerRewardedSkipActive) return true;
    return AdvertisementManager::IsRewardedAdReady();
}

bool RewardedHintService::ShouldShow() const {
    return IsFeatureAvailable() && _wrongMoveCount >= RemoteValues::RewardedHintData.WrongMoveCount && IsRewardedReadyOrSkipped();
}

// True promises that both pointers are set; after false they are not to be used.
bool RewardedHintService::TryGetPlacementTarget(TargetWordLetter*& letter, TargetWord*& targetWord) const {
    letter = nullptr;
    targetWord = nullptr;
    return _level != nullptr && _level->TryGetTopmostUnrevealedTargetWordFirstLetter(letter, targetWord) && letter != nullptr &&
           targetWord != nullptr;
}

void RewardedHintService::RefreshPlacement() {
    // A bubble that is playing its disappear animation already has its next step planned in the
    // callback, so it is left alone here.
    if (_isShowingAd || IsViewDisappearing()) return;
    if (!_isWaitingForFirstLetterHit) {
        TargetWordLetter* letter = nullptr;
        TargetWord* targetWord = nullptr;
        if (ShouldShow() && TryGetPlacementTarget(letter, targetWord)) {
            // Skipped when the bubble already sits on this letter, so repeated wrong moves do not
            // restart its spawn animation.
            if (_view == nullptr || _attachedLetter != letter) ShowOnLetter(letter, targetWord, true);
        } else {
            HideView();
        }
        return;
    }
    // A word completed by boosters has no flight: move on once its letter shows.
    if (_view != nullptr && _attachedLetter != nullptr && _level != nullptr && _level->IsLetterRevealed(*_attachedLetter)) {
        _isWaitingForFirstLetterHit = false;
        HideAndReappearOnNextTarget();
    }
}

void RewardedHintService::ShowOnLetter(TargetWordLetter* letter, TargetWord* targetWord, bool playSpawnAnimation) {
    if (_level == nullptr) return;
    // A bubble already out is moved instead of taking a second one. If the pool gives none, the
    // attached letter and word stay as they were.
    if (_view == nullptr) _view = _level->TakeBubble();
    if (_view == nullptr) return;
    _attachedLetter = letter;
    _attachedTargetWord = targetWord;
    _view->AttachTo(letter, playSpawnAnimation);
}

void RewardedHintService::HideView() {
    if (_view != nullptr) {
        // Renewed before the bubble is given back, so an animation callback still pending cannot
        // act on a bubble that may be in use again.
        _viewLifetime.Renew();
        if (_level != nullptr) _level->ReturnBubble(_view);
        _view = nullptr;
    }
    _attachedLetter = nullptr;
    _attachedTargetWord = nullptr;
    _isWaitingForFirstLetterHit = false;
}

void RewardedHintService::HideAndReappearOnNextTarget() {
    if (_view == nullptr) return;
    _viewLifetime.Renew();
    TargetWordLetter* letter = nullptr;
    TargetWord* targetWord = nullptr;
    if (ShouldShow() && TryGetPlacementTarget(letter, targetWord)) {
        // The next target is stored before the animation starts, and the callback reads it from
        // the members, so a HideView in between leaves it nothing to attach to.
        _attachedLetter = letter;
        _attachedTargetWord = targetWord;
        _view->PlayDisappearAnimation(_viewLifetime.Guard([this] {
            if (_view == nullptr || _attachedLetter == nullptr) return;
            _view->AttachTo(_attachedLetter, true);
        }));
        return;
    }
    // Nothing left to offer: the bubble goes back only when its animation has ended.
    _view->PlayDisappearAnimation(_viewLifetime.Guard([this] { HideView(); }));
}

bool RewardedHintService::IsAttachedTo(const std::u16string& word) const {
    return _view != nullptr && _attachedTargetWord != nullptr && _level != nullptr &&
           _level->GetWord(*_attachedTargetWord) == word;
}

void RewardedHintService::OnTargetWordCollected(const std::u16string& word) {
    if (_isShowingAd) return;
    if (IsAttachedTo(word)) {
        // The bubble stays on its word while the letters fly and moves on when the first one
        // lands, in OnFirstTargetWordLetterHit.
        _isWaitingForFirstLetterHit = true;
        return;
    }
    RefreshPlacement();
}

void RewardedHintService::OnFirstTargetWordLetterHit(const std::u16string& word) {
    if (!_isWaitingForFirstLetterHit || _isShowingAd || _view == nullptr || IsViewDisappearing() || !IsAttachedTo(word)) {
        return;
    }
    _isWaitingForFirstLetterHit = false;
    HideAndReappearOnNextTarget();
}

void RewardedHintService::OnRewardedLoaded() { RefreshPlacement(); }

bool RewardedHintService::TryHandleClick(engine::Vector3 worldPoint) {
    if (_view == nullptr || _isShowingAd || IsViewDisappearing() || _isWaitingForFirstLetterHit ||
        !_view->ContainsWorldPoint(worldPoint)) {
        return false;
    }
    // The touch is the bubble's even when no advertisement can play now.
    if (!IsFeatureAvailable() || !IsRewardedReadyOrSkipped()) return true;
    // Flag and locks are set before the request, so a result reported from inside the call finds
    // them in place.
    _isShowingAd = true;
    IncreaseInputLocks();
    _adRequest.Renew();
    std::function<void()> onCompleted = _adRequest.Guard([this] { OnRewardedAdCompleted(); });
    std::function<void()> onFailed = _adRequest.Guard([this] { OnRewardedAdFailed(); });
    AdvertisementManager::ShowRewardedAd(REWARDED_SOURCE, std::move(onCompleted), std::move(onFailed));
    return true;
}

void RewardedHintService::OnRewardedAdCompleted() {
    // Only the first result counts; a second one would otherwise release the input locks twice.
    if (!_isShowingAd) return;
    _isShowingAd = false;
    DecreaseInputLocks();
    // Copied now, because HideView clears both members before the letter is revealed.
    TargetWordLetter* letter = _attachedLetter;
    TargetWord* targetWord = _attachedTargetWord;
    _wrongMoveCount = 0;
    HideView();
    if (_level == nullptr || letter == nullptr || targetWord == nullptr) return;
    // The letter may have been revealed, or the level won, while the advertisement ran; the bubble
    // and the count are gone all the same.
    if (_level->IsLetterRevealed(*letter) || _level->IsLevelWon()) return;
    _level->RevealHintTargetWordLetter(letter, targetWord);
}

// The bubble and the wrong move count stay, so the player can touch it again.
void RewardedHintService::OnRewardedAdFailed() {
    if (!_isShowingAd) return;
    _isShowingAd = false;
    DecreaseInputLocks();
}

void RewardedHintService::CancelPendingAd() {
    _isShowingAd = false;
    _adRequest.Renew();  // whatever that advertisement reports later is ignored
}

void RewardedHintService::PlayFadeAnimation(bool isFadeOut) {
    if (_view != nullptr) _view->PlayFadeAnimation(isFadeOut);
}

// Both locks take the same key, and DecreaseInputLocks has to release the same two.
void RewardedHintService::IncreaseInputLocks() {
    InputLock::GameplayInputLock().Increase(INPUT_LOCK_KEY);
    InputLock::GameplayUIInputLock().Increase(INPUT_LOCK_KEY);
}

void RewardedHintService::DecreaseInputLocks() {
    InputLock::GameplayInputLock().Decrease(INPUT_LOCK_KEY);
    InputLock::GameplayUIInputLock().Decrease(INPUT_LOCK_KEY);
}
