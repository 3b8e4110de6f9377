#pragma once
#include <functional>
#include <vector>

#include "GameplayScope/Board/Elements/BoardVisualController.h"
#include "GameplayScope/SagaBoard/SagaBoardShadowRule.h"
#include "GameplayScope/SagaBoard/SagaBoardTileRule.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRenderer.h"

class SagaBoardLayout;

// The saga board background: it follows the outline of the letter cells. Every corner between
// cells gets the piece its four neighbours call for (and a shadow where filled cells stand over
// an open side); a piece is drawn as the filled quarters of the corner's square, the outer
// corners rounded. Lives under the grid object, in its local units. Main thread only.
class SagaBoardVisualController final : public BoardVisualController {
public:
    static constexpr const char* QUARTER_SPRITE = "Board/saga_board_quarter";
    static constexpr const char* ROUND_SPRITE = "Board/saga_board_round";
    static constexpr const char* SORTING_LAYER = "Board";
    static constexpr int BACKGROUND_SORTING_ORDER = -2;
    static constexpr int SHADOW_SORTING_ORDER = -4;
    static constexpr float OUTER_CORNER_RADIUS_RATIO = 0.6f;  // of the smaller half step
    static constexpr float SHADOW_DEPTH_RATIO = 0.09f;        // of the cell step's height
    static constexpr float FADE_OUT_DURATION = 0.25f;
    static constexpr engine::Ease FADE_OUT_EASE = engine::Ease::InSine;
    static constexpr float FADE_IN_DURATION = 0.3f;
    static constexpr engine::Ease FADE_IN_EASE = engine::Ease::OutSine;
    static constexpr float LEVEL_WIN_FADE_DURATION = 0.3f;
    static constexpr engine::Ease LEVEL_WIN_FADE_EASE = engine::Ease::InSine;
    static constexpr float LEVEL_WIN_FADE_CALLBACK_LEAD_TIME = 0.1f;

    // A placed corner piece, kept for tests and tools.
    struct PlacedPiece {
        int CornerX = 0;
        int CornerY = 0;
        int NeighborMask = 0;
        SagaBoardTileRule Tile;
        bool HasShadow = false;
        SagaBoardShadowRule Shadow;
    };

    static SagaBoardVisualController& CreateInstance(engine::GameObject& parent);

    // Builds the outline of the level's letter cells; a level the layout refuses (logged there)
    // leaves the background empty.
    void Initialize(const LevelData& levelData, const GridLayoutRuleset& ruleset) override;
    void Reset() override;
    float GetBackgroundTopWorldY() const override;
    void PlayFadeAnimation(bool isFadeOut) override;
    void PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete, std::function<void()> onComplete) override;
    void PlayStreakEffect() override {}
    void PlayBackgroundGlowEffect() override {}

    const std::vector<PlacedPiece>& PlacedPieces() const { return _placedPieces; }
    int RendererCount() const { return static_cast<int>(_renderers.size()); }

private:
    void ClearPieces();
    void Build(const SagaBoardLayout& layout, float stepX, float stepY);
    engine::ui::SpriteRenderer& AddRenderer(engine::GameObject& parent, const char* sprite, float x, float y, float width,
                                            float height, engine::ui::Color color, int order);
    void StopTweens();

    engine::WeakRef<engine::GameObject> _piecesRoot;
    std::vector<engine::WeakRef<engine::ui::SpriteRenderer>> _renderers;
    std::vector<float> _restAlphas;
    std::vector<PlacedPiece> _placedPieces;
    float _topLocalY = 0.0f;
    bool _hasPieces = false;
    engine::Sequence _fadeSequence;
    engine::Sequence _levelWinSequence;
};
