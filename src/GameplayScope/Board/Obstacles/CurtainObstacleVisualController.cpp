/*
 * Draws a curtain as cloth pieces copied from hidden templates, with a counter panel on top, and
 * animates its count, opening and fading. CreateInstance builds the templates; Initialize then
 * turns the covered cells into neighbour masks and the masks into end, corner and straight pieces,
 * and Reset undoes that for the next curtain. The piece lists hold plain pointers into one tiles
 * root, so they are emptied whenever that root is destroyed. A running tween sequence is killed
 * before a new one replaces it, and _isOpen decides whether the whole object is active.
 */
#include "GameplayScope/Board/Obstacles/CurtainObstacleVisualController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Board/Obstacles/CurtainPieceView.h"
#include "GameplayScope/Board/Obstacles/CurtainTileLookup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::Tweens;
using engine::Vector2;
using engine::Vector3;
using engine::ui::Color;
using engine::ui::SpriteRenderer;
using engine::ui::SpriteShape;

// The built-in curtain: crimson cloth with soft vertical folds on the straights, a cream counter
// disc with a dark number and a green tick. Pieces are drawn for a 1.1-unit cell (100 pixels a
// unit); every piece reaches from the cell's outer edge (plus a small overhang) to the cell
// centre, and the straights fill between, so the cells and the spacing between them are hidden.
const Color CURTAIN_COLOR = Color::FromBytes(176, 52, 78);
const Color PANEL_COLOR = Color::FromBytes(255, 244, 226);
const Color AMOUNT_TEXT_COLOR = Color::FromBytes(92, 30, 48);
constexpr float PIECE_HALF_BAND = 58.0f;  // pixels from the cell centre to the covered edge
constexpr float DROP_SHADOW_OFFSET_Y = -0.035f;
constexpr float AMOUNT_TEXT_FONT_SIZE = 0.4f;

void RegisterSprite(const char* name, Vector2 size, Vector2 pivot, engine::ui::SpriteRecipe recipe) {
    // A name that is already registered keeps its sprite, so art registered earlier takes the
    // place of the built-in shape and building a second curtain registers nothing twice.
    if (engine::ui::SpriteRegistry::Has(name)) return;
    engine::ui::SpriteRegistry::Register(name, size, std::move(recipe), {}, pivot);
}

void RegisterDefaultSprites() {
    using Self = CurtainObstacleVisualController;
    // The cloth is white because the renderers tint it: pieces with the curtain colour, their
    // shadows with black.
    const engine::ui::SpriteRecipe cloth{SpriteShape::Solid, Color::White(), Color::Black(), 0.0f, 0.0f, 0.0f, {}};
    const engine::ui::SpriteRecipe folds{
        SpriteShape::Gradient, Color::FromBytes(214, 214, 214), Color::White(), 0.0f, 0.0f, 90.0f, {}};
    const engine::ui::SpriteRecipe foldsAcross{
        SpriteShape::Gradient, Color::FromBytes(214, 214, 214), Color::White(), 0.0f, 0.0f, 0.0f, {}};
    // 58 pixels each way give a band of 116; a 1.1-unit cell is 110 pixels, so the cloth overhangs
    // it by 3 pixels on either side.
    const float band = 2.0f * PIECE_HALF_BAND;
    const float half = PIECE_HALF_BAND;
    // Pivots put each node's anchor (cell centre plus the rule's offset) where the piece meets
    // the cell's outer edges; see the rule table of the tile lookup.
    RegisterSprite(Self::HORIZONTAL_END_SPRITE, {half, band}, {7.17f / half, 0.5f}, cloth);
    RegisterSprite(Self::VERTICAL_END_BOTTOM_SPRITE, {band, half}, {0.5f, 7.7f / half}, cloth);
    RegisterSprite(Self::VERTICAL_END_TOP_SPRITE, {band, half}, {0.5f, 50.4f / half}, cloth);
    // Pivots are fractions of the sprite and may lie outside it: -11.4 / 58 is about -0.2 and
    // 63.95 / 58 about 1.1, so the anchor is 11.4 pixels left of this piece and 5.95 pixels above
    // its top. The same distances, in units, make up the single-corner panel offset set in Build.
    RegisterSprite(Self::CORNER_BOTTOM_SPRITE, {half, half}, {-11.4f / half, 63.95f / half}, cloth);
    RegisterSprite(Self::CORNER_TOP_SPRITE, {half, half}, {-11.32813f / half, -13.4f / half}, cloth);
    RegisterSprite(Self::HORIZONTAL_STRAIGHT_SPRITE, {15.0f, band}, {0.5f, 0.5f}, folds);
    RegisterSprite(Self::VERTICAL_STRAIGHT_SPRITE, {band, 15.0f}, {0.5f, 0.5f}, foldsAcross);
    RegisterSprite(Self::AMOUNT_PANEL_SPRITE, {64.0f, 64.0f}, {0.5f, 0.5f},
                   {SpriteShape::Circle, Color::White(), Color::Black(), 0.0f, 0.0f, 0.0f, {}});
    RegisterSprite(Self::TUTORIAL_CIRCLE_SPRITE, {84.0f, 84.0f}, {0.5f, 0.5f},
                   {SpriteShape::Ring, Color::White(), Color::Black(), 0.0f, 7.0f, 0.0f, {}});
    RegisterSprite(Self::DONE_SPRITE, {56.0f, 56.0f}, {0.5f, 0.5f},
                   {SpriteShape::Glyph, Color::FromBytes(70, 170, 80), Color::Clear(), 0.0f, 0.0f, 0.0f, "\xE2\x9C\x93"});
}

SpriteRenderer& AddSprite(engine::GameObject& object, const char* sprite, Color color, int order) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.SetColor(color);
    renderer.SetSortingLayerName(CurtainObstacleVisualController::SORTING_LAYER);
    renderer.SetSortingOrder(order);
    return renderer;
}

