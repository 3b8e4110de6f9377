#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/Animations/VorelVisualFX.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "GameplayScope/Board/Data/LetterVisualType.h"
#include "GameplayScope/Board/Data/WordLetterColor.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Color.h"

class CameraManager;
class HapticManager;
class LetterMaterialService;
class ObjectPoolManager;
class PopupQueueService;
class SoundManager;
class TargetWordLetter;
class UILayerManager;
namespace engine {
class Transform;
namespace ui {
class Camera;
class RectTransform;
}  // namespace ui
}  // namespace engine

// Plays every pooled one-shot effect: takes an instance from its class's pool, places it, runs
// its routine as a task and, when the routine ends, gives it back and calls the caller. Board
// effects hang under "WorldVisualFXParent"; interface effects go on a UISortingLayer canvas.
// Reset stops whatever still plays without running any of its callbacks. Main thread only.
class VisualFXManager final : public VorelManager {
public:
    using Action = std::function<void()>;
    static constexpr const char* WORLD_VISUAL_FX_PARENT_NAME = "WorldVisualFXParent";
    static constexpr int INITIAL_VFX_POOL_SIZE = 8;

    // One effect in flight.
    struct ActiveVisualFX {
        engine::WeakRef<VorelVisualFX> Effect;
        const VorelVisualFX* Key = nullptr;  // the instance, to find its record while it is destroyed
        std::shared_ptr<VorelTask> Task;
        bool HoldsPopupQueue = false;
        bool IsCollectEffect = false;    // coin or weekend-event item flight
        std::function<void()> ReturnFn;  // gives the instance back to its own class's pool
        std::function<void()> OnEnd;     // the caller's callbacks and the queue release, once
    };

    // ---- lifecycle ----
    void CreateMembers(BaseScope& scope) override;  // the world-effects parent
    void DeclareMembers(InjectionMembers& members) override;
    void Initialize() override;  // fills the effect pools when a pool manager is registered
    void Reset() override;

    // ---- board effects ----
    // Both transforms must exist; otherwise only onComplete runs.
    void PlayExtraWordCollectEffect(const std::u16string& extraWord, engine::Transform* startTransform,
                                    engine::Transform* targetTransform, Action onSpawn, Action onHit, Action onComplete);
    void PlayComboScreenEffect(Action onComplete);
    // onComplete runs when the spark reaches the letter; a missing letter gives onComplete at once.
    void PlayHintBoosterEffect(engine::Vector3 startWorldPosition, TargetWordLetter* targetWordLetter, Action onComplete);
    // onParticleReachedTarget once per letter as its cluster lands, then onComplete. Nothing but
    // onComplete for an empty list.
    void PlayFireworkBoosterEffect(const std::vector<TargetWordLetter*>& targetWordLetters,
                                   std::function<void(TargetWordLetter*)> onParticleReachedTarget, Action onComplete);
    // onComplete when the letter lands (the sparks linger 0.5 s after).
    void PlayLetterCollectToTargetEffect(const std::u16string& letter, int letterIndex,
                                         std::function<engine::Vector3()> spawnPositionProvider, engine::Vector3 targetPosition,
                                         std::function<float()> spawnFontSizeProvider, float targetFontSize,
                                         const std::string& sortingLayerName, Action onSpawn, Action onComplete);
    void PlayWordPreviewFlightEffect(const std::u16string& word, std::function<engine::Vector3()> spawnPositionProvider,
                                     engine::Vector3 targetPosition, std::function<float()> spawnScaleProvider,
                                     std::function<float()> spawnFontSizeProvider, std::function<float()> targetHeightProvider,
                                     float hitScaleDownScale, float hitScaleDownDuration, engine::Ease hitScaleDownEase,
                                     const WordLetterColor& letterColor, const std::string& sortingLayerName, Action onSpawn,
                                     Action onHit, Action onComplete);
    void PlayTargetWordRevealEffect(engine::Vector3 targetPosition, engine::ui::Color particleColor, Action onComplete);
    void PlayCurtainOpenEffect(engine::Vector3 worldPosition, Action onComplete);
    void PlayCurtainDisappearEffect(engine::Vector3 worldPosition, Action onComplete);
    // The tile break of the active tile material (sets 1 to 11; any other index the default).
    // It starts from the frame after the asking one, its seed drawn at once.
    void PlayWordCellDisappearEffect(engine::Vector3 worldPosition, const std::string& sortingLayerName, Action onComplete);

