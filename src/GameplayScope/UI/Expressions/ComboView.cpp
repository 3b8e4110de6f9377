/*
 * Builds the combo banner and runs its slide in and out. CreateInstance assembles the object tree,
 * hands its parts to the view and leaves it inactive; Initialize must follow before the first
 * Show, because it finds the rectangle that the slide moves. Show works out the resting x and
 * stores it, and SlideOut later measures its exit from that stored value. Both share one sequence
 * and complete whatever still runs in it before they build the next.
 */
#include "GameplayScope/UI/Expressions/ComboView.h"

#include <algorithm>
#include <array>
#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::Color;
using engine::ui::RectTransform;

constexpr engine::Vector2 BANNER_SIZE{400.0f, 150.0f};

struct BadgeLook {
    const char* sprite;
    Color fill;
    Color rim;
};

// The looks grow warmer as a run goes on; the last serves every later banner.
constexpr std::array<BadgeLook, 4> BADGE_LOOKS = {{
    {"combo_badge_0", Color::FromBytes(0, 150, 170), Color::FromBytes(128, 222, 234)},
    {"combo_badge_1", Color::FromBytes(67, 160, 71), Color::FromBytes(174, 234, 142)},
    {"combo_badge_2", Color::FromBytes(245, 124, 0), Color::FromBytes(255, 204, 128)},
    {"combo_badge_3", Color::FromBytes(216, 27, 96), Color::FromBytes(248, 187, 208)},
}};

// Names already in the registry are skipped, so both RegisterTemplate and CreateInstance can call
// this, in any order and any number of times.
void RegisterBadgeSprites() {
    for (const BadgeLook& look : BADGE_LOOKS) {
        if (engine::ui::SpriteRegistry::Has(look.sprite)) continue;
        engine::ui::SpriteRecipe recipe;
        recipe.shape = engine::ui::SpriteShape::RoundedRect;
        recipe.fill = look.fill;
        recipe.secondary = look.rim;
        recipe.radius = 48.0f;
        recipe.outline = 8.0f;
        // The borders of 52 reach just past the corner radius of 48, so slicing stretches only the
        // straight middle, here 96 by 46 of the 200 by 150 sprite.
        engine::ui::SpriteRegistry::Register(look.sprite, {200.0f, 150.0f}, recipe, {52, 52, 52, 52});
    }
}

// The text shrinks down to 40 % of the given size instead of wrapping, so a long translation stays
// on one line: a size of 60 may drop to 24.
engine::ui::Text& AddLabel(engine::GameObject& parent, const char* name, engine::Vector2 size, engine::Vector2 position,
                           float fontSize, Color color) {
    engine::GameObject& object = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFontSize(fontSize);
    text.SetAutoSize(true);
    text.SetFontSizeMin(fontSize * 0.4f);
    text.SetFontSizeMax(fontSize);
    text.SetFontWeight(800);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetWordWrapping(false);
    text.SetColor(color);
    text.SetRaycastTarget(false);
    return text;
}

// A white label over a dark copy of itself, as one VorelText.
VorelText& AddShadowedLabel(engine::GameObject& parent, const char* name, engine::Vector2 size, engine::Vector2 position,
                            float fontSize) {
    const std::string shadowName = std::string(name) + "Shadow";
    // Created before the white label so that it is the earlier child and lies beneath it.
    engine::ui::Text& shadow = AddLabel(parent, shadowName.c_str(), size, {position.x + 3.0f, position.y - 5.0f}, fontSize,
                                        Color(0.0f, 0.0f, 0.0f, 0.4f));
    engine::ui::Text& text = AddLabel(parent, name, size, position, fontSize, Color::White());
    auto& label = text.GetGameObject().AddComponent<VorelText>();
    label.AddText(text);
    label.AddText(shadow);
    return label;
}

}  // namespace

const engine::AnimationCurve& ComboView::SlideInCurve() {
    static const engine::AnimationCurve curve{
        engine::Keyframe(0.0f, 0.0f, 1.05876f, 1.05876f, 0.0f, 0.476902f, engine::WeightedMode::Both),
        engine::Keyframe(0.648672f, 1.13418f, -0.0112054f, -0.0112054f, 0.413474f, 0.539024f, engine::WeightedMode::Both),
        engine::Keyframe(1.0f, 1.0f, -0.0426451f, -0.0426451f, 0.610242f, 0.0f, engine::WeightedMode::Both),
    };
    return curve;
}

// ---- template ----

void ComboView::RegisterTemplate() {
    // Stands before the check below so that the sprites exist even when the template was
    // registered earlier.
    RegisterBadgeSprites();
    if (TemplateRegistry::Has(TEMPLATE_PATH)) return;
    TemplateRegistry::RegisterInstance<ComboView>(TEMPLATE_PATH);
}