// The shadow is a child of its piece, so it follows the piece's position and scale, mirroring
// included. A template without a shadow hands the view a null renderer for it.
CurtainPieceView* AddPieceTemplate(engine::GameObject& holder, const char* name, const char* sprite, bool hasDropShadow) {
    engine::GameObject& object = engine::GameObject::Create(name, &holder);
    SpriteRenderer& piece = AddSprite(object, sprite, CURTAIN_COLOR, CurtainObstacleVisualController::PIECE_SORTING_ORDER);
    SpriteRenderer* shadow = nullptr;
    if (hasDropShadow) {
        engine::GameObject& shadowObject = engine::GameObject::Create("DropShadow", &object);
        shadowObject.GetTransform().SetLocalPosition({0.0f, DROP_SHADOW_OFFSET_Y, 0.0f});
        shadow = &AddSprite(shadowObject, sprite, Color::Black().WithAlpha(CurtainPieceView::DROP_SHADOW_ALPHA),
                            CurtainObstacleVisualController::DROP_SHADOW_SORTING_ORDER);
    }
    auto& view = object.AddComponent<CurtainPieceView>();
    view.SetRenderers(&piece, shadow);
    return &view;
}

Vector3 Times(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }

}  // namespace

// ---- building the template -------------------------------------------------------------------------

CurtainObstacleVisualController& CurtainObstacleVisualController::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create(OBJECT_NAME, &parent);
    auto& controller = object.AddComponent<CurtainObstacleVisualController>();
    // Build runs before the caller gets the controller, because Initialize copies the templates it
    // makes.
    controller.Build();
    return controller;
}

void CurtainObstacleVisualController::Build() {
    RegisterDefaultSprites();
    engine::GameObject& root = GetGameObject();

    // The piece templates stay hidden; the build copies them.
    engine::GameObject& templates = engine::GameObject::Create("PieceTemplates", &root);
    _cornerBottomPieceView = AddPieceTemplate(templates, "CornerBottom", CORNER_BOTTOM_SPRITE, true);
    _cornerTopPieceView = AddPieceTemplate(templates, "CornerTop", CORNER_TOP_SPRITE, true);
    _horizontalEndPieceView = AddPieceTemplate(templates, "HorizontalEnd", HORIZONTAL_END_SPRITE, true);
    _horizontalStraightPieceView = AddPieceTemplate(templates, "HorizontalStraight", HORIZONTAL_STRAIGHT_SPRITE, true);
    _verticalEndBottomPieceView = AddPieceTemplate(templates, "VerticalEndBottom", VERTICAL_END_BOTTOM_SPRITE, true);
    // A vertical straight's shadow would keep its own height; the bottom cap's shadow shows instead.
    _verticalStraightPieceView = AddPieceTemplate(templates, "VerticalStraight", VERTICAL_STRAIGHT_SPRITE, false);
    _verticalEndTopPieceView = AddPieceTemplate(templates, "VerticalEndTop", VERTICAL_END_TOP_SPRITE, true);
    // Switching off the holder hides all the templates at once; the copies go under the tiles root
    // instead and are switched on one by one.
    templates.SetActive(false);

    // The circle, the number and the done mark are children of the panel, so placing or scaling
    // the panel carries them along.
    engine::GameObject& panel = engine::GameObject::Create("AmountPanel", &root);
    _amountPanel = &panel.GetTransform();
    _amountPanelSpriteRenderer = &AddSprite(panel, AMOUNT_PANEL_SPRITE, PANEL_COLOR, AMOUNT_PANEL_SORTING_ORDER);

    engine::GameObject& circle = engine::GameObject::Create("TutorialCircle", &panel);
    _tutorialCircleSpriteRenderer = &AddSprite(circle, TUTORIAL_CIRCLE_SPRITE, Color::White(), TUTORIAL_CIRCLE_SORTING_ORDER);
    circle.SetActive(false);

    engine::GameObject& textObject = engine::GameObject::Create("AmountText", &panel);
    auto& text = textObject.AddComponent<engine::ui::Text>();
    text.SetFontSize(AMOUNT_TEXT_FONT_SIZE);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(AMOUNT_TEXT_COLOR);
    text.SetSortingLayerName(SORTING_LAYER);
    text.SetSortingOrder(AMOUNT_TEXT_SORTING_ORDER);
    _amountText = &textObject.AddComponent<VorelText>();
    _amountText->AddText(text);

    engine::GameObject& done = engine::GameObject::Create("Done", &panel);
    // Starts clear and inactive; PlayOpenAnimation is what brings it into view.
    _doneSpriteRenderer = &AddSprite(done, DONE_SPRITE, Color::White().WithAlpha(0.0f), DONE_SORTING_ORDER);
    done.SetActive(false);

    // Beside a lone corner the panel moves from the corner piece's anchor back to the cell centre.
    _singleCornerAmountPanelOffset = {0.114f, -0.0595f};
    // Taken before anything moves the panel. PositionAmountPanel falls back to it when the curtain
    // covers no cells.
    _amountPanelTemplatePosition = _amountPanel->LocalPosition();
}

// Gives a usable template or throws: std::out_of_range for a type that has no piece,
// std::logic_error for a known type whose template has not been built.
CurtainPieceView& CurtainObstacleVisualController::GetTemplate(CurtainTileType tileType) const {
    CurtainPieceView* view = nullptr;
    switch (tileType) {
        case CurtainTileType::CornerBottom: view = _cornerBottomPieceView; break;
        case CurtainTileType::CornerTop: view = _cornerTopPieceView; break;
        case CurtainTileType::HorizontalEnd: view = _horizontalEndPieceView; break;
        case CurtainTileType::HorizontalStraight: view = _horizontalStraightPieceView; break;
        case CurtainTileType::VerticalEndBottom: view = _verticalEndBottomPieceView; break;
        case CurtainTileType::VerticalStraight: view = _verticalStraightPieceView; break;
        case CurtainTileType::VerticalEndTop: view = _verticalEndTopPieceView; break;
        default:
            throw std::out_of_range(fmt::format("Unknown curtain piece type {0} (parameter 'tileType'); no piece is built.",
                                                static_cast<int>(tileType)));
    }
    if (view == nullptr) throw std::logic_error("Curtain piece template is missing.");
    return *view;
}

// ---- lifecycle ---------------------------------------------------------------------------------------