    // ---- collect effects ----
    // coinCount coins (0: every coin view) fly from start to target on the layer's canvas; each
    // arrival plays the currency-hit haptic and eachHitAction; onComplete at the end. With
    // holdsPopupQueue the queue waits until after onComplete.
    void PlayCoinCollectAnimation(engine::Transform* targetPosition, engine::Transform* startPosition, Action onStart,
                                  Action onComplete, Action eachHitAction, UISortingLayer sortingLayer, int coinCount,
                                  bool isScatterEnabled, bool isSoundEnabled, float sourceWorldWidth, float targetWorldWidth,
                                  bool holdsPopupQueue);
    // The item flies on the Panel layer, scaling from the source to the target width;
    // onCollectHit on arrival. No end callback, no queue hold.
    void PlayWeekendEventItemCollectAnimation(engine::Transform* targetPosition, engine::Transform* startPosition,
                                              const std::string& itemSprite, float sourceWorldWidth, float targetWorldWidth,
                                              Action onCollectHit);
    // The booster icon flies to the button that uses it; on landing the currency-hit haptic,
    // DiamondHit, then onCollectHit. Holds the queue until after onCollectHit.
    void PlayBoosterCollectAnimation(engine::Transform* targetTransform, engine::Vector3 startWorldPosition,
                                     const std::string& boosterSprite, Action onCollectHit, UISortingLayer sortingLayer,
                                     float itemScale, float startDelay, float sourceWorldWidth);
    // One event-currency icon into its menu tile; landing and hold as for the booster.
    void PlayMenuViewCollectAnimation(engine::Transform* targetTransform, engine::Vector3 startWorldPosition,
                                      const std::string& itemSprite, Action onCollectHit, UISortingLayer sortingLayer,
                                      float itemScale);
    // itemCount tokens, one every 0.05 s, from the spawn area to the target: each landing plays
    // the hit feedback and DiamondHit, then onEachHit; onComplete right after the last. One queue
    // hold for all runs together. A new run stops the spawning of one still spawning.
    void PlayLeaderboardCurrencyCollectAnimation(engine::Transform* targetTransform, engine::ui::RectTransform* spawnArea,
                                                 int itemCount, Action onEachHit, Action onComplete, UISortingLayer sortingLayer,
                                                 float itemScale);
    void PlayLeaderboardScoreGainAnimation(engine::Vector3 startWorldPosition, int scoreGain, Action onComplete,
                                           UISortingLayer sortingLayer);
    // onStart before any arrow shows, onComplete at the end; holds the queue.
    void PlayLeaderboardRankUpAnimation(engine::Vector3 startWorldPosition, Action onStart, Action onComplete,
                                        UISortingLayer sortingLayer);
    // The gem flies on the Animation layer; onComplete (after the hit haptic) on arrival. Missing
    // transforms give onComplete at once, so a win waiting for the gem is never stranded.
    void PlayDailyPuzzleCurrencyCollectAnimation(engine::Transform* targetPosition, engine::Transform* startPosition,
                                                 Action onComplete);

    // ---- queries ----
    // True while a coin or weekend-event item flight is listed.
    bool IsCollectAnimationActive() const;
    // Effects playing, and tile breaks waiting for their frame.
    int ActiveEffectCount() const { return static_cast<int>(_activeVisualFXList.size() + _pendingTileBreaks.size()); }
    engine::GameObject* WorldVisualFXParent() const { return _worldVisualFXParent.Get(); }
    // The camera's visible area in the parent's local units; (0, 0) when either is missing.
    static engine::Vector2 GetCameraBoundsSizeInParent(engine::ui::Camera* camera, engine::ui::RectTransform* parent);

