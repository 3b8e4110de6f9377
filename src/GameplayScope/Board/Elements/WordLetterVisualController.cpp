/*
 * Builds a letter tile from sprites and labels, then shows it at rest or selected, links it to a
 * neighbour, fades it and pulses a circle on it. Build makes the parts, PrepareLook can lay out
 * the rest look early, Initialize binds a tile, SetState and ShowLink drive it in play, and
 * HideForReturn and Reset let it go. Drawing branches on _isMaterialActive, which is assigned
 * together with _letterMaterialSet and must be set before the look is shown. Press and release run
 * between heights stored by CaptureRestPose, so the tile has to stand in its place before
 * Initialize.
 */
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "ApplicationScope/UI/VorelText.h"
#include "GameplayScope/Board/Data/WordLetterColors.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace {

using engine::Tweens;
using engine::ui::Color;
using engine::ui::SpriteRenderer;

// A name already in the registry keeps its sprite, so art registered earlier wins over the plain
// shape, and building a second tile registers nothing again.
void RegisterDefaultSprite(const char* name, engine::Vector2 size, engine::ui::SpriteRecipe recipe) {
    if (!engine::ui::SpriteRegistry::Has(name)) engine::ui::SpriteRegistry::Register(name, size, std::move(recipe));
}

// A null sprite leaves the renderer empty. The letter-set and link-set parts start that way and
// get their sprite from the material set in SetState and SetLinkMaterials.
SpriteRenderer& AddSprite(engine::GameObject& parent, const char* name, const char* sprite, int order) {
    auto& object = engine::GameObject::Create(name, &parent);
    auto& renderer = object.AddComponent<SpriteRenderer>();
    if (sprite != nullptr) renderer.SetSprite(sprite);
    renderer.SetSortingLayerName(WordLetterVisualController::SORTING_LAYER);
    renderer.SetSortingOrder(order);
    return renderer;
}

// The engine text does the drawing and the VorelText wraps it. As the one text added here, it is
// the one the colour calls address with index 0.
VorelText& AddLabel(engine::GameObject& parent, const char* name, float fontSize, int order) {
    auto& object = engine::GameObject::Create(name, &parent);
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetSortingLayerName(WordLetterVisualController::SORTING_LAYER);
    text.SetSortingOrder(order);
    auto& label = object.AddComponent<VorelText>();
    label.AddText(text);
    return label;
}

// The label's first text: the one the tile animates directly.
engine::ui::Text* MainText(VorelText* label) { return label != nullptr ? label->GetMainText() : nullptr; }

// Parts may be null, since a tile template can supply its own set through SetParts; the helpers
// take that check off their callers.
void SetRendererAlpha(SpriteRenderer* renderer, float alpha) {
    if (renderer != nullptr) renderer->SetAlpha(alpha);
}

void SetActive(SpriteRenderer* renderer, bool active) {
    if (renderer != nullptr) renderer->GetGameObject().SetActive(active);
}

}  // namespace

const engine::AnimationCurve& WordLetterVisualController::ReleaseCurve() {
    // Built at the first call and kept for the whole run, so the returned reference stays valid
    // for every tile that releases with it. The curve ends at exactly 1, which lands a release on
    // the rest height.
    static const engine::AnimationCurve curve{
        engine::Keyframe(0.0f, 0.0f, 2.5822272f, 2.5822272f, 0.0f, 0.07800312f, engine::WeightedMode::Both),
        engine::Keyframe(1.0f, 1.0f, 0.058047533f, 0.058047533f, 0.20807286f, 0.0f, engine::WeightedMode::Both),
    };
    return curve;
}

// ---- parts ----------------------------------------------------------------------------------------

WordLetterVisualController& WordLetterVisualController::CreateInstance(engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::Create(OBJECT_NAME, &parent);
    auto& controller = object.AddComponent<WordLetterVisualController>();
    // A freshly added component has only null parts, so it must be built before it is handed out.
    controller.Build();
    return controller;
}