void CurtainObstacleVisualController::Initialize(Obstacle& obstacle, const ObstacleData& obstacleData) {
    (void)obstacleData;
    // Opening leaves the object inactive, so a reused curtain has to be switched on again here.
    GetGameObject().SetActive(true);
    // Null for another kind of obstacle; BuildTiles then clears the old pieces and builds none.
    _curtainObstacle = dynamic_cast<CurtainObstacle*>(&obstacle);
    _isOpen = false;
    // The scales are cached before HideDoneSprite, which writes the cached done scale back to the
    // mark.
    CacheDoneSpriteScale();
    CacheAmountBaseScale();
    HideDoneSprite();
    SetTutorialCircleVisible(false, Color::White());
    BuildTiles();
    ApplyOpenState();
}

void CurtainObstacleVisualController::Reset() {
    // The callbacks are dropped before the sequences are killed, so nothing that a kill may still
    // run can call back into a level that is being torn down.
    _onOpenComplete = nullptr;
    _onOpenEffect = nullptr;
    _amountUpdateSequence.Kill(true);
    _fadeSequence.Kill(true);
    _openSequence.Kill(true);
    _amountUpdateSequence = {};
    _fadeSequence = {};
    _openSequence = {};
    HideTutorialCircle();
    HideDoneSprite();
    if (_amountPanel != nullptr) _amountPanel->SetLocalScale(_amountBaseDefaultScale);
    // Has to come before ClearTiles, which empties the list of pieces this walks.
    RestoreRestingAlphas();
    if (engine::Transform* text = AmountTextTransform()) text->SetLocalScale({1.0f, 1.0f, 1.0f});
    ClearTiles();
    _curtainObstacle = nullptr;
    _isOpen = false;
    _nodePieceViews.clear();
    _coveredCellSet.clear();
    // A curtain raised by a tutorial when the level ended comes back on the board layer.
    SetSortingLayerRecursive(GetTransform(), SORTING_LAYER);
}

// Brings back full alpha after a fade-out or a fade that was cut short. Each piece restores its
// own value, as a drop shadow is created with DROP_SHADOW_ALPHA and not with 1.
void CurtainObstacleVisualController::RestoreRestingAlphas() {
    for (CurtainPieceView* piece : _tilePieceViews) piece->RestoreFadeAlpha();
    if (_amountPanelSpriteRenderer != nullptr) _amountPanelSpriteRenderer->SetAlpha(1.0f);
    if (engine::ui::Text* text = _amountText != nullptr ? _amountText->GetMainText() : nullptr) text->SetAlpha(1.0f);
}

engine::Transform* CurtainObstacleVisualController::AmountTextTransform() const {
    return _amountText != nullptr ? &_amountText->GetTransform() : nullptr;
}

// ---- pieces ------------------------------------------------------------------------------------------

void CurtainObstacleVisualController::ClearTiles() {
    // These lists point at components of the objects destroyed below, so they are emptied together
    // with them; a fade started later would otherwise walk dead pieces.
    _tilePieceViews.clear();
    _straightPieceViews.clear();
    _cornerConnectingStraightPieceViews.clear();
    _nodePieceViews.clear();
    if (_tilesRoot != nullptr) {
        engine::GameObject& tiles = _tilesRoot->GetGameObject();
        // Detached first so a new build in this frame never finds the old pieces by name.
        tiles.SetParent(nullptr, false);
        tiles.SetActive(false);
        engine::GameObject::Destroy(tiles);
        _tilesRoot = nullptr;
    }
}

// Relates the board's cell size to the cell the pieces are drawn for: a cell half the reference
// width gives 0.5. The covered cells all share one size, so the first stands for the rest. With no
// curtain or no cells the factor is 1.
float CurtainObstacleVisualController::PieceSizeFactor() const {
    if (_curtainObstacle == nullptr || _curtainObstacle->CoveredCells().empty()) return 1.0f;
    const engine::Rect bounds = _curtainObstacle->GetCoveredCellBounds(_curtainObstacle->CoveredCells().front());
    return bounds.width / REFERENCE_CELL_SCALE;
}

// Adds one flag for each covered side neighbour, so the sum describes the shape at this cell. For
// cells (0,0), (1,0) and (1,1), cell (1,0) gets West plus North, a corner, while (0,0) gets East
// alone, an end.
int CurtainObstacleVisualController::CreateNeighborMask(Vorel2Int cell) const {
    auto covered = [this](int x, int y) { return _coveredCellSet.count(Vorel2Int{x, y}) != 0; };
    int mask = 0;
    if (covered(cell.X, cell.Y + 1)) mask += CurtainTileLookup::NeighborNorth;
    if (covered(cell.X + 1, cell.Y)) mask += CurtainTileLookup::NeighborEast;
    if (covered(cell.X, cell.Y - 1)) mask += CurtainTileLookup::NeighborSouth;
    if (covered(cell.X - 1, cell.Y)) mask += CurtainTileLookup::NeighborWest;
    return mask;
}

void CurtainObstacleVisualController::BuildTiles() {
    ClearTiles();
    _coveredCellSet.clear();
    if (_curtainObstacle == nullptr) return;
    // The set has to be complete before the first mask is made, because masks look up neighbours
    // in it; a half-filled set would turn corners into ends.
    for (const Vorel2Int& cell : _curtainObstacle->CoveredCells()) _coveredCellSet.insert(cell);

    engine::GameObject& tiles = engine::GameObject::Create(TILES_ROOT_NAME, &GetGameObject());
    _tilesRoot = &tiles.GetTransform();
    // With an identity transform here, tile positions are in the same local space as the cell
    // bounds the obstacle reports.
    _tilesRoot->SetLocalPosition({});
    _tilesRoot->SetLocalRotationZ(0.0f);
    _tilesRoot->SetLocalScale({1.0f, 1.0f, 1.0f});

    // The order matters: straights are measured between the nodes at their ends, and the panel is
    // placed from the finished lists of nodes and straights.
    for (const Vorel2Int& cell : _curtainObstacle->CoveredCells()) CreateNodeTile(cell);
    CreateHorizontalStraightRuns();
    CreateVerticalStraightRuns();
    PositionAmountPanel();
}

