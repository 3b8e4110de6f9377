/*
 * Builds a ribbon out of one body and two end images and poses it through an animator with three
 * sampled states. Create registers the coloured sprites, assembles the tree, sets the samplers and
 * leaves the object inactive. Show then dresses the images, activates the object and plays Appear;
 * PlayDisappear fades it out, and Hide returns it to Empty and deactivates it. The samplers write
 * the root's scale and the canvas group's alpha, so other changes to these are overwritten while a
 * state plays.
 */
#include "ApplicationScope/UI/Ribbon/RibbonView.h"

#include <algorithm>
#include <array>
#include <string>

#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace {
struct Palette {
    RibbonColor color;
    // Becomes part of the sprite names, so it has to differ from row to row.
    const char* name;
    engine::ui::Color fill;
};
constexpr std::array<Palette, 5> PALETTE = {{
    {RibbonColor::Blue, "blue", engine::ui::Color::FromBytes(64, 120, 220)},
    {RibbonColor::Green, "green", engine::ui::Color::FromBytes(70, 170, 90)},
    {RibbonColor::Orange, "orange", engine::ui::Color::FromBytes(240, 140, 40)},
    {RibbonColor::Purple, "purple", engine::ui::Color::FromBytes(140, 80, 200)},
    {RibbonColor::Red, "red", engine::ui::Color::FromBytes(220, 60, 70)},
}};

std::vector<RibbonColorSprites> RegisterColorSprites() {
    std::vector<RibbonColorSprites> sprites;
    for (const Palette& entry : PALETTE) {
        const std::string body = std::string("UI/ribbon_body_") + entry.name;
        const std::string end = std::string("UI/ribbon_end_") + entry.name;
        engine::ui::SpriteRecipe recipe;
        recipe.shape = engine::ui::SpriteShape::RoundedRect;
        recipe.fill = entry.fill;
        recipe.radius = 18.0f;
        // Sprites registered for an earlier ribbon are reused, yet the entry below is still added,
        // since each view holds its own list.
        if (!engine::ui::SpriteRegistry::Has(body)) engine::ui::SpriteRegistry::Register(body, {128, 96}, recipe);
        // Goes 30% of the way to black, so the ends are darker than the body: blue 64, 120, 220
        // becomes about 45, 84, 154.
        recipe.fill = engine::ui::Color::Lerp(entry.fill, engine::ui::Color::Black(), 0.3f);
        if (!engine::ui::SpriteRegistry::Has(end)) engine::ui::SpriteRegistry::Register(end, {64, 80}, recipe);
        sprites.push_back({entry.color, body, end});
    }
    return sprites;
}
}  // namespace