    bool IsLeaderboardCurrencyCollectHolding() const { return _isLeaderboardCurrencyCollectHolding; }

    // Tile-break effects started in one frame at most: each start emits its pieces. None
    // starts in the frame that asks (it runs a collect's rules); half a 7 x 7 board starts in
    // the next frame and the rest in the one after; on a larger board the rest start over the
    // next frames in the order asked for, each with the seed drawn when it was asked for.
    static constexpr int MAX_TILE_BREAK_STARTS_PER_FRAME = 24;

private:
    struct PendingTileBreak {
        engine::Vector3 worldPosition;
        std::string sortingLayerName;
        LetterVisualType material = LetterVisualType::Default;
        uint32_t seed = 0;
        Action onComplete;
    };
    void StartTileBreak(PendingTileBreak request);
    bool TakeTileBreakStartThisFrame();
    engine::Routine StartPendingTileBreaks();

    template <class T>
    T* TakeEffect(engine::GameObject& parent);
    template <class T>
    void EnsurePool();
    void EnsurePools();
    // Lists the effect, runs data's routine as a task; onEnd after the effect went back.
    void StartEffect(VorelVisualFX& effect, std::shared_ptr<VorelVisualFXData> data, std::function<void()> returnFn, Action onEnd,
                     bool holdsPopupQueue, bool isCollectEffect);
    // The common start of the collect effects: holds the queue when asked, releases after onComplete.
    void PlayCollectVFX(VorelVisualFX& effect, std::function<void()> returnFn, std::shared_ptr<VorelVisualFXData> data,
                        Action onComplete, bool holdsPopupQueue, bool isCollectEffect);
    // A listed effect destroyed mid-flight: its routine is stopped and its record ends as a
    // landing would, so holds and the caller's locks are released.
    void OnEffectDestroyed(const VorelVisualFX* effect);
    void SetLayer(engine::Transform& root, UISortingLayer layer, bool resetTransform);
    std::function<void(engine::Transform&, UISortingLayer, bool)> SetLayerAction();
    struct LeaderboardRun;
    engine::Routine PlayLeaderboardCurrencyCollectRoutine(engine::WeakRef<engine::Transform> targetTransform,
                                                          engine::WeakRef<engine::ui::RectTransform> spawnArea, int itemCount,
                                                          std::shared_ptr<LeaderboardRun> run, UISortingLayer sortingLayer,
                                                          float itemScale);
    void OnLeaderboardTokenHit(const std::shared_ptr<LeaderboardRun>& run);
    void AcquireLeaderboardCurrencyCollectHold();
    void ReleaseLeaderboardCurrencyCollectHold();
    engine::GameObject* LayerParent(UISortingLayer layer) const;
    engine::GameObject& WorldParent();
    engine::ui::Camera* MainCamera() const;
    ObjectPoolManager* Pools() const;
    void PlayCurrencyHitFeedback() const;
    void PlayCollectHitFeedback() const;  // the currency hit and DiamondHit, as a collected item lands

    UILayerManager* _uiLayerManager = nullptr;                // injected when registered
    CameraManager* _cameraManager = nullptr;                  // injected when registered
    LetterMaterialService* _letterMaterialService = nullptr;  // injected when registered
    PopupQueueService* _popupQueueService = nullptr;          // injected
    SoundManager* _soundManager = nullptr;                    // injected when registered
    HapticManager* _hapticManager = nullptr;                  // injected when registered
    engine::WeakRef<engine::GameObject> _worldVisualFXParent;
    std::vector<ActiveVisualFX> _activeVisualFXList;
    std::shared_ptr<VorelTask> _leaderboardCurrencyCollectTask;
    std::deque<PendingTileBreak> _pendingTileBreaks;
    std::shared_ptr<VorelTask> _pendingTileBreakTask;
    int64_t _tileBreakStartFrame = -1;
    int _tileBreakStartsThisFrame = 0;
    bool _isLeaderboardCurrencyCollectHolding = false;
};
