#pragma once
#include "engine/scene/Transform.h"
#include "engine/scene/WeakRef.h"

// Base of the records handed to an effect's Play. Callbacks in a record let game logic continue
// when the animation reaches its target.
class VorelVisualFXData {
public:
    virtual ~VorelVisualFXData() = default;
    engine::WeakRef<engine::Transform> TargetTransform;  // where the effect flies to, if anywhere
};