void WordLetterVisualController::Build() {
    RegisterDefaultSprite(BASE_SPRITE, {100, 100},
                          {engine::ui::SpriteShape::RoundedRect, Color::White(), Color::Black(), 18.0f, 0.0f, 0.0f, {}});
    RegisterDefaultSprite(BEVEL_SPRITE, {100, 100},
                          {engine::ui::SpriteShape::RoundedRect, Color::White(), Color::Black(), 18.0f, 0.0f, 0.0f, {}});
    // The shadow is 104 wide against 100 for the base, which leaves a rim of 2 on each side, and
    // its small downward offset below makes the lower rim the wider one.
    RegisterDefaultSprite(DROP_SHADOW_SPRITE, {104, 104},
                          {engine::ui::SpriteShape::RoundedRect, Color::Black(), Color::Black(), 20.0f, 0.0f, 0.0f, {}});
    RegisterDefaultSprite(LINK_BASE_SPRITE, {60, 36},
                          {engine::ui::SpriteShape::Solid, Color::White(), Color::Black(), 0.0f, 0.0f, 0.0f, {}});
    RegisterDefaultSprite(TUTORIAL_CIRCLE_SPRITE, {120, 120},
                          {engine::ui::SpriteShape::Ring, Color::White(), Color::Black(), 0.0f, 8.0f, 0.0f, {}});

    engine::GameObject& root = GetGameObject();
    Parts parts;
    // Link pieces sit under the tile body, pointing right until rotated.
    auto& link = engine::GameObject::Create("Link", &root);
    // Both link pieces hang off this holder at an x offset, so turning the holder swings them
    // around the tile's centre: the base piece at (0.5, 0) lands at (0, 0.5) after 90 degrees.
    parts.LinkParentTransform = &link.GetTransform();
    parts.LinkBaseSpriteRenderer = &AddSprite(link, "LinkBase", LINK_BASE_SPRITE, 0);
    parts.LinkBaseSpriteRenderer->GetTransform().SetLocalPosition({0.5f, 0.0f, 0.0f});
    parts.LinkSetSpriteRenderer = &AddSprite(link, "LinkSet", nullptr, 0);
    parts.LinkSetSpriteRenderer->GetTransform().SetLocalPosition({LINK_SET_HORIZONTAL_POSITION_X, 0.0f, 0.0f});
    parts.DropShadowSpriteRenderer = &AddSprite(root, "DropShadow", DROP_SHADOW_SPRITE, 1);
    parts.DropShadowSpriteRenderer->SetColor(Color::Black().WithAlpha(DROP_SHADOW_ALPHA));
    parts.DropShadowSpriteRenderer->GetTransform().SetLocalPosition({0.0f, -0.04f, 0.0f});
    parts.BaseSpriteRenderer = &AddSprite(root, "Base", BASE_SPRITE, 2);
    parts.BevelSpriteRenderer = &AddSprite(root, "Bevel", BEVEL_SPRITE, 3);
    parts.BevelSpriteRenderer->GetTransform().SetLocalScale({0.9f, 0.9f, 1.0f});
    // Shares order 3 with the bevel without a conflict, because ApplyLook turns on one of the two
    // and turns off the other.
    parts.LetterSetSpriteRenderer = &AddSprite(root, "LetterSet", nullptr, 3);
    parts.TutorialCircleSpriteRenderer = &AddSprite(root, "TutorialCircle", TUTORIAL_CIRCLE_SPRITE, 4);
    parts.TutorialCircleSpriteRenderer->GetGameObject().SetActive(false);
    parts.LetterText = &AddLabel(root, "LetterText", 0.62f, 5);
    parts.UsageCountText = &AddLabel(root, "UsageCountText", 0.24f, 5);
    parts.UsageCountText->GetTransform().SetLocalPosition({0.32f, 0.32f, 0.0f});
    // Comes last because SetParts copies the struct: pointers filled in after it would not reach
    // the tile.
    SetParts(parts);
}

void WordLetterVisualController::SetParts(const Parts& parts) {
    // The pointers are borrowed; the scene objects own the parts. The stored pose is dropped
    // because a new bevel may rest at another height.
    _parts = parts;
    _hasRestPose = false;
}

// Call this only with the tile at rest. A height read while it is pressed is 0.028 too low and
// would become the height that later releases return to.
void WordLetterVisualController::CaptureRestPose() {
    _tileRestY = GetTransform().LocalPosition().y;
    _bevelRestY = _parts.BevelSpriteRenderer != nullptr ? _parts.BevelSpriteRenderer->GetTransform().LocalPosition().y : 0.0f;
    _hasRestPose = true;
}

