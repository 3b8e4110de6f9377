#pragma once
#include <array>
#include <functional>

#include "ApplicationScope/UI/Quellan/ICell.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntries.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class SagaStepVariantView;
class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

// The road list's cell: one variant view per art variant, of which only the bound entry's shows.
class SagaStepCellView final : public engine::Component, public ICell {
public:
    using TimerTextShown = std::function<void(VorelText*)>;
    static constexpr engine::Vector2 SIZE{1000.0f, 780.0f};

    // A cell of SIZE under parent, anchored at its top centre as the list places its cells.
    static engine::ui::RectTransform& Create(engine::GameObject& parent);

    void Bind(const SagaJourneyRoadCellEntry& entry, const TimerTextShown& onFinishTimerTextShown);
    SagaStepVariantView* GetActiveVariantView() const;
    SagaStepVariantView* GetVariantView(SagaJourneyStepVariant variant) const;
    const engine::ui::Sprite& GetNodeSprite(SagaJourneyNodeState state) const;
    int GetRoadPieceCount(SagaJourneyStepVariant variant, bool isTailRoad) const;
    float GetNodeCenterOffset(SagaJourneyStepVariant variant, int nodeIndex) const;
    bool TryGetPostcardPose(engine::Vector3& center, float& rotation, float& scale) const;
    void SetPostcardVisible(bool isVisible);
    SagaJourneyStepVariant BoundVariant() const { return _boundVariant; }

private:
    std::array<engine::WeakRef<SagaStepVariantView>, 3> _variantViews;
    engine::ui::Sprite _lockedNodeSprite;
    engine::ui::Sprite _currentNodeSprite;
    engine::ui::Sprite _completedNodeSprite;
    SagaJourneyStepVariant _boundVariant = SagaJourneyStepVariant::EvenCell;
};
