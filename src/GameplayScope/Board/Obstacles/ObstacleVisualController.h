#pragma once
#include "engine/scene/Component.h"

class Obstacle;
class ObstacleData;

// Base of the obstacle drawings, a component on the drawing's object. The curtain drawing
// derives from it; the base draws nothing.
class ObstacleVisualController : public engine::Component {
public:
    virtual void Initialize(Obstacle& obstacle, const ObstacleData& obstacleData) {
        (void)obstacle;
        (void)obstacleData;
    }
    virtual void Reset() {}
};