double WordLetterVisualController::Now() const { return engine::Time::GameTime(); }

WordLetterColor WordLetterVisualController::RegularColors() const {
    // Read afresh at each call, so a release uses the colours the set holds at that moment.
    // Without a set, a default WordLetterColor stands in.
    return _wordLetterColors != nullptr ? _wordLetterColors->RegularColors : WordLetterColor{};
}

WordLetterColor WordLetterVisualController::SelectionColors() const { return _selectionColors; }

// Writes the full colours, alpha included, so a base or bevel that a fade had cleared shows again
// with the alpha of the given colour.
void WordLetterVisualController::PaintColors(const WordLetterColor& colors) {
    if (_parts.BaseSpriteRenderer != nullptr) _parts.BaseSpriteRenderer->SetColor(colors.BaseColor);
    if (_parts.BevelSpriteRenderer != nullptr) _parts.BevelSpriteRenderer->SetColor(colors.BevelColor);
    SetLabelColors(colors.TextColor);
}

void WordLetterVisualController::SetLabelColors(Color color) {
    if (_parts.LetterText != nullptr) _parts.LetterText->SetColor(0, color);
    if (_parts.UsageCountText != nullptr) _parts.UsageCountText->SetColor(0, color);
}

// ---- lifecycle --------------------------------------------------------------------------------------

void WordLetterVisualController::PrepareLook(char16_t letter, const WordLetterColors* colors, const WordLetterColor& selection,
                                             const LetterMaterialSet* materialSet) {
    _wordLetterColors = colors;
    _selectionColors = selection;
    _letterMaterialSet = materialSet;
    // Must be known before ShowRestLook, whose steps all choose between regular and material parts
    // by this flag.
    _isMaterialActive = materialSet != nullptr;
    ShowRestLook(letter);
    // Keeps the regular colours by value, so Initialize notices if the colour set's contents
    // changed in the meantime. The material set is compared by address only.
    _preparedLook = {true, letter, RegularColors(), selection, materialSet};
}

void WordLetterVisualController::Initialize(WordLetter& wordLetter, const WordLetterData& data) {
    _wordLetter = &wordLetter;
    _wordLetterColors = wordLetter.GetWordLetterColors();
    _selectionColors = wordLetter.GetSelectionColor();
    _letterMaterialSet = wordLetter.GetActiveSet();
    _isMaterialActive = _letterMaterialSet != nullptr;
    // The prepared look counts only if letter, both colour sets and material set all match; one
    // difference sends the tile through the full ShowRestLook below.
    const bool prepared = _preparedLook.valid && _preparedLook.letter == data.Letter &&
                          _preparedLook.regular == RegularColors() && _preparedLook.selection == _selectionColors &&
                          _preparedLook.materialSet == _letterMaterialSet;
    // The prepared look serves one binding. From here on play changes the tile, so a later
    // Initialize must not rely on it.
    _preparedLook.valid = false;
    _isPressed = false;
    // With no hold time left and _isPressed false, the SetState(Default) that follows paints the
    // regular colours at once instead of scheduling a blend.
    _selectedVisibleUntilTime = 0.0;
    // Taken again even if PrepareLook already caused a capture, since the tile may have been moved
    // to its board place after that. Moving it to another height after this call would make the
    // next press pull it back.
    CaptureRestPose();
    // The count is not part of the prepared look, so it is written in both cases.
    SetUsageCount(data.UsageCount, true);
    if (!prepared) {
        ShowRestLook(data.Letter);
        return;
    }
    // Set up ahead in this very look: the colours again (a fade may have touched their alpha) and
    // no link.
    SetState(WordLetterState::Default);
    HideLink();
}

void WordLetterVisualController::ShowRestLook(char16_t letter) {
    // The letter is a single UTF-16 unit, so it has to be a character that fits in one; the labels
    // take UTF-8.
    if (_parts.LetterText != nullptr) _parts.LetterText->SetText(engine::text::Utf16ToUtf8(std::u16string(1, letter)));
    ApplyLook();
    SetState(WordLetterState::Default);
    // Gives the link its sprite or tint while hidden. It keeps the alpha it finds, so HideLink has
    // to follow to clear it.
    SetLinkMaterials(false);
    HideLink();
    _tutorialCirclePulseSequence.Kill();
    SetActive(_parts.TutorialCircleSpriteRenderer, false);
}

