/*
 * Builds and drives a small picture of cartoon hands that pops in with a burst of star particles.
 * The helpers register the sprites and assemble hands and stars from image parts; CreateInstance
 * puts three such pictures and a shine under one root, passes them to the view through SetParts,
 * initializes it and leaves the root inactive. Show clears the last state, picks a picture at
 * random, tweens its scale and restarts the particles, while Hide stops the tween and switches the
 * root off. The parts are held by weak reference, so they are checked before use.
 */
#include "GameplayScope/UI/Expressions/HandGesturesView.h"

#include <array>
#include <string>

#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"

namespace {

using engine::ui::Color;
using engine::ui::RectTransform;

constexpr const char* PALM_SPRITE = "expression_hand_palm";
constexpr const char* FINGER_SPRITE = "expression_hand_finger";
constexpr const char* STAR_SPRITE = "expression_hand_star";
constexpr const char* SHINE_SPRITE = "expression_hand_shine";
constexpr float SHINE_SIZE = 360.0f;
constexpr float PARTICLE_SIZE = 28.0f;    // canvas units
constexpr float PARTICLE_SPEED = 260.0f;  // canvas units a second

// The name is the key: a sprite already registered under it is kept, and the size and colours
// passed here are then ignored.
void RegisterRoundedRect(const char* name, engine::Vector2 size, float radius, Color fill, Color rim, float outline) {
    if (engine::ui::SpriteRegistry::Has(name)) return;
    engine::ui::SpriteRecipe recipe;
    recipe.shape = engine::ui::SpriteShape::RoundedRect;
    recipe.fill = fill;
    recipe.secondary = rim;
    recipe.radius = radius;
    recipe.outline = outline;
    engine::ui::SpriteRegistry::Register(name, size, recipe);
}

void RegisterHandSprites() {
    const Color skin = Color::FromBytes(255, 206, 140);
    const Color rim = Color::FromBytes(205, 128, 62);
    RegisterRoundedRect(PALM_SPRITE, {100.0f, 105.0f}, 42.0f, skin, rim, 5.0f);
    RegisterRoundedRect(FINGER_SPRITE, {26.0f, 70.0f}, 13.0f, skin, rim, 4.0f);
    if (!engine::ui::SpriteRegistry::Has(STAR_SPRITE)) {
        engine::ui::SpriteRecipe star;
        star.shape = engine::ui::SpriteShape::Glyph;
        star.glyph = "\u2605";
        star.fill = Color::FromBytes(255, 235, 59);
        engine::ui::SpriteRegistry::Register(STAR_SPRITE, {64.0f, 64.0f}, star);
    }
    if (!engine::ui::SpriteRegistry::Has(SHINE_SPRITE)) {
        engine::ui::SpriteRecipe shine;
        shine.shape = engine::ui::SpriteShape::Circle;
        shine.fill = Color(1.0f, 0.86f, 0.35f, 0.5f);
        engine::ui::SpriteRegistry::Register(SHINE_SPRITE, {SHINE_SIZE, SHINE_SIZE}, shine);
    }
}

RectTransform& AddPart(engine::GameObject& parent, const char* name, const char* sprite, engine::Vector2 position,
                       engine::Vector2 size, float rotation) {
    engine::GameObject& object = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    rect.SetLocalRotationZ(rotation);
    auto& image = object.AddComponent<engine::ui::Image>();
    image.SetSprite(sprite);
    image.SetRaycastTarget(false);
    return rect;
}

// An open cartoon hand, fingers up and thumb on the left; mirrored it is the other hand.
void AddHand(engine::GameObject& picture, const char* name, engine::Vector2 position, float rotation, bool mirrored) {
    engine::GameObject& hand = engine::GameObject::CreateWith<RectTransform>(name, &picture);
    auto& rect = static_cast<RectTransform&>(hand.GetTransform());
    rect.SetSizeDelta({130.0f, 170.0f});
    rect.SetAnchoredPosition(position);
    rect.SetLocalRotationZ(rotation);
    // Mirroring the hand's own object flips its parts together: the thumb laid out at x = -52
    // lands at 52, on the right.
    if (mirrored) rect.SetLocalScale({-1.0f, 1.0f, 1.0f});
    const float fingerX[] = {-36.0f, -12.0f, 12.0f, 36.0f};
    const float fingerHeight[] = {60.0f, 70.0f, 67.0f, 56.0f};
    for (int i = 0; i < 4; ++i) {
        // With centred pivots the finger's lower end stays at y = 20 whatever its height: 60 high
        // gives centre 50 and a span of 20 to 80, 70 high gives centre 55 and a span of 20 to 90.
        // The palm reaches up to 34.5, so each finger root overlaps it by 14.5.
        AddPart(hand, "Finger", FINGER_SPRITE, {fingerX[i], 28.0f + fingerHeight[i] * 0.5f - 8.0f}, {26.0f, fingerHeight[i]},
                0.0f);
    }
    AddPart(hand, "Thumb", FINGER_SPRITE, {-52.0f, -8.0f}, {26.0f, 58.0f}, 42.0f);
    // Added after the fingers and thumb so that it comes later among the siblings and covers their
    // lower ends.
    AddPart(hand, "Palm", PALM_SPRITE, {0.0f, -18.0f}, {100.0f, 105.0f}, 0.0f);
}

void AddStar(engine::GameObject& picture, engine::Vector2 position, float size, float rotation) {
    AddPart(picture, "Star", STAR_SPRITE, position, {size, size}, rotation);
}

engine::GameObject& AddPicture(engine::GameObject& root, const char* name) {
    engine::GameObject& picture = engine::GameObject::CreateWith<RectTransform>(name, &root);
    static_cast<RectTransform&>(picture.GetTransform()).SetSizeDelta({400.0f, 200.0f});
    return picture;
}

}  // namespace

