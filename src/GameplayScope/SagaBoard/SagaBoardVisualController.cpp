/*
 * Draws the saga board background as coloured sprites, one group for each cell corner that touches
 * a filled cell. Initialize gets a layout from the level and hands it to Build, which asks the
 * tile lookup for each corner's piece and shadow and creates the sprites through AddRenderer.
 * Renderers and their rest alphas sit in two lists that share an index, and the fades run over
 * these lists. ClearPieces empties all that Build filled, so it has to run before each new Build,
 * and tweens are stopped ahead of it.
 */
#include "GameplayScope/SagaBoard/SagaBoardVisualController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "GameplayScope/Board/Data/GridLayoutRuleset.h"
#include "GameplayScope/SagaBoard/SagaBoardLayout.h"
#include "GameplayScope/SagaBoard/SagaBoardTileLookup.h"
#include "ResourcesScope/Data/LevelData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"

namespace {

using engine::ui::Color;

const Color BACKGROUND_COLOR = Color::FromBytes(92, 64, 110);
// The alpha also becomes the shadows' rest alpha, so a fade-in brings them back to 0.25 and not to
// 1.
const Color SHADOW_COLOR = Color::Black().WithAlpha(0.25f);

// The quarters of a corner's square, in the order a quarter turn (counter-clockwise) walks them.
enum Quarter { BottomRight = 0, TopRight = 1, TopLeft = 2, BottomLeft = 3 };
// Both tables are indexed by Quarter and give the side of the corner point a quarter lies on:
// TopLeft, index 2, is (-1, 1). Reordering the enum means reordering them too.
constexpr std::array<float, 4> QUARTER_SIGN_X{1.0f, 1.0f, -1.0f, -1.0f};
constexpr std::array<float, 4> QUARTER_SIGN_Y{-1.0f, 1.0f, 1.0f, -1.0f};

// The filled quarters of each piece at rotation 0; the lookup's rotation turns them.
std::vector<int> CanonicalQuarters(SagaBoardTileType type) {
    // The sets must match the lookup's masks at 0 degrees: Edge is mask 3 (both bottom cells),
    // InnerCorner is mask 11 (all but top right), Diagonal is mask 9 (top left and bottom right).
    switch (type) {
        case SagaBoardTileType::Full: return {BottomRight, TopRight, TopLeft, BottomLeft};
        case SagaBoardTileType::Edge: return {BottomLeft, BottomRight};
        case SagaBoardTileType::OuterCorner: return {BottomRight};
        case SagaBoardTileType::InnerCorner: return {TopLeft, BottomLeft, BottomRight};
        case SagaBoardTileType::Diagonal: return {TopLeft, BottomRight};
    }
    // Reached only by a value outside the enum, which then draws no quarters.
    return {};
}

// Rounds to the nearest quarter turn and wraps it into 0 .. 3, negatives included: 270 gives 3,
// and -90 gives -1 + 4 = 3. The result can therefore be added to a quarter index.
int QuarterTurns(float rotationZ) {
    const int turns = static_cast<int>(std::lround(rotationZ / 90.0f)) % 4;
    return turns < 0 ? turns + 4 : turns;
}

void EnsureSprites() {
    using engine::ui::SpriteRegistry;
    using engine::ui::SpriteShape;
    // The check makes repeated calls harmless, so both CreateInstance and Initialize can ask for
    // the sprites without registering them twice.
    if (!SpriteRegistry::Has(SagaBoardVisualController::QUARTER_SPRITE)) {
        SpriteRegistry::Register(SagaBoardVisualController::QUARTER_SPRITE, {16, 16},
                                 {SpriteShape::Solid, Color::White(), Color::White(), 0.0f, 0.0f, 0.0f, {}});
    }
    if (!SpriteRegistry::Has(SagaBoardVisualController::ROUND_SPRITE)) {
        SpriteRegistry::Register(SagaBoardVisualController::ROUND_SPRITE, {64, 64},
                                 {SpriteShape::Circle, Color::White(), Color::White(), 0.0f, 0.0f, 0.0f, {}});
    }
}

}  // namespace

SagaBoardVisualController& SagaBoardVisualController::CreateInstance(engine::GameObject& parent) {
    EnsureSprites();
    engine::GameObject& object = engine::GameObject::Create("SagaBoardVisualController", &parent);
    return object.AddComponent<SagaBoardVisualController>();
}

void SagaBoardVisualController::Initialize(const LevelData& levelData, const GridLayoutRuleset& ruleset) {
    // Old tweens and pieces go before the level is read, so a refused level cannot leave the
    // previous outline standing.
    EnsureSprites();
    StopTweens();
    ClearPieces();
    std::optional<SagaBoardLayout> layout;
    if (!SagaBoardLayout::TryCreateFromLevelData(&levelData, layout)) return;
    Build(*layout, ruleset.CellStep.x, ruleset.CellStep.y);
}

