#pragma once
#include "GameplayScope/Animations/TargetWordCollectible.h"

// A weekend-event item on a target-word letter; its sprite follows the event's item id. Pooled.
class WeekendEventItem final : public TargetWordCollectible {
public:
    static WeekendEventItem& CreateInstance(engine::GameObject& parent);
    // The built-in pictures the shipped item list names ("WeekendEventItem1".."4").
    static void RegisterSprites();
    void ReturnToPool(ObjectPoolManager* pools) override;
};