RibbonView& RibbonView::Create(engine::GameObject& parent, float width, float height) {
    engine::ui::RectTransform& rect = UIBuilder::CreateRect("Ribbon", parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {width, height});
    engine::GameObject& root = rect.GetGameObject();
    auto& view = root.AddComponent<RibbonView>();
    view._colorSprites = RegisterColorSprites();
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();

    // For height 100 an end is 70 wide and 80 high, its centre 17.5 inside the root's side and 18
    // below the middle. The body is 70 narrower than the root, 35 on either side, so an end that
    // reaches 52.5 inwards overlaps it by 17.5.
    const float endWidth = height * 0.7f;
    engine::ui::RectTransform& left =
        UIBuilder::CreateRect("EndLeft", root, {0.0f, 0.5f}, {endWidth * 0.25f, -height * 0.18f}, {endWidth, height * 0.8f});
    engine::ui::RectTransform& right =
        UIBuilder::CreateRect("EndRight", root, {1.0f, 0.5f}, {-endWidth * 0.25f, -height * 0.18f}, {endWidth, height * 0.8f});
    engine::ui::RectTransform& body = UIBuilder::CreateRect("Body", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {width - endWidth, height});
    view._endLeftImage = &UIBuilder::AddImage(left.GetGameObject(), "", engine::ui::Color::White());
    view._endRightImage = &UIBuilder::AddImage(right.GetGameObject(), "", engine::ui::Color::White());
    view._bodyImage = &UIBuilder::AddImage(body.GetGameObject(), "", engine::ui::Color::White());

    // The states pose the ribbon from their normalised time: it unrolls from the middle, and
    // fades and shrinks away.
    auto& animator = root.AddComponent<engine::ui::Animator>();
    // Weak, so the samplers do nothing once the rect or the group is destroyed.
    engine::WeakRef<engine::ui::RectTransform> pose = &rect;
    engine::WeakRef<engine::ui::CanvasGroup> fade = &group;
    animator.AddState(EMPTY_STATE_NAME, 0.1f, false, BASE_LAYER_INDEX);
    animator.AddState(APPEAR_STATE_NAME, APPEAR_LENGTH, false, BASE_LAYER_INDEX);
    animator.AddState(DISAPPEAR_STATE_NAME, DISAPPEAR_LENGTH, false, BASE_LAYER_INDEX);
    animator.SetStateSampler(EMPTY_STATE_NAME, [pose, fade](float) {
        if (auto* r = pose.Get()) r->SetLocalScale({0.0f, 1.0f, 1.0f});
        if (auto* g = fade.Get()) g->SetAlpha(0.0f);
    });
    animator.SetStateSampler(APPEAR_STATE_NAME, [pose, fade](float t) {
        // OutBack passes 1 before it settles, so the ribbon briefly stretches beyond its width;
        // the alpha below is clamped and is full after a third of the state.
        const float k = engine::Easing::Evaluate(engine::Ease::OutBack, std::clamp(t, 0.0f, 1.0f));
        if (auto* r = pose.Get()) r->SetLocalScale({k, 1.0f, 1.0f});
        if (auto* g = fade.Get()) g->SetAlpha(std::clamp(t * 3.0f, 0.0f, 1.0f));
    });
    animator.SetStateSampler(DISAPPEAR_STATE_NAME, [pose, fade](float t) {
        // k falls from 1 to 0: at t = 0.5 InSine gives about 0.29, so k is 0.71, the vertical
        // scale 0.88 and the alpha 0.71. The horizontal scale is set to 1 in case Appear was cut
        // short.
        const float k = 1.0f - engine::Easing::Evaluate(engine::Ease::InSine, std::clamp(t, 0.0f, 1.0f));
        if (auto* r = pose.Get()) r->SetLocalScale({1.0f, 0.6f + 0.4f * k, 1.0f});
        if (auto* g = fade.Get()) g->SetAlpha(k);
    });
    animator.SetDefaultState(EMPTY_STATE_NAME, BASE_LAYER_INDEX);
    view._animator = &animator;
    view.ApplyColor();
    root.SetActive(false);
    return view;
}

engine::ui::Animator* RibbonView::GetAnimator() const { return _animator.Get(); }
engine::ui::Image* RibbonView::BodyImage() const { return _bodyImage.Get(); }

void RibbonView::ApplyColor() {
    auto it = std::find_if(_colorSprites.begin(), _colorSprites.end(),
                           [this](const RibbonColorSprites& entry) { return entry.Color == _color; });
    if (it == _colorSprites.end()) return;
    if (engine::ui::Image* body = _bodyImage.Get()) body->SetSprite(it->BodySprite);
    if (engine::ui::Image* left = _endLeftImage.Get()) left->SetSprite(it->EndSprite);
    if (engine::ui::Image* right = _endRightImage.Get()) right->SetSprite(it->EndSprite);
}

void RibbonView::SetColor(RibbonColor color) {
    _color = color;
    ApplyColor();
}

void RibbonView::PlayState(const char* state) {
    engine::ui::Animator* animator = _animator.Get();
    if (animator == nullptr) return;
    // From its start, evaluated now: the state's first frame applies at once.
    animator->Play(state, BASE_LAYER_INDEX, 0.0f);
    animator->Advance(0.0f);
}

void RibbonView::Show() {
    // Picks up a list handed over by SetColorSprites, which does not touch the images itself.
    ApplyColor();
    GetGameObject().SetActive(true);
    PlayState(APPEAR_STATE_NAME);
}

void RibbonView::PlayDisappear() { PlayState(DISAPPEAR_STATE_NAME); }

void RibbonView::Reset() {
    // An inactive ribbon keeps its old pose; that does not show later, because Show plays Appear
    // from time 0, which sets scale and alpha anew.
    if (GetGameObject().ActiveInHierarchy()) PlayState(EMPTY_STATE_NAME);
}

void RibbonView::Hide() {
    // Has to run while the object is still active; after the deactivation it would skip the Empty
    // state.
    Reset();
    GetGameObject().SetActive(false);
}