ComboView& ComboView::CreateInstance(engine::GameObject* parent) {
    // Repeated here because an instance can be created without RegisterTemplate having run.
    RegisterBadgeSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>("ComboView", parent);
    static_cast<RectTransform&>(root.GetTransform()).SetSizeDelta(BANNER_SIZE);
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();
    // The banner is decoration: taps pass through it to whatever lies below.
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);

    engine::GameObject& background = engine::GameObject::CreateWith<RectTransform>("Background", &root);
    static_cast<RectTransform&>(background.GetTransform()).Stretch();
    auto& image = background.AddComponent<engine::ui::Image>();
    image.SetType(engine::ui::ImageType::Sliced);
    // A starting look; Show picks the badge that matches its order.
    image.SetSprite(BADGE_LOOKS[0].sprite);
    image.SetRaycastTarget(false);

    VorelText& comboText = AddShadowedLabel(root, "ComboText", {220.0f, 90.0f}, {-70.0f, 0.0f}, 60.0f);
    // The word is localized once here, while the number is written anew by each Show.
    comboText.SetText(LocalizationSystem::Localize("id_combo"));
    VorelText& numberText = AddShadowedLabel(root, "NumberText", {140.0f, 120.0f}, {115.0f, 2.0f}, 104.0f);

    auto& view = root.AddComponent<ComboView>();
    std::vector<std::string> sprites;
    for (const BadgeLook& look : BADGE_LOOKS) sprites.emplace_back(look.sprite);
    view.SetComboSprites(std::move(sprites));
    view.SetParts(numberText, comboText, group, image);
    root.SetActive(false);
    return view;
}

// The parts are held as weak references, which is why the methods below check each one before they
// use it.
void ComboView::SetParts(VorelText& numberText, VorelText& comboText, engine::ui::CanvasGroup& canvasGroup,
                         engine::ui::Image& backgroundImage) {
    _numberText = &numberText;
    _comboText = &comboText;
    _canvasGroup = &canvasGroup;
    _backgroundImage = &backgroundImage;
}

// Drops the sequence without asking for completion, unlike the other calls, so the callback of a
// running SlideOut does not act on a banner that is being destroyed.
void ComboView::OnDestroy() { _animationTween.Kill(); }

// ---- commands ----

void ComboView::Initialize() {
    // Both rectangles are looked up once and kept. After a move to another parent this has to run
    // again, or the bounds would still come from the old one.
    _rectTransform = engine::ui::RectTransform::Of(GetGameObject());
    _parentRectTransform = _rectTransform != nullptr ? _rectTransform->ParentRectTransform() : nullptr;
    HideInstant();
}

// Takes effect at the next Show or SetAnchoredPosition; a banner already on screen is not moved.
// Once set, these bounds replace the parent's rectangle for good.
void ComboView::SetSafeAreaBounds(engine::Rect bounds) {
    _safeAreaBounds = bounds;
    _hasSafeAreaBounds = true;
}

// Leaves _targetX alone, so a banner moved this way still slides out towards the x of its last
// Show plus MOVE_OFFSET_AMOUNT.
void ComboView::SetAnchoredPosition(engine::Vector2 position) {
    if (_rectTransform == nullptr) return;
    if (_hasSafeAreaBounds) {
        const engine::Vector2 size = _rectTransform->Size();
        const engine::Vector2 pivot = _rectTransform->Pivot();
        position.x = ClampAxis(position.x, _safeAreaBounds.x, _safeAreaBounds.width, size.x, pivot.x);
        position.y = ClampAxis(position.y, _safeAreaBounds.y, _safeAreaBounds.height, size.y, pivot.y);
    }
    _rectTransform->SetAnchoredPosition(position);
}

void ComboView::Show(int comboCount, int order) {
    // A running animation is finished first, so a slide-out ending now cannot hide this banner.
    _animationTween.Kill(true);
    if (VorelText* number = _numberText.Get()) number->SetText(std::to_string(comboCount));
    if (engine::ui::Image* background = _backgroundImage.Get(); background != nullptr && !_comboSprites.empty()) {
        // With four sprites last is 3, so order 7 shows badge 3 and a negative order shows badge
        // 0.
        const int last = static_cast<int>(_comboSprites.size()) - 1;
        background->SetSprite(_comboSprites[static_cast<size_t>(std::clamp(order, 0, last))]);
    }
    // Must come before GetMoveOffsetX, which adds its offset to _targetX; otherwise the slide
    // would start from the previous banner's place.
    _targetX = RightAlignedX();
    if (_rectTransform != nullptr) _rectTransform->SetAnchoredPositionX(GetMoveOffsetX());
    // Position and alpha are set before the object is activated, so no frame shows the banner at
    // its old place or fully opaque.
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(0.0f);
    GetGameObject().SetActive(true);
    if (_rectTransform == nullptr) return;

    _animationTween = engine::Tweens::CreateSequence();
    // The slide and the fade both start at zero; the fade is over after 0.2 s, halfway through the
    // slide, so the overshoot is seen at full opacity.
    _animationTween.Insert(0.0f,
                           engine::Tweens::AnchorPosX(*_rectTransform, _targetX, SLIDE_IN_DURATION).SetEase(SlideInCurve()));
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) {
        _animationTween.Insert(FADE_IN_DELAY, engine::Tweens::Fade(*group, 1.0f, FADE_IN_DURATION).SetEase(FADE_IN_EASE));
    }
    _animationTween.SetIgnoreTimeScale(true).SetLink(*this);
}

