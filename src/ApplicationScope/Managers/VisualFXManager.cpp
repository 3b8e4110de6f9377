/*
 * Plays the game's visual effects: each Play method takes a pooled effect, fills a data object for
 * it and hands both to StartEffect, which runs the effect as a task and lists it as active. When
 * the task ends, the record is removed, the effect goes back to its pool and the end action runs,
 * in that order. An effect destroyed in flight still runs its end action, while Reset stops
 * everything and drops the end actions. Some effects also hold the popup queue, and each such hold
 * must be matched by one release on whichever of these paths is taken. Tile breaks and leaderboard
 * tokens are spread over time by tasks of their own before they reach StartEffect.
 */
#include "ApplicationScope/Managers/VisualFXManager.h"

#include <algorithm>

#include "ApplicationScope/Animations/BoosterCurrencyCollect.h"
#include "ApplicationScope/Animations/CoinCurrencyCollect.h"
#include "ApplicationScope/Animations/ComboScreenEffect.h"
#include "ApplicationScope/Animations/CurtainDisappearEffect.h"
#include "ApplicationScope/Animations/CurtainOpenEffect.h"
#include "ApplicationScope/Animations/DailyPuzzleCurrencyCollect.h"
#include "ApplicationScope/Animations/ExtraWordCollectEffect.h"
#include "ApplicationScope/Animations/FireworkBoosterEffect.h"
#include "ApplicationScope/Animations/HintBoosterEffect.h"
#include "ApplicationScope/Animations/LeaderboardCurrencyCollect.h"
#include "ApplicationScope/Animations/LeaderboardRankUpEffect.h"
#include "ApplicationScope/Animations/LeaderboardScoreGainEffect.h"
#include "ApplicationScope/Animations/LetterCollectToTargetEffect.h"
#include "ApplicationScope/Animations/MaterialWordCellDisappearEffect.h"
#include "ApplicationScope/Animations/MenuViewCurrencyCollect.h"
#include "ApplicationScope/Animations/TargetWordRevealEffect.h"
#include "ApplicationScope/Animations/WeekendEventItemCollect.h"
#include "ApplicationScope/Animations/WordCellDisappearEffect.h"
#include "ApplicationScope/Animations/WordPreviewFlightEffect.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/HapticConstants.h"
#include "ApplicationScope/Managers/HapticManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Services/LetterMaterialService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/BoardObjectPools.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace {
// An empty routine, for a task whose effect is gone by the time it is asked to play: the task then
// simply finishes.
engine::Routine Nothing() { co_return; }

// Looks up a dependency that may be absent from this scope. Registration is tested first, so a
// missing one gives null instead of reaching GetDependency.
template <class T>
T* FindRegistered(BaseScope* scope) {
    if (scope == nullptr || !scope->GetDependencyInjector().HasDependency(typeid(T))) return nullptr;
    return scope->GetDependencyInjector().GetDependency<T>();
}
}  // namespace

// ---- lifecycle ----

void VisualFXManager::CreateMembers(BaseScope& scope) {
    VorelManager::CreateMembers(scope);
    _activeVisualFXList.clear();
    // World effects get a parent of their own below the manager. Its local position, rotation and
    // scale are neutral, so it adds no offset to what is placed under it.
    engine::GameObject& parent = engine::GameObject::Create(WORLD_VISUAL_FX_PARENT_NAME, &GetGameObject());
    parent.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    parent.GetTransform().SetLocalRotationZ(0.0f);
    parent.GetTransform().SetLocalScale(engine::Vector3::One());
    _worldVisualFXParent = &parent;
}

// The sound and haptic managers are optional and may stay null, so the feedback methods test them
// before each use.
void VisualFXManager::DeclareMembers(InjectionMembers& members) {
    members.Of<VisualFXManager, VorelManager>()
        .Inject(_popupQueueService)
        .InjectOptional(_soundManager)
        .InjectOptional(_hapticManager);
}

// These three are looked up instead of injected, so a scope without them still works: layers fall
// back to the world parent, the camera to the engine's main one and the tile material to index 0.
void VisualFXManager::Initialize() {
    VorelManager::Initialize();
    _uiLayerManager = FindRegistered<UILayerManager>(Scope());
    _cameraManager = FindRegistered<CameraManager>(Scope());
    _letterMaterialService = FindRegistered<LetterMaterialService>(Scope());
    EnsurePools();
}

// Stops all running and waiting effects without calling their end actions, so callers must not
// count on a completion after a reset. Popup queue holds are still given back, since the end
// actions that would have released them no longer run.
void VisualFXManager::Reset() {
    VorelManager::Reset();
    // Breaks not started yet never start.
    if (_pendingTileBreakTask != nullptr) _pendingTileBreakTask->Stop();
    _pendingTileBreakTask.reset();
    // The queued requests go together with their callbacks. Left in the queue, they would be
    // started by the next task that a new tile break creates.
    _pendingTileBreaks.clear();
    if (_leaderboardCurrencyCollectTask != nullptr) _leaderboardCurrencyCollectTask->Stop();
    _leaderboardCurrencyCollectTask.reset();
    // Stopping the spawn task alone would leave this hold in place, because the last token that
    // normally releases it may never land.
    ReleaseLeaderboardCurrencyCollectHold();
    // Taken out first: returning an effect must not find itself still listed.
    std::vector<ActiveVisualFX> active = std::move(_activeVisualFXList);
    _activeVisualFXList.clear();
    // Runs from the newest effect to the oldest, over the local list. Code called from here may
    // start or look up effects, and it then works on the emptied member list without disturbing
    // this loop.
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        // The destroy callback is removed before the instance is handed back, so that destroying
        // it later is not reported as an effect lost in flight.
        if (VorelVisualFX* effect = it->Effect.Get()) effect->SetOnDestroyed({});
        // The task stops before the effect returns to its pool; otherwise the old routine could go
        // on moving an instance that someone else has already taken.
        if (it->Task != nullptr) it->Task->Stop();
        if (it->ReturnFn) it->ReturnFn();
        // PlayCollectVFX puts its release inside the end action, which is dropped here. The flag
        // in the record is what lets this loop make up for it, once for each held effect.
        if (it->HoldsPopupQueue && _popupQueueService != nullptr) _popupQueueService->Release();
    }
}