// Switches each part's own object. The link pieces are set here although their holder is off at
// rest, so that ShowLink only has to turn on the holder and the piece of the current look appears.
// Shadow and labels belong to both looks and are left alone.
void WordLetterVisualController::ApplyLook() {
    const bool regular = !_isMaterialActive;
    SetActive(_parts.BaseSpriteRenderer, regular);
    SetActive(_parts.BevelSpriteRenderer, regular);
    SetActive(_parts.LinkBaseSpriteRenderer, regular);
    SetActive(_parts.LetterSetSpriteRenderer, !regular);
    SetActive(_parts.LinkSetSpriteRenderer, !regular);
}

// Leaves _isPressed and the stored heights as they are, because Reset reads them later to put a
// pressed tile back up.
void WordLetterVisualController::HideForReturn() {
    _pressSequence.Kill();
    _linkSequence.Kill();
    _usageCountPop.Kill();
    _fadeTween.Kill();
    _tutorialCirclePulseSequence.Kill();
    SetFadeAlpha(0.0f);
    _wordLetter = nullptr;
}

void WordLetterVisualController::Reset() {
    GetGameObject().SetActive(true);
    _pressSequence.Kill();
    _linkSequence.Kill();
    _usageCountPop.Kill();
    _fadeTween.Kill();
    _tutorialCirclePulseSequence.Kill();
    _selectedVisibleUntilTime = 0.0;
    if (_isPressed) {
        if (_hasRestPose) {
            if (_parts.BevelSpriteRenderer != nullptr) {
                auto& bevel = _parts.BevelSpriteRenderer->GetTransform();
                // The killed press left the tile lowered. Only y is written, x and z being read
                // back: a tile resting at y 2.0 and pressed to 1.972 returns to 2.0, wherever it
                // stands sideways.
                bevel.SetLocalPosition({bevel.LocalPosition().x, _bevelRestY, bevel.LocalPosition().z});
            }
            auto& tile = GetTransform();
            tile.SetLocalPosition({tile.LocalPosition().x, _tileRestY, tile.LocalPosition().z});
        }
        _isPressed = false;
    }
    // A tile faded out with the last board comes back opaque.
    SetFadeAlpha(1.0f);
    // Has to come after SetFadeAlpha(1), which makes the link pieces opaque as well; in the other
    // order their alpha would stay at 1.
    HideLink();
    SetTutorialCircleVisible(false);
    // A tutorial may have lifted the tile onto its own layer.
    for (SpriteRenderer* renderer :
         {_parts.BaseSpriteRenderer, _parts.BevelSpriteRenderer, _parts.LetterSetSpriteRenderer, _parts.DropShadowSpriteRenderer,
          _parts.LinkBaseSpriteRenderer, _parts.LinkSetSpriteRenderer, _parts.TutorialCircleSpriteRenderer}) {
        if (renderer != nullptr && renderer->SortingLayerName() != SORTING_LAYER) renderer->SetSortingLayerName(SORTING_LAYER);
    }
    for (engine::ui::Text* label : {MainText(_parts.LetterText), MainText(_parts.UsageCountText)}) {
        if (label != nullptr && label->SortingLayerName() != SORTING_LAYER) label->SetSortingLayerName(SORTING_LAYER);
    }
    _wordLetter = nullptr;
    _preparedLook.valid = false;
}

// ---- state ------------------------------------------------------------------------------------------