// ---- template ----

void HandGesturesView::RegisterTemplate() {
    RegisterHandSprites();
    if (TemplateRegistry::Has(TEMPLATE_PATH)) return;
    TemplateRegistry::RegisterInstance<HandGesturesView>(TEMPLATE_PATH);
}

// Builds the whole object tree in code and returns it inactive; Show is what turns it on. The
// sprites are registered here as well, so a direct call does not depend on RegisterTemplate.
HandGesturesView& HandGesturesView::CreateInstance(engine::GameObject* parent) {
    RegisterHandSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>("HandGestures", parent);
    static_cast<RectTransform&>(root.GetTransform()).SetSizeDelta({400.0f, 200.0f});

    engine::GameObject& shineObject = engine::GameObject::CreateWith<RectTransform>("ShineEffect", &root);
    auto& shineRect = static_cast<RectTransform&>(shineObject.GetTransform());
    shineRect.SetSizeDelta({SHINE_SIZE, SHINE_SIZE * 0.62f});
    auto& glow = shineObject.AddComponent<engine::ui::Image>();
    glow.SetSprite(SHINE_SPRITE);
    glow.SetRaycastTarget(false);
    auto& particles = shineObject.AddComponent<engine::ui::ParticleSystem>();
    // Show starts the burst itself, after it has set sizes and speeds for the current scale.
    particles.SetPlayOnAwake(false);
    particles.SetLoop(false);
    particles.SetDuration(0.5f);
    // With a steady rate of zero and looping off, the particles come from the single burst of 14
    // at time zero.
    particles.SetRateOverTime(0.0f);
    particles.SetBursts({{0.0f, 14}});
    particles.SetStartLifetime(0.45f, 0.8f);
    particles.SetStartColor(Color::FromBytes(255, 241, 118));
    particles.SetEndSizeFactor(0.2f);
    particles.SetEmitAngle(360.0f);
    particles.SetParticleSprite(STAR_SPRITE);

    // The order of this list is what ShownPictureIndex reports: 0 for the clap, 1 for the cheer, 2
    // for the wave.
    std::vector<engine::GameObject*> pictures;
    // Two hands meeting in a clap.
    engine::GameObject& clap = AddPicture(root, "Clap");
    AddHand(clap, "LeftHand", {-62.0f, 0.0f}, -22.0f, false);
    AddHand(clap, "RightHand", {62.0f, 0.0f}, 22.0f, true);
    AddStar(clap, {0.0f, 105.0f}, 54.0f, 0.0f);
    pictures.push_back(&clap);
    // Both hands raised in a cheer.
    engine::GameObject& cheer = AddPicture(root, "Cheer");
    AddHand(cheer, "LeftHand", {-130.0f, 0.0f}, 16.0f, false);
    AddHand(cheer, "RightHand", {130.0f, 0.0f}, -16.0f, true);
    AddStar(cheer, {0.0f, 40.0f}, 70.0f, 0.0f);
    pictures.push_back(&cheer);
    // One hand waving between two stars.
    engine::GameObject& wave = AddPicture(root, "Wave");
    AddStar(wave, {-130.0f, 40.0f}, 62.0f, 12.0f);
    AddHand(wave, "Hand", {0.0f, 0.0f}, -12.0f, true);
    AddStar(wave, {130.0f, 40.0f}, 62.0f, -12.0f);
    pictures.push_back(&wave);

    auto& view = root.AddComponent<HandGesturesView>();
    // SetParts has to come before Initialize, whose HideAll walks the stored pictures; with an
    // empty list all three would stay active.
    view.SetParts(std::move(pictures), shineObject, particles);
    view.Initialize();
    root.SetActive(false);
    return view;
}