// If an earlier SlideOut still runs, completing it calls its callback before this one begins.
// Without a rectangle there is nothing to animate, and onComplete runs before this method returns.
void ComboView::SlideOut(std::function<void()> onComplete) {
    _animationTween.Kill(true);
    if (_rectTransform == nullptr) {
        GetGameObject().SetActive(false);
        if (onComplete) onComplete();
        return;
    }
    _animationTween = engine::Tweens::CreateSequence();
    // Completing a slide-in above has put the banner at its resting x, so the way out starts from
    // there.
    _animationTween.Insert(
        0.0f, engine::Tweens::AnchorPosX(*_rectTransform, GetMoveOffsetX(), SLIDE_OUT_DURATION).SetEase(engine::Ease::Linear));
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) {
        _animationTween.Insert(FADE_OUT_DELAY,
                               engine::Tweens::Fade(*group, 0.0f, FADE_OUT_DURATION).SetEase(engine::Ease::Linear));
    }
    // The banner is deactivated before onComplete runs, so a callback that calls Show again keeps
    // its new banner visible.
    _animationTween.SetIgnoreTimeScale(true).SetLink(*this).OnComplete([this, onComplete = std::move(onComplete)] {
        GetGameObject().SetActive(false);
        if (onComplete) onComplete();
    });
}

void ComboView::HideInstant() {
    _animationTween.Kill(true);
    GetGameObject().SetActive(false);
}

// ---- queries ----

bool ComboView::IsShown() const { return GetGameObject().ActiveSelf(); }

bool ComboView::IsAnimating() const { return _animationTween.IsActive(); }

engine::Vector2 ComboView::GetAnchoredPosition() const {
    return _rectTransform != nullptr ? _rectTransform->AnchoredPosition() : engine::Vector2{};
}

float ComboView::GetAlpha() const { return _canvasGroup.Get() != nullptr ? _canvasGroup->Alpha() : 1.0f; }

const std::string& ComboView::GetNumberText() const {
    // A static string, because the method returns a reference that must outlive the call.
    static const std::string empty;
    const VorelText* number = _numberText.Get();
    return number != nullptr ? number->GetText() : empty;
}

std::string ComboView::GetBackgroundSpriteName() const {
    const engine::ui::Image* background = _backgroundImage.Get();
    return background != nullptr ? background->GetSprite().Name() : std::string();
}

// The fallback puts the origin in the middle of the parent: a parent of 800 by 600 gives x -400, y
// -300, width 800 and height 600.
engine::Rect ComboView::GetActiveBounds() const {
    if (_hasSafeAreaBounds) return _safeAreaBounds;
    const engine::ui::RectTransform* parent = _parentRectTransform.Get();
    const engine::Vector2 size = parent != nullptr ? parent->Size() : engine::Vector2{};
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

// For bounds from -400 to 400, a size of 400 and a pivot of 0.5, the range is -200 to 200, so 350
// becomes 200. Bounds of 300 from -150 give low 50 and high -50, and the result is 0. That case
// must return early, since std::clamp is undefined when low exceeds high.
float ComboView::ClampAxis(float value, float boundsMin, float boundsSize, float size, float pivot) {
    const float low = boundsMin + size * pivot;
    const float high = boundsMin + boundsSize - size * (1.0f - pivot);
    if (low > high) return (low + high) * 0.5f;
    return std::clamp(value, low, high);
}

// Puts the right edge of the banner on the right edge of the bounds. With bounds from -540 to 540,
// a width of 400 and a pivot of 0.5 this gives 340. The slide then starts at 540, where the banner
// still reaches in to 340, so it is the fade that hides it there.
float ComboView::RightAlignedX() const {
    if (_rectTransform == nullptr) return 0.0f;
    const engine::Rect bounds = GetActiveBounds();
    const float width = _rectTransform->Size().x;
    const float pivot = _rectTransform->Pivot().x;
    const float low = bounds.x + width * pivot;
    const float high = bounds.x + bounds.width - width * (1.0f - pivot);
    return low > high ? (low + high) * 0.5f : high;
}
