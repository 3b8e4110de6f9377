#pragma once
#include <vector>

#include "Core/PoolingSystem/IPoolable.h"
#include "GameplayScope/SagaBoard/SagaGoalsFader.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"


// The goals panel behind the saga goal groups, headed by the localised "id_saga_goals". The
// content (the rows of groups) is centred on this object; the header sits above it. Board-local
// world units. Pooled; main thread only.
class TargetWordSagaBackground final : public engine::Component, public IPoolable {
public:
    static constexpr const char* PANEL_SPRITE = "Board/saga_goals_panel";
    static constexpr const char* HEADER_KEY = "id_saga_goals";
    static constexpr const char* SORTING_LAYER = "Board";
    static constexpr float HORIZONTAL_PADDING = 0.18f;
    static constexpr float BOTTOM_PADDING = 0.15f;
    static constexpr float HEADER_HEIGHT = 0.42f;
    static constexpr float HEADER_FONT_SIZE = 0.26f;

    static TargetWordSagaBackground& CreateInstance(engine::GameObject& parent);

    // Sets the header text and sizes the panel around content of that size.
    void Initialize(float contentWidth, float contentHeight);
    void Reset() override;

    void CacheGoalsFadeRestColors();
    void PlayGoalsFade(bool isFadeOut, float duration, engine::Ease ease);
    void RestoreGoalsFade();

    // Within the panel's pieces while the panel is active.
    bool ContainsWorldPoint(engine::Vector3 worldPoint) const;
    engine::ui::SpriteRenderer* Panel() const { return _panel.Get(); }
    engine::ui::Text* Header() const { return _header.Get(); }

private:
    engine::WeakRef<engine::ui::SpriteRenderer> _panel;
    engine::WeakRef<engine::ui::Text> _header;
    SagaGoalsFader _goalsFader;
};