void HandGesturesView::SetParts(std::vector<engine::GameObject*> handGestures, engine::GameObject& shineEffectObject,
                                engine::ui::ParticleSystem& shineEffectParticle) {
    _handGestures.clear();
    for (engine::GameObject* picture : handGestures) _handGestures.emplace_back(picture);
    _shineEffectObject = &shineEffectObject;
    _shineEffectParticle = &shineEffectParticle;
}

void HandGesturesView::OnDestroy() { _popTween.Kill(); }

// ---- commands ----

void HandGesturesView::Initialize() {
    // Cached for the two position methods, which fall back to the plain local position while this
    // is null.
    _rectTransform = engine::ui::RectTransform::Of(GetGameObject());
    HideAll();
}

void HandGesturesView::Show() {
    // Without this a second Show could leave the earlier picture visible beside the new one.
    HideAll();
    GetGameObject().SetActive(true);
    if (!_handGestures.empty()) {
        // The result indexes the vector unchecked, so this relies on Range leaving out its upper
        // bound: three pictures give 0, 1 or 2.
        const int index = engine::Random::Range(0, static_cast<int>(_handGestures.size()));
        if (engine::GameObject* picture = _handGestures[static_cast<size_t>(index)].Get()) {
            picture->SetActive(true);
            // An earlier pop may still be running on this picture; it has to stop before the start
            // scale is set, or two tweens would write the same scale.
            _popTween.Kill();
            picture->GetTransform().SetLocalScale({0.2f, 0.2f, 1.0f});
            _popTween = engine::Tweens::Scale(picture->GetTransform(), 1.0f, POP_DURATION).SetEase(engine::Ease::OutBack);
        }
    }
    if (engine::GameObject* shine = _shineEffectObject.Get()) {
        shine->SetActive(true);
        if (engine::ui::ParticleSystem* particles = _shineEffectParticle.Get()) {
            // The particles live in world space: size them to this layer's scale.
            const float scale = shine->GetTransform().LossyScale().x;
            // At a layer scale of 0.5 the stars start between 14 and 22.4 units in size and
            // between 78 and 130 units a second in speed.
            particles->SetStartSize(PARTICLE_SIZE * scale, PARTICLE_SIZE * 1.6f * scale);
            particles->SetStartSpeed(PARTICLE_SPEED * 0.6f * scale, PARTICLE_SPEED * scale);
            // Drops particles left from the last burst so that a quick repeat starts afresh.
            particles->Clear();
            particles->Play();
        }
    }
}

// The chosen picture keeps its own active flag, so ShownPictureIndex still returns it after Hide;
// the next Show or HideAll clears it.
void HandGesturesView::Hide() {
    _popTween.Kill();
    GetGameObject().SetActive(false);
}

void HandGesturesView::HideAll() {
    for (const auto& ref : _handGestures) {
        if (engine::GameObject* picture = ref.Get()) picture->SetActive(false);
    }
    if (engine::GameObject* shine = _shineEffectObject.Get()) shine->SetActive(false);
}

void HandGesturesView::SetAnchoredPosition(engine::Vector2 position) {
    if (_rectTransform != nullptr) {
        _rectTransform->SetAnchoredPosition(position);
    } else {
        GetTransform().SetLocalPosition(position);
    }
}

// ---- queries ----

bool HandGesturesView::IsVisible() const { return GetGameObject().ActiveSelf(); }

// Looks at each picture's own flag, not at whether the root is active; pictures that no longer
// exist are passed over.
int HandGesturesView::ShownPictureIndex() const {
    for (size_t i = 0; i < _handGestures.size(); ++i) {
        if (const engine::GameObject* picture = _handGestures[i].Get(); picture != nullptr && picture->ActiveSelf()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

engine::Vector2 HandGesturesView::GetAnchoredPosition() const {
    if (_rectTransform != nullptr) return _rectTransform->AnchoredPosition();
    const engine::Vector3 local = GetTransform().LocalPosition();
    return {local.x, local.y};
}