void WordLetterVisualController::SetState(WordLetterState state) {
    // Stored before either branch returns, because SetTutorialCircleVisible uses it to pick the
    // count's text colour in the material look.
    _currentState = state;
    const bool selected = state == WordLetterState::Selected;

    // _letterMaterialSet is not null here, since the flag is true only when a set was given. This
    // branch switches at once and touches neither the press sequence nor the hold time.
    if (_isMaterialActive) {
        if (_parts.LetterSetSpriteRenderer != nullptr) {
            _parts.LetterSetSpriteRenderer->SetSprite(selected ? _letterMaterialSet->LetterSelectionSprite
                                                               : _letterMaterialSet->LetterSprite);
        }
        SetLabelColors(selected ? _letterMaterialSet->LetterSelectionTextColor : _letterMaterialSet->LetterTextColor);
        return;
    }

    // Covers a tile that shows a state before Initialize, for example through PrepareLook; without
    // it the moves below would aim at height 0.
    if (!_hasRestPose) CaptureRestPose();
    engine::Transform& tile = GetTransform();
    engine::Transform* bevel = _parts.BevelSpriteRenderer != nullptr ? &_parts.BevelSpriteRenderer->GetTransform() : nullptr;

    if (selected) {
        // Renewed at each selection, also while the tile is already pressed, so the hold counts
        // from the latest one.
        _selectedVisibleUntilTime = Now() + SELECTED_COLOR_MINIMUM_VISIBLE_DURATION;
        // A tile selected again while pressed keeps its running press: stopping it would freeze
        // the tile half way down.
        if (!_isPressed) {
            // Stops a release that is still waiting or running, whose moves and colour blends
            // would otherwise work against the new press.
            _pressSequence.Kill();
            _pressSequence = Tweens::CreateSequence();
            if (bevel != nullptr) {
                // The bevel rises by the same 0.028 that the tile sinks, with the same duration
                // and ease. As a child of the tile it therefore stays at its height on the board
                // while the base slides down beneath it.
                _pressSequence.Insert(
                    0.0f, Tweens::LocalMoveY(*bevel, _bevelRestY + OFFSET_AMOUNT, PRESS_DURATION).SetEase(PRESS_EASE));
            }
            _pressSequence.Insert(0.0f, Tweens::LocalMoveY(tile, _tileRestY - OFFSET_AMOUNT, PRESS_DURATION).SetEase(PRESS_EASE));
            _isPressed = true;
        }
        // The selection colour appears without a blend. A press that is still running holds only
        // moves, so nothing overwrites this paint.
        PaintColors(SelectionColors());
        return;
    }

    _pressSequence.Kill();
    // The part of the 0.08 s hold still to run, used as the start time of all release tweens.
    // Selected at 10.00 and deselected at 10.03 gives 0.05: the colours blend from 0.05 to 0.12 s
    // and the tile rises from 0.05 to 0.15 s. Deselected at 10.20, the difference is negative and
    // is clamped to 0, so the release starts at once. The subtraction is done in double before
    // narrowing.
    const float remaining = static_cast<float>(std::max(0.0, _selectedVisibleUntilTime - Now()));
    const WordLetterColor regular = RegularColors();
    // Nothing to raise and no hold to wait for, as on a fresh tile, so no sequence is created.
    if (!_isPressed && remaining <= 0.0f) {
        PaintColors(regular);
        return;
    }
    _pressSequence = Tweens::CreateSequence();
    if (_isPressed) {
        if (bevel != nullptr) {
            _pressSequence.Insert(remaining, Tweens::LocalMoveY(*bevel, _bevelRestY, RELEASE_DURATION).SetEase(ReleaseCurve()));
        }
        _pressSequence.Insert(remaining, Tweens::LocalMoveY(tile, _tileRestY, RELEASE_DURATION).SetEase(ReleaseCurve()));
        // Cleared when the release is scheduled, not when it ends. IsPressed can thus be false
        // while the tile is still down, and a new selection in that time starts a fresh press from
        // the current height.
        _isPressed = false;
    }
    if (_parts.BaseSpriteRenderer != nullptr) {
        _pressSequence.Insert(
            remaining,
            Tweens::ColorTo(*_parts.BaseSpriteRenderer, regular.BaseColor, COLOR_BLEND_DURATION).SetEase(COLOR_BLEND_EASE));
    }
    if (_parts.BevelSpriteRenderer != nullptr) {
        _pressSequence.Insert(
            remaining,
            Tweens::ColorTo(*_parts.BevelSpriteRenderer, regular.BevelColor, COLOR_BLEND_DURATION).SetEase(COLOR_BLEND_EASE));
    }
    for (engine::ui::Text* label : {MainText(_parts.LetterText), MainText(_parts.UsageCountText)}) {
        if (label == nullptr) continue;
        _pressSequence.Insert(remaining,
                              Tweens::ColorTo(*label, regular.TextColor, COLOR_BLEND_DURATION).SetEase(COLOR_BLEND_EASE));
    }
}