void CurtainObstacleVisualController::CreateNodeTile(Vorel2Int cell) {
    const int mask = CreateNeighborMask(cell);
    if (CurtainTileLookup::IsEndpointMask(mask) || CurtainTileLookup::IsCornerMask(mask)) {
        CurtainPieceView& node = CreateNodeTileObject(cell, mask, fmt::format("CurtainTile_{0}_{1}", cell.X, cell.Y));
        // Recorded by cell so that the run builders can find the pieces at both ends of a run.
        _nodePieceViews[cell] = &node;
        return;
    }
    // A cell in the middle of a line gets no piece of its own, as the straight between the end
    // nodes stretches across it.
    if (CurtainTileLookup::IsStraightMask(mask)) return;
    if (mask == 0) {
        CreateIsolatedVerticalTile(cell);
        return;
    }
    // Stops the build for a shape with no matching piece, such as a T junction, which
    // FindUnsupportedShapeCell reports when a list is checked beforehand.
    throw std::logic_error(
        fmt::format("Curtain obstacle {0} contains an unsupported cell shape at {1}.", _curtainObstacle->Id(), cell.ToString()));
}

// Copies the piece that the mask's rule names and anchors it at the cell centre plus the rule's
// offset, both offset and scale adjusted to the cell size. The mask need not be the cell's real
// one: an isolated cell passes made-up masks to get its two caps.
CurtainPieceView& CurtainObstacleVisualController::CreateNodeTileObject(Vorel2Int cell, int mask, const std::string& name) {
    const CurtainTileRule rule = CurtainTileLookup::GetRule(mask);
    const CurtainPieceView& pieceTemplate = GetTemplate(rule.TileType());
    CurtainPieceView& piece = pieceTemplate.CreateCopy(_tilesRoot->GetGameObject(), name);

    const float a = PieceSizeFactor();
    const engine::Rect bounds = _curtainObstacle->GetCoveredCellBounds(cell);
    const Vector2 centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    Vector2 p{centre.x + rule.PositionOffset().x * a, centre.y + rule.PositionOffset().y * a};
    // End caps sit on the cell's outer edge, away from their neighbour.
    switch (mask) {
        // Taking the centre away leaves just the offset, which is then added to the edge. With a
        // centre at 2, a 1.1-unit cell and an offset of 0.05, p.y goes from 2.05 to 1.45 + 0.05 =
        // 1.5.
        case CurtainTileLookup::NeighborNorth: p.y = bounds.YMin() + (p.y - centre.y); break;
        case CurtainTileLookup::NeighborSouth: p.y = bounds.YMax() + (p.y - centre.y); break;
        case CurtainTileLookup::NeighborEast: p.x = bounds.XMin() + (p.x - centre.x); break;
        case CurtainTileLookup::NeighborWest: p.x = bounds.XMax() + (p.x - centre.x); break;
        default: break;
    }
    const Vector3 t = pieceTemplate.GetTransform().LocalScale();
    piece.GetTransform().SetLocalPosition({p.x, p.y, 0.0f});
    // A negative x scale in the rule mirrors the piece; PositionAmountPanel tests for that sign
    // and mirrors its own offset to match.
    piece.GetTransform().SetLocalScale({rule.Scale().x * a * t.x, rule.Scale().y * a * t.y, a * t.z});
    piece.GetGameObject().SetActive(true);
    _tilePieceViews.push_back(&piece);
    return piece;
}

// Draws a cell without neighbours as a very short vertical curtain: a bottom cap as if a cell lay
// to the north, a top cap as if one lay to the south, and a straight between them. The caps are
// not entered in _nodePieceViews, since no run starts or ends at this cell.
void CurtainObstacleVisualController::CreateIsolatedVerticalTile(Vorel2Int cell) {
    CurtainPieceView& bottom =
        CreateNodeTileObject(cell, CurtainTileLookup::NeighborNorth, fmt::format("CurtainTile_{0}_{1}_Bottom", cell.X, cell.Y));
    CurtainPieceView& top =
        CreateNodeTileObject(cell, CurtainTileLookup::NeighborSouth, fmt::format("CurtainTile_{0}_{1}_Top", cell.X, cell.Y));
    CreateVerticalStraight(cell, cell, bottom, top, false);
}

// Splits a gap into a renderer length, rounded down to a whole number of steps, and a scale that
// makes up the rest, so that length times scale still equals the gap. If the step were 0.5, a gap
// of 1.2 at scale 1 would give length 1.0 and scale 1.2. The scale is changed in place.
float CurtainObstacleVisualController::CalculateStraightSizeAndScale(float gap, float& scaleComponent) {
    const float magnitude = std::abs(scaleComponent);
    // A zero scale can't be divided by; the smallest length is returned and the scale stays 0.
    if (magnitude <= 0.0f) return STRAIGHT_SIZE_STEP;
    const float length = gap / magnitude;
    // The tolerance keeps a length that float error has put just under a whole step from losing
    // that step, and the max keeps the length above zero for the division below.
    const float rendererLength =
        std::max(STRAIGHT_SIZE_STEP, std::floor((length + STRAIGHT_SIZE_TOLERANCE) / STRAIGHT_SIZE_STEP) * STRAIGHT_SIZE_STEP);
    scaleComponent = (length / rendererLength) * scaleComponent;
    return rendererLength;
}

CurtainPieceView& CurtainObstacleVisualController::CreateStraightPieceView(CurtainTileType tileType, const std::string& name,
                                                                           Vector2 position, Vector3 scale, Vector2 size,
                                                                           bool connectsCorners) {
    CurtainPieceView& piece = GetTemplate(tileType).CreateCopy(_tilesRoot->GetGameObject(), name);
    piece.GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
    piece.GetTransform().SetLocalScale(scale);
    piece.SetPieceSize(size);
    piece.GetGameObject().SetActive(true);
    // Each list has its own reader: fades walk all pieces, while PositionAmountPanel counts the
    // straights and, separately, those that join two corners.
    _tilePieceViews.push_back(&piece);
    _straightPieceViews.push_back(&piece);
    if (connectsCorners) _cornerConnectingStraightPieceViews.push_back(&piece);
    return piece;
}

