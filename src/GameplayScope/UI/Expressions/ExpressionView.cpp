/*
 * Builds the praise ribbon in code and animates it by computed poses. CreateInstance assembles the
 * object tree and passes its parts to SetParts, which ties each animator state to a pose function;
 * Initialize then caches the clip lengths. For a request, OnShow must run before Show, because it
 * sets the text, the sprites and the win flag that picks the state. From there the animator drives
 * PoseIntro or PoseOutro, and both draw through SetPose, which applies the fit scale. The end of a
 * clip does not deactivate the ribbon; the owner has to call Hide.
 */
#include "GameplayScope/UI/Expressions/ExpressionView.h"

#include <algorithm>
#include <array>

#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::Color;
using engine::ui::RectTransform;

// Clip lengths of the built-in ribbon, seconds.
constexpr float INTRO_LENGTH = 1.6f;
constexpr float OUTRO_LENGTH = 0.25f;
// Keep equal to INTRO_LENGTH: Initialize caches the intro's length alone, and PoseIntro uses it
// for the win state too. At 2.0 s here, the 0.16 s pop would end at normalised time 0.1 and so
// take 0.2 s.
constexpr float LEVEL_WIN_LENGTH = 1.6f;
// Shares of the intro: the pop in, the settle, and the fade at its end.
constexpr float POP_SECONDS = 0.16f;
constexpr float SETTLE_SECONDS = 0.14f;
constexpr float FADE_SECONDS = 0.2f;

constexpr engine::Vector2 RIBBON_SIZE{760.0f, 170.0f};
constexpr engine::Vector2 BODY_SIZE{640.0f, 150.0f};
constexpr engine::Vector2 END_SIZE{160.0f, 118.0f};
// The ends tuck under the body's sides: an end spans 335 - 80 = 255 to 415 from the centre, while
// the body reaches 320, so they overlap by 65 units.
constexpr float END_X = 335.0f;
constexpr float END_Y = -16.0f;
constexpr engine::Vector2 SHADOW_SIZE{780.0f, 150.0f};
constexpr float SHADOW_Y = -18.0f;
constexpr float HEADER_FONT_SIZE = 84.0f;
constexpr const char* SHADOW_SPRITE = "expression_ribbon_shadow";

// The name is the suffix of both sprite names, and ExpressionVisualData::Default builds its sprite
// names from the same suffixes, so a rename has to be made in both places.
struct RibbonLook {
    const char* name;
    Color body;
    Color rim;
    Color end;
};

// Each praise has its own colour; the win praise is gold.
constexpr std::array<RibbonLook, 6> RIBBON_LOOKS = {{
    {"nice", Color::FromBytes(76, 175, 80), Color::FromBytes(165, 230, 140), Color::FromBytes(46, 125, 50)},
    {"great", Color::FromBytes(33, 150, 243), Color::FromBytes(144, 202, 249), Color::FromBytes(21, 101, 192)},
    {"perfect", Color::FromBytes(156, 39, 176), Color::FromBytes(216, 150, 235), Color::FromBytes(106, 27, 154)},
    {"fantastic", Color::FromBytes(255, 145, 0), Color::FromBytes(255, 214, 120), Color::FromBytes(216, 96, 0)},
    {"incredible", Color::FromBytes(233, 30, 99), Color::FromBytes(248, 160, 190), Color::FromBytes(173, 20, 87)},
    {"well_done", Color::FromBytes(255, 193, 7), Color::FromBytes(255, 236, 150), Color::FromBytes(230, 140, 0)},
}};

// A name that is already registered keeps its sprite, which lets the callers below run any number
// of times.
void RegisterSprite(const std::string& name, engine::Vector2 size, engine::ui::SpriteRecipe recipe,
                    engine::ui::SpriteBorder border = {}) {
    if (!engine::ui::SpriteRegistry::Has(name)) engine::ui::SpriteRegistry::Register(name, size, std::move(recipe), border);
}

