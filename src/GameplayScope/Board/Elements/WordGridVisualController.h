/*
 * Declares the classic background together with the layout, timing and sprite constants that its
 * animations and placement use. The owner calls Build first and Initialize for each level; after
 * that the play methods may run, and Reset returns the plates to the state Initialize recorded.
 * The renderers are reached through plain pointers that stay null until Build.
 */
#pragma once
#include "GameplayScope/Board/Elements/BoardVisualController.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Color.h"

class BoardStreakEffectView;
namespace engine::ui {
class SpriteRenderer;
}

// The classic board background: a plate sized to the grid with a glow, a shadow and a drop
// shadow behind it, all behind the tiles. Board-local units; times in game-clock seconds.
class WordGridVisualController final : public BoardVisualController {
public:
    // Higher orders are drawn in front: shadow -4, drop shadow -3, plate -2, glow -1. All are
    // negative to stay behind tiles drawn from 0 upwards in the same layer.
    static constexpr int BACKGROUND_SORTING_ORDER = -2;
    static constexpr int BACKGROUND_GLOW_SORTING_ORDER = -1;
    static constexpr int BACKGROUND_SHADOW_SORTING_ORDER = -4;
    static constexpr int BACKGROUND_DROP_SHADOW_SORTING_ORDER = -3;
    static constexpr float SHADOW_Y_OFFSET = -0.09f;
    static constexpr float DROP_SHADOW_Y_OFFSET = -0.0202f;
    // Added once to the full width and height, so each side gains half, 0.065. With the downward
    // offset of 0.0202 the drop shadow reaches about 0.045 past the plate at the top and 0.085 at
    // the bottom.
    static constexpr float DROP_SHADOW_PADDING = 0.13f;
    static constexpr float GLOW_PADDING = 0.15f;
    // Also the length of the level-win sequence, so it must stay at least as long as the fades for
    // the completion callback to come at this time.
    static constexpr float BACKGROUND_SCALE_DURATION = 0.5f;
    static constexpr float BACKGROUND_SCALE_TARGET = 0.0f;
    static constexpr engine::Ease BACKGROUND_SCALE_EASE = engine::Ease::InSine;
    static constexpr float BACKGROUND_FADE_DURATION = 0.3f;
    static constexpr float BACKGROUND_GLOW_FADE_DURATION = 0.15f;
    static constexpr engine::Ease BACKGROUND_FADE_EASE = engine::Ease::InSine;
    // Subtracted from the fade duration to get the callback's time, so it must not exceed 0.3 or
    // that time turns negative.
    static constexpr float BACKGROUND_FADE_CALLBACK_LEAD_TIME = 0.1f;
    static constexpr float GLOW_FADE_IN_VALUE = 1.0f;
    static constexpr float GLOW_FADE_IN_DURATION = 0.3f;
    static constexpr engine::Ease GLOW_FADE_IN_EASE = engine::Ease::Linear;
    static constexpr float GLOW_DELAY_TIME = 0.15f;
    static constexpr float GLOW_FADE_OUT_VALUE = 0.0f;
    static constexpr float GLOW_FADE_OUT_DURATION = 0.3f;
    static constexpr engine::Ease GLOW_FADE_OUT_EASE = engine::Ease::Linear;
    static constexpr float FADE_OUT_DURATION = 0.25f;
    static constexpr engine::Ease FADE_OUT_EASE = engine::Ease::InSine;
    static constexpr float FADE_IN_DURATION = 0.3f;
    static constexpr engine::Ease FADE_IN_EASE = engine::Ease::OutSine;

    // Keys in the sprite registry. Artwork registered under them before Build is used instead of
    // the built-in rounded rectangles.
    static constexpr const char* BACKGROUND_SPRITE = "Board/GridBackground";
    static constexpr const char* GLOW_SPRITE = "Board/GridBackgroundGlow";
    static constexpr const char* SHADOW_SPRITE = "Board/GridBackgroundShadow";
    static constexpr const char* SORTING_LAYER = "Board";

    // The four plates as children of this object, with their colours.
    void Build();

    void Initialize(const LevelData& levelData, const GridLayoutRuleset& ruleset) override;
    void Reset() override;
    float GetBackgroundTopWorldY() const override;
    void PlayFadeAnimation(bool isFadeOut) override;
    void PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete, std::function<void()> onComplete) override;
    void PlayStreakEffect() override;
    void PlayBackgroundGlowEffect() override;

    engine::ui::SpriteRenderer* Background() const { return _backgroundSpriteRenderer; }
    engine::ui::SpriteRenderer* Glow() const { return _backgroundGlowSpriteRenderer; }
    engine::ui::SpriteRenderer* Shadow() const { return _backgroundShadowSpriteRenderer; }
    engine::ui::SpriteRenderer* DropShadow() const { return _backgroundDropShadowSpriteRenderer; }
    BoardStreakEffectView* StreakEffect() const { return _boardStreakEffect; }

private:
    // Shared by Reset and PlayFadeAnimation, which both take over every plate.
    void StopTweens();

    engine::ui::SpriteRenderer* _backgroundSpriteRenderer = nullptr;  // children of this object
    engine::ui::SpriteRenderer* _backgroundGlowSpriteRenderer = nullptr;
    engine::ui::SpriteRenderer* _backgroundShadowSpriteRenderer = nullptr;
    engine::ui::SpriteRenderer* _backgroundDropShadowSpriteRenderer = nullptr;
    BoardStreakEffectView* _boardStreakEffect = nullptr;

    // Written only by Initialize and read by Reset; the fade-in also takes its target alphas from
    // them, except for the main plate, which goes to 1.
    engine::ui::Color _defaultBackgroundColor;
    engine::ui::Color _defaultBackgroundGlowColor;
    engine::ui::Color _defaultBackgroundShadowColor;
    engine::ui::Color _defaultBackgroundDropShadowColor;
    engine::Sequence _fadeSequence;
    engine::Sequence _levelWinSequence;
    engine::Sequence _glowSequence;
};
