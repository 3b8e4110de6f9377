#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Core/PoolingSystem/IPoolable.h"
#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacle.h"
#include "GameplayScope/Board/Obstacles/CurtainTileType.h"
#include "GameplayScope/Board/Obstacles/ObstacleVisualController.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"

class CurtainPieceView;
class VorelText;

namespace engine {
class GameObject;
class Transform;
namespace ui {
class SpriteRenderer;
}
}  // namespace engine

// Draws one curtain: pieces assembled over the covered cells (a node piece where the shape ends
// or turns, stretched straights between), a counter panel with the words still needed, the done
// mark of the open animation and a pulsing tutorial circle. Positions are in the board's local
// units (the drawing hangs under the grid object at its origin); times in game-clock seconds.
class CurtainObstacleVisualController final : public ObstacleVisualController, public IPoolable, public CurtainObstacle::View {
public:
    using Action = std::function<void()>;

    static constexpr float REFERENCE_CELL_SCALE = 1.1f;
    static constexpr float STRAIGHT_SIZE_STEP = 0.15f;
    static constexpr float STRAIGHT_SIZE_TOLERANCE = 0.0001f;
    static constexpr float AMOUNT_UPDATE_DELAY = 0.2f;
    static constexpr float AMOUNT_SCALE_UP_VALUE = 1.25f;
    static constexpr float AMOUNT_SCALE_UP_DURATION = 0.2f;
    static constexpr engine::Ease AMOUNT_SCALE_UP_EASE = engine::Ease::OutSine;
    static constexpr float AMOUNT_SCALE_DOWN_DURATION = 0.2f;
    static constexpr engine::Ease AMOUNT_SCALE_DOWN_EASE = engine::Ease::InOutSine;
    static constexpr float FADE_OUT_DURATION = 0.25f;
    static constexpr engine::Ease FADE_OUT_EASE = engine::Ease::InSine;
    static constexpr float FADE_IN_DURATION = 0.3f;
    static constexpr engine::Ease FADE_IN_EASE = engine::Ease::OutSine;
    static constexpr float TUTORIAL_CIRCLE_PULSE_SCALE = 1.1f;
    static constexpr float TUTORIAL_CIRCLE_PULSE_DURATION = 0.55f;
    static constexpr engine::Ease TUTORIAL_CIRCLE_PULSE_EASE = engine::Ease::InOutSine;
    static constexpr float DONE_TEXT_HIDE_DURATION = 0.15f;
    static constexpr engine::Ease DONE_TEXT_HIDE_EASE = engine::Ease::InSine;
    static constexpr float DONE_SPRITE_START_SCALE = 3.0f;
    static constexpr float DONE_SPRITE_OVERSHOOT_SCALE = 0.8f;
    static constexpr float DONE_SPRITE_END_SCALE = 1.2f;
    static constexpr float DONE_SPRITE_SCALE_DURATION = 0.3f;
    static constexpr engine::Ease DONE_SPRITE_SCALE_EASE = engine::Ease::InQuad;
    static constexpr float DONE_SPRITE_SETTLE_DURATION = 0.18f;
    static constexpr engine::Ease DONE_SPRITE_SETTLE_EASE = engine::Ease::OutQuad;
    static constexpr float DONE_SPRITE_FADE_DURATION = 0.3f;
    static constexpr engine::Ease DONE_SPRITE_FADE_EASE = engine::Ease::OutSine;