// ---- pools ----

ObjectPoolManager* VisualFXManager::Pools() const { return FindRegistered<ObjectPoolManager>(Scope()); }

template <class T>
void VisualFXManager::EnsurePool() {
    // TakeEffect calls this again for each effect it takes, so it has to be fine with a pool that
    // already exists.
    BoardObjectPools::EnsurePool<T>(Pools(), INITIAL_VFX_POOL_SIZE);
}

// Fills the pools up front so that the first play of an effect need not create its instances. It
// is skipped when the scope has no pool manager.
void VisualFXManager::EnsurePools() {
    if (Pools() == nullptr) return;
    EnsurePool<CoinCurrencyCollect>();
    EnsurePool<WeekendEventItemCollect>();
    EnsurePool<DailyPuzzleCurrencyCollect>();
    EnsurePool<BoosterCurrencyCollect>();
    EnsurePool<MenuViewCurrencyCollect>();
    EnsurePool<LeaderboardCurrencyCollect>();
    EnsurePool<LeaderboardScoreGainEffect>();
    EnsurePool<LeaderboardRankUpEffect>();
    EnsurePool<ExtraWordCollectEffect>();
    EnsurePool<LetterCollectToTargetEffect>();
    EnsurePool<WordPreviewFlightEffect>();
    EnsurePool<HintBoosterEffect>();
    EnsurePool<FireworkBoosterEffect>();
    EnsurePool<ComboScreenEffect>();
    EnsurePool<TargetWordRevealEffect>();
    EnsurePool<CurtainOpenEffect>();
    EnsurePool<CurtainDisappearEffect>();
    // Only the plain tile break is prepared here. The pools of the material variants are made when
    // StartTileBreak first needs them.
    EnsurePool<WordCellDisappearEffect>();
}

// Takes an effect below the given parent. Callers place it and fill its data afterwards, because a
// reused instance may still carry the pose of its last flight.
template <class T>
T* VisualFXManager::TakeEffect(engine::GameObject& parent) {
    // Tile-break materials are filled on first use: a level shows one material only.
    EnsurePool<T>();
    T* effect = &BoardObjectPools::Take<T>(Pools(), parent);
    // Set on each take, not once per instance, so an effect uses this manager's sound manager even
    // if it was pooled earlier. The value may be null, as the dependency is optional.
    effect->SetSoundManager(_soundManager);
    return effect;
}

// ---- placement ----

engine::GameObject& VisualFXManager::WorldParent() {
    // Held weakly: if the effects parent has been destroyed, effects go below the manager's own
    // object instead.
    if (engine::GameObject* parent = _worldVisualFXParent.Get()) return *parent;
    return GetGameObject();
}

// Null means there is no layer manager or no such layer, and callers then fall back to
// WorldParent.
engine::GameObject* VisualFXManager::LayerParent(UISortingLayer layer) const {
    return _uiLayerManager != nullptr ? _uiLayerManager->GetLayerParent(layer) : nullptr;
}

// Prefers the camera manager's camera and uses the engine's main camera when there is no manager
// or it has none yet. The result can still be null, which GetCameraBoundsSizeInParent allows for.
engine::ui::Camera* VisualFXManager::MainCamera() const {
    if (_cameraManager != nullptr) {
        if (engine::ui::Camera* camera = _cameraManager->GetMainCamera()) return camera;
    }
    return engine::ui::Camera::Main();
}

void VisualFXManager::SetLayer(engine::Transform& root, UISortingLayer layer, bool resetTransform) {
    engine::GameObject* parent = LayerParent(layer);
    // The second argument is false, so the local pose is kept and the effect's world pose may
    // change with the new parent. Callers that need a neutral start pass resetTransform.
    root.GetGameObject().SetParent(parent != nullptr ? parent : &WorldParent(), false);
    if (!resetTransform) return;
    root.SetLocalPosition({});
    root.SetLocalRotationZ(0.0f);
    root.SetLocalScale(engine::Vector3::One());
}

// Hands effects a way to change their layer without knowing this manager. It holds the manager
// weakly, so a call made after the manager is gone does nothing.
std::function<void(engine::Transform&, UISortingLayer, bool)> VisualFXManager::SetLayerAction() {
    engine::WeakRef<VisualFXManager> self = this;
    return [self](engine::Transform& root, UISortingLayer layer, bool resetTransform) {
        if (VisualFXManager* manager = self.Get()) manager->SetLayer(root, layer, resetTransform);
    };
}

void VisualFXManager::PlayCurrencyHitFeedback() const {
    if (_hapticManager != nullptr) _hapticManager->PlayHaptic(HapticConstants::CurrencyCollectHitHaptic());
}

// Adds the hit sound to the haptic. Booster, menu and leaderboard token landings use this one,
// while coins, event items and the daily gem use the haptic alone.
void VisualFXManager::PlayCollectHitFeedback() const {
    PlayCurrencyHitFeedback();
    if (_soundManager != nullptr) _soundManager->PlaySound(SoundType::DiamondHit);
}

// ---- running ----

void VisualFXManager::StartEffect(VorelVisualFX& effect, std::shared_ptr<VorelVisualFXData> data, std::function<void()> returnFn,
                                  Action onEnd, bool holdsPopupQueue, bool isCollectEffect) {
    // The task holds the effect weakly but shares ownership of the data, so the data lives as long
    // as the routine may need it, even after the Play method has returned.
    auto task = GetNewTask([effectRef = engine::WeakRef<VorelVisualFX>(&effect), data]() -> engine::Routine {
        if (VorelVisualFX* playing = effectRef.Get()) return playing->Play(data);
        return Nothing();
    });
    // The address serves as identity and is not dereferenced. The weak reference cannot do this
    // job, because it is empty by the time a destroyed effect is looked up.
    const VorelVisualFX* key = &effect;
    // Listed before the task starts, so that an effect which finishes at once still finds its
    // record in the end callback.
    _activeVisualFXList.push_back(
        ActiveVisualFX{&effect, key, task, holdsPopupQueue, isCollectEffect, std::move(returnFn), std::move(onEnd)});
    engine::WeakRef<VisualFXManager> self = this;
    // The effect's object may outlive the manager, so the callback reaches it through a weak
    // reference. It passes the address along, as the effect itself can no longer be used.
    effect.SetOnDestroyed([self, key] {
        if (VisualFXManager* manager = self.Get()) manager->OnEffectDestroyed(key);
    });
    task->Start([this, key] {
        auto it = std::find_if(_activeVisualFXList.begin(), _activeVisualFXList.end(),
                               [key](const ActiveVisualFX& record) { return record.Key == key; });
        if (it == _activeVisualFXList.end()) return;  // reset meanwhile: nothing more runs
        // The record is moved out and erased before any callback runs. The callbacks may start new
        // effects, which can reallocate the list, and may take this very instance from the pool
        // again, which adds a record with the same key. With the old one still listed, a lookup
        // could hit the wrong record.
        ActiveVisualFX record = std::move(*it);
        _activeVisualFXList.erase(it);
        if (VorelVisualFX* effect = record.Effect.Get()) effect->SetOnDestroyed({});
        // The effect is returned before the end action runs, so an effect started from that action
        // can already reuse the instance.
        if (record.ReturnFn) record.ReturnFn();
        if (record.OnEnd) record.OnEnd();
    });
}