void CurtainObstacleVisualController::CreateHorizontalStraightRuns() {
    const float a = PieceSizeFactor();
    for (const Vorel2Int& start : _curtainObstacle->CoveredCells()) {
        // Only the leftmost cell of a row may start a run, so a run is found once whatever the
        // order of the cells. For (0,0), (1,0) and (2,0), just (0,0) passes, and last walks on to
        // (2,0).
        if (_coveredCellSet.count(Vorel2Int{start.X - 1, start.Y}) != 0) continue;
        Vorel2Int last = start;
        while (_coveredCellSet.count(Vorel2Int{last.X + 1, last.Y}) != 0) last = Vorel2Int{last.X + 1, last.Y};
        // A run of one cell has no second node to reach; the cell is part of a vertical run or was
        // drawn as an isolated tile.
        if (last == start) continue;
        auto firstNode = _nodePieceViews.find(start);
        auto lastNode = _nodePieceViews.find(last);
        if (firstNode == _nodePieceViews.end() || lastNode == _nodePieceViews.end()) continue;
        // Measured in the tiles root's space, so the scale of each node is already included and
        // the gap between them can be used directly as a local length.
        const engine::Rect firstBounds = firstNode->second->GetBounds(*_tilesRoot);
        const engine::Rect lastBounds = lastNode->second->GetBounds(*_tilesRoot);
        const CurtainPieceView& pieceTemplate = GetTemplate(CurtainTileType::HorizontalStraight);
        Vector3 scale = Times(pieceTemplate.GetTransform().LocalScale(), a);
        // This call also changes scale.x, so it has to come before scale is handed to the new
        // piece.
        const float length = CalculateStraightSizeAndScale(lastBounds.XMin() - firstBounds.XMax(), scale.x);
        const Vector2 firstCentre = _curtainObstacle->GetCoveredCellLocalCenter(start);
        // True for a run that turns at both ends, as in the base of a U; PositionAmountPanel looks
        // for such a run.
        const bool connectsCorners = CurtainTileLookup::IsCornerMask(CreateNeighborMask(start)) &&
                                     CurtainTileLookup::IsCornerMask(CreateNeighborMask(last));
        CreateStraightPieceView(CurtainTileType::HorizontalStraight,
                                fmt::format("CurtainHorizontalStraight_{0}_{1}_{2}", start.X, last.X, start.Y),
                                {(firstBounds.XMax() + lastBounds.XMin()) / 2, firstCentre.y}, scale,
                                {length, pieceTemplate.GetPieceSize().y}, connectsCorners);
    }
}

void CurtainObstacleVisualController::CreateVerticalStraightRuns() {
    for (const Vorel2Int& start : _curtainObstacle->CoveredCells()) {
        // Works as the horizontal version does, but climbs from the lowest cell of a column, so
        // start is the bottom end and last the top end.
        if (_coveredCellSet.count(Vorel2Int{start.X, start.Y - 1}) != 0) continue;
        Vorel2Int last = start;
        while (_coveredCellSet.count(Vorel2Int{last.X, last.Y + 1}) != 0) last = Vorel2Int{last.X, last.Y + 1};
        if (last == start) continue;
        auto firstNode = _nodePieceViews.find(start);
        auto lastNode = _nodePieceViews.find(last);
        if (firstNode == _nodePieceViews.end() || lastNode == _nodePieceViews.end()) continue;
        const bool connectsCorners = CurtainTileLookup::IsCornerMask(CreateNeighborMask(start)) &&
                                     CurtainTileLookup::IsCornerMask(CreateNeighborMask(last));
        CreateVerticalStraight(start, last, *firstNode->second, *lastNode->second, connectsCorners);
    }
}

// Fills from the top edge of the lower piece to the bottom edge of the upper one. The gap comes
// from the pieces and not from the cells, so first and last may be the same cell, as they are for
// an isolated tile.
void CurtainObstacleVisualController::CreateVerticalStraight(Vorel2Int first, Vorel2Int last, const CurtainPieceView& firstNode,
                                                             const CurtainPieceView& lastNode, bool connectsCorners) {
    const engine::Rect firstBounds = firstNode.GetBounds(*_tilesRoot);
    const engine::Rect lastBounds = lastNode.GetBounds(*_tilesRoot);
    const CurtainPieceView& pieceTemplate = GetTemplate(CurtainTileType::VerticalStraight);
    Vector3 scale = Times(pieceTemplate.GetTransform().LocalScale(), PieceSizeFactor());
    const float length = CalculateStraightSizeAndScale(lastBounds.YMin() - firstBounds.YMax(), scale.y);
    const Vector2 firstCentre = _curtainObstacle->GetCoveredCellLocalCenter(first);
    CreateStraightPieceView(CurtainTileType::VerticalStraight,
                            fmt::format("CurtainVerticalStraight_{0}_{1}_{2}", first.X, first.Y, last.Y),
                            {firstCentre.x, (firstBounds.YMax() + lastBounds.YMin()) / 2}, scale,
                            {pieceTemplate.GetPieceSize().x, length}, connectsCorners);
}