    // Built-in look: sprite names (plain shapes unless art with the name exists) and draw order
    // on the board's layer, above the tiles (which draw at orders 0 to 5).
    static constexpr const char* SORTING_LAYER = "Board";
    static constexpr const char* OBJECT_NAME = "CurtainObstacleVisualController";
    static constexpr const char* TILES_ROOT_NAME = "CurtainTiles";
    static constexpr const char* CORNER_BOTTOM_SPRITE = "Board/CurtainCornerBottom";
    static constexpr const char* CORNER_TOP_SPRITE = "Board/CurtainCornerTop";
    static constexpr const char* HORIZONTAL_END_SPRITE = "Board/CurtainHorizontalEnd";
    static constexpr const char* HORIZONTAL_STRAIGHT_SPRITE = "Board/CurtainHorizontalStraight";
    static constexpr const char* VERTICAL_END_BOTTOM_SPRITE = "Board/CurtainVerticalEndBottom";
    static constexpr const char* VERTICAL_STRAIGHT_SPRITE = "Board/CurtainVerticalStraight";
    static constexpr const char* VERTICAL_END_TOP_SPRITE = "Board/CurtainVerticalEndTop";
    static constexpr const char* AMOUNT_PANEL_SPRITE = "Board/CurtainAmountPanel";
    static constexpr const char* TUTORIAL_CIRCLE_SPRITE = "Board/CurtainTutorialCircle";
    static constexpr const char* DONE_SPRITE = "Board/CurtainDone";
    static constexpr int DROP_SHADOW_SORTING_ORDER = 10;
    static constexpr int PIECE_SORTING_ORDER = 11;
    static constexpr int TUTORIAL_CIRCLE_SORTING_ORDER = 12;
    static constexpr int AMOUNT_PANEL_SORTING_ORDER = 13;
    static constexpr int AMOUNT_TEXT_SORTING_ORDER = 14;
    static constexpr int DONE_SORTING_ORDER = 15;

    // A built drawing under a new object (the pool's template).
    static CurtainObstacleVisualController& CreateInstance(engine::GameObject& parent);
    // Creates the seven piece templates, the counter panel, its number, the done mark and the
    // tutorial circle as children of this object.
    void Build();

    // ---- lifecycle ----
    void Initialize(Obstacle& obstacle, const ObstacleData& obstacleData) override;
    // Stops every animation, removes the pieces and forgets the curtain; back on the board layer.
    void Reset() override;

    // ---- driven by the curtain ----
    void SetRemainingTargetWordCount(int remainingTargetWordCount, bool isInstant) override;
    void SetOpen(bool isOpen, bool isInstant) override { SetOpen(isOpen, isInstant, nullptr, nullptr); }
    void SetOpen(bool isOpen, bool isInstant, Action onComplete, Action onOpenEffect);
    // Marks the drawing open; onOpenEffect at 0.45 s, onComplete at 0.63 s, then hidden.
    void PlayOpenAnimation(Action onComplete, Action onOpenEffect) override;
    void PlayFadeAnimation(bool isFadeOut) override;
    void SetTutorialCircleVisible(bool visible, engine::ui::Color color) override;
    void SetTutorialSortingLayer(const std::string& sortingLayerName) override;
    engine::Vector3 GetAmountPanelWorldPosition() const override;
    engine::Vector3 LocalToWorld(engine::Vector2 boardLocal) const override;

    // Every sprite and text renderer under root, inactive ones included.
    static void SetSortingLayerRecursive(engine::Transform& root, const std::string& sortingLayerName);
    // The normalised time at which an eased tween from startValue to endValue passes targetValue.
    static float GetNormalizedTimeForEasedValue(float startValue, float endValue, float targetValue, engine::Ease ease);