// Ends the flight of an effect whose object was destroyed from outside, for example together with
// its parent. Effects that finished or were reset have no record left and are ignored.
void VisualFXManager::OnEffectDestroyed(const VorelVisualFX* effect) {
    auto it = std::find_if(_activeVisualFXList.begin(), _activeVisualFXList.end(),
                           [effect](const ActiveVisualFX& record) { return record.Key == effect; });
    if (it == _activeVisualFXList.end()) return;
    ActiveVisualFX record = std::move(*it);
    _activeVisualFXList.erase(it);
    // The routine's frame goes with the instance; nothing of it may run again.
    if (record.Task != nullptr) record.Task->Stop();
    TavrixLog::WarningLog("A visual effect was destroyed in flight; its flight ends here.", "VisualFXManager");
    // The return function is skipped, as there is no instance left to return. The end action still
    // runs, so a caller waiting for the landing goes on, and a popup hold taken by PlayCollectVFX
    // is released.
    if (record.OnEnd) record.OnEnd();
}

void VisualFXManager::PlayCollectVFX(VorelVisualFX& effect, std::function<void()> returnFn,
                                     std::shared_ptr<VorelVisualFXData> data, Action onComplete, bool holdsPopupQueue,
                                     bool isCollectEffect) {
    // The hold is taken before the effect starts, so no popup can slip in between. It ends in one
    // of two ways: the end action releases it after a normal finish or a destroyed effect, or
    // Reset releases it by the flag in the record.
    if (holdsPopupQueue && _popupQueueService != nullptr) _popupQueueService->Hold();
    // The release comes after the callback, so a popup the callback queues waits for it.
    StartEffect(
        effect, std::move(data), std::move(returnFn),
        [this, onComplete = std::move(onComplete), holdsPopupQueue] {
            if (onComplete) onComplete();
            if (holdsPopupQueue && _popupQueueService != nullptr) _popupQueueService->Release();
        },
        holdsPopupQueue, isCollectEffect);
}

// True while a coin or weekend event flight runs, as those two pass isCollectEffect. Booster,
// menu, leaderboard and daily puzzle flights do not count, even when they hold the popup queue.
bool VisualFXManager::IsCollectAnimationActive() const {
    return std::any_of(_activeVisualFXList.begin(), _activeVisualFXList.end(),
                       [](const ActiveVisualFX& record) { return record.IsCollectEffect; });
}

// Measures how large the camera's view is in the parent's local units, by mapping two opposite
// screen corners into the parent's rectangle. A missing camera or parent, or a corner that cannot
// be mapped, gives a size of zero.
engine::Vector2 VisualFXManager::GetCameraBoundsSizeInParent(engine::ui::Camera* camera, engine::ui::RectTransform* parent) {
    if (camera == nullptr || parent == nullptr) return {0.0f, 0.0f};
    const engine::Rect pixels = camera->PixelRect();
    // An overlay canvas maps screen points without a camera.
    const engine::ui::Camera* through = camera;
    // The root canvas decides which camera maps the points. For an overlay canvas EventCamera is
    // expected to be null, and that null must be passed on in place of the given camera.
    if (auto* canvas = parent->GetGameObject().GetComponentInParent<engine::ui::Canvas>())
        through = canvas->RootCanvas().EventCamera();
    engine::Vector2 a;
    engine::Vector2 b;
    if (!engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, {pixels.x, pixels.y}, through, a) ||
        !engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *parent, {pixels.x + pixels.width, pixels.y + pixels.height}, through, b)) {
        return {0.0f, 0.0f};
    }
    // The corners are compared, not simply subtracted, so a mirrored parent still gives a positive
    // size. For a 1080 by 1920 view under a canvas scaled by 2, the corners map to (-270, -480)
    // and (270, 480) about the centre, which gives 540 by 960.
    return {std::max(a.x, b.x) - std::min(a.x, b.x), std::max(a.y, b.y) - std::min(a.y, b.y)};
}

// ---- board effects ----

