/*
 * Draws the panel behind the goal groups from three sliced pieces and a header, and fits it to the
 * size of the content. The middle piece rises above the two sides as a tab that holds the header,
 * and the sides reach outward from under it. The layout made by CreateInstance is measured once,
 * and later sizes are worked out from those measures, so repeated resizing does not add up.
 * Initialize fits the panel and Reset returns it to the measured layout, both through
 * ApplyHeightDelta.
 */
#include "GameplayScope/SagaBoard/TargetWordSagaBackground.h"

#include <algorithm>
#include <cmath>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
using engine::ui::Color;
using engine::ui::SpriteRenderer;

// Opaque: the sides run on under the middle, and a see-through overlap would show as a seam.
const Color PANEL_COLOR = Color::FromBytes(92, 64, 110);
// Under the groups' glows and plates (9 and up); the sides under the middle.
constexpr int SIDE_ORDER = 6;
constexpr int MIDDLE_ORDER = 7;
constexpr int HEADER_ORDER = 8;

// The sides hang from the middle: their pivot is on the inner edge.
void EnsureSprites() {
    using engine::ui::SpriteRegistry;
    const engine::ui::SpriteRecipe rounded{
        engine::ui::SpriteShape::RoundedRect, Color::White(), Color::Black(), 26.0f, 0.0f, 0.0f, {}};
    const engine::ui::SpriteBorder border{28, 28, 28, 28};
    // Pivot x is 1 for the left side and 0 for the right, so a change of width moves only the
    // outer edge and the inner edge stays under the middle.
    if (!SpriteRegistry::Has(TargetWordSagaBackground::SIDE_LEFT_SPRITE)) {
        SpriteRegistry::Register(TargetWordSagaBackground::SIDE_LEFT_SPRITE, {100, 100}, rounded, border, {1.0f, 0.5f});
    }
    if (!SpriteRegistry::Has(TargetWordSagaBackground::SIDE_RIGHT_SPRITE)) {
        SpriteRegistry::Register(TargetWordSagaBackground::SIDE_RIGHT_SPRITE, {100, 100}, rounded, border, {0.0f, 0.5f});
    }
    if (!SpriteRegistry::Has(TargetWordSagaBackground::MIDDLE_SPRITE)) {
        SpriteRegistry::Register(TargetWordSagaBackground::MIDDLE_SPRITE, {100, 100}, rounded, border, {0.5f, 0.5f});
    }
}

// The position given is where the sprite's pivot lands, so for a side it is the inner edge and for
// the middle piece its centre.
SpriteRenderer& AddPiece(engine::GameObject& parent, const char* name, const char* sprite, engine::Vector2 size,
                         engine::Vector3 at, int order) {
    engine::GameObject& object = engine::GameObject::Create(name, &parent);
    object.GetTransform().SetLocalPosition(at);
    auto& piece = object.AddComponent<SpriteRenderer>();
    piece.SetSprite(sprite);
    piece.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    piece.SetSize(size);
    piece.SetColor(PANEL_COLOR);
    piece.SetSortingLayerName(TargetWordSagaBackground::SORTING_LAYER);
    piece.SetSortingOrder(order);
    return piece;
}

// Falls back to the centre when the sprite has no info, which matches the vertical pivot that all
// three panel sprites are registered with.
float PivotY(const SpriteRenderer* piece) {
    const engine::ui::Sprite& sprite = piece->GetSprite();
    return sprite.Info() != nullptr ? sprite.Pivot().y : 0.5f;
}
}  // namespace

