/*
 * Builds a small scope with a safe area service and a layer manager and checks the canvases the
 * manager makes, the banner strip and the two overlays. The fixture sets a 1080 x 2400 screen
 * first and creates the scope afterwards, because the scope's constructor already initialises the
 * layers. Banner changes enter through the safe area service and show up in the size of the panel
 * layer, while overlay calls go straight to the manager. Screen and tween state is global, so it
 * is cleared before and after each test.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Components/BannerBackground.h"
#include "Core/UISystem/Components/ParentCanvas.h"
#include "Core/UISystem/Components/PopupOverlay.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/CoreTestSupport.h"

namespace {

class LayersScope final : public BaseScope {
public:
    LayersScope() : BaseScope(nullptr, "LayersScope") {
        // Both objects must exist before the injector walks this scope, and the injection comes
        // before Initialize so that the manager can use what was injected.
        CreateService(_safeArea);
        CreateManager(_layers, Container());
        GetDependencyInjector().InjectDependencies(this);
        _layers->Initialize();
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Lists the members the injector visits; both pointers have been filled by the constructor by
    // then.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<LayersScope, BaseScope>().Walk(_safeArea).Walk(_layers);
    }

    SafeAreaService* _safeArea = nullptr;
    UILayerManager* _layers = nullptr;
};

class UILayerManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Tweens::Clear();
        engine::Screen::Reset();
        engine::Screen::SetSize(1080, 2400);
        engine::Screen::SetSafeArea({0, 0, 1080, 2400});
        _scope = std::make_unique<LayersScope>();
    }
    void TearDown() override {
        // The scope goes first, so that its objects are destroyed while the tweens, the screen and
        // the engine fixture are still in place.
        _scope.reset();
        engine::Tweens::Clear();
        engine::Screen::Reset();
        EngineTest::TearDown();
    }
    UILayerManager& Layers() { return *_scope->_layers; }
    // Dereferences without a check, so use it only for layers that have a canvas; the first test
    // asserts that for each name in the table.
    engine::ui::RectTransform& Content(UISortingLayer layer) { return *Layers().GetParentCanvas(layer)->GetParentRect(); }

    std::unique_ptr<LayersScope> _scope;
};

TEST_F(UILayerManagerTest, ElevenSortedLayersOnlyThePanelLayerFittedToTheSafeArea) {
    // The index serves three purposes: it is the enum value, the position of the sorting layer
    // name and the expected sorting order. Inserting a layer in the enum without the same place in
    // the name table breaks the match.
    for (size_t i = 0; i < UI_SORTING_LAYER_NAMES.size(); ++i) {
        const auto layer = static_cast<UISortingLayer>(i);
        SCOPED_TRACE(UI_SORTING_LAYER_NAMES[i]);
        ParentCanvas* canvas = Layers().GetParentCanvas(layer);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetCanvas()->SortingLayerName(), UI_SORTING_LAYER_NAMES[i]);
        EXPECT_EQ(canvas->GetCanvas()->SortingOrder(), static_cast<int>(i));
        EXPECT_EQ(Layers().GetLayerParent(layer), &Content(layer).GetGameObject());
        const engine::Vector2 expected =
            layer == UISortingLayer::Panel ? _scope->_safeArea->GetAdjustedSafeAreaSize() : _scope->_safeArea->GetScreenSize();
        EXPECT_NEAR(Content(layer).SizeDelta().y, expected.y, 1e-3f);
    }
    // The screen has no insets, so the paddings alone count: 2532 - 139.26 on top - 101.28 at the
    // bottom = 2291.46 reference units.
    EXPECT_NEAR(Content(UISortingLayer::Panel).SizeDelta().y, 2291.46f, 1e-2f);
    // Hidden until switched on: the overlays, the banner strip and the loading screen.
    for (UISortingLayer hidden :
         {UISortingLayer::PanelOverlay, UISortingLayer::Overlay, UISortingLayer::BannerBackground, UISortingLayer::Loading}) {
        EXPECT_FALSE(Content(hidden).GetGameObject().ActiveSelf());
    }
    // Valid values run from 0 to 10, so 11 is the first one past the end and -1 the first one
    // before the start; both must throw instead of indexing the layers.
    EXPECT_THROW(Layers().GetLayerParent(static_cast<UISortingLayer>(11)), std::out_of_range);
    EXPECT_THROW(Layers().SetLayerPlaneDistance(static_cast<UISortingLayer>(-1), 3.0f), std::out_of_range);
    Layers().SetLayerPlaneDistance(UISortingLayer::Popup, 3.0f);
    EXPECT_FLOAT_EQ(Layers().GetParentCanvas(UISortingLayer::Popup)->GetCanvas()->PlaneDistance(), 3.0f);
}

TEST_F(UILayerManagerTest, ABannerShrinksThePanelLayerAndItsStripIsAtLeast205High) {
    const float fullHeight = Content(UISortingLayer::Panel).SizeDelta().y;
    _scope->_safeArea->SetBannerHeightOffset(150.0f);
    // Only the panel layer gives way to the banner: 2291.46 - 150 = 2141.46, while the popup layer
    // keeps the full 2532.
    EXPECT_NEAR(Content(UISortingLayer::Panel).SizeDelta().y, fullHeight - 150.0f, 1e-3f);
    EXPECT_NEAR(Content(UISortingLayer::Popup).SizeDelta().y, 2532.0f, 1e-3f);
    auto* strip = dynamic_cast<engine::ui::RectTransform*>(&Layers().GetBannerBackground()->GetGameObject().GetTransform());
    // A banner of 120 is below the minimum, so the strip becomes 205 high; the 260 further down is
    // above it and is taken as it is.
    Layers().ToggleBannerBackground(true, 120.0f);
    EXPECT_TRUE(Content(UISortingLayer::BannerBackground).GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(strip->SizeDelta().y, 205.0f);
    Layers().ToggleBannerBackground(true, 260.0f);
    EXPECT_FLOAT_EQ(strip->SizeDelta().y, 260.0f);
    Layers().ToggleBannerBackground(false, 0.0f);
    EXPECT_FALSE(Content(UISortingLayer::BannerBackground).GetGameObject().ActiveSelf());
}

TEST_F(UILayerManagerTest, TheOverlaySwitchesAtOnceOrFadesAndASecondSwitchKillsTheRunningFade) {
    int releases = 0;
    // A fade time of 0 applies the final state within the call, so colour and visibility can be
    // checked at once. The 0.5 passed here is the alpha the image ends with.
    Layers().ActivateOverlay(
        true, [&] { ++releases; }, nullptr, 0.0f, false, 0.5f, SoundType::Undefined, false);
    const engine::ui::Color colour = Layers().GetOverlayImage()->GetColor();
    EXPECT_FLOAT_EQ(colour.r, 0.0f);
    EXPECT_FLOAT_EQ(colour.b, 41.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.a, 0.5f);
    EXPECT_TRUE(Content(UISortingLayer::Overlay).GetGameObject().ActiveSelf());
    Layers().GetOverlay()->OnPointerUp(*std::make_unique<engine::ui::PointerEventData>());
    EXPECT_EQ(releases, 1);

    // This switch takes no time and leaves no fade running, so the 0.3 fade started next logs no
    // warning. The switch after that meets the running fade, kills it and logs the line once.
    Layers().ActivateOverlay(false, nullptr, nullptr, 0.0f, false, 0.5f, SoundType::Undefined, false);
    Layers().ActivateOverlay(
        true, [&] { ++releases; }, nullptr, 0.3f, false, 0.5f, SoundType::Undefined, false);
    EXPECT_EQ(log.Count("Multiple overlay fade animations are active"), 0);
    Layers().ActivateOverlay(false, nullptr, nullptr, 0.0f, false, 0.5f, SoundType::Undefined, false);
    EXPECT_EQ(log.Count("Multiple overlay fade animations are active. Killing the previous one."), 1);
    EXPECT_FALSE(Layers().GetOverlay()->IsShown());
    EXPECT_FALSE(Content(UISortingLayer::Overlay).GetGameObject().ActiveSelf());
    // Hiding has dropped the release callback: the same pointer event that counted before now
    // leaves the counter at 1.
    Layers().GetOverlay()->OnPointerUp(*std::make_unique<engine::ui::PointerEventData>());
    EXPECT_EQ(releases, 1);

    // The panel overlay is the same on its own layer, with its own log line.
    Layers().ActivatePanelOverlay(true, nullptr, nullptr, 0.2f, false, 0.5f, SoundType::Undefined, false);
    Layers().ActivatePanelOverlay(true, nullptr, nullptr, 0.2f, false, 0.5f, SoundType::Undefined, false);
    EXPECT_EQ(log.Count("Multiple panel overlay fade animations are active. Killing the previous one."), 1);
    EXPECT_TRUE(Content(UISortingLayer::PanelOverlay).GetGameObject().ActiveSelf());
}

TEST_F(UILayerManagerTest, TheOverlayLentToAnotherLayerComesBackToItsOwn) {
    Layers().UpdateOverlayObjectLayer(UISortingLayer::Animation);
    EXPECT_EQ(Layers().GetOverlay()->GetGameObject().Parent(), Layers().GetLayerParent(UISortingLayer::Animation));
    Layers().ActivateOverlay(true, nullptr, nullptr, 0.0f, false, 0.5f, SoundType::Undefined, false);
    Layers().ActivateOverlay(false, nullptr, nullptr, 0.0f, false, 0.5f, SoundType::Undefined, false);
    EXPECT_TRUE(Content(UISortingLayer::Animation).GetGameObject().ActiveSelf());  // the borrowed layer stays shown
    // The test advances no tween between this call and the check, so the overlay is back under its
    // own layer without waiting for the 0.2 fade to end.
    Layers().FadeOutOverlay(0.2f);
    EXPECT_EQ(Layers().GetOverlay()->GetGameObject().Parent(), Layers().GetLayerParent(UISortingLayer::Overlay));
}

}  // namespace