// The images are sliced, so each border must cover the rounded corner or stretching would distort
// it. The body needs radius 40 + outline 8 = 48 and the ends 26 + 5 = 31, within their 32. The
// 200-wide body sprite can then fill 640 units.
void RegisterRibbonSprites() {
    for (const RibbonLook& look : RIBBON_LOOKS) {
        engine::ui::SpriteRecipe body;
        body.shape = engine::ui::SpriteShape::RoundedRect;
        body.fill = look.body;
        body.secondary = look.rim;
        body.radius = 40.0f;
        body.outline = 8.0f;
        RegisterSprite(std::string("expression_ribbon_body_") + look.name, {200.0f, 150.0f}, body, {48, 48, 48, 48});
        engine::ui::SpriteRecipe end;
        end.shape = engine::ui::SpriteShape::RoundedRect;
        end.fill = look.end;
        end.secondary = look.body;
        end.radius = 26.0f;
        end.outline = 5.0f;
        RegisterSprite(std::string("expression_ribbon_end_") + look.name, {END_SIZE.x, END_SIZE.y}, end, {32, 32, 32, 32});
    }
    engine::ui::SpriteRecipe shadow;
    shadow.shape = engine::ui::SpriteShape::RoundedRect;
    shadow.fill = Color(0.0f, 0.0f, 0.0f, 0.28f);
    shadow.radius = 44.0f;
    RegisterSprite(SHADOW_SPRITE, {200.0f, 150.0f}, shadow, {48, 48, 48, 48});
}

