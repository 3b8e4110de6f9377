/*
 * Lays out the nodes, road pieces, badges and goal art of one step variant and sets them from a
 * road entry. LayoutOf describes the variant in points and curves, and Create turns that into
 * objects held by weak references in slot order. Bind then only switches, recolours and relabels
 * these objects, so a view can be bound again and again. The index-based getters hand out nodes,
 * pieces and badges for changes between binds; the next Bind overwrites the activity and scale of
 * nodes and pieces. Indexes out of range and dead objects give null or an empty result.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepVariantView.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaRoadArt.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaRoadFinishView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaStepRewardView.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::Vector2;
using engine::ui::Color;

constexpr float NODE_SIZE = 150.0f;
constexpr float PIECE_SIZE = 34.0f;
// Measured from the middle of the road's curve to the badge's centre.
constexpr float BADGE_DISTANCE = 190.0f;
const std::string EMPTY;

// A road segment from one point to another, bent towards its control point; `pieces` dots.
struct Segment {
    Vector2 from;
    // The curve is pulled towards this point but doesn't pass through it unless the segment is
    // straight.
    Vector2 control;
    Vector2 to;
    int pieces;
};

// The art of one variant, in the cell's units about its centre (the cell is `height` tall:
// slot 0 sits on its bottom edge and slot 2 on its top edge, where the next cell's slot 0 is).
struct Layout {
    // The position in this list is the node index used by Bind and the getters.
    std::vector<Vector2> nodes;
    std::vector<Segment> primary;  // its first segment is the first 8 pieces
    // Empty unless hasGoal is set; Create takes its first segment for a badge, so a layout with a
    // goal needs at least one.
    std::vector<Segment> tail;
    // Read only when hasGoal is set; the finish card is placed at the same point.
    Vector2 postcard;
    bool hasGoal;
};

// For a height of 780, h is 390, so the even cell's nodes lie at y -390, 0 and 390. Slot 0 has x
// -250 in every variant, and so has slot 2 where there is one; changing one of them alone would
// break the road between neighbouring cells.
Layout LayoutOf(SagaJourneyStepVariant variant, float height) {
    const float h = height / 2.0f;
    switch (variant) {
        case SagaJourneyStepVariant::EvenCell:
            return {{{-250.0f, -h}, {250.0f, 0.0f}, {-250.0f, h}},
                    {{{-250.0f, -h}, {230.0f, -h + 20.0f}, {250.0f, 0.0f}, 8},
                     {{250.0f, 0.0f}, {230.0f, h - 20.0f}, {-250.0f, h}, 8}},
                    {},
                    {},
                    false};
        case SagaJourneyStepVariant::OddCell:
            // This variant has 17 primary pieces, 8 and 9, against 16 in the even cell and 8 in
            // the last one.
            return {{{-250.0f, -h}, {300.0f, -30.0f}, {-250.0f, h}},
                    {{{-250.0f, -h}, {-60.0f, -h - 30.0f}, {300.0f, -30.0f}, 8},
                     {{300.0f, -30.0f}, {320.0f, h - 60.0f}, {-250.0f, h}, 9}},
                    {},
                    {},
                    false};
        // Leaves the switch so that the last layout is also the result for an unexpected value.
        case SagaJourneyStepVariant::Last: break;
    }
    // Only two nodes here: the road goes on from the second as a tail of 4 pieces towards the
    // postcard.
    return {{{-250.0f, -h}, {250.0f, -80.0f}},
            {{{-250.0f, -h}, {230.0f, -h + 20.0f}, {250.0f, -80.0f}, 8}},
            {{{250.0f, -80.0f}, {300.0f, 60.0f}, {160.0f, 110.0f}, 4}},
            {-40.0f, 210.0f},
            true};
}

// Quadratic curve: t 0 gives from, t 1 gives to, and t 0.5 weighs the three points 0.25, 0.5 and
// 0.25.
Vector2 Bezier(const Segment& s, float t) {
    const float u = 1.0f - t;
    return s.from * (u * u) + s.control * (2.0f * u * t) + s.to * (t * t);
}

// Beside the segment's middle, on the side away from its bend.
Vector2 BadgePosition(const Segment& s) {
    // For the even cell's first segment the middle is (115, -282.5) and the chord's midpoint (0,
    // -195). The direction is then (-115, 87.5), about 144.5 long, which puts the badge near (-36,
    // -167).
    const Vector2 middle = Bezier(s, 0.5f);
    Vector2 away = (s.from + s.to) * 0.5f - middle;
    // On a nearly straight segment the two midpoints coincide and there is no direction to divide
    // by its length, so a perpendicular is used: from (0, 0) to (100, 0) it is (0, 100), and the
    // badge sits above.
    if (away.Magnitude() < 1.0f) away = {-(s.to.y - s.from.y), s.to.x - s.from.x};
    return middle + away / away.Magnitude() * BADGE_DISTANCE;
}

// Appends to the list, so calling it segment by segment keeps the pieces in road order, which the
// reveal counts depend on.
void AddPieces(engine::GameObject& parent, const Segment& segment, const char* name,
               std::vector<engine::WeakRef<engine::GameObject>>& pieces) {
    // With 8 pieces, t runs from 0.185 for the first to 0.815 for the last.
    for (int i = 0; i < segment.pieces; ++i) {
        // Evenly along the segment, clear of the two nodes.
        const float t = 0.14f + 0.72f * (static_cast<float>(i) + 0.5f) / static_cast<float>(segment.pieces);
        // The number comes from the whole list, so the second segment goes on with PrimaryPiece8
        // and names stay unique.
        engine::ui::RectTransform& piece = UIBuilder::CreateRect(fmt::format("{}{}", name, pieces.size()), parent, {0.5f, 0.5f},
                                                                 Bezier(segment, t), {PIECE_SIZE, PIECE_SIZE});
        UIBuilder::AddImage(piece.GetGameObject(), SagaRoadArt::ROAD_PIECE_SPRITE, Color::White());
        // Pieces stay hidden until a Bind reveals them.
        piece.GetGameObject().SetActive(false);
        pieces.emplace_back(&piece.GetGameObject());
    }
}

// Indexed by the enum's value, so the order here must follow the enum.
constexpr std::array<const char*, 3> VARIANT_NAMES = {"EvenCell", "OddCell", "Last"};
}  // namespace

SagaStepVariantView& SagaStepVariantView::Create(engine::GameObject& cell, SagaJourneyStepVariant variant, float cellHeight) {
    UIBuilder::EnsureSprites();
    SagaRoadArt::EnsureSprites();
    engine::ui::RectTransform& root = UIBuilder::CreateStretched(VARIANT_NAMES[static_cast<size_t>(variant)], cell);
    engine::GameObject& object = root.GetGameObject();
    auto& view = object.AddComponent<SagaStepVariantView>();
    const Layout layout = LayoutOf(variant, cellHeight);

    // Road first, so the nodes and badges sit on it.
    engine::GameObject& road = UIBuilder::CreateStretched("Road", object).GetGameObject();
    for (const Segment& segment : layout.primary) AddPieces(road, segment, "PrimaryPiece", view._primaryRoadPieces);
    for (const Segment& segment : layout.tail) AddPieces(road, segment, "TailPiece", view._tailRoadPieces);

    if (layout.hasGoal) {
        // Postcard and finish card share one spot, and Bind shows one or the other.
        view._postcardViews.emplace_back(&SagaPostcardCellView::Create("PostcardCard", object, layout.postcard));
        view._placeholderFinishViews.emplace_back(&SagaRoadFinishView::Create(object, layout.postcard));
    }

    // Badge i beside the segment its step's win builds: slot 0 to 1, then 1 to 2 (or the tail).
    std::vector<Segment> badgeSegments = {layout.primary.front()};
    // The last variant has a single primary segment, so its second badge goes beside the tail;
    // otherwise both badges would land on the same place.
    badgeSegments.push_back(layout.hasGoal ? layout.tail.front() : layout.primary.back());
    for (const Segment& segment : badgeSegments)
        view._rewardViews.emplace_back(&SagaStepRewardView::Create(object, BadgePosition(segment)));

    // Nodes are made last, after the road and the badges. Each pass adds one image and one text,
    // so the same index fits both lists, and Bind and SetNodeSprite count on that.
    for (size_t i = 0; i < layout.nodes.size(); ++i) {
        engine::ui::RectTransform& node =
            UIBuilder::CreateRect(fmt::format("Node{}", i), object, {0.5f, 0.5f}, layout.nodes[i], {NODE_SIZE, NODE_SIZE});
        view._nodeImages.emplace_back(
            &UIBuilder::AddImage(node.GetGameObject(), SagaRoadArt::LOCKED_NODE_SPRITE, Color::White()));
        VorelText& text = WidgetBuilder::AddLabel(node.GetGameObject(), 64.0f, SagaRoadArt::LOCKED_TEXT_COLOR);
        view._nodeTexts.emplace_back(&text);
    }
    return view;
}

// Sets every part anew instead of comparing with the previous entry, because a reused view may
// hold any earlier state.
void SagaStepVariantView::Bind(const SagaJourneyRoadCellEntry& entry, const engine::ui::Sprite& lockedSprite,
                               const engine::ui::Sprite& currentSprite, const engine::ui::Sprite& completedSprite,
                               const TimerTextShown& onFinishTimerTextShown) {
    for (size_t i = 0; i < _nodeImages.size(); ++i) {
        engine::ui::Image* image = _nodeImages[i].Get();
        if (image == nullptr) continue;
        // An entry with fewer nodes than the art has slots is filled up with default nodes.
        const SagaJourneyStepNodeEntry node = i < entry.Nodes.size() ? entry.Nodes[i] : SagaJourneyStepNodeEntry{};
        image->GetGameObject().SetActive(node.IsVisible);
        // Callers can get at the node through GetNodeTransform and scale it, so each bind starts
        // again from 1.
        image->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (!node.IsVisible) continue;
        Color textColor = SagaRoadArt::LOCKED_TEXT_COLOR;
        switch (node.State) {
            case SagaJourneyNodeState::Current:
                image->SetSprite(currentSprite);
                textColor = SagaRoadArt::CURRENT_TEXT_COLOR;
                break;
            case SagaJourneyNodeState::Completed:
                image->SetSprite(completedSprite);
                textColor = SagaRoadArt::COMPLETED_TEXT_COLOR;
                break;
            case SagaJourneyNodeState::Locked: image->SetSprite(lockedSprite); break;
        }
        if (VorelText* text = _nodeTexts[i].Get()) {
            text->SetText(std::to_string(node.LevelNumber));
            text->SetColor(0, textColor);
        }
    }
    for (size_t i = 0; i < _primaryRoadPieces.size(); ++i) {
        if (engine::GameObject* piece = _primaryRoadPieces[i].Get()) {
            // Shows the first pieces up to the count: 10 in an even cell gives the whole first
            // segment and 2 pieces of the second. Zero hides all, and a count beyond the list
            // shows all.
            piece->SetActive(static_cast<int>(i) < entry.PrimaryRoadRevealedPieceCount);
            piece->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
    // Does nothing in the even and odd variants, which have no tail.
    for (size_t i = 0; i < _tailRoadPieces.size(); ++i) {
        if (engine::GameObject* piece = _tailRoadPieces[i].Get()) {
            piece->SetActive(static_cast<int>(i) < entry.TailRoadRevealedPieceCount);
            piece->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        }
    }
    for (size_t i = 0; i < _rewardViews.size(); ++i) {
        // A badge without an entry is bound to a default one, so it doesn't keep the reward of an
        // earlier step.
        if (SagaStepRewardView* badge = _rewardViews[i].Get())
            badge->Bind(i < entry.Rewards.size() ? entry.Rewards[i] : SagaJourneyStepRewardEntry{});
    }
    SetPostcardSprite(entry.PostcardSprite);
    SetPostcardName(entry.PostcardName);
    // The finish card replaces the postcard, so their visibility is always set as opposites here.
    SetPostcardVisible(!entry.IsFinishVisible);
    for (const auto& finish : _placeholderFinishViews) {
        SagaRoadFinishView* view = finish.Get();
        if (view == nullptr) continue;
        if (entry.IsFinishVisible)
            view->Show(onFinishTimerTextShown);
        else
            view->ResetView();
    }
}

engine::Transform* SagaStepVariantView::GetNodeTransform(int nodeIndex) const {
    engine::ui::Image* image = GetNodeImage(nodeIndex);
    return image != nullptr ? &image->GetTransform() : nullptr;
}

engine::ui::Image* SagaStepVariantView::GetNodeImage(int nodeIndex) const {
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(_nodeImages.size())) return nullptr;
    return _nodeImages[static_cast<size_t>(nodeIndex)].Get();
}

// Returns a reference into the label, or to the file's constant when the index or label is
// missing.
const std::string& SagaStepVariantView::GetNodeText(int nodeIndex) const {
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(_nodeTexts.size())) return EMPTY;
    const VorelText* text = _nodeTexts[static_cast<size_t>(nodeIndex)].Get();
    return text != nullptr ? text->GetText() : EMPTY;
}

// Changes one node between binds, for its look only; the level number stays.
void SagaStepVariantView::SetNodeSprite(int nodeIndex, const engine::ui::Sprite& sprite) {
    engine::ui::Image* image = GetNodeImage(nodeIndex);
    if (image == nullptr) return;
    image->SetSprite(sprite);
    // The number follows its disc.
    Color textColor = SagaRoadArt::LOCKED_TEXT_COLOR;
    // The state isn't passed in, so the colour is found from the sprite's name; any other sprite
    // gets the locked colour.
    if (sprite.Name() == SagaRoadArt::CURRENT_NODE_SPRITE) textColor = SagaRoadArt::CURRENT_TEXT_COLOR;
    if (sprite.Name() == SagaRoadArt::COMPLETED_NODE_SPRITE) textColor = SagaRoadArt::COMPLETED_TEXT_COLOR;
    // GetNodeImage has already rejected a bad index, and the texts are as many as the images.
    if (VorelText* text = _nodeTexts[static_cast<size_t>(nodeIndex)].Get()) text->SetColor(0, textColor);
}

// The index runs on across segments: primary piece 8 is the first of the second segment.
engine::GameObject* SagaStepVariantView::GetRoadPiece(bool isTailRoad, int pieceIndex) const {
    const auto& pieces = isTailRoad ? _tailRoadPieces : _primaryRoadPieces;
    if (pieceIndex < 0 || pieceIndex >= static_cast<int>(pieces.size())) return nullptr;
    return pieces[static_cast<size_t>(pieceIndex)].Get();
}

// Counts the pieces built, shown or not; RevealedPieceCount gives those switched on.
int SagaStepVariantView::GetRoadPieceCount(bool isTailRoad) const {
    return static_cast<int>((isTailRoad ? _tailRoadPieces : _primaryRoadPieces).size());
}

// Looks at each piece's own active flag, so pieces switched on outside Bind count as well.
int SagaStepVariantView::RevealedPieceCount(bool isTailRoad) const {
    int count = 0;
    for (const auto& piece : isTailRoad ? _tailRoadPieces : _primaryRoadPieces) {
        if (piece.IsAlive() && piece.Get()->ActiveSelf()) ++count;
    }
    return count;
}

SagaStepRewardView* SagaStepVariantView::GetRewardView(int index) const {
    if (index < 0 || index >= static_cast<int>(_rewardViews.size())) return nullptr;
    return _rewardViews[static_cast<size_t>(index)].Get();
}

// Adds the view's and the node's anchored y, measured from the cell's centre: with the view at 0
// and a cell height of 780, node 2 of the even cell gives 390 and node 1 of the last gives -80. A
// missing node adds 0.
float SagaStepVariantView::GetNodeCenterOffset(int nodeIndex) const {
    const auto* variant = engine::ui::RectTransform::Of(GetGameObject());
    const engine::ui::Image* image = GetNodeImage(nodeIndex);
    const auto* node = image != nullptr ? engine::ui::RectTransform::Of(image->GetGameObject()) : nullptr;
    return (variant != nullptr ? variant->AnchoredPosition().y : 0.0f) + (node != nullptr ? node->AnchoredPosition().y : 0.0f);
}

// The even and odd variants have no card, so this and the two setters below do nothing there.
void SagaStepVariantView::SetPostcardVisible(bool isVisible) {
    for (const auto& card : _postcardViews) {
        if (SagaPostcardCellView* view = card.Get()) view->GetGameObject().SetActive(isVisible);
    }
}

void SagaStepVariantView::SetPostcardSprite(const engine::ui::Sprite& sprite) {
    // An empty sprite leaves the card's present picture in place.
    if (!sprite) return;
    for (const auto& card : _postcardViews) {
        if (SagaPostcardCellView* view = card.Get()) view->SetPostcardSprite(sprite);
    }
}

void SagaStepVariantView::SetPostcardName(const std::string& name) {
    for (const auto& card : _postcardViews) {
        if (SagaPostcardCellView* view = card.Get()) view->SetPostcardName(name);
    }
}

// Writes the outputs only once the card's rect is found, and doesn't ask whether the card is
// visible.
bool SagaStepVariantView::TryGetPostcardPose(engine::Vector3& center, float& rotation, float& scale) const {
    const SagaPostcardCellView* card = GetPostcardView(0);
    const engine::ui::RectTransform* rect = card != nullptr ? card->GetRectTransform() : nullptr;
    if (rect == nullptr) return false;
    const engine::Rect local = rect->GetRect();
    // Uses the centre of the rect and not its origin, so the result doesn't shift with the card's
    // pivot.
    center = rect->TransformPoint({local.Center().x, local.Center().y, 0.0f});
    rotation = rect->RotationZ();
    // One number stands for the whole scale, which holds only while the card is scaled evenly in x
    // and y.
    scale = rect->LossyScale().x;
    return true;
}

SagaPostcardCellView* SagaStepVariantView::GetPostcardView(int index) const {
    if (index < 0 || index >= static_cast<int>(_postcardViews.size())) return nullptr;
    return _postcardViews[static_cast<size_t>(index)].Get();
}

// Only the last variant has a finish card, at index 0; other indexes and variants give null.
SagaRoadFinishView* SagaStepVariantView::GetFinishView(int index) const {
    if (index < 0 || index >= static_cast<int>(_placeholderFinishViews.size())) return nullptr;
    return _placeholderFinishViews[static_cast<size_t>(index)].Get();
}