engine::ui::SpriteRenderer& SagaBoardVisualController::AddRenderer(engine::GameObject& parent, const char* sprite, float x,
                                                                   float y, float width, float height, Color color, int order) {
    engine::GameObject& object = engine::GameObject::Create("Piece", &parent);
    object.GetTransform().SetLocalPosition({x, y, 0.0f});
    auto& renderer = object.AddComponent<engine::ui::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetDrawMode(engine::ui::SpriteDrawMode::Sliced);
    // Negative sizes are cut to 0, which matters for sizes got by subtraction, such as the strips
    // beside a round corner.
    renderer.SetSize({std::max(0.0f, width), std::max(0.0f, height)});
    renderer.SetColor(color);
    renderer.SetSortingLayerName(SORTING_LAYER);
    renderer.SetSortingOrder(order);
    // The two lists must grow together, as PlayFadeAnimation looks up a renderer's rest alpha by
    // its index.
    _renderers.emplace_back(&renderer);
    _restAlphas.push_back(color.a);
    return renderer;
}

// Corners run bottom row first, left to right; corner (cx, cy) sits half a step below and left
// of cell (cx, cy)'s centre.
void SagaBoardVisualController::Build(const SagaBoardLayout& layout, float stepX, float stepY) {
    engine::GameObject& root = engine::GameObject::Create("Pieces", &GetGameObject());
    _piecesRoot = &root;
    const float hx = stepX / 2.0f;
    const float hy = stepY / 2.0f;
    // Taking the smaller half step keeps the radius below both hx and hy when cells are not
    // square, so the strips beside the circle keep a positive size.
    const float radius = std::min(hx, hy) * OUTER_CORNER_RADIUS_RATIO;
    const float shadowDepth = stepY * SHADOW_DEPTH_RATIO;
    // Both loops include the upper bound, since W by H cells have (W + 1) * (H + 1) corners. A
    // board of one filled cell gives masks 4, 8, 1 and 2 in loop order, four outer corners.
    // Corners on the rim ask for cells outside the board, which count as empty.
    for (int cy = 0; cy <= layout.Height(); ++cy) {
        for (int cx = 0; cx <= layout.Width(); ++cx) {
            const int mask = SagaBoardTileLookup::GetNeighborMask(layout, cx, cy);
            SagaBoardTileRule tile;
            // Mask 0 has no filled cell around the corner, so nothing is drawn or recorded.
            if (!SagaBoardTileLookup::TryGetTileRule(mask, tile)) continue;
            PlacedPiece placed{cx, cy, mask, tile, false, {}};
            const float ox = (static_cast<float>(cx) - 0.5f) * stepX;
            const float oy = (static_cast<float>(cy) - 0.5f) * stepY;
            engine::GameObject& piece = engine::GameObject::Create("Corner", &root);
            piece.GetTransform().SetLocalPosition({ox, oy, 0.0f});

            const int turns = QuarterTurns(tile.RotationZ);
            for (int canonical : CanonicalQuarters(tile.TileType)) {
                // One turn moves a quarter one place on in the enum: an outer corner at 90 degrees
                // goes from BottomRight 0 to TopRight 1, the filled cell of mask 4. The modulo
                // takes BottomLeft 3 on to BottomRight 0.
                const int q = (canonical + turns) % 4;
                const float sx = QUARTER_SIGN_X[static_cast<size_t>(q)];
                const float sy = QUARTER_SIGN_Y[static_cast<size_t>(q)];
                // An upper quarter reaches half a step above the corner's line, a lower one only
                // up to it. With one filled row and stepY 2, corners at cy 0 (oy -1) raise the top
                // to 0 and those at cy 1 (oy 1) to 1, the row's upper edge.
                if (sy > 0.0f) _topLocalY = std::max(_topLocalY, oy + hy);
                _topLocalY = std::max(_topLocalY, oy);
                if (tile.TileType != SagaBoardTileType::OuterCorner) {
                    // Centred half a quarter away from the corner point, the rectangle ends on the
                    // cell's centre lines, where the quarters of the neighbouring corners begin.
                    AddRenderer(piece, QUARTER_SPRITE, sx * hx / 2.0f, sy * hy / 2.0f, hx, hy, BACKGROUND_COLOR,
                                BACKGROUND_SORTING_ORDER);
                    continue;
                }
                // The outline turns here: a round corner at the corner point, filled out by two strips.
                AddRenderer(piece, ROUND_SPRITE, sx * radius, sy * radius, 2.0f * radius, 2.0f * radius, BACKGROUND_COLOR,
                            BACKGROUND_SORTING_ORDER);
                // With hx = hy = 1 and radius 0.6, this strip covers x 0.6 to 1 over the full
                // height, and the next one x 0 to 0.6 with y 0.6 to 1. Only the 0.6 square at the
                // corner point is left to the circle, whose arc rounds it.
                AddRenderer(piece, QUARTER_SPRITE, sx * (radius + hx) / 2.0f, sy * hy / 2.0f, hx - radius, hy, BACKGROUND_COLOR,
                            BACKGROUND_SORTING_ORDER);
                AddRenderer(piece, QUARTER_SPRITE, sx * radius / 2.0f, sy * (radius + hy) / 2.0f, radius, hy - radius,
                            BACKGROUND_COLOR, BACKGROUND_SORTING_ORDER);
            }

            SagaBoardShadowRule shadow;
            if (SagaBoardTileLookup::TryGetShadowRule(mask, shadow)) {
                placed.HasShadow = true;
                placed.Shadow = shadow;
                // Shadows hang below the corner's line: the full width under an edge, the left half
                // under an outer corner and the right half under an inner one, mirrored by FlipX.
                float left = -hx;
                float right = hx;
                if (shadow.ShadowType == SagaBoardShadowType::OuterCorner) right = 0.0f;
                if (shadow.ShadowType == SagaBoardShadowType::InnerCorner) left = 0.0f;
                // Mirroring negates both ends and swaps them, so left stays the smaller: an outer
                // corner's -hx .. 0 becomes 0 .. hx. A full-width edge would come out unchanged.
                if (shadow.FlipX) {
                    const float flippedLeft = -right;
                    right = -left;
                    left = flippedLeft;
                }
                // The centre lies half the depth down, so the strip's upper side is on the
                // corner's line. Its lower sorting order keeps it behind the background.
                AddRenderer(piece, QUARTER_SPRITE, (left + right) / 2.0f, -shadowDepth / 2.0f, right - left, shadowDepth,
                            SHADOW_COLOR, SHADOW_SORTING_ORDER);
            }
            // The list takes a copy, so the shadow fields have to be filled in before this.
            _placedPieces.push_back(placed);
        }
    }
    _hasPieces = !_placedPieces.empty();
}