    // ---- queries ----
    bool IsOpen() const { return _isOpen; }
    CurtainObstacle* GetCurtainObstacle() const { return _curtainObstacle; }
    const std::vector<CurtainPieceView*>& TilePieceViews() const { return _tilePieceViews; }
    const std::vector<CurtainPieceView*>& StraightPieceViews() const { return _straightPieceViews; }
    const std::vector<CurtainPieceView*>& CornerConnectingStraightPieceViews() const {
        return _cornerConnectingStraightPieceViews;
    }
    const std::unordered_map<Vorel2Int, CurtainPieceView*>& NodePieceViews() const { return _nodePieceViews; }
    engine::Transform* TilesRoot() const { return _tilesRoot; }
    engine::Transform* AmountPanel() const { return _amountPanel; }
    VorelText* AmountText() const { return _amountText; }
    engine::ui::SpriteRenderer* AmountPanelSpriteRenderer() const { return _amountPanelSpriteRenderer; }
    engine::ui::SpriteRenderer* DoneSpriteRenderer() const { return _doneSpriteRenderer; }
    engine::ui::SpriteRenderer* TutorialCircleSpriteRenderer() const { return _tutorialCircleSpriteRenderer; }
    engine::Vector2 SingleCornerAmountPanelOffset() const { return _singleCornerAmountPanelOffset; }
    // The template for a piece kind; throws std::out_of_range for a value outside the kinds.
    CurtainPieceView& GetTemplate(CurtainTileType tileType) const;

private:
    void BuildTiles();
    void ClearTiles();
    int CreateNeighborMask(Vorel2Int cell) const;
    void CreateNodeTile(Vorel2Int cell);
    CurtainPieceView& CreateNodeTileObject(Vorel2Int cell, int mask, const std::string& name);
    void CreateIsolatedVerticalTile(Vorel2Int cell);
    void CreateHorizontalStraightRuns();
    void CreateVerticalStraightRuns();
    void CreateVerticalStraight(Vorel2Int first, Vorel2Int last, const CurtainPieceView& firstNode,
                                const CurtainPieceView& lastNode, bool connectsCorners);
    CurtainPieceView& CreateStraightPieceView(CurtainTileType tileType, const std::string& name, engine::Vector2 position,
                                              engine::Vector3 scale, engine::Vector2 size, bool connectsCorners);
    // Fits one scale component so the straight spans the gap; returns the sprite's length.
    static float CalculateStraightSizeAndScale(float gap, float& scaleComponent);
    void PositionAmountPanel();
    float PieceSizeFactor() const;

    void ApplyOpenState();
    void InvokeOpenEffect();
    void CompleteOpenAnimation();
    void CacheDoneSpriteScale();
    void CacheAmountBaseScale();
    void ShowDoneSprite();
    void HideDoneSprite();
    void HideTutorialCircle();
    void RestoreRestingAlphas();
    engine::Transform* AmountTextTransform() const;

    // Set by Build (or by a template).
    VorelText* _amountText = nullptr;
    engine::Transform* _amountPanel = nullptr;
    engine::ui::SpriteRenderer* _amountPanelSpriteRenderer = nullptr;
    engine::ui::SpriteRenderer* _tutorialCircleSpriteRenderer = nullptr;
    engine::ui::SpriteRenderer* _doneSpriteRenderer = nullptr;
    engine::Vector2 _singleCornerAmountPanelOffset{0.0f, 0.0f};
    engine::Vector3 _amountPanelTemplatePosition{0.0f, 0.0f, 0.0f};
    CurtainPieceView* _cornerBottomPieceView = nullptr;
    CurtainPieceView* _cornerTopPieceView = nullptr;
    CurtainPieceView* _horizontalEndPieceView = nullptr;
    CurtainPieceView* _horizontalStraightPieceView = nullptr;
    CurtainPieceView* _verticalEndBottomPieceView = nullptr;
    CurtainPieceView* _verticalStraightPieceView = nullptr;
    CurtainPieceView* _verticalEndTopPieceView = nullptr;

    std::vector<CurtainPieceView*> _tilePieceViews;
    std::vector<CurtainPieceView*> _straightPieceViews;
    std::vector<CurtainPieceView*> _cornerConnectingStraightPieceViews;
    std::unordered_map<Vorel2Int, CurtainPieceView*> _nodePieceViews;
    std::unordered_set<Vorel2Int> _coveredCellSet;
    CurtainObstacle* _curtainObstacle = nullptr;
    engine::Transform* _tilesRoot = nullptr;
    engine::Sequence _amountUpdateSequence;
    engine::Sequence _fadeSequence;
    engine::Tween _tutorialCirclePulseSequence;  // endless, so a plain looping tween
    engine::Sequence _openSequence;
    engine::Vector3 _tutorialCircleDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _doneSpriteDefaultScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 _amountBaseDefaultScale{1.0f, 1.0f, 1.0f};
    bool _hasCachedTutorialCircleScale = false;
    bool _hasCachedDoneSpriteScale = false;
    bool _hasCachedAmountBaseScale = false;
    Action _onOpenComplete;
    Action _onOpenEffect;
    bool _isOpen = false;
};
