#pragma once
#include "engine/scene/Transform.h"

class TransformExtensions {
public:
    TransformExtensions() = delete;

    static void SetLocalY(engine::Transform& transform, float y);  // keeps the local x and z
};
