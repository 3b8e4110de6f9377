/*
 * Shows the win popup without the UI manager by making the calls on the view itself. Build
 * prepares a scaled canvas with a dark overlay, makes a controller, then builds the view from its
 * template and takes it through its set-up, text and entrance animation.
 */
#include "SagaWinScene.h"

#include <memory>

#include "Core/UISystem/Components/UIBuilder.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopup.h"
#include "GameplayScope/UI/SagaJourneyWinFullScreenPopup/SagaJourneyWinFullScreenPopupController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RenderSystem.h"

void SagaWinScene::Build() {
    engine::Scene::LoadEmpty("SagaWin");
    engine::ui::RenderSystem::Install();
    engine::ui::RenderSystem::SetClearColor(engine::ui::Color::FromBytes(38, 70, 120));
    UIBuilder::EnsureSprites();

    auto& object = engine::GameObject::CreateWith<engine::ui::RectTransform>("SagaWin Canvas", nullptr);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingLayerName("Default");
    auto& scaler = object.AddComponent<engine::ui::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    scaler.SetMatchWidthOrHeight(1.0f);
    // Applied before the root rect is updated, so that the rect is worked out with the scale in
    // place.
    scaler.Apply();
    canvas.UpdateRootRect();
    // The dimming the popup's overlay lays over the level.
    UIBuilder::AddImage(UIBuilder::CreateStretched("Overlay", object).GetGameObject(), UIBuilder::WHITE_SPRITE,
                        engine::ui::Color::Black().WithAlpha(150.0f / 255.0f));

    // The view calls back into its controller; a bare one, never shown through the UI manager.
    static std::unique_ptr<SagaJourneyWinFullScreenPopupController> controller;
    // Held in a static because the view is given a reference to it and goes on running after Build
    // returns; a local controller would be destroyed too early.
    controller = std::make_unique<SagaJourneyWinFullScreenPopupController>();
    auto* view = SagaJourneyWinFullScreenPopup::BuildTemplate(&object).GetComponent<SagaJourneyWinFullScreenPopup>();
    // Members come first, then the controller and text, and the animation starts last, on a view
    // that is fully set up.
    view->CreateMembers();
    view->Initialize(*controller);
    view->SetWinText("Well Done!");
    view->OnShown(nullptr);
    view->StartShowAnimation();
}