RectTransform& AddRect(const char* name, engine::GameObject& parent, engine::Vector2 size, engine::Vector2 position) {
    engine::GameObject& object = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::ui::Image& AddImage(const char* name, engine::GameObject& parent, engine::Vector2 size, engine::Vector2 position) {
    RectTransform& rect = AddRect(name, parent, size, position);
    auto& image = rect.GetGameObject().AddComponent<engine::ui::Image>();
    image.SetType(engine::ui::ImageType::Sliced);
    image.SetRaycastTarget(false);
    return image;
}

// Without wrapping, a long translation stays on one line and auto-sizing may shrink it from 84
// down to 36 to fit the body less its margins.
engine::ui::Text& AddHeaderText(const char* name, engine::GameObject& parent, engine::Vector2 offset, Color color) {
    RectTransform& rect = AddRect(name, parent, {BODY_SIZE.x - 60.0f, BODY_SIZE.y - 24.0f}, offset);
    auto& text = rect.GetGameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(HEADER_FONT_SIZE);
    text.SetAutoSize(true);
    text.SetFontSizeMin(36.0f);
    text.SetFontSizeMax(HEADER_FONT_SIZE);
    text.SetFontWeight(800);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetWordWrapping(false);
    text.SetColor(color);
    text.SetRaycastTarget(false);
    return text;
}

// Holds t within 0 to 1, so callers may pass a share that runs past the end.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

// ---- template ----

void ExpressionView::RegisterTemplate() {
    // Comes before the early return, so the sprites get registered even when the template is
    // already there.
    RegisterRibbonSprites();
    if (TemplateRegistry::Has(TEMPLATE_PATH)) return;
    TemplateRegistry::RegisterInstance<ExpressionView>(TEMPLATE_PATH);
}

ExpressionView& ExpressionView::CreateInstance(engine::GameObject* parent) {
    RegisterRibbonSprites();
    engine::GameObject& root = engine::GameObject::CreateWith<RectTransform>("ExpressionView", parent);
    auto& rootRect = static_cast<RectTransform&>(root.GetTransform());
    rootRect.SetSizeDelta(RIBBON_SIZE);
    // One group lets SetPose fade the whole ribbon with a single alpha.
    auto& group = root.AddComponent<engine::ui::CanvasGroup>();
    group.SetBlocksRaycasts(false);
    group.SetInteractable(false);

    auto& animator = root.AddComponent<engine::ui::Animator>();
    animator.AddState(PLAY_STATE_NAME, INTRO_LENGTH, false, BASE_LAYER_INDEX);
    animator.AddState(EXIT_STATE_NAME, OUTRO_LENGTH, false, BASE_LAYER_INDEX);
    animator.AddState(LEVEL_WIN_STATE_NAME, LEVEL_WIN_LENGTH, false, BASE_LAYER_INDEX);

    engine::ui::Image& shadow = AddImage("Shadow", root, SHADOW_SIZE, {0.0f, SHADOW_Y});
    shadow.SetSprite(SHADOW_SPRITE);
    engine::ui::Image& endLeft = AddImage("RibbonEndLeft", root, END_SIZE, {-END_X, END_Y});
    engine::ui::Image& endRight = AddImage("RibbonEndRight", root, END_SIZE, {END_X, END_Y});
    // Mirrored, because OnShow gives both ends the same sprite.
    endRight.GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    engine::ui::Image& body = AddImage("RibbonBody", root, BODY_SIZE, {0.0f, 0.0f});

    // A dark copy below the white text keeps it readable on the light ribbons.
    engine::ui::Text& textShadow = AddHeaderText("HeaderTextShadow", root, {4.0f, -6.0f}, Color(0.0f, 0.0f, 0.0f, 0.45f));
    engine::ui::Text& text = AddHeaderText("HeaderText", root, {0.0f, 0.0f}, Color::White());
    // Both texts join one VorelText, since OnShow sets the header through that component alone.
    auto& header = text.GetGameObject().AddComponent<VorelText>();
    header.AddText(text);
    header.AddText(textShadow);

    auto& view = root.AddComponent<ExpressionView>();
    view.SetParts(animator, header, static_cast<RectTransform&>(shadow.GetTransform()), body, endLeft, endRight, group);
    root.SetActive(false);
    return view;
}

// Parts are held as weak references, so each later use checks for null. The samplers capture this,
// which relies on the animator and the view sharing one root object. Intro and win share
// PoseIntro, which tells them apart by _isLevelWin.
void ExpressionView::SetParts(engine::ui::Animator& animator, VorelText& headerText, engine::ui::RectTransform& shadow,
                              engine::ui::Image& body, engine::ui::Image& endLeft, engine::ui::Image& endRight,
                              engine::ui::CanvasGroup& group) {
    _animator = &animator;
    _headerText = &headerText;
    _shadowImageRectTransform = &shadow;
    _ribbonBodyImage = &body;
    _ribbonEndLeftImage = &endLeft;
    _ribbonEndRightImage = &endRight;
    _canvasGroup = &group;
    animator.SetStateSampler(PLAY_STATE_NAME, [this](float t) { PoseIntro(t); });
    animator.SetStateSampler(LEVEL_WIN_STATE_NAME, [this](float t) { PoseIntro(t); });
    animator.SetStateSampler(EXIT_STATE_NAME, [this](float t) { PoseOutro(t); });
}

// ---- lifecycle ----

void ExpressionView::Initialize(const ExpressionVisualData& expressionVisualData) {
    _rectTransform = engine::ui::RectTransform::Of(GetGameObject());
    _expressionVisualData = expressionVisualData;
    _cachedDisplayDuration = ReadClipLength(PLAY_STATE_NAME);
    _cachedExitDuration = ReadClipLength(EXIT_STATE_NAME);
    Hide();
}

// Plays the state briefly to learn its length, so it belongs in setup and not while a ribbon is
// showing. A lost animator, an unknown state or a length of zero or less logs a warning and gives
// the 1 s fallback, for the exit as well.
float ExpressionView::ReadClipLength(const char* stateName) const {
    engine::ui::Animator* animator = _animator.Get();
    if (animator != nullptr && animator->HasState(stateName)) {
        // The animator reports a state's length only while it plays it.
        animator->Play(stateName, BASE_LAYER_INDEX, 0.0f);
        const float length = animator->GetCurrentAnimatorStateInfo(BASE_LAYER_INDEX).length;
        animator->Rebind();
        if (length > 0.0f) return length;
    }
    TavrixLog::WarningLog("Expression Animation Clip Not Found", LOG_TAG);
    return FALLBACK_DISPLAY_DURATION;
}

// ---- commands ----

void ExpressionView::OnShow(const ExpressionViewOpenData& data) {
    // Read later by Show to pick the state and by PoseIntro to pick the peak. ShouldShow is not
    // looked at here; that decision stays with the caller.
    _isLevelWin = data.ExpressionType == ExpressionType::WellDone;
    if (const ExpressionVisualEntry* entry = _expressionVisualData.GetExpressionVisualByType(data.ExpressionType)) {
        if (auto* body = _ribbonBodyImage.Get()) body->SetSprite(entry->RibbonBodySprite);
        if (auto* left = _ribbonEndLeftImage.Get()) left->SetSprite(entry->RibbonEndSprite);
        if (auto* right = _ribbonEndRightImage.Get()) right->SetSprite(entry->RibbonEndSprite);
    }
    // Without an entry the ribbon keeps its last look; the text still says the right thing.
    if (VorelText* header = _headerText.Get()) header->SetText(LocalizationSystem::Localize(data.LocalizationKey));
}

void ExpressionView::Show() {
    GetGameObject().SetActive(true);
    if (engine::ui::Animator* animator = _animator.Get()) {
        animator->PlayInFixedTime(_isLevelWin ? LEVEL_WIN_STATE_NAME : PLAY_STATE_NAME, BASE_LAYER_INDEX, 0.0f);
    } else {
        // With no animator no sampler runs, so full size and opacity are set by hand.
        SetPose(1.0f, 1.0f);
    }
}

// The current scale already contains the fit scale, and SetPose will multiply it in again, so it
// is divided out first; the fit scale must not be zero. At fit 0.6 a fully shown ribbon stands at
// 0.6, giving a start of 1.0, and the exit then draws from 0.6 down to 0.75 * 0.6 = 0.45.
void ExpressionView::PlayExitAnimation() {
    GetGameObject().SetActive(true);
    // The exit starts from wherever the ribbon stands, so a ribbon cut short does not jump.
    _exitStartScale = GetTransform().LocalScale().x / _fitScale;
    _exitStartAlpha = _canvasGroup.Get() != nullptr ? _canvasGroup->Alpha() : 1.0f;
    if (engine::ui::Animator* animator = _animator.Get()) {
        animator->PlayInFixedTime(EXIT_STATE_NAME, BASE_LAYER_INDEX, 0.0f);
    }
}

void ExpressionView::Hide() { GetGameObject().SetActive(false); }

// Falls back to the local position until Initialize has found the RectTransform;
// GetAnchoredPosition makes the same choice, so the two agree.
void ExpressionView::SetAnchoredPosition(engine::Vector2 position) {
    if (_rectTransform != nullptr) {
        _rectTransform->SetAnchoredPosition(position);
    } else {
        GetTransform().SetLocalPosition(position);
    }
}

// ---- queries ----

bool ExpressionView::IsVisible() const { return GetGameObject().ActiveSelf(); }

engine::Vector2 ExpressionView::GetAnchoredPosition() const {
    if (_rectTransform != nullptr) return _rectTransform->AnchoredPosition();
    const engine::Vector3 local = GetTransform().LocalPosition();
    return {local.x, local.y};
}

// Takes the shadow's lower edge relative to its anchor and flips the sign. With a centred pivot
// the built-in shadow gives -(-18 - 150 * 0.5) = 93. The fit scale is not included.
float ExpressionView::GetShadowBottomEdgeOffset() const {
    const engine::ui::RectTransform* shadow = _shadowImageRectTransform.Get();
    if (shadow == nullptr) return 0.0f;
    return -(shadow->AnchoredPosition().y - shadow->Height() * shadow->Pivot().y);
}

// The static string keeps the returned reference valid when the header is gone.
const std::string& ExpressionView::GetHeaderText() const {
    static const std::string empty;
    const VorelText* header = _headerText.Get();
    return header != nullptr ? header->GetText() : empty;
}

std::string ExpressionView::GetBodySpriteName() const {
    const auto* body = _ribbonBodyImage.Get();
    return body != nullptr ? body->GetSprite().Name() : std::string();
}

std::string ExpressionView::GetEndSpriteName() const {
    const auto* end = _ribbonEndLeftImage.Get();
    return end != nullptr ? end->GetSprite().Name() : std::string();
}

engine::ui::Animator* ExpressionView::GetAnimator() const { return _animator.Get(); }

// ---- poses ----

void ExpressionView::PoseIntro(float normalizedTime) {
    // The win state lasts as long as the intro, so one length serves both.
    const float length = std::max(_cachedDisplayDuration, 0.01f);
    const float seconds = normalizedTime * length;
    const float peak = _isLevelWin ? 1.18f : 1.1f;
    // With the 1.6 s intro the ribbon pops in until 0.16 s, settles to normal size by 0.30 s,
    // holds until 1.4 s and then fades. The phases are tested in this order, so the clip must be
    // longer than 0.5 s for all of them to play in full.
    if (seconds < POP_SECONDS) {
        const float t = seconds / POP_SECONDS;
        // Opacity runs 1.6 times faster than scale: it is full at t = 0.625, which is 0.1 s, while
        // the ribbon is still growing.
        SetPose(Lerp(0.35f, peak, t), Lerp(0.0f, 1.0f, t * 1.6f));
    } else if (seconds < POP_SECONDS + SETTLE_SECONDS) {
        SetPose(Lerp(peak, 1.0f, (seconds - POP_SECONDS) / SETTLE_SECONDS), 1.0f);
    } else if (seconds > length - FADE_SECONDS) {
        const float t = (seconds - (length - FADE_SECONDS)) / FADE_SECONDS;
        SetPose(Lerp(1.0f, 0.92f, t), Lerp(1.0f, 0.0f, t));
    } else {
        SetPose(1.0f, 1.0f);
    }
}

// Starts from the values PlayExitAnimation captured. From a full pose, halfway through gives scale
// 0.875 and alpha 0.5.
void ExpressionView::PoseOutro(float normalizedTime) {
    SetPose(Lerp(_exitStartScale, 0.75f, normalizedTime), Lerp(_exitStartAlpha, 0.0f, normalizedTime));
}

// Poses pass scales without the fit share, which is applied here alone. A new fit scale therefore
// shows from the next pose on.
void ExpressionView::SetPose(float scale, float alpha) {
    GetTransform().SetLocalScale({scale * _fitScale, scale * _fitScale, 1.0f});
    if (engine::ui::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(alpha);
}
