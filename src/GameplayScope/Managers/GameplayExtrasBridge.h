/*
 * Declares one object that implements five interfaces at once, so the booster manager and the
 * rewarded hint can be handed the same bridge. Set it up in order: construct it with the scene
 * managers, then give it the effects manager, the pools and the tutorial query. Until that second
 * step its calls still work, with the fallbacks described at the setters. It owns nothing it
 * points to, so the managers have to outlive it.
 */
#pragma once
#include <functional>

#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Services/RewardedHintService.h"

// Only pointers to these are used here, so a change in their headers does not rebuild everything
// that includes this one.
class CameraManager;
class ObjectPoolManager;
class VisualFXManager;
class GameManager;
class GridManager;
class ITargetWordService;

// Connects the boosters and the rewarded hint to the gameplay scene's grid, game, camera and
// effects managers. Main thread only.
class GameplayExtrasBridge final : public InGameBoosterManager::Board,
                                   public InGameBoosterManager::Game,
                                   public Booster::VisualFX,
                                   public Booster::Camera,
                                   public RewardedHintService::Level {
public:
    GameplayExtrasBridge(GridManager* gridManager, GameManager* gameManager, CameraManager* cameraManager, DataScope* dataScope,
                         InGameBoosterManager* boosterManager);

    // ---- Booster::Grid ----
    bool TryGetRandomUnrevealedTargetWordLetters(int count, std::vector<TargetWordLetter*>& letters) override;
    bool TryGetNextHintTargetWordLetter(TargetWordLetter*& letter, TargetWord*& targetWord) override;
    bool TryGetTargetWordForLetter(TargetWordLetter* letter, TargetWord*& targetWord) override;
    bool RevealTargetWordLetterOnly(TargetWordLetter* letter, bool isCurrencyCollectSoundEnabled) override;
    // The reference belongs to the target word, so copy the text if it must outlive that word.
    const std::u16string& GetWord(const TargetWord& targetWord) const override;
    engine::Transform* GetBoardContext() const override;

    // ---- InGameBoosterManager::Board ----
    bool IsTargetWordFullyRevealed(const std::u16string& word) override;
    bool AreTargetWordLettersPromised(const std::u16string& word) override;
    bool TryRevealNextSagaHintLetter(std::function<void(const std::u16string&)> onWordCompleted) override;
    bool TryGetFullyRevealedSagaHintWord(std::u16string& word) override;
    void GrantCoinCurrencyForWord(const std::u16string& word) override;
    void PlayTargetWordLetterCollectEffects(const std::u16string& word) override;
    void PlayTargetWordCollectColorizeEffects(const std::u16string& word) override;
    void UpdateUsageCounts(const std::vector<Vorel2Int>& indices) override;

    // ---- InGameBoosterManager::Game ----
    bool IsLevelWon() const override;
    void CheckLevelWin() override;
    void SaveProgress() override;
    void PlayDailyPuzzleGemCollectAnimation() override;
    void RefreshDailyPuzzleProgressView(bool shouldDelayProgressTextUpdate) override;

    // ---- Booster::VisualFX ----
    void PlayFireworkBoosterEffect(const std::vector<TargetWordLetter*>& letters,
                                   std::function<void(TargetWordLetter*)> onParticleReachedTarget,
                                   std::function<void()> onComplete) override;
    void PlayHintBoosterEffect(engine::Vector3 startWorldPosition, TargetWordLetter* targetWordLetter,
                               std::function<void()> onComplete) override;

    // ---- Booster::Camera ----
    engine::ui::Camera* GetMainCamera() const override;

    // ---- RewardedHintService::Level ----
    bool TryGetTopmostUnrevealedTargetWordFirstLetter(TargetWordLetter*& letter, TargetWord*& targetWord) override;
    bool IsLetterRevealed(const TargetWordLetter& letter) const override;
    // The query is tested before the call because calling an empty std::function throws.
    bool IsAnyTutorialActive() const override { return _isAnyTutorialActive && _isAnyTutorialActive(); }
    // The tutorial manager's answer; none counts as no tutorial.
    void SetTutorialQuery(std::function<bool()> isAnyTutorialActive) { _isAnyTutorialActive = std::move(isAnyTutorialActive); }
    int CurrentCampaignLevel() const override;
    bool IsRewardedAdAvailable() const override;
    void RevealHintTargetWordLetter(TargetWordLetter* letter, TargetWord* targetWord) override;
    // Can be null. A bubble that was taken goes back through ReturnBubble.
    RewardedHintService::Bubble* TakeBubble() override;
    void ReturnBubble(RewardedHintService::Bubble* bubble) override;

    // The effects manager and the pools; without them letters are revealed at once and no
    // bubble is shown (tools).
    void SetEffects(VisualFXManager* visualFXManager, ObjectPoolManager* pools) {
        // Both are replaced together; passing null for one brings its fallback back. Bubbles still
        // out must be returned before the pools change, as ReturnBubble uses the pools set at that
        // moment.
        _visualFXManager = visualFXManager;
        _pools = pools;
    }

private:
    ITargetWordService* TargetWords() const;

    // Set by the constructor; nothing here replaces or frees them.
    GridManager* _gridManager;
    GameManager* _gameManager;
    CameraManager* _cameraManager;
    DataScope* _dataScope;
    InGameBoosterManager* _boosterManager;
    // While null, the hint and firework effects call back without drawing anything.
    VisualFXManager* _visualFXManager = nullptr;
    ObjectPoolManager* _pools = nullptr;
    // Empty until SetTutorialQuery runs; what it captures must live as long as the bridge or be
    // guarded inside it.
    std::function<bool()> _isAnyTutorialActive;
};