void WordLetterVisualController::SetUsageCount(int usageCount, bool isInstant) {
    // Ahead of both paths, so an older pop cannot go on scaling the label or change the number
    // after an instant update.
    _usageCountPop.Kill();
    VorelText* label = _parts.UsageCountText;
    if (label == nullptr) return;
    if (isInstant) {
        // A pop stopped half way leaves the label enlarged, so the scale is put back along with
        // the number.
        label->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        label->SetText(std::to_string(usageCount));
        return;
    }
    static constexpr UsageCountPop::Shape pop{USAGE_COUNT_SCALE_UP_AMOUNT, USAGE_COUNT_SCALE_UP_DURATION,
                                              USAGE_COUNT_SCALE_UP_EASE,   USAGE_COUNT_SCALE_DOWN_DURATION,
                                              USAGE_COUNT_SCALE_DOWN_EASE, USAGE_COUNT_TEXT_UPDATE_DELAY};
    _usageCountPop = UsageCountPop::Start(*label, usageCount, pop);
}

// ---- link ---------------------------------------------------------------------------------------------

void WordLetterVisualController::ShowLink(Vorel2Int direction) {
    // The four neighbour steps; anything else points along its larger axis.
    float holderRotation = 0.0f;
    // The set piece turns against its holder so that its art stays upright: 180 + 180 for left, 90
    // - 90 for up and -90 + 90 for down each add up to no rotation. Only its place changes; for
    // up, x 0.527 along the turned holder becomes a point 0.527 above the tile's centre.
    float setRotation = 0.0f;
    float setX = LINK_SET_HORIZONTAL_POSITION_X;
    // Strictly greater, so a tie counts as horizontal: (-1, 1) points left, while (1, 1) and (0,
    // 0) keep the defaults and point right.
    const bool vertical = std::abs(direction.Y) > std::abs(direction.X);
    if (!vertical && direction.X < 0) {
        holderRotation = 180.0f;
        setRotation = 180.0f;
        setX = LINK_SET_LEFT_POSITION_X;
    } else if (vertical && direction.Y > 0) {
        holderRotation = 90.0f;
        setRotation = -90.0f;
        setX = LINK_SET_UP_POSITION_X;
    } else if (vertical) {
        holderRotation = -90.0f;
        setRotation = 90.0f;
        setX = LINK_SET_DOWN_POSITION_X;
    }

    if (_parts.LinkParentTransform != nullptr) _parts.LinkParentTransform->SetLocalRotationZ(holderRotation);
    // In the regular look the set piece is switched off, and the base piece simply turns with the
    // holder.
    if (_isMaterialActive && _parts.LinkSetSpriteRenderer != nullptr) {
        auto& set = _parts.LinkSetSpriteRenderer->GetTransform();
        set.SetLocalRotationZ(setRotation);
        set.SetLocalPosition({setX, set.LocalPosition().y, set.LocalPosition().z});
    }
    SetLinkMaterials(direction.Y != 0);
    if (_parts.LinkParentTransform != nullptr) _parts.LinkParentTransform->GetGameObject().SetActive(true);

    // The fades start from the alpha the pieces have now and are not reset to clear first, so
    // turning a link that is already visible does not make it blink.
    _linkSequence.Kill();
    _linkSequence = Tweens::CreateSequence();
    if (_parts.LinkBaseSpriteRenderer != nullptr) {
        _linkSequence.Insert(
            0.0f, Tweens::Fade(*_parts.LinkBaseSpriteRenderer, 1.0f, LINK_FADE_IN_DURATION).SetEase(LINK_FADE_IN_EASE));
    }
    if (_parts.LinkSetSpriteRenderer != nullptr) {
        _linkSequence.Insert(0.0f,
                             Tweens::Fade(*_parts.LinkSetSpriteRenderer, 1.0f, LINK_FADE_IN_DURATION).SetEase(LINK_FADE_IN_EASE));
    }
}

void WordLetterVisualController::SetLinkMaterials(bool isVertical) {
    if (_isMaterialActive) {
        if (_parts.LinkSetSpriteRenderer != nullptr) {
            _parts.LinkSetSpriteRenderer->SetSprite(isVertical ? _letterMaterialSet->VerticalLinkSprite
                                                               : _letterMaterialSet->HorizontalLinkSprite);
        }
        return;
    }
    if (_parts.LinkBaseSpriteRenderer != nullptr) {
        // Whether the link shows is held in its alpha, so the tint keeps the current value;
        // writing the selection colour as it is would make a hidden piece visible.
        const float alpha = _parts.LinkBaseSpriteRenderer->GetColor().a;
        _parts.LinkBaseSpriteRenderer->SetColor(SelectionColors().BaseColor.WithAlpha(alpha));
    }
}