void SagaBoardVisualController::ClearPieces() {
    if (engine::GameObject* root = _piecesRoot.Get()) engine::GameObject::Destroy(*root);
    _piecesRoot = nullptr;
    _renderers.clear();
    _restAlphas.clear();
    _placedPieces.clear();
    // Build only ever raises this value, so a taller earlier board would otherwise still count.
    _topLocalY = 0.0f;
    _hasPieces = false;
}

void SagaBoardVisualController::StopTweens() {
    _fadeSequence.Kill();
    _levelWinSequence.Kill();
}

void SagaBoardVisualController::Reset() {
    StopTweens();
    ClearPieces();
    GetTransform().SetLocalScale(engine::Vector3::One());
}

// Without pieces the object's own height stands in for the top edge. Otherwise the local top goes
// through the transform, so position and scale are included.
float SagaBoardVisualController::GetBackgroundTopWorldY() const {
    if (!_hasPieces) return GetTransform().Position().y;
    return GetTransform().TransformPoint({0.0f, _topLocalY, 0.0f}).y;
}

void SagaBoardVisualController::PlayFadeAnimation(bool isFadeOut) {
    // Stops the level win fade as well, since both sequences drive the alpha of the same
    // renderers.
    StopTweens();
    const float duration = isFadeOut ? FADE_OUT_DURATION : FADE_IN_DURATION;
    const engine::Ease ease = isFadeOut ? FADE_OUT_EASE : FADE_IN_EASE;
    _fadeSequence = engine::Tweens::CreateSequence();
    for (size_t i = 0; i < _renderers.size(); ++i) {
        engine::ui::SpriteRenderer* renderer = _renderers[i].Get();
        if (renderer == nullptr) continue;
        // A fade-in starts from 0 whatever the current alpha, while a fade-out goes on from where
        // the renderer stands.
        if (!isFadeOut) renderer->SetAlpha(0.0f);
        _fadeSequence.Insert(0.0f, engine::Tweens::Fade(*renderer, isFadeOut ? 0.0f : _restAlphas[i], duration).SetEase(ease));
    }
}

void SagaBoardVisualController::PlayLevelWinAnimation(std::function<void()> onBackgroundFadeComplete,
                                                      std::function<void()> onComplete) {
    _levelWinSequence.Kill(true);
    _levelWinSequence = engine::Tweens::CreateSequence();
    for (auto& ref : _renderers) {
        if (engine::ui::SpriteRenderer* renderer = ref.Get()) {
            _levelWinSequence.Insert(0.0f,
                                     engine::Tweens::Fade(*renderer, 0.0f, LEVEL_WIN_FADE_DURATION).SetEase(LEVEL_WIN_FADE_EASE));
        }
    }
    // Fires at 0.3 - 0.1 = 0.2 seconds, before the sprites are fully gone; onComplete waits for
    // the whole sequence.
    _levelWinSequence.InsertCallback(LEVEL_WIN_FADE_DURATION - LEVEL_WIN_FADE_CALLBACK_LEAD_TIME,
                                     [callback = std::move(onBackgroundFadeComplete)] {
                                         if (callback) callback();
                                     });
    // Keeps the full length on an empty board too.
    _levelWinSequence.InsertCallback(LEVEL_WIN_FADE_DURATION, [] {});
    _levelWinSequence.OnComplete([callback = std::move(onComplete)] {
        if (callback) callback();
    });
}
