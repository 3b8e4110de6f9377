#pragma once

class Obstacle;
class ObstacleData;

// Base of the obstacle drawings. The curtain drawing derives from it; the base draws nothing.
class ObstacleVisualController {
public:
    virtual ~ObstacleVisualController() = default;
    virtual void Initialize(Obstacle& obstacle, const ObstacleData& obstacleData) {
        (void)obstacle;
        (void)obstacleData;
    }
    virtual void Reset() {}
};
