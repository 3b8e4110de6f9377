/*
 * Builds a card with a flag strip and a timer text, hidden until it is needed. Show turns the card
 * on and hands its text to the caller, who decides what it displays; ResetView only hides the card
 * again.
 */
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaRoadFinishView.h"

#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/VorelTimerText.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "MainMenuScope/UI/MainPanel/Views/MenuViewBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
using engine::ui::Color;
constexpr Color CARD_COLOR = Color::FromBytes(250, 244, 232);
constexpr Color FLAG_COLOR = Color::FromBytes(46, 125, 50);
constexpr Color TEXT_COLOR = Color::FromBytes(40, 52, 86);
}  // namespace

SagaRoadFinishView& SagaRoadFinishView::Create(engine::GameObject& parent, engine::Vector2 position) {
    UIBuilder::EnsureSprites();
    engine::ui::RectTransform& root = UIBuilder::CreateRect("SagaRoadFinishView", parent, {0.5f, 0.5f}, position, SIZE);
    UIBuilder::AddImage(root.GetGameObject(), UIBuilder::PANEL_SPRITE, CARD_COLOR);
    engine::ui::RectTransform& flag =
        UIBuilder::CreateRect("Flag", root.GetGameObject(), {0.5f, 1.0f}, {0.0f, -8.0f}, {SIZE.x - 60.0f, 24.0f});
    UIBuilder::AddImage(flag.GetGameObject(), UIBuilder::PILL_SPRITE, FLAG_COLOR);
    auto& view = root.GetGameObject().AddComponent<SagaRoadFinishView>();
    VorelText& text = MenuViewBuilder::AddCaption(root.GetGameObject(), "TimerText", {0.0f, -14.0f}, {SIZE.x - 48.0f, 190.0f},
                                                  46.0f, TEXT_COLOR);
    // The timer sits on the text's own object, so a callback that is given only the text can still
    // reach it there.
    auto& timer = text.GetGameObject().AddComponent<VorelTimerText>();
    timer.SetLabel(&text);
    view._timerText.Reset(&text);
    root.GetGameObject().SetActive(false);
    return view;
}

void SagaRoadFinishView::Show(const TimerTextShown& callback) {
    // Activated before the callback, so whatever it starts on the text runs on an active object.
    // Without a callback the card simply appears.
    GetGameObject().SetActive(true);
    if (callback) callback(_timerText.Get());
}

void SagaRoadFinishView::ResetView() { GetGameObject().SetActive(false); }