void CurtainObstacleVisualController::PositionAmountPanel() {
    if (_amountPanel == nullptr || _curtainObstacle == nullptr) return;
    // The depth is kept, so only x and y change wherever the panel ends up.
    const float z = _amountPanel->LocalPosition().z;
    auto place = [&](float x, float y) { _amountPanel->SetLocalPosition({x, y, z}); };

    std::vector<Vorel2Int> corners;
    for (const Vorel2Int& cell : _curtainObstacle->CoveredCells()) {
        if (CurtainTileLookup::IsCornerMask(CreateNeighborMask(cell))) corners.push_back(cell);
    }
    // A straight line of cells and a single cell both end up with one straight, and the panel sits
    // at its middle.
    if (_straightPieceViews.size() == 1) {
        const Vector3 p = _straightPieceViews.front()->GetTransform().LocalPosition();
        place(p.x, p.y);
        return;
    }
    // A U such as (0,1), (0,0), (1,0), (2,0), (2,1) has three straights, but only the one from
    // (0,0) to (2,0) joins its two corners, so the panel goes there.
    if (corners.size() == 2 && _cornerConnectingStraightPieceViews.size() == 1) {
        const Vector3 p = _cornerConnectingStraightPieceViews.front()->GetTransform().LocalPosition();
        place(p.x, p.y);
        return;
    }
    // An L has two straights and one corner, and the panel sits on the corner cell.
    if (corners.size() == 1) {
        const CurtainTileRule rule = CurtainTileLookup::GetRule(CreateNeighborMask(corners.front()));
        auto node = _nodePieceViews.find(corners.front());
        if (node != _nodePieceViews.end()) {
            Vector2 offset = _singleCornerAmountPanelOffset;
            // The offset follows the way the piece is turned: a mirrored corner uses -0.114 in x,
            // and a top corner uses +0.0595 in y.
            if (rule.Scale().x < 0.0f) offset.x = -offset.x;
            if (rule.TileType() == CurtainTileType::CornerTop) offset.y = -offset.y;
            const Vector3 p = node->second->GetTransform().LocalPosition();
            place(p.x + offset.x, p.y + offset.y);
            return;
        }
    }
    // No piece to sit on (a block, a loop or a long chain): the middle of the covered cells, so
    // a reused drawing never keeps the last curtain's place and the number stays on the cloth.
    Vector2 sum{};
    // For a 2 by 2 block from (0,0) to (1,1) there are four corners and four straights, so no case
    // above applies and the mean puts the panel where the four cells meet.
    for (const Vorel2Int& cell : _curtainObstacle->CoveredCells()) {
        const Vector2 c = _curtainObstacle->GetCoveredCellLocalCenter(cell);
        sum = {sum.x + c.x, sum.y + c.y};
    }
    const float n = static_cast<float>(_curtainObstacle->CoveredCells().size());
    if (n > 0.0f) {
        place(sum.x / n, sum.y / n);
    } else {
        _amountPanel->SetLocalPosition(_amountPanelTemplatePosition);
    }
}

// ---- counter -----------------------------------------------------------------------------------------

void CurtainObstacleVisualController::SetRemainingTargetWordCount(int remainingTargetWordCount, bool isInstant) {
    // Stops a bounce still in progress, so two quick words do not scale the same number at once.
    _amountUpdateSequence.Kill(true);
    engine::Transform* textTransform = AmountTextTransform();
    const std::string text = std::to_string(remainingTargetWordCount);
    if (isInstant || textTransform == nullptr) {
        // Sets the resting size outright, whatever size the stopped bounce left behind.
        if (textTransform != nullptr) textTransform->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (_amountText != nullptr) _amountText->SetText(text);
        return;
    }
    _amountUpdateSequence = Tweens::CreateSequence();
    // The number grows, then shrinks back from the moment the growth ends. The new text goes in at
    // AMOUNT_UPDATE_DELAY, which is set apart from the two scale times.
    _amountUpdateSequence.Insert(
        0.0f, Tweens::Scale(*textTransform, AMOUNT_SCALE_UP_VALUE, AMOUNT_SCALE_UP_DURATION).SetEase(AMOUNT_SCALE_UP_EASE));
    _amountUpdateSequence.Insert(AMOUNT_SCALE_UP_DURATION,
                                 Tweens::Scale(*textTransform, 1.0f, AMOUNT_SCALE_DOWN_DURATION).SetEase(AMOUNT_SCALE_DOWN_EASE));
    // The label and the text are captured by value, so the callback shows the number of this call
    // without reading any state that may have changed since.
    _amountUpdateSequence.InsertCallback(AMOUNT_UPDATE_DELAY, [label = _amountText, text] {
        if (label != nullptr) label->SetText(text);
    });
}

// ---- open and close ----------------------------------------------------------------------------------

