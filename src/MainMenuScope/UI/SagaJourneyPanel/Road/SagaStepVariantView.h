#pragma once
#include <functional>
#include <string>
#include <vector>

#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadEntries.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/SpriteRegistry.h"

class SagaPostcardCellView;
class SagaRoadFinishView;
class SagaStepRewardView;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
}

// One art variant of a road cell: its nodes, the road pieces between them, the reward badges
// and, in the top variant only, the tail road with the postcard cards and the finish view.
class SagaStepVariantView final : public engine::Component {
public:
    using TimerTextShown = std::function<void(VorelText*)>;

    // Builds the variant's art under the cell (stretched over it), cellHeight tall.
    static SagaStepVariantView& Create(engine::GameObject& cell, SagaJourneyStepVariant variant, float cellHeight);

    void Bind(const SagaJourneyRoadCellEntry& entry, const engine::ui::Sprite& lockedSprite,
              const engine::ui::Sprite& currentSprite, const engine::ui::Sprite& completedSprite,
              const TimerTextShown& onFinishTimerTextShown);

    engine::Transform* GetNodeTransform(int nodeIndex) const;  // null outside the nodes
    void SetNodeSprite(int nodeIndex, const engine::ui::Sprite& sprite);
    engine::GameObject* GetRoadPiece(bool isTailRoad, int pieceIndex) const;  // null outside the array
    int GetRoadPieceCount(bool isTailRoad) const;
    SagaStepRewardView* GetRewardView(int index) const;  // null outside the array
    // The node's centre above the cell's centre: the variant's anchored y plus the node's.
    float GetNodeCenterOffset(int nodeIndex) const;
    void SetPostcardVisible(bool isVisible);
    void SetPostcardSprite(const engine::ui::Sprite& sprite);  // ignored for no sprite
    void SetPostcardName(const std::string& name);
    // The first postcard card's world centre, z rotation and x scale; false without a card.
    bool TryGetPostcardPose(engine::Vector3& center, float& rotation, float& scale) const;

    // ---- for tests and the screen check ----
    int NodeCount() const { return static_cast<int>(_nodeImages.size()); }
    engine::ui::Image* GetNodeImage(int nodeIndex) const;
    const std::string& GetNodeText(int nodeIndex) const;
    int RevealedPieceCount(bool isTailRoad) const;  // pieces active now
    SagaPostcardCellView* GetPostcardView(int index) const;
    SagaRoadFinishView* GetFinishView(int index) const;
    int PostcardViewCount() const { return static_cast<int>(_postcardViews.size()); }

private:
    std::vector<engine::WeakRef<engine::ui::Image>> _nodeImages;
    std::vector<engine::WeakRef<VorelText>> _nodeTexts;
    std::vector<engine::WeakRef<engine::GameObject>> _primaryRoadPieces;
    std::vector<engine::WeakRef<engine::GameObject>> _tailRoadPieces;
    std::vector<engine::WeakRef<SagaStepRewardView>> _rewardViews;
    std::vector<engine::WeakRef<SagaPostcardCellView>> _postcardViews;
    std::vector<engine::WeakRef<SagaRoadFinishView>> _placeholderFinishViews;
};