TargetWordSagaBackground& TargetWordSagaBackground::CreateInstance(engine::GameObject& parent) {
    EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("TargetWordSagaBackground", &parent);
    auto& view = object.AddComponent<TargetWordSagaBackground>();
    const float sideWidth = view._minSideWidth;
    // The sides' rounded inner ends tuck under the middle.
    const float innerEdge = MIDDLE_HALF_WIDTH - SIDE_OVERLAP;
    // With a middle half-width of 1.0 and an overlap of 0.1, for example, the inner edges sit at
    // -0.9 and 0.9.
    view._leftBackground =
        &AddPiece(object, "Left", SIDE_LEFT_SPRITE, {sideWidth, SIDE_DEFAULT_HEIGHT}, {-innerEdge, 0.0f, 0.0f}, SIDE_ORDER);
    view._rightBackground =
        &AddPiece(object, "Right", SIDE_RIGHT_SPRITE, {sideWidth, SIDE_DEFAULT_HEIGHT}, {innerEdge, 0.0f, 0.0f}, SIDE_ORDER);
    // The middle rises a tab above the sides and ends with them at the bottom.
    view._middleBackground =
        &AddPiece(object, "Middle", MIDDLE_SPRITE, {2.0f * MIDDLE_HALF_WIDTH, SIDE_DEFAULT_HEIGHT + TAB_HEIGHT},
                  {0.0f, TAB_HEIGHT / 2.0f, 0.0f}, MIDDLE_ORDER);

    engine::GameObject& headerObject = engine::GameObject::Create("Header", &object);
    // The sides' top edge is at half their height and the tab starts there, so adding half of
    // TAB_HEIGHT centres the header in the tab.
    headerObject.GetTransform().SetLocalPosition({0.0f, SIDE_DEFAULT_HEIGHT / 2.0f + TAB_HEIGHT / 2.0f, 0.0f});
    auto& header = headerObject.AddComponent<engine::ui::Text>();
    header.SetFontSize(HEADER_FONT_SIZE);
    header.SetFontWeight(700);
    header.SetAlignment(engine::ui::TextAlignment::Center);
    header.SetWordWrapping(false);
    header.SetColor(Color::FromBytes(255, 236, 200));
    header.SetSortingLayerName(SORTING_LAYER);
    header.SetSortingOrder(HEADER_ORDER);
    view._headerText = &header;
    return view;
}

// Has to run before the first resize, because the current sizes and positions become the defaults
// that all later layout starts from. The flag keeps a second Initialize from measuring an already
// stretched panel.
void TargetWordSagaBackground::CacheDefaultState() {
    if (_hasCachedDefaultState) return;
    SpriteRenderer* left = _leftBackground.Get();
    SpriteRenderer* middle = _middleBackground.Get();
    SpriteRenderer* right = _rightBackground.Get();
    engine::ui::Text* header = _headerText.Get();
    if (left == nullptr || middle == nullptr || right == nullptr || header == nullptr) return;
    // Set only once all four pieces are found, so a call that finds one gone stores nothing and a
    // later call can try again.
    _hasCachedDefaultState = true;
    _leftDefaultSize = left->Size();
    _middleDefaultSize = middle->Size();
    _rightDefaultSize = right->Size();
    _leftDefaultY = left->GetTransform().LocalPosition().y;
    _middleDefaultY = middle->GetTransform().LocalPosition().y;
    _rightDefaultY = right->GetTransform().LocalPosition().y;
    _sidePivotY = PivotY(left);
    _middlePivotY = PivotY(middle);
    _sideInnerEdgeX = std::abs(left->GetTransform().LocalPosition().x);
    // How far the panel reaches below its origin. The middle is a tab taller than the sides and
    // raised by half a tab, so with side height 1.0 and tab 0.2 this is 0.5 * 1.2 - 0.1 = 0.5, the
    // same bottom as the sides.
    _defaultBottomExtent = _middlePivotY * _middleDefaultSize.y - _middleDefaultY;
    const float middleTop = _middleDefaultY + (1.0f - _middlePivotY) * _middleDefaultSize.y;
    _headerOffsetFromMiddleTop = header->GetTransform().LocalPosition().y - middleTop;
}

// The pivot terms cancel out, so the result is the default top plus half of heightDelta, whatever
// the pivot.
float TargetWordSagaBackground::GetMiddleTopEdge(float heightDelta) const {
    return _middleDefaultY + (_middlePivotY - 0.5f) * heightDelta + (1.0f - _middlePivotY) * (_middleDefaultSize.y + heightDelta);
}

// Each piece grows by heightDelta, half at the top and half at the bottom. The (pivot - 0.5) shift
// makes this hold for any pivot: with pivot 0 and a delta of 0.4 the piece moves down 0.2, so its
// bottom drops 0.2 and its top rises 0.2. Only y is written from the defaults; x and z stay as
// they are.
void TargetWordSagaBackground::ApplyHeightDelta(float heightDelta, float leftWidth, float rightWidth) {
    auto apply = [heightDelta](SpriteRenderer* piece, engine::Vector2 size, float width, float y, float pivot) {
        if (piece == nullptr) return;
        piece->SetSize({width, size.y + heightDelta});
        engine::Transform& transform = piece->GetTransform();
        const engine::Vector3 p = transform.LocalPosition();
        transform.SetLocalPosition({p.x, y + (pivot - 0.5f) * heightDelta, p.z});
    };
    apply(_leftBackground.Get(), _leftDefaultSize, leftWidth, _leftDefaultY, _sidePivotY);
    apply(_rightBackground.Get(), _rightDefaultSize, rightWidth, _rightDefaultY, _sidePivotY);
    apply(_middleBackground.Get(), _middleDefaultSize, _middleDefaultSize.x, _middleDefaultY, _middlePivotY);
    // The header keeps its measured distance from the middle's top edge, so it rides up with the
    // tab and is not stretched.
    if (engine::ui::Text* header = _headerText.Get()) {
        engine::Transform& transform = header->GetTransform();
        const engine::Vector3 p = transform.LocalPosition();
        transform.SetLocalPosition({p.x, _headerOffsetFromMiddleTop + GetMiddleTopEdge(heightDelta), p.z});
    }
}