void WordLetterVisualController::HideLink() {
    // The fade-in has to stop first, or it would go on raising the alpha that is cleared next.
    // Hiding is instant and has no fade of its own.
    _linkSequence.Kill();
    CompleteHideLink();
}

void WordLetterVisualController::CompleteHideLink() {
    SetRendererAlpha(_parts.LinkBaseSpriteRenderer, 0.0f);
    SetRendererAlpha(_parts.LinkSetSpriteRenderer, 0.0f);
    if (_parts.LinkSetSpriteRenderer != nullptr) {
        auto& set = _parts.LinkSetSpriteRenderer->GetTransform();
        // Undoes the pose ShowLink gave the set piece. ShowLink poses it only in the material
        // look, so a leftover rotation could otherwise outlast a change of look.
        set.SetLocalRotationZ(0.0f);
        set.SetLocalPosition({LINK_SET_HORIZONTAL_POSITION_X, set.LocalPosition().y, set.LocalPosition().z});
    }
    if (_parts.LinkParentTransform != nullptr) {
        _parts.LinkParentTransform->SetLocalRotationZ(0.0f);
        _parts.LinkParentTransform->GetGameObject().SetActive(false);
    }
}

// ---- fades --------------------------------------------------------------------------------------------

namespace {
// Seven sprites and two labels at most.
constexpr size_t FADED_PART_COUNT = 9;
}  // namespace

// Fades this tile alone, with one tween for all its parts. AppendFadeChannels stops the previous
// fade and fills both lists, so it must run before the new tween is stored.
void WordLetterVisualController::PlayFadeAnimation(bool isFadeOut) {
    std::vector<engine::TweenChannel> channels;
    std::vector<engine::Object*> parts;
    channels.reserve(FADED_PART_COUNT);
    parts.reserve(FADED_PART_COUNT);
    AppendFadeChannels(isFadeOut, channels, &parts);
    _fadeTween = Tweens::Together(std::move(channels), isFadeOut ? FADE_OUT_DURATION : FADE_IN_DURATION, parts)
                     .SetEase(isFadeOut ? FADE_OUT_EASE : FADE_IN_EASE);
}

void WordLetterVisualController::AppendFadeChannels(bool isFadeOut, std::vector<engine::TweenChannel>& channels,
                                                    std::vector<engine::Object*>* parts) {
    // Needed also when the channels go into a caller's tween: the tile's own fade would otherwise
    // write the same alphas at the same time.
    _fadeTween.Kill();
    // A fade-in runs from clear whatever was showing before, while a fade-out starts from the
    // present alpha, so one begun half way through a fade-in does not jump.
    if (!isFadeOut) SetFadeAlpha(0.0f);
    const float target = isFadeOut ? 0.0f : 1.0f;
    // A part the tile's look leaves off draws nothing whatever its alpha, and the next look's
    // set-up sets it again: it is not faded.
    auto fadeSprite = [&](SpriteRenderer* renderer, float alpha) {
        if (renderer == nullptr || !renderer->GetGameObject().ActiveSelf()) return;
        channels.push_back(Tweens::FadeChannel(*renderer, alpha));
        if (parts != nullptr) parts->push_back(renderer);
    };
    fadeSprite(_parts.LetterSetSpriteRenderer, target);
    fadeSprite(_parts.BaseSpriteRenderer, target);
    fadeSprite(_parts.BevelSpriteRenderer, target);
    // The shadow is translucent at rest, so its fade-in ends at 76/255, about 0.3, and not at 1.
    fadeSprite(_parts.DropShadowSpriteRenderer, isFadeOut ? 0.0f : DROP_SHADOW_ALPHA);
    for (engine::ui::Text* label : {MainText(_parts.LetterText), MainText(_parts.UsageCountText)}) {
        if (label == nullptr) continue;
        channels.push_back(Tweens::FadeChannel(*label, target));
        if (parts != nullptr) parts->push_back(label);
    }
    fadeSprite(_parts.LinkBaseSpriteRenderer, target);
    fadeSprite(_parts.LinkSetSpriteRenderer, target);
    fadeSprite(_parts.TutorialCircleSpriteRenderer, target);
}

