#pragma once
#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/SagaBoard/SagaGoalsFader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

// The goals panel behind the saga goal groups: a left, a middle and a right piece (the middle
// one a raised tab carrying the localised "id_saga_goals" header) that grow around content
// centred on this object. Board-local world units. Pooled; main thread only.
class TargetWordSagaBackground final : public engine::Component, public IPoolable {
public:
    static constexpr const char* SIDE_LEFT_SPRITE = "Board/saga_goals_panel_left";
    static constexpr const char* SIDE_RIGHT_SPRITE = "Board/saga_goals_panel_right";
    static constexpr const char* MIDDLE_SPRITE = "Board/saga_goals_panel_middle";
    static constexpr const char* HEADER_KEY = "id_saga_goals";
    static constexpr const char* SORTING_LAYER = "Board";
    // The template's pieces: the sides' height, the tab the middle rises above them, the
    // middle's half width (where the sides start), and the header's size.
    static constexpr float SIDE_DEFAULT_HEIGHT = 1.0f;
    static constexpr float TAB_HEIGHT = 0.42f;
    static constexpr float MIDDLE_HALF_WIDTH = 0.75f;
    static constexpr float SIDE_OVERLAP = 0.6f;  // how far the sides run on under the middle
    static constexpr float HEADER_FONT_SIZE = 0.24f;

    static TargetWordSagaBackground& CreateInstance(engine::GameObject& parent);

    // Sets the header text and sizes the panel around content of that size.
    void Initialize(float contentWidth, float contentHeight);
    void Reset() override;

    void CacheGoalsFadeRestColors();
    void PlayGoalsFade(bool isFadeOut, float duration, engine::Ease ease);
    void RestoreGoalsFade();

    // Within the smallest box around the three pieces, while the panel is active.
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const;
    // The middle piece's top edge (local y) after a height change of heightDelta.
    float GetMiddleTopEdge(float heightDelta) const;
    engine::ui::SpriteRenderer* LeftPiece() const { return _leftBackground.Get(); }
    engine::ui::SpriteRenderer* MiddlePiece() const { return _middleBackground.Get(); }
    engine::ui::SpriteRenderer* RightPiece() const { return _rightBackground.Get(); }
    engine::ui::Text* Header() const { return _headerText.Get(); }

    float _horizontalMargin = 0.275f;
    float _verticalMargin = 0.32f;
    float _minSideWidth = 1.9f;

private:
    void CacheDefaultState();
    void ApplyHeightDelta(float heightDelta, float leftWidth, float rightWidth);

    engine::WeakRef<engine::ui::SpriteRenderer> _leftBackground;
    engine::WeakRef<engine::ui::SpriteRenderer> _middleBackground;
    engine::WeakRef<engine::ui::SpriteRenderer> _rightBackground;
    engine::WeakRef<engine::ui::Text> _headerText;
    SagaGoalsFader _goalsFader;

    bool _hasCachedDefaultState = false;
    engine::Vector2 _leftDefaultSize;
    engine::Vector2 _middleDefaultSize;
    engine::Vector2 _rightDefaultSize;
    float _leftDefaultY = 0.0f;
    float _middleDefaultY = 0.0f;
    float _rightDefaultY = 0.0f;
    float _sidePivotY = 0.5f;
    float _middlePivotY = 0.5f;
    float _sideInnerEdgeX = 0.0f;
    float _defaultBottomExtent = 0.0f;
    float _headerOffsetFromMiddleTop = 0.0f;
};
