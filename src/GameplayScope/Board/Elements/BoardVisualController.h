#pragma once
#include <functional>

#include "engine/scene/Component.h"

struct GridLayoutRuleset;
struct LevelData;

// The background behind a level's letter tiles. The board activates one form per level (the
// classic plate, or the saga outline) and forwards these calls to it.
class BoardVisualController : public engine::Component {
public:
    // Lays the background out for a Width x Height board with the layout set.
    virtual void Initialize(const LevelData& levelData, const GridLayoutRuleset& ruleset) = 0;
    // Stops every animation and returns to the state before Initialize.
    virtual void Reset() = 0;
    virtual float GetBackgroundTopWorldY() const = 0;
    virtual void PlayFadeAnimation(bool isFadeOut) = 0;
    // onBackgroundFadeComplete when the fade has nearly ended, onComplete at the end; either may
    // be empty.
    virtual void PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete, std::function<void()> onComplete) = 0;
    virtual void PlayStreakEffect() = 0;
    virtual void PlayBackgroundGlowEffect() = 0;
};