void CurtainObstacleVisualController::SetOpen(bool isOpen, bool isInstant, Action onComplete, Action onOpenEffect) {
    _isOpen = isOpen;
    // Only an animated open uses the two callbacks; on the other paths the ones passed in are
    // ignored.
    if (isOpen && !isInstant) {
        PlayOpenAnimation(std::move(onComplete), std::move(onOpenEffect));
        return;
    }
    if (isOpen) {
        // An instant open drops the callbacks of an animation still running before killing it, so
        // they are not called.
        _onOpenComplete = nullptr;
        _onOpenEffect = nullptr;
        _openSequence.Kill(true);
    } else {
        // Closed again while opening (a restored save): the open must not hide it later.
        _onOpenComplete = nullptr;
        _onOpenEffect = nullptr;
        _openSequence.Kill();
        // Puts back by hand what a half-played open may have changed: the mark, the size of the
        // panel and the size of the number.
        HideDoneSprite();
        if (_amountPanel != nullptr) _amountPanel->SetLocalScale(_amountBaseDefaultScale);
        if (engine::Transform* text = AmountTextTransform()) text->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    ApplyOpenState();
}

void CurtainObstacleVisualController::PlayOpenAnimation(Action onComplete, Action onOpenEffect) {
    _isOpen = true;
    _amountUpdateSequence.Kill(true);
    // The old callbacks are cleared before the old sequence is killed, and the new ones are stored
    // after it. In another order, a kill that runs pending callbacks could fire the new ones
    // before their animation has begun.
    _onOpenComplete = nullptr;
    _onOpenEffect = nullptr;
    _openSequence.Kill(true);
    _onOpenComplete = std::move(onComplete);
    _onOpenEffect = std::move(onOpenEffect);

    HideTutorialCircle();
    CacheDoneSpriteScale();
    // Does nothing if Initialize has already cached the scale; otherwise this is the last moment
    // before the tweens below change it.
    CacheAmountBaseScale();
    _openSequence = Tweens::CreateSequence();
    if (_doneSpriteRenderer != nullptr) {
        engine::Transform& done = _doneSpriteRenderer->GetTransform();
        done.SetLocalScale(Times(_doneSpriteDefaultScale, DONE_SPRITE_START_SCALE));
        ShowDoneSprite();
        // ShowDoneSprite sets full alpha, so the mark is made clear again after that call, ready
        // for the fade-in.
        _doneSpriteRenderer->SetAlpha(0.0f);
        // The mark waits until the number has shrunk away. From doneStart it scales to its
        // overshoot size while fading in, and from settleStart it goes to its final size.
        const float doneStart = DONE_TEXT_HIDE_DURATION;
        const float settleStart = doneStart + DONE_SPRITE_SCALE_DURATION;
        _openSequence.Insert(doneStart, Tweens::Scale(done, Times(_doneSpriteDefaultScale, DONE_SPRITE_OVERSHOOT_SCALE),
                                                      DONE_SPRITE_SCALE_DURATION)
                                            .SetEase(DONE_SPRITE_SCALE_EASE));
        _openSequence.Insert(
            settleStart, Tweens::Scale(done, Times(_doneSpriteDefaultScale, DONE_SPRITE_END_SCALE), DONE_SPRITE_SETTLE_DURATION)
                             .SetEase(DONE_SPRITE_SETTLE_EASE));
        _openSequence.Insert(doneStart,
                             Tweens::Fade(*_doneSpriteRenderer, 1.0f, DONE_SPRITE_FADE_DURATION).SetEase(DONE_SPRITE_FADE_EASE));
    }
    if (engine::Transform* text = AmountTextTransform()) {
        // The number is left at scale 0 when the curtain has opened; SetOpen(false), an instant
        // count or Reset brings it back to 1.
        _openSequence.Insert(0.0f, Tweens::Scale(*text, 0.0f, DONE_TEXT_HIDE_DURATION).SetEase(DONE_TEXT_HIDE_EASE));
    }
    if (_amountPanel != nullptr) {
        _amountPanel->SetLocalScale(_amountBaseDefaultScale);
        // The panel is pressed in just as the falling done mark passes its resting size.
        const float pressed =
            GetNormalizedTimeForEasedValue(DONE_SPRITE_START_SCALE, DONE_SPRITE_OVERSHOOT_SCALE, 1.0f, DONE_SPRITE_SCALE_EASE);
        // Starting late by the pressed share and lasting for the remaining share makes this end
        // together with the mark's own scaling. If the scaling took 0.2 s and pressed were 0.75,
        // the panel would start 0.15 s in and move for 0.05 s.
        _openSequence.Insert(DONE_TEXT_HIDE_DURATION + DONE_SPRITE_SCALE_DURATION * pressed,
                             Tweens::Scale(*_amountPanel, Times(_amountBaseDefaultScale, DONE_SPRITE_OVERSHOOT_SCALE),
                                           (1.0f - pressed) * DONE_SPRITE_SCALE_DURATION)
                                 .SetEase(DONE_SPRITE_SCALE_EASE));
        // The panel returns to rest over the same time and with the same ease as the mark settles,
        // so the two move as one.
        _openSequence.Insert(
            DONE_TEXT_HIDE_DURATION + DONE_SPRITE_SCALE_DURATION,
            Tweens::Scale(*_amountPanel, _amountBaseDefaultScale, DONE_SPRITE_SETTLE_DURATION).SetEase(DONE_SPRITE_SETTLE_EASE));
    }
    // The effect fires when the mark reaches its overshoot size, and completion follows once it
    // has settled. Both callbacks go through members and not captured copies, so clearing the
    // members is enough to silence them.
    _openSequence.InsertCallback(DONE_TEXT_HIDE_DURATION + DONE_SPRITE_SCALE_DURATION, [this] { InvokeOpenEffect(); });
    _openSequence.InsertCallback(DONE_TEXT_HIDE_DURATION + DONE_SPRITE_SCALE_DURATION + DONE_SPRITE_SETTLE_DURATION,
                                 [this] { CompleteOpenAnimation(); });
}

void CurtainObstacleVisualController::InvokeOpenEffect() {
    // The callback is taken out of the member before it is called, so it runs at most once and may
    // itself store a new one without that being wiped afterwards.
    Action callback = std::move(_onOpenEffect);
    _onOpenEffect = nullptr;
    if (callback) callback();
}

void CurtainObstacleVisualController::CompleteOpenAnimation() {
    Action callback = std::move(_onOpenComplete);
    _onOpenComplete = nullptr;
    // The callback runs while the curtain is still shown. ApplyOpenState reads _isOpen after it,
    // so a callback that closes the curtain again is not overruled.
    if (callback) callback();
    ApplyOpenState();
}

// The flag is applied to the root object, so the pieces, the panel and the tutorial circle are
// shown or hidden together.
void CurtainObstacleVisualController::ApplyOpenState() { GetGameObject().SetActive(!_isOpen); }

// Finds at what share of an eased tween's time the value passes targetValue, by halving the time
// range. This relies on the ease rising over the range; for one that turns back, the halving could
// settle on a different crossing.
float CurtainObstacleVisualController::GetNormalizedTimeForEasedValue(float startValue, float endValue, float targetValue,
                                                                      engine::Ease ease) {
    const float d = endValue - startValue;
    // Equal start and end values would divide by zero below; a tween that does not move counts as
    // being there from the start.
    if (std::abs(d) < std::max(0.000001f * std::abs(d), 8.0f * std::numeric_limits<float>::min())) return 0.0f;
    // Turns the target into a share of the way, which also works for a falling value: from 1.5 to
    // 0.9, the value 1.0 is -0.5 / -0.6, about 0.83. A target outside the range is clamped to its
    // nearer end.
    const float goal = std::clamp((targetValue - startValue) / d, 0.0f, 1.0f);
    float low = 0.0f, high = 1.0f, mid = 0.5f;
    // Sixteen halvings narrow the range to 1/65536 of the duration, far below one frame.
    for (int i = 0; i < 16; ++i) {
        if (engine::Easing::Evaluate(ease, mid) < goal) {
            low = mid;
        } else {
            high = mid;
        }
        mid = (low + high) / 2.0f;
    }
    return mid;
}

// ---- done mark, tutorial circle ----------------------------------------------------------------------

void CurtainObstacleVisualController::CacheDoneSpriteScale() {
    // Cached once only. Read again during an animation, the current size would be taken for the
    // resting size and the mark would change size with each replay.
    if (_hasCachedDoneSpriteScale || _doneSpriteRenderer == nullptr) return;
    _doneSpriteDefaultScale = _doneSpriteRenderer->GetTransform().LocalScale();
    _hasCachedDoneSpriteScale = true;
}

void CurtainObstacleVisualController::CacheAmountBaseScale() {
    // Cached once for the same reason: the open animation scales the panel itself.
    if (_hasCachedAmountBaseScale || _amountPanel == nullptr) return;
    _amountBaseDefaultScale = _amountPanel->LocalScale();
    _hasCachedAmountBaseScale = true;
}

void CurtainObstacleVisualController::ShowDoneSprite() {
    if (_doneSpriteRenderer == nullptr) return;
    _doneSpriteRenderer->SetAlpha(1.0f);
    _doneSpriteRenderer->GetGameObject().SetActive(true);
}

void CurtainObstacleVisualController::HideDoneSprite() {
    if (_doneSpriteRenderer == nullptr) return;
    // Before the first caching the stored scale says nothing about this sprite, so the sprite's
    // own scale is left alone.
    if (_hasCachedDoneSpriteScale) _doneSpriteRenderer->GetTransform().SetLocalScale(_doneSpriteDefaultScale);
    _doneSpriteRenderer->SetAlpha(0.0f);
    _doneSpriteRenderer->GetGameObject().SetActive(false);
}

void CurtainObstacleVisualController::SetTutorialCircleVisible(bool visible, Color color) {
    if (_tutorialCircleSpriteRenderer == nullptr) return;
    if (!visible) {
        HideTutorialCircle();
        return;
    }
    engine::Transform& circle = _tutorialCircleSpriteRenderer->GetTransform();
    // Read on the first show, before the pulse has scaled the circle, so later shows start from
    // its true size.
    if (!_hasCachedTutorialCircleScale) {
        _tutorialCircleDefaultScale = circle.LocalScale();
        _hasCachedTutorialCircleScale = true;
    }
    _tutorialCircleSpriteRenderer->SetColor(color);
    _tutorialCircleSpriteRenderer->GetGameObject().SetActive(true);
    // Showing the circle again while it pulses restarts it from the resting size. Two pulses on
    // one transform would fight over its scale.
    _tutorialCirclePulseSequence.Kill();
    circle.SetLocalScale(_tutorialCircleDefaultScale);
    // Minus one loops with Yoyo swing the circle between the two sizes without end, so it has to
    // be stopped by HideTutorialCircle or a new show.
    _tutorialCirclePulseSequence =
        Tweens::Scale(circle, Times(_tutorialCircleDefaultScale, TUTORIAL_CIRCLE_PULSE_SCALE), TUTORIAL_CIRCLE_PULSE_DURATION)
            .SetEase(TUTORIAL_CIRCLE_PULSE_EASE)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

void CurtainObstacleVisualController::HideTutorialCircle() {
    if (_tutorialCircleSpriteRenderer == nullptr) return;
    _tutorialCirclePulseSequence.Kill(true);
    _tutorialCirclePulseSequence = {};
    // The pulse can be stopped at any size, so the resting scale is written back before the circle
    // is switched off.
    _tutorialCircleSpriteRenderer->GetTransform().SetLocalScale(_tutorialCircleDefaultScale);
    _tutorialCircleSpriteRenderer->GetGameObject().SetActive(false);
}

// ---- fades and layers --------------------------------------------------------------------------------

void CurtainObstacleVisualController::PlayFadeAnimation(bool isFadeOut) {
    _fadeSequence.Kill(true);
    engine::ui::Text* text = _amountText != nullptr ? _amountText->GetMainText() : nullptr;
    if (!isFadeOut) {
        // A fade-in starts from fully clear, whatever was shown before; a fade-out starts from the
        // current alpha. Neither touches _isOpen or the object's active state.
        for (CurtainPieceView* piece : _tilePieceViews) piece->SetFadeAlpha(0.0f);
        if (_amountPanelSpriteRenderer != nullptr) _amountPanelSpriteRenderer->SetAlpha(0.0f);
        if (text != nullptr) text->SetAlpha(0.0f);
    }
    const float duration = isFadeOut ? FADE_OUT_DURATION : FADE_IN_DURATION;
    const engine::Ease ease = isFadeOut ? FADE_OUT_EASE : FADE_IN_EASE;
    const float target = isFadeOut ? 0.0f : 1.0f;
    _fadeSequence = Tweens::CreateSequence();
    // All fades are inserted at time 0 with one duration and ease, so cloth, panel and number
    // change together. Pieces add their own tweens, since a piece may have a shadow to fade as
    // well.
    for (CurtainPieceView* piece : _tilePieceViews) piece->InsertFadeAnimation(_fadeSequence, isFadeOut, duration, ease, 0.0f);
    if (_amountPanelSpriteRenderer != nullptr) {
        _fadeSequence.Insert(0.0f, Tweens::Fade(*_amountPanelSpriteRenderer, target, duration).SetEase(ease));
    }
    if (text != nullptr) _fadeSequence.Insert(0.0f, Tweens::Fade(*text, target, duration).SetEase(ease));
}

void CurtainObstacleVisualController::SetTutorialSortingLayer(const std::string& sortingLayerName) {
    SetSortingLayerRecursive(GetTransform(), sortingLayerName);
}

void CurtainObstacleVisualController::SetSortingLayerRecursive(engine::Transform& root, const std::string& sortingLayerName) {
    engine::GameObject& object = root.GetGameObject();
    // Only the layer changes. The sorting orders stay as they were built, so shadows, cloth, panel
    // and number keep their stacking within the new layer.
    for (SpriteRenderer* renderer : object.GetComponentsInChildren<SpriteRenderer>(true)) {
        renderer->SetSortingLayerName(sortingLayerName);
    }
    for (engine::ui::Text* text : object.GetComponentsInChildren<engine::ui::Text>(true))
        text->SetSortingLayerName(sortingLayerName);
}

engine::Vector3 CurtainObstacleVisualController::GetAmountPanelWorldPosition() const {
    // Without a panel the position of the curtain object itself is used.
    return _amountPanel != nullptr ? _amountPanel->Position() : GetTransform().Position();
}

engine::Vector3 CurtainObstacleVisualController::LocalToWorld(Vector2 boardLocal) const {
    // The tiles root has an identity transform under this object, so a cell centre passed in here
    // comes out where the cloth of that cell is drawn.
    return GetTransform().TransformPoint({boardLocal.x, boardLocal.y, 0.0f});
}
