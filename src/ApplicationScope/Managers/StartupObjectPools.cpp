/*
 * Registers one object pool per type in a single run of calls on the manager it is given. Two
 * small templates do the work, one for ordinary pools and one for UI pools, and both skip a type
 * that already has a pool, so a repeated call leaves existing pools as they are. No state is kept
 * here: the sizes come from the manager's constants, and later use of the pools goes through the
 * manager.
 */
#include "ApplicationScope/Managers/StartupObjectPools.h"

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
#include "ApplicationScope/Dictionary/InGameDictionaryWordPage.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "GameplayScope/Animations/DailyPuzzleCurrency.h"
#include "GameplayScope/Animations/DailyPuzzleCurrencyVisualController.h"
#include "GameplayScope/Animations/RewardedHintView.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordCoinCurrency.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Animations/TutorialArrow.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Animations/WeekendEventItem.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Elements/WordCellVisualController.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleVisualController.h"
#include "GameplayScope/SagaBoard/SagaHintView.h"
#include "GameplayScope/SagaBoard/TargetWordSaga.h"
#include "GameplayScope/SagaBoard/TargetWordSagaBackground.h"
#include "engine/scene/GameObject.h"

namespace {

// T can't be deduced from the arguments, so the caller names it. The type must offer a static
// CreateInstance that takes the parent GameObject and returns a reference to the new object;
// otherwise the call doesn't compile.
template <class T>
void World(ObjectPoolManager& pools, int size) {
    // The first pool of a type wins: if one exists, the size passed here is ignored and the pool
    // is not resized.
    if (pools.HasPool<T>()) return;
    // The manager receives a factory instead of finished objects, so it decides on the parent. The
    // lambda captures nothing and therefore stays valid after this function has returned.
    pools.CreatePool<T>(size, [](engine::GameObject& parent) -> T& { return T::CreateInstance(parent); });
}

// Same demands on T as World, but the pool is made through CreateUIPool. Both helpers ask HasPool
// for the same type, so list a type under one of them, not both.
template <class T>
void Interface(ObjectPoolManager& pools, int size) {
    if (pools.HasPool<T>()) return;
    pools.CreateUIPool<T>(size, [](engine::GameObject& parent) -> T& { return T::CreateInstance(parent); });
}

}  // namespace

// Makes 45 calls, 42 through World and 3 through Interface, each for a different type. To pool
// another class, add a call with the size constant of its group and include its header, because
// the template needs the complete class.
void StartupObjectPools::Create(ObjectPoolManager& pools) {
    using M = ObjectPoolManager;
    // Board pieces and views. The board's cells and letters are pooled as their drawings; the
    // grid itself is built by its manager.
    World<TargetWordLetter>(pools, M::INITIAL_POOL_SIZE);
    // The eight calls from TargetWordLetter to WordCellVisualController share the general size, so
    // changing that constant resizes all eight pools.
    World<TargetWordCoinCurrency>(pools, M::INITIAL_POOL_SIZE);
    World<WeekendEventItem>(pools, M::INITIAL_POOL_SIZE);
    World<TargetWord>(pools, M::INITIAL_POOL_SIZE);
    World<TargetWordSaga>(pools, M::INITIAL_POOL_SIZE);
    World<TargetWordSagaBackground>(pools, M::INITIAL_POOL_SIZE);
    World<WordLetterVisualController>(pools, M::INITIAL_POOL_SIZE);
    World<WordCellVisualController>(pools, M::INITIAL_POOL_SIZE);
    // From here to SagaHintView seven types use a size constant of their own, which can be tuned
    // without touching the eight pools above.
    World<WordPreview>(pools, M::INITIAL_GAMEPLAY_OBJECT_POOL_SIZE);
    World<DailyPuzzleCurrency>(pools, M::INITIAL_GAMEPLAY_OBJECT_POOL_SIZE);
    World<CurtainObstacleVisualController>(pools, M::INITIAL_GAMEPLAY_OBJECT_POOL_SIZE);
    World<TutorialArrow>(pools, M::INITIAL_GAMEPLAY_OBJECT_POOL_SIZE);
    // TutorialBoardSpotlight keeps at most one hand at a time and gives it back in ReturnHand, so
    // it needs no more than one from this pool.
    World<TutorialHand>(pools, M::INITIAL_GAMEPLAY_OBJECT_POOL_SIZE);
    World<RewardedHintView>(pools, M::INITIAL_GAMEPLAY_OBJECT_POOL_SIZE);
    // Pools are looked up by exact type, so this view and RewardedHintView each need their own
    // entry.
    World<SagaHintView>(pools, M::INITIAL_GAMEPLAY_OBJECT_POOL_SIZE);
    // One-shot effects, every tile material included.
    World<CurtainDisappearEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<CurtainOpenEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<WordCellDisappearEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    // The eleven materials are separate classes and so need separate pools. They share one
    // constant: raising it by 1 adds 1 to the size of eleven pools, which makes it the costliest
    // of these sizes to increase.
    World<WoodWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<SandWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<StoneWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<IceWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<GrassWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<CottonCandyWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<OysterWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<MelonWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<PillowWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<SoapWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    World<PumpkinWordCellDisappearEffect>(pools, M::INITIAL_CUSTOM_DISAPPEAR_EFFECT_POOL_SIZE);
    // This and the next two are the interface pools; registering them through World would create
    // ordinary pools instead.
    Interface<ExtraWordCollectEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    Interface<ComboScreenEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    // The pages have their own size constant, so the number kept ready doesn't depend on the
    // effect pools around it.
    Interface<InGameDictionaryWordPage>(pools, M::INITIAL_DICTIONARY_WORD_PAGE_POOL_SIZE);
    // Back to ordinary pools: the remaining thirteen types all use the effect size, the same
    // constant as the curtain effects above.
    World<HintBoosterEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<LetterCollectToTargetEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<WordPreviewFlightEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<TargetWordRevealEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<FireworkBoosterEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<CoinCurrencyCollect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<WeekendEventItemCollect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<DailyPuzzleCurrencyCollect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<BoosterCurrencyCollect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<MenuViewCurrencyCollect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<LeaderboardCurrencyCollect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<LeaderboardScoreGainEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
    World<LeaderboardRankUpEffect>(pools, M::INITIAL_VFX_POOL_SIZE);
}
