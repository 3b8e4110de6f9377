#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Core/ScopeSystem/VorelService.h"
#include "engine/core/Event.h"
#include "engine/core/LifetimeToken.h"
#include "engine/scene/Vector3.h"

class TargetWord;
class TargetWordLetter;

// Offers a free letter for a rewarded advertisement: after enough wrong moves a bubble sits on
// the first unrevealed letter of the topmost target word; touching it plays the advertisement
// and, once the network grants the reward, that letter is revealed as by the hint booster.
// The bubble follows the board. Main thread only.
class RewardedHintService final : public VorelService {
public:
    static constexpr const char* REWARDED_SOURCE = "rewarded_hint";
    static constexpr const char* INPUT_LOCK_KEY = "RewardedHintService";

    // The pooled bubble view.
    class Bubble {
    public:
        virtual ~Bubble() = default;
        virtual void AttachTo(TargetWordLetter* letter, bool playSpawnAnimation) = 0;
        virtual bool ContainsWorldPoint(engine::Vector3 worldPoint) const = 0;
        // onComplete runs when the animation has ended, unless the bubble was returned first.
        virtual void PlayDisappearAnimation(std::function<void()> onComplete) = 0;
        virtual bool IsDisappearing() const = 0;
        virtual void PlayFadeAnimation(bool isFadeOut) = 0;
    };

    // What the service asks of the level: the grid manager, the game and tutorial managers, the
    // data scope, the booster manager and the bubble's pool, wired by the gameplay scope.
    class Level {
    public:
        virtual ~Level() = default;
        // First unrevealed letter of the highest uncollected target word (see the grid manager).
        virtual bool TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& targetWord) = 0;
        virtual bool IsLetterRevealed(const TargetWordLetter& letter) const = 0;
        virtual const std::u16string& GetWord(const TargetWord& targetWord) const = 0;
        virtual bool IsLevelWon() const = 0;
        virtual bool IsAnyTutorialActive() const = 0;
        virtual int CurrentCampaignLevel() const = 0;
        virtual bool IsRewardedAdAvailable() const = 0;
        // The hint booster's reveal without the projectile; nothing is spent.
        virtual void RevealHintTargetWordLetter(TargetWordLetter* letter, TargetWord* targetWord) = 0;
        virtual Bubble* TakeBubble() = 0;
        virtual void ReturnBubble(Bubble* bubble) = 0;
    };

    void SetLevel(Level* level) { _level = level; }
    // Follows the objectives' collected words (may be none).
    void SetObjectiveEvents(engine::Event<const std::u16string&>* onTargetWordCollected) {
        _onTargetWordCollected = onTargetWordCollected;
    }

    void Initialize() override;
    void Reset() override;

    // An invalid word while no tutorial runs.
    void RegisterWrongMove();

    bool IsFeatureAvailable() const;
    bool IsRewardedReadyOrSkipped() const;
    bool ShouldShow() const;

    void RefreshPlacement();
    void ShowOnLetter(TargetWordLetter* letter, TargetWord* targetWord, bool playSpawnAnimation);
    void HideView();
    void HideAndReappearOnNextTarget();
    bool TryGetPlacementTarget(TargetWordLetter*& letter, TargetWord*& targetWord) const;

    void OnTargetWordCollected(const std::u16string& word);
    // The first letter of a swiped target word landed on the board.
    void OnFirstTargetWordLetterHit(const std::u16string& word);
    void OnRewardedLoaded();

    // First in line for every touch; true when the touch was on the bubble (then it is consumed).
    bool TryHandleClick(engine::Vector3 worldPoint);
    void OnRewardedAdCompleted();
    void OnRewardedAdFailed();
    void CancelPendingAd();
    void PlayFadeAnimation(bool isFadeOut);

    int WrongMoveCount() const { return _wrongMoveCount; }
    bool IsShowingAd() const { return _isShowingAd; }
    bool IsWaitingForFirstLetterHit() const { return _isWaitingForFirstLetterHit; }
    Bubble* View() const { return _view; }
    TargetWordLetter* AttachedLetter() const { return _attachedLetter; }
    TargetWord* AttachedTargetWord() const { return _attachedTargetWord; }

private:
    void SubscribeToRewardedLoaded();
    void IncreaseInputLocks();
    void DecreaseInputLocks();
    bool IsViewDisappearing() const { return _view != nullptr && _view->IsDisappearing(); }
    bool IsAttachedTo(const std::u16string& word) const;

    Level* _level = nullptr;
    engine::Event<const std::u16string&>* _onTargetWordCollected = nullptr;
    engine::Event<const std::u16string&>::Connection _targetWordCollectedConnection;
    engine::Event<>::Connection _rewardedLoadedConnection;

    Bubble* _view = nullptr;
    TargetWordLetter* _attachedLetter = nullptr;
    TargetWord* _attachedTargetWord = nullptr;
    int _wrongMoveCount = 0;
    bool _isShowingAd = false;
    bool _isWaitingForFirstLetterHit = false;
    bool _isSubscribedToRewardedLoaded = false;
    // Renewed whenever the bubble goes, so a disappear callback of an older bubble does nothing.
    engine::LifetimeToken _viewLifetime;
    // The ads layer may call back after this service is gone or for an advertisement the scene's
    // end cancelled: renewed per request and on cancel.
    engine::LifetimeToken _adRequest;
};