// Sets the link pieces too, so a caller that wants an opaque tile without a link has to hide the
// link afterwards, as Reset does.
void WordLetterVisualController::SetFadeAlpha(float alpha) {
    SetRendererAlpha(_parts.BaseSpriteRenderer, alpha);
    SetRendererAlpha(_parts.BevelSpriteRenderer, alpha);
    SetRendererAlpha(_parts.LetterSetSpriteRenderer, alpha);
    for (engine::ui::Text* label : {MainText(_parts.LetterText), MainText(_parts.UsageCountText)}) {
        if (label != nullptr) label->SetAlpha(alpha);
    }
    SetRendererAlpha(_parts.LinkSetSpriteRenderer, alpha);
    SetRendererAlpha(_parts.LinkBaseSpriteRenderer, alpha);
    // Two values only: 0 hides the shadow, and anything else gives it its full rest alpha, so 0.5
    // also yields about 0.3. The calls within this class pass 0 or 1.
    SetRendererAlpha(_parts.DropShadowSpriteRenderer, alpha == 0.0f ? 0.0f : DROP_SHADOW_ALPHA);
    SpriteRenderer* circle = _parts.TutorialCircleSpriteRenderer;
    // An inactive circle is skipped, as it gets its alpha from the selection colour when it is
    // next shown.
    if (circle != nullptr && circle->GetGameObject().ActiveSelf()) circle->SetAlpha(alpha);
}

// ---- tutorial circle ------------------------------------------------------------------------------------

void WordLetterVisualController::SetTutorialCircleVisible(bool visible) {
    SpriteRenderer* circle = _parts.TutorialCircleSpriteRenderer;
    if (circle == nullptr) return;
    engine::Transform& circleTransform = circle->GetTransform();
    const Color selection = SelectionColors().BaseColor;

    if (visible) {
        // Read once, before the first pulse. A later reading could catch the circle in mid-pulse
        // and take an enlarged size for the default.
        if (!_hasCachedTutorialCircleScale) {
            _tutorialCircleDefaultScale = circleTransform.LocalScale();
            _hasCachedTutorialCircleScale = true;
        }
        circle->SetColor(selection);
        circle->GetGameObject().SetActive(true);
        _tutorialCirclePulseSequence.Kill();
        // The pulse swings between the scale at its start and the target, so it has to start from
        // the default. Started at 1.1, it would swing between 1.1 and 1.25 only.
        circleTransform.SetLocalScale(_tutorialCircleDefaultScale);
        // Grows to 1.25 times the default in 0.55 s and back in another 0.55 s, a cycle of 1.1 s.
        // It repeats without end, so each way of hiding the circle has to kill it.
        _tutorialCirclePulseSequence = Tweens::Scale(circleTransform, _tutorialCircleDefaultScale * TUTORIAL_CIRCLE_PULSE_SCALE,
                                                     TUTORIAL_CIRCLE_PULSE_DURATION)
                                           .SetEase(TUTORIAL_CIRCLE_PULSE_EASE)
                                           .SetLoops(-1, engine::LoopType::Yoyo);
        if (_parts.UsageCountText != nullptr) _parts.UsageCountText->SetColor(0, selection);
        return;
    }

    _tutorialCirclePulseSequence.Kill();
    circleTransform.SetLocalScale(_tutorialCircleDefaultScale);
    circle->GetGameObject().SetActive(false);
    if (_parts.UsageCountText != nullptr) {
        Color normal = RegularColors().TextColor;
        // Undoes the tint the count got while the circle was shown. In the material look the text
        // colour depends on the state, so a tile still selected gets its selection text colour
        // back.
        if (_isMaterialActive) {
            normal = _currentState == WordLetterState::Selected ? _letterMaterialSet->LetterSelectionTextColor
                                                                : _letterMaterialSet->LetterTextColor;
        }
        _parts.UsageCountText->SetColor(0, normal);
    }
}

// Null when the tile has no circle part, so callers have to check. The transform is there even
// while the circle is hidden.
engine::Transform* WordLetterVisualController::GetTutorialCircleTransform() const {
    return _parts.TutorialCircleSpriteRenderer != nullptr ? &_parts.TutorialCircleSpriteRenderer->GetTransform() : nullptr;
}
