/*
 * Shows a localized loading label over a row of sticks whose brightness runs in an endless loop.
 * Create gives the sticks stepped alphas, Initialize records them and hides the view, and each
 * loop adds its progress to the recorded values. Create, Initialize and then Show is the order
 * needed, as Show and Hide both work from the recorded alphas.
 */
#include "MainMenuScope/UI/FortuneWheelPanel/LoadingRewardedView.h"

#include <string>

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr engine::ui::Color STICK_COLOR = engine::ui::Color::FromBytes(255, 214, 92);
constexpr engine::ui::Color TEXT_COLOR = engine::ui::Color::FromBytes(255, 246, 224);
constexpr float STICK_SPACING = 44.0f;
}  // namespace

LoadingRewardedView& LoadingRewardedView::Create(engine::GameObject& parent, engine::Vector2 position) {
    engine::ui::RectTransform& root =
        UIBuilder::CreateRect("LoadingRewardedView", parent, {0.5f, 0.5f}, position, {560.0f, 190.0f});
    auto& view = root.GetGameObject().AddComponent<LoadingRewardedView>();
    engine::ui::RectTransform& text =
        UIBuilder::CreateRect("Text", root.GetGameObject(), {0.5f, 1.0f}, {0.0f, -50.0f}, {560.0f, 90.0f});
    view._text.Reset(&WidgetBuilder::AddLabel(text.GetGameObject(), 56.0f, TEXT_COLOR));
    for (int i = 0; i < STICK_COUNT; ++i) {
        // Centres the row on the parent: five sticks stand at -88, -44, 0, 44 and 88.
        const float x = (static_cast<float>(i) - (STICK_COUNT - 1) / 2.0f) * STICK_SPACING;
        engine::ui::RectTransform& stick =
            UIBuilder::CreateRect("Stick" + std::to_string(i), root.GetGameObject(), {0.5f, 0.0f}, {x, 45.0f}, {24.0f, 60.0f});
        UIBuilder::AddImage(stick.GetGameObject(), UIBuilder::PILL_SPRITE, STICK_COLOR);
        // Each stick has its own group so its alpha can move alone; they start at 1.0, 0.8, 0.6,
        // 0.4 and 0.2.
        auto& group = stick.GetGameObject().AddComponent<engine::ui::CanvasGroup>();
        // Staggered, so the highlight travels along the row.
        group.SetAlpha(1.0f - static_cast<float>(i) / STICK_COUNT);
        view._sticks[static_cast<size_t>(i)].Reset(&group);
    }
    return view;
}

void LoadingRewardedView::Initialize() {
    for (size_t i = 0; i < _sticks.size(); ++i) {
        if (engine::ui::CanvasGroup* stick = _sticks[i].Get()) _initialAlphas[i] = stick->Alpha();
    }
    // Comes after the recording because Hide writes the recorded alphas back; hiding first would
    // set the sticks to zero and then record that.
    Hide();
}

void LoadingRewardedView::Show() {
    GetGameObject().SetActive(true);
    if (VorelText* text = _text.Get()) text->SetText(LocalizationSystem::Localize("id_loading"));
    // A repeated Show refreshes the label but lets the running loop go on, so the highlight does
    // not jump back.
    if (_loop.IsActive()) return;
    _loop = engine::Tweens::Virtual(0.0f, 1.0f, ANIMATION_DURATION, [this](float t) {
        for (size_t i = 0; i < _sticks.size(); ++i) {
            // The sum wraps at one: a stick recorded at 0.8 is at 0.3 when t is 0.5. At t = 1 each
            // stick is back at its recorded value, so the repeat has no visible seam.
            float value = _initialAlphas[i] + t;
            if (value > 1.0f) value -= 1.0f;
            if (engine::ui::CanvasGroup* stick = _sticks[i].Get()) stick->SetAlpha(value);
        }
    });
    _loop.SetEase(engine::Ease::Linear).SetLoops(-1).SetLink(GetGameObject());
}

void LoadingRewardedView::Hide() {
    _loop.Kill();
    // An empty handle makes the next Show start a new loop.
    _loop = {};
    for (size_t i = 0; i < _sticks.size(); ++i) {
        if (engine::ui::CanvasGroup* stick = _sticks[i].Get()) stick->SetAlpha(_initialAlphas[i]);
    }
    GetGameObject().SetActive(false);
}

bool LoadingRewardedView::IsShown() const { return GetGameObject().ActiveSelf(); }

// An index outside the row, negative ones included, throws std::out_of_range; a stick that no
// longer exists reads as 0.
float LoadingRewardedView::StickAlpha(int index) const {
    const engine::ui::CanvasGroup* stick = _sticks.at(static_cast<size_t>(index)).Get();
    return stick != nullptr ? stick->Alpha() : 0.0f;
}