void VisualFXManager::PlayExtraWordCollectEffect(const std::u16string& extraWord, engine::Transform* startTransform,
                                                 engine::Transform* targetTransform, Action onSpawn, Action onHit,
                                                 Action onComplete) {
    // With no start or no target there is nothing to fly, but the completion still runs so that a
    // caller waiting for it is not left hanging.
    if (startTransform == nullptr || targetTransform == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    engine::GameObject* layer = LayerParent(UISortingLayer::UIEffects);
    engine::GameObject& parent = layer != nullptr ? *layer : WorldParent();
    ExtraWordCollectEffect* effect = TakeEffect<ExtraWordCollectEffect>(parent);
    auto data = std::make_shared<ExtraWordCollectAnimationData>();
    data->ExtraWord = extraWord;
    data->StartTransform = startTransform;
    data->TargetTransform = targetTransform;
    // May be null when no camera is found.
    data->UICamera = MainCamera();
    data->UIEffectsParent = &parent.GetTransform();
    data->OnSpawn = std::move(onSpawn);
    data->OnHit = std::move(onHit);
    // The return function keeps a weak reference, because the effect may be destroyed before it is
    // returned. The other Play methods use the same pattern.
    engine::WeakRef<ExtraWordCollectEffect> ref = effect;
    StartEffect(
        *effect, data,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        std::move(onComplete), false, false);
}

void VisualFXManager::PlayComboScreenEffect(Action onComplete) {
    engine::GameObject* layer = LayerParent(UISortingLayer::UIEffects);
    engine::GameObject& parent = layer != nullptr ? *layer : WorldParent();
    ComboScreenEffect* effect = TakeEffect<ComboScreenEffect>(parent);
    if (effect == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    // Last among its siblings, so it is drawn over the other effects of the same layer.
    effect->GetGameObject().SetAsLastSibling();
    auto data = std::make_shared<ComboScreenEffectData>();
    // The size is measured in the units of the very parent the effect sits under. With a different
    // parent the effect would no longer match the screen, so the two must be changed together.
    const engine::Vector2 size = GetCameraBoundsSizeInParent(MainCamera(), engine::ui::RectTransform::Of(parent));
    data->Width = size.x;
    data->Height = size.y;
    engine::WeakRef<ComboScreenEffect> ref = effect;
    StartEffect(
        *effect, data,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        std::move(onComplete), false, false);
}

void VisualFXManager::PlayHintBoosterEffect(engine::Vector3 startWorldPosition, TargetWordLetter* targetWordLetter,
                                            Action onComplete) {
    // A missing letter skips the flight and reports completion at once.
    if (targetWordLetter == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    HintBoosterEffect* effect = TakeEffect<HintBoosterEffect>(WorldParent());
    // Taken below the effects parent and then detached. The second argument keeps the world pose,
    // so moves in world coordinates are not affected by any parent's scale.
    effect->GetGameObject().SetParent(nullptr, true);
    auto data = std::make_shared<HintBoosterEffectData>();
    data->StartWorldPosition = startWorldPosition;
    data->TargetWordLetter = targetWordLetter;
    // The completion travels in the data and the end action stays empty, so it is the effect that
    // decides when the move counts as done, which can be before its routine ends. Passing it as
    // the end action too would run it twice.
    data->OnMoveComplete = std::move(onComplete);
    engine::WeakRef<HintBoosterEffect> ref = effect;
    StartEffect(
        *effect, data,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        {}, false, false);
}

void VisualFXManager::PlayFireworkBoosterEffect(const std::vector<TargetWordLetter*>& targetWordLetters,
                                                std::function<void(TargetWordLetter*)> onParticleReachedTarget,
                                                Action onComplete) {
    // An empty list completes at once without taking an effect.
    if (targetWordLetters.empty()) {
        if (onComplete) onComplete();
        return;
    }
    FireworkBoosterEffect* effect = TakeEffect<FireworkBoosterEffect>(WorldParent());
    effect->GetGameObject().SetParent(nullptr, true);
    auto data = std::make_shared<FireworkBoosterEffectData>();
    // The letters go into the data's own list, so the caller's vector need not outlive this call.
    for (TargetWordLetter* letter : targetWordLetters) data->TargetWordLetters.emplace_back(letter);
    data->OnParticleReachedTarget = std::move(onParticleReachedTarget);
    engine::WeakRef<FireworkBoosterEffect> ref = effect;
    StartEffect(
        *effect, data,
        [this, ref] {
            // Unlike the hint, the firework reports through the end action: onComplete runs once
            // the routine has ended and the effect is back in its pool, after the calls for single
            // letters.
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        std::move(onComplete), false, false);
}

void VisualFXManager::PlayLetterCollectToTargetEffect(const std::u16string& letter, int letterIndex,
                                                      std::function<engine::Vector3()> spawnPositionProvider,
                                                      engine::Vector3 targetPosition,
                                                      std::function<float()> spawnFontSizeProvider, float targetFontSize,
                                                      const std::string& sortingLayerName, Action onSpawn, Action onComplete) {
    LetterCollectToTargetEffect* effect = TakeEffect<LetterCollectToTargetEffect>(WorldParent());
    effect->GetGameObject().SetActive(false);  // it shows itself when it spawns
    auto data = std::make_shared<LetterCollectToTargetEffectData>();
    data->Letter = letter;
    data->LetterIndex = letterIndex;
    // Position and font size come as functions, so the effect can read them when it spawns and not
    // when it is requested. A letter that has moved in between is then picked up from where it is.
    data->SpawnPositionProvider = std::move(spawnPositionProvider);
    data->TargetPosition = targetPosition;
    data->SpawnFontSizeProvider = std::move(spawnFontSizeProvider);
    data->TargetFontSize = targetFontSize;
    data->SortingLayerName = sortingLayerName;
    data->OnSpawn = std::move(onSpawn);
    // Completion is reported by the effect through its data, so the end action passed below stays
    // empty.
    data->OnMoveComplete = std::move(onComplete);
    engine::WeakRef<LetterCollectToTargetEffect> ref = effect;
    StartEffect(
        *effect, data,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        {}, false, false);
}

void VisualFXManager::PlayWordPreviewFlightEffect(const std::u16string& word,
                                                  std::function<engine::Vector3()> spawnPositionProvider,
                                                  engine::Vector3 targetPosition, std::function<float()> spawnScaleProvider,
                                                  std::function<float()> spawnFontSizeProvider,
                                                  std::function<float()> targetHeightProvider, float hitScaleDownScale,
                                                  float hitScaleDownDuration, engine::Ease hitScaleDownEase,
                                                  const WordLetterColor& letterColor, const std::string& sortingLayerName,
                                                  Action onSpawn, Action onHit, Action onComplete) {
    WordPreviewFlightEffect* effect = TakeEffect<WordPreviewFlightEffect>(WorldParent());
    // Hidden until the effect shows itself, as with the letter flight above; otherwise it could be
    // visible at its old place before the spawn.
    effect->GetGameObject().SetActive(false);
    auto data = std::make_shared<WordPreviewFlightEffectData>();
    data->Word = word;
    data->SpawnPositionProvider = std::move(spawnPositionProvider);
    data->TargetPosition = targetPosition;
    // Scale, font size and height are functions, like the spawn position, and are left for the
    // effect to evaluate. The target position and the hit values are fixed at the time of the
    // call.
    data->SpawnScaleProvider = std::move(spawnScaleProvider);
    data->SpawnFontSizeProvider = std::move(spawnFontSizeProvider);
    data->TargetHeightProvider = std::move(targetHeightProvider);
    data->HitScaleDownScale = hitScaleDownScale;
    data->HitScaleDownDuration = hitScaleDownDuration;
    data->HitScaleDownEase = hitScaleDownEase;
    data->LetterColor = letterColor;
    data->SortingLayerName = sortingLayerName;
    data->OnSpawn = std::move(onSpawn);
    data->OnHit = std::move(onHit);
    // All three callbacks go to the effect, which reports spawn, hit and completion separately;
    // the manager's end action stays empty so that completion is not reported twice.
    data->OnComplete = std::move(onComplete);
    engine::WeakRef<WordPreviewFlightEffect> ref = effect;
    StartEffect(
        *effect, data,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        {}, false, false);
}

void VisualFXManager::PlayTargetWordRevealEffect(engine::Vector3 targetPosition, engine::ui::Color particleColor,
                                                 Action onComplete) {
    TargetWordRevealEffect* effect = TakeEffect<TargetWordRevealEffect>(WorldParent());
    engine::Transform& transform = effect->GetTransform();
    // The position is set in world space, while rotation and scale are reset locally, which
    // removes what an earlier use of the pooled instance left behind.
    transform.SetPosition(targetPosition);
    transform.SetLocalRotationZ(0.0f);
    transform.SetLocalScale(engine::Vector3::One());
    auto data = std::make_shared<TargetWordRevealEffectData>();
    data->TargetPosition = targetPosition;
    data->ParticleColor = particleColor;
    engine::WeakRef<TargetWordRevealEffect> ref = effect;
    StartEffect(
        *effect, data,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        std::move(onComplete), false, false);
}

void VisualFXManager::PlayCurtainOpenEffect(engine::Vector3 worldPosition, Action onComplete) {
    CurtainOpenEffect* effect = TakeEffect<CurtainOpenEffect>(WorldParent());
    // The pose is set after taking the effect and before StartEffect, so its routine begins at the
    // curtain's place. Taking it first matters, since the parent given there could change a pose
    // set earlier.
    effect->GetTransform().SetPosition(worldPosition);
    effect->GetTransform().SetLocalRotationZ(0.0f);
    effect->GetTransform().SetLocalScale(engine::Vector3::One());
    engine::WeakRef<CurtainOpenEffect> ref = effect;
    StartEffect(
        *effect, std::make_shared<CurtainOpenEffectData>(),
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        std::move(onComplete), false, false);
}

// Same course as the curtain opening, with its own effect class and so its own pool. The
// completion runs as the end action, after the effect has been returned.
void VisualFXManager::PlayCurtainDisappearEffect(engine::Vector3 worldPosition, Action onComplete) {
    CurtainDisappearEffect* effect = TakeEffect<CurtainDisappearEffect>(WorldParent());
    effect->GetTransform().SetPosition(worldPosition);
    effect->GetTransform().SetLocalRotationZ(0.0f);
    effect->GetTransform().SetLocalScale(engine::Vector3::One());
    engine::WeakRef<CurtainDisappearEffect> ref = effect;
    StartEffect(
        *effect, std::make_shared<CurtainDisappearEffectData>(),
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        std::move(onComplete), false, false);
}

namespace {
// Takes the tile break of one material class and the way back to that class's pool.
template <class T>
std::pair<WordCellDisappearEffect*, std::function<void()>> TakeMaterialEffect(ObjectPoolManager* pools,
                                                                              engine::GameObject& parent, int poolSize) {
    // The pool is made on demand for this material, which is why EnsurePools need not prepare it.
    BoardObjectPools::EnsurePool<T>(pools, poolSize);
    T& effect = BoardObjectPools::Take<T>(pools, parent);
    engine::WeakRef<T> ref = &effect;
    // The caller sees the effect only as the base class, so the concrete type must be captured
    // here, in the return function. Returning it through the base type would put it into the pool
    // of the plain tile break.
    return {&effect, [pools, ref] {
                if (T* e = ref.Get()) BoardObjectPools::Return<T>(pools, *e);
            }};
}
}  // namespace

void VisualFXManager::PlayWordCellDisappearEffect(engine::Vector3 worldPosition, const std::string& sortingLayerName,
                                                  Action onComplete) {
    // The material is read when the break is requested, so a change of the active set while the
    // request waits does not alter how the tile breaks. Without the service, index 0 is used.
    const int index = _letterMaterialService != nullptr ? _letterMaterialService->ActiveSetIndex() : 0;
    // Asked by the frame that ran a collect's rules: the breaks start from the next frame.
    _pendingTileBreaks.push_back(PendingTileBreak{worldPosition, sortingLayerName, static_cast<LetterVisualType>(index),
                                                  WordCellDisappearEffect::DrawSeed(), std::move(onComplete)});
    // One task serves the whole queue: requests made while it runs are picked up by its loop. A
    // new one is created only when none exists or the last has finished.
    if (_pendingTileBreakTask == nullptr || _pendingTileBreakTask->IsDone()) {
        _pendingTileBreakTask = GetNewTask([this]() -> engine::Routine { return StartPendingTileBreaks(); });
        _pendingTileBreakTask->Start();
    }
}

// Hands out the start budget of the current frame and returns false once it is used up. With a
// limit of 2, the third call in a frame is refused, and the first call in the next frame resets
// the count and succeeds.
bool VisualFXManager::TakeTileBreakStartThisFrame() {
    const int64_t frame = engine::Time::FrameCount();
    // The count belongs to the frame and not to a task, so a task that ends and another that
    // begins within the same frame still share one budget.
    if (frame != _tileBreakStartFrame) {
        _tileBreakStartFrame = frame;
        _tileBreakStartsThisFrame = 0;
    }
    if (_tileBreakStartsThisFrame >= MAX_TILE_BREAK_STARTS_PER_FRAME) return false;
    ++_tileBreakStartsThisFrame;
    return true;
}

// A batch a frame, from the frame after the one that asked (asked between frames, that is the
// frame after the next one begins).
engine::Routine VisualFXManager::StartPendingTileBreaks() {
    // Tested again after each batch, because requests may have been added during the waits or by
    // the starts themselves.
    while (!_pendingTileBreaks.empty()) {
        // Both waits are needed to leave the current frame: the first lets it run to its end, the
        // second resumes in the following one, where the budget is fresh.
        co_await engine::WaitForEndOfFrame();
        co_await engine::NextFrame();
        // The queue is tested first, so an empty queue uses up none of the frame's budget. With a
        // limit of 2 and five requests, the batches are 2, 2 and 1 over three frames.
        while (!_pendingTileBreaks.empty() && TakeTileBreakStartThisFrame()) {
            // The request leaves the queue before it is started, so anything that runs during the
            // start sees a queue without it. Taking from the front keeps the order in which the
            // breaks were asked for.
            PendingTileBreak request = std::move(_pendingTileBreaks.front());
            _pendingTileBreaks.pop_front();
            StartTileBreak(std::move(request));
        }
    }
}

// Picks the effect class by material, then continues the same way for all of them through the base
// class.
void VisualFXManager::StartTileBreak(PendingTileBreak request) {
    ObjectPoolManager* pools = Pools();
    engine::GameObject& parent = WorldParent();
    const int size = ObjectPoolManager::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE;
    std::pair<WordCellDisappearEffect*, std::function<void()>> taken;
    // Each case names a class with its own pool, and TakeMaterialEffect returns both the effect
    // and the matching way back. A new material needs its own case here, or it shows the plain
    // break.
    switch (request.material) {
        case LetterVisualType::Wood: taken = TakeMaterialEffect<WoodWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::Sand: taken = TakeMaterialEffect<SandWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::Stone: taken = TakeMaterialEffect<StoneWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::Ice: taken = TakeMaterialEffect<IceWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::Grass: taken = TakeMaterialEffect<GrassWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::CottonCandy:
            taken = TakeMaterialEffect<CottonCandyWordCellDisappearEffect>(pools, parent, size);
            break;
        case LetterVisualType::Oyster: taken = TakeMaterialEffect<OysterWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::Melon: taken = TakeMaterialEffect<MelonWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::Pillow: taken = TakeMaterialEffect<PillowWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::Soap: taken = TakeMaterialEffect<SoapWordCellDisappearEffect>(pools, parent, size); break;
        case LetterVisualType::Pumpkin: taken = TakeMaterialEffect<PumpkinWordCellDisappearEffect>(pools, parent, size); break;
        // Covers the remaining materials with the base effect. Its pool was already filled by
        // EnsurePools, with the same size as given here.
        default: taken = TakeMaterialEffect<WordCellDisappearEffect>(pools, parent, INITIAL_VFX_POOL_SIZE); break;
    }
    WordCellDisappearEffect* effect = taken.first;
    // TakeEffect does this for the other effects; tile breaks do not go through it, so the sound
    // manager has to be set here.
    effect->SetSoundManager(_soundManager);
    effect->GetTransform().SetPosition(request.worldPosition);
    effect->GetTransform().SetLocalRotationZ(0.0f);
    effect->GetTransform().SetLocalScale(engine::Vector3::One());
    auto data = std::make_shared<WordCellDisappearAnimationData>();
    data->WorldPosition = request.worldPosition;
    data->SortingLayerName = std::move(request.sortingLayerName);
    data->VisualType = request.material;
    // The seed was drawn when the break was requested, so spreading the starts over several frames
    // does not change which seed a tile gets.
    data->Seed = request.seed;
    // The return function made by TakeMaterialEffect is passed on unchanged, so the tile goes back
    // to its material's pool before onComplete runs.
    StartEffect(*effect, data, std::move(taken.second), std::move(request.onComplete), false, false);
}

// ---- collect effects ----

void VisualFXManager::PlayCoinCollectAnimation(engine::Transform* targetPosition, engine::Transform* startPosition,
                                               Action onStart, Action onComplete, Action eachHitAction,
                                               UISortingLayer sortingLayer, int coinCount, bool isScatterEnabled,
                                               bool isSoundEnabled, float sourceWorldWidth, float targetWorldWidth,
                                               bool holdsPopupQueue) {
    CoinCurrencyCollect* effect = TakeEffect<CoinCurrencyCollect>(WorldParent());
    auto data = std::make_shared<CoinCurrencyCollectVFXData>();
    data->StartTransform = startPosition;
    data->TargetTransform = targetPosition;
    data->SourceWorldWidth = sourceWorldWidth;
    data->TargetWorldWidth = targetWorldWidth;
    data->OnStart = std::move(onStart);
    // Runs for each coin that lands, giving the haptic first and then the caller's action. The
    // manager is held weakly, so the caller's action still runs if the manager is gone.
    data->OnEachStepHit = [eachHitAction = std::move(eachHitAction), self = engine::WeakRef<VisualFXManager>(this)] {
        if (VisualFXManager* manager = self.Get()) manager->PlayCurrencyHitFeedback();
        if (eachHitAction) eachHitAction();
    };
    data->SortingLayer = sortingLayer;
    // The effect starts below the world parent and moves itself to the wanted layer through this
    // function.
    data->SetLayerAction = SetLayerAction();
    data->CoinCount = coinCount;
    data->IsScatterEnabled = isScatterEnabled;
    data->IsSoundEnabled = isSoundEnabled;
    engine::WeakRef<CoinCurrencyCollect> ref = effect;
    PlayCollectVFX(
        *effect,
        [this, ref] {
            // Counted as a collect effect, so IsCollectAnimationActive stays true until the whole
            // flight ends. Whether popups wait for it is up to the caller.
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        data, std::move(onComplete), holdsPopupQueue, true);
}

void VisualFXManager::PlayWeekendEventItemCollectAnimation(engine::Transform* targetPosition, engine::Transform* startPosition,
                                                           const std::string& itemSprite, float sourceWorldWidth,
                                                           float targetWorldWidth, Action onCollectHit) {
    WeekendEventItemCollect* effect = TakeEffect<WeekendEventItemCollect>(WorldParent());
    auto data = std::make_shared<WeekendEventItemCollectVFXData>();
    data->StartTransform = startPosition;
    data->TargetTransform = targetPosition;
    data->SourceWorldWidth = sourceWorldWidth;
    data->TargetWorldWidth = targetWorldWidth;
    // The hit is the only report the caller gets: there is no completion callback, and the end
    // action passed below is empty.
    data->OnEachStepHit = [onCollectHit = std::move(onCollectHit), self = engine::WeakRef<VisualFXManager>(this)] {
        if (VisualFXManager* manager = self.Get()) manager->PlayCurrencyHitFeedback();
        if (onCollectHit) onCollectHit();
    };
    data->SortingLayer = UISortingLayer::Panel;
    data->SetLayerAction = SetLayerAction();
    data->ItemSprite = itemSprite;
    engine::WeakRef<WeekendEventItemCollect> ref = effect;
    PlayCollectVFX(
        *effect,
        [this, ref] {
            // Counts as a collect effect but does not hold the popup queue, so popups may appear
            // during the flight.
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        data, {}, false, true);
}

void VisualFXManager::PlayDailyPuzzleCurrencyCollectAnimation(engine::Transform* targetPosition, engine::Transform* startPosition,
                                                              Action onComplete) {
    // Without both ends there is no flight, but a win may be waiting for this landing.
    if (targetPosition == nullptr || startPosition == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    engine::GameObject* layer = LayerParent(UISortingLayer::Animation);
    engine::GameObject& parent = layer != nullptr ? *layer : WorldParent();
    DailyPuzzleCurrencyCollect* effect = TakeEffect<DailyPuzzleCurrencyCollect>(parent);
    // Keeps the world pose: the gem leaves from where it sat.
    effect->GetGameObject().SetParent(&parent, true);
    // Moved to the end of its siblings, so the gem is drawn over what already lies in the
    // animation layer.
    effect->GetGameObject().SetAsLastSibling();
    auto data = std::make_shared<DailyPuzzleCurrencyCollectVFXData>();
    data->StartTransform = startPosition;
    data->TargetTransform = targetPosition;
    data->SourceTransform = startPosition;
    // The landing is reported by the effect through its data, with the haptic ahead of the
    // caller's action. StartEffect is called directly, so this flight neither holds popups nor
    // counts as a collect effect.
    data->OnComplete = [onComplete = std::move(onComplete), self = engine::WeakRef<VisualFXManager>(this)] {
        if (VisualFXManager* manager = self.Get()) manager->PlayCurrencyHitFeedback();
        if (onComplete) onComplete();
    };
    engine::WeakRef<DailyPuzzleCurrencyCollect> ref = effect;
    StartEffect(
        *effect, data,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        {}, false, false);
}

void VisualFXManager::PlayBoosterCollectAnimation(engine::Transform* targetTransform, engine::Vector3 startWorldPosition,
                                                  const std::string& boosterSprite, Action onCollectHit,
                                                  UISortingLayer sortingLayer, float itemScale, float startDelay,
                                                  float sourceWorldWidth) {
    BoosterCurrencyCollect* effect = TakeEffect<BoosterCurrencyCollect>(WorldParent());
    auto data = std::make_shared<BoosterCurrencyCollectVFXData>();
    data->TargetTransform = targetTransform;
    // The start is a fixed world position and not a transform, so the source object may disappear
    // during the delay without affecting the flight.
    data->StartWorldPosition = startWorldPosition;
    data->SortingLayer = sortingLayer;
    data->SetLayerAction = SetLayerAction();
    data->ItemSprite = boosterSprite;
    data->ItemScale = itemScale;
    data->StartDelay = startDelay;
    data->SourceWorldWidth = sourceWorldWidth;
    engine::WeakRef<BoosterCurrencyCollect> ref = effect;
    PlayCollectVFX(
        *effect,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        data,
        [onCollectHit = std::move(onCollectHit), self = engine::WeakRef<VisualFXManager>(this)] {
            if (VisualFXManager* manager = self.Get()) manager->PlayCollectHitFeedback();
            if (onCollectHit) onCollectHit();
        },
        true, false);
}

void VisualFXManager::PlayMenuViewCollectAnimation(engine::Transform* targetTransform, engine::Vector3 startWorldPosition,
                                                   const std::string& itemSprite, Action onCollectHit,
                                                   UISortingLayer sortingLayer, float itemScale) {
    // Same course as the booster flight, with another effect class and no start delay or source
    // width to pass on.
    MenuViewCurrencyCollect* effect = TakeEffect<MenuViewCurrencyCollect>(WorldParent());
    auto data = std::make_shared<MenuViewCurrencyCollectVFXData>();
    data->TargetTransform = targetTransform;
    data->StartWorldPosition = startWorldPosition;
    data->SortingLayer = sortingLayer;
    data->SetLayerAction = SetLayerAction();
    data->ItemSprite = itemSprite;
    data->ItemScale = itemScale;
    engine::WeakRef<MenuViewCurrencyCollect> ref = effect;
    PlayCollectVFX(
        *effect,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        data,
        [onCollectHit = std::move(onCollectHit), self = engine::WeakRef<VisualFXManager>(this)] {
            if (VisualFXManager* manager = self.Get()) manager->PlayCollectHitFeedback();
            if (onCollectHit) onCollectHit();
        },
        true, false);
}

// One token run: its own count of tokens still to land and its callbacks.
struct VisualFXManager::LeaderboardRun {
    // Starts at the number of tokens and drops by one for each landing; reaching 0 completes the
    // run. It is kept per run, so tokens of an earlier run do not count for a newer one.
    int Remaining = 0;
    Action OnEachHit;
    // Emptied when it is called, so a run completes at most once.
    Action OnComplete;
    // Weak on purpose: the task's routine owns the run, so a strong reference back would keep both
    // alive in a cycle.
    std::weak_ptr<VorelTask> Task;
};

void VisualFXManager::PlayLeaderboardCurrencyCollectAnimation(engine::Transform* targetTransform,
                                                              engine::ui::RectTransform* spawnArea, int itemCount,
                                                              Action onEachHit, Action onComplete, UISortingLayer sortingLayer,
                                                              float itemScale) {
    // Without tokens no landing would ever complete the run, so it is completed here, before any
    // hold is taken or a running spawn task is stopped.
    if (itemCount <= 0) {
        if (onComplete) onComplete();
        return;
    }
    // Tokens of the stopped run already in flight still land and count for that run.
    if (_leaderboardCurrencyCollectTask != nullptr) _leaderboardCurrencyCollectTask->Stop();
    // One hold covers the whole run, including the gaps between tokens when none may be in flight.
    // The tokens themselves therefore pass false for holdsPopupQueue.
    AcquireLeaderboardCurrencyCollectHold();
    auto run = std::make_shared<LeaderboardRun>();
    run->Remaining = itemCount;
    run->OnEachHit = std::move(onEachHit);
    run->OnComplete = std::move(onComplete);
    // Tokens appear over time, and the target or spawn area may be destroyed meanwhile, so the
    // routine gets weak references.
    engine::WeakRef<engine::Transform> target = targetTransform;
    engine::WeakRef<engine::ui::RectTransform> area = spawnArea;
    auto task = GetNewTask([this, target, area, itemCount, run, sortingLayer, itemScale] {
        return PlayLeaderboardCurrencyCollectRoutine(target, area, itemCount, run, sortingLayer, itemScale);
    });
    // Set before the task starts, so that a landing can tell from the beginning which task its run
    // belongs to.
    run->Task = task;
    _leaderboardCurrencyCollectTask = task;
    task->Start();
}

engine::Routine VisualFXManager::PlayLeaderboardCurrencyCollectRoutine(engine::WeakRef<engine::Transform> targetTransform,
                                                                       engine::WeakRef<engine::ui::RectTransform> spawnArea,
                                                                       int itemCount, std::shared_ptr<LeaderboardRun> run,
                                                                       UISortingLayer sortingLayer, float itemScale) {
    // Starts the tokens one after another without waiting for them to land, so several can be in
    // flight at once.
    for (int index = 0; index < itemCount; ++index) {
        LeaderboardCurrencyCollect* effect = TakeEffect<LeaderboardCurrencyCollect>(WorldParent());
        auto data = std::make_shared<LeaderboardCurrencyCollectVFXData>();
        // Read again for each token: if the object was destroyed since the last one, the effect
        // receives null and not a dangling pointer.
        data->TargetTransform = targetTransform.Get();
        data->SpawnArea = spawnArea.Get();
        data->SpawnIndex = index;
        data->SortingLayer = sortingLayer;
        data->SetLayerAction = SetLayerAction();
        data->ItemScale = itemScale;
        engine::WeakRef<LeaderboardCurrencyCollect> ref = effect;
        auto returnFn = [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        };
        // Passed as the end action, so it also runs for a token destroyed in flight. That token is
        // then still counted, and the run can reach its end. Sharing the run keeps it alive until
        // the last token is done, even after this routine has finished.
        auto onHit = [this, run] {
            PlayCollectHitFeedback();
            OnLeaderboardTokenHit(run);
        };
        PlayCollectVFX(*effect, std::move(returnFn), data, std::move(onHit), false, false);
        // The delay lies between tokens and not after the last one: three tokens wait twice, so
        // the routine ends as soon as the third is started.
        if (index < itemCount - 1) co_await engine::WaitForSeconds(LeaderboardCurrencyCollect::SpawnDelay());
    }
}

// Counts one landing. For three tokens Remaining goes 3, 2, 1, 0; the first two calls return after
// the caller's hit action, and the third completes the run.
void VisualFXManager::OnLeaderboardTokenHit(const std::shared_ptr<LeaderboardRun>& run) {
    if (run->OnEachHit) run->OnEachHit();
    if (--run->Remaining != 0) return;
    // Only this run's own task is forgotten: a newer run may be spawning.
    if (_leaderboardCurrencyCollectTask != nullptr && _leaderboardCurrencyCollectTask == run->Task.lock()) {
        _leaderboardCurrencyCollectTask.reset();
    }
    // The hold is given back before the completion callback runs, the reverse of PlayCollectVFX,
    // so a popup queued by that callback no longer waits for this run.
    ReleaseLeaderboardCurrencyCollectHold();
    if (auto onComplete = std::exchange(run->OnComplete, {})) onComplete();
}

// The flag makes this one shared hold: a run started while an earlier one still holds the queue
// adds no second hold, so a single release is enough.
void VisualFXManager::AcquireLeaderboardCurrencyCollectHold() {
    if (_isLeaderboardCurrencyCollectHolding) return;
    _isLeaderboardCurrencyCollectHolding = true;
    if (_popupQueueService != nullptr) _popupQueueService->Hold();
}

// May be called when nothing is held, as Reset does, and then does nothing. The flag is cleared
// before Release, so a call that comes back here during the release cannot release twice.
void VisualFXManager::ReleaseLeaderboardCurrencyCollectHold() {
    if (!_isLeaderboardCurrencyCollectHolding) return;
    _isLeaderboardCurrencyCollectHolding = false;
    if (_popupQueueService != nullptr) _popupQueueService->Release();
}

void VisualFXManager::PlayLeaderboardScoreGainAnimation(engine::Vector3 startWorldPosition, int scoreGain, Action onComplete,
                                                        UISortingLayer sortingLayer) {
    // Unlike the token run, this single effect holds the popup queue through PlayCollectVFX, which
    // releases it after onComplete.
    LeaderboardScoreGainEffect* effect = TakeEffect<LeaderboardScoreGainEffect>(WorldParent());
    auto data = std::make_shared<LeaderboardScoreGainEffectData>();
    data->StartWorldPosition = startWorldPosition;
    data->ScoreGain = scoreGain;
    data->SortingLayer = sortingLayer;
    data->SetLayerAction = SetLayerAction();
    engine::WeakRef<LeaderboardScoreGainEffect> ref = effect;
    PlayCollectVFX(
        *effect,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        data, std::move(onComplete), true, false);
}

void VisualFXManager::PlayLeaderboardRankUpAnimation(engine::Vector3 startWorldPosition, Action onStart, Action onComplete,
                                                     UISortingLayer sortingLayer) {
    LeaderboardRankUpEffect* effect = TakeEffect<LeaderboardRankUpEffect>(WorldParent());
    auto data = std::make_shared<LeaderboardRankUpEffectData>();
    data->StartWorldPosition = startWorldPosition;
    // The start is reported by the effect through its data, while the completion is the end action
    // and runs after the effect is back in its pool but before popups are released.
    data->OnStart = std::move(onStart);
    data->SortingLayer = sortingLayer;
    data->SetLayerAction = SetLayerAction();
    engine::WeakRef<LeaderboardRankUpEffect> ref = effect;
    PlayCollectVFX(
        *effect,
        [this, ref] {
            if (auto* e = ref.Get()) e->ReturnToPool(Pools());
        },
        data, std::move(onComplete), true, false);
}