void TargetWordSagaBackground::Initialize(float contentWidth, float contentHeight) {
    CacheDefaultState();
    // Looked up on every Initialize, so a reused panel takes the text the localization system
    // gives at that time.
    if (engine::ui::Text* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize(HEADER_KEY));
    // A side starts at its inner edge, so that distance is taken off to put the outer edge at half
    // the content plus the margin. With content 4.0, margin 0.2 and inner edge 0.9 the side is 1.3
    // wide and ends at 2.2. Narrow content falls back to the minimum width.
    const float sideWidth = std::max(_minSideWidth, contentWidth / 2.0f + _horizontalMargin - _sideInnerEdgeX);
    // Makes the sides as tall as the content plus a margin above and below. With a bottom extent
    // of 0.5, a margin of 0.1 and content 1.5 the delta is 0.7, so sides of 1.0 become 1.7.
    // Content lower than the default gives a negative delta and shrinks the panel.
    const float heightDelta = (_verticalMargin - _defaultBottomExtent) * 2.0f + contentHeight;
    ApplyHeightDelta(heightDelta, sideWidth, sideWidth);
}

void TargetWordSagaBackground::Reset() {
    RestoreGoalsFade();
    // Without stored measures there is no default layout to return to. Otherwise a zero delta with
    // the default widths gives back the measured sizes and heights.
    if (!_hasCachedDefaultState) return;
    ApplyHeightDelta(0.0f, _leftDefaultSize.x, _rightDefaultSize.x);
}

void TargetWordSagaBackground::CacheGoalsFadeRestColors() { _goalsFader.CacheRestColors(GetGameObject()); }

void TargetWordSagaBackground::PlayGoalsFade(bool isFadeOut, float duration, engine::Ease ease) {
    _goalsFader.Play(GetGameObject(), isFadeOut, duration, ease);
}

void TargetWordSagaBackground::RestoreGoalsFade() { _goalsFader.Restore(); }

// Tests one box around all three pieces, edges included, so the empty corners beside the tab,
// above the sides, also count as inside. An inactive panel contains nothing.
bool TargetWordSagaBackground::ContainsWorldPoint(engine::Vector3 worldPoint) const {
    if (!GetGameObject().ActiveInHierarchy()) return false;
    // The first piece found sets the box. Starting from the zero vectors instead would stretch it
    // to the world origin. With no piece left the flag stays false, and so does the result.
    bool any = false;
    engine::Vector2 low{};
    engine::Vector2 high{};
    for (const SpriteRenderer* piece : {_leftBackground.Get(), _middleBackground.Get(), _rightBackground.Get()}) {
        if (piece == nullptr) continue;
        const engine::Vector2 size = piece->Size();
        const engine::Vector2 pivot = piece->GetSprite().Pivot();
        // The piece's corners in world space (a panel is never rotated, but may be scaled).
        const engine::Vector3 a = piece->GetTransform().TransformPoint({-pivot.x * size.x, -pivot.y * size.y, 0.0f});
        const engine::Vector3 b =
            piece->GetTransform().TransformPoint({(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y, 0.0f});
        // A negative scale swaps the two corners, so they are sorted before they are merged into
        // the box.
        const engine::Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
        const engine::Vector2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        if (!any) {
            low = lo;
            high = hi;
            any = true;
        } else {
            low = {std::min(low.x, lo.x), std::min(low.y, lo.y)};
            high = {std::max(high.x, hi.x), std::max(high.y, hi.y)};
        }
    }
    return any && worldPoint.x >= low.x && worldPoint.x <= high.x && worldPoint.y >= low.y && worldPoint.y <= high.y;
}
