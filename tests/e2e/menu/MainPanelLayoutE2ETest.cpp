// The main panel's event columns on phones of several shapes: in the menu state and on the
// level-completed screen every column tile, all of them shown at once, lies inside the safe area
// and clear of the bottom buttons it stands beside.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WeekendEventIndicatorView.h"
#include "Core/AdvertisementSystem/BannerService.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyDashMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/DailyPuzzleMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/FortuneWheelMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/LeaderboardMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/NextChapterMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/ProfileMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/RemoveAdsMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "engine/scene/Rect.h"
#include "tests/e2e/menu/MenuTestApp.h"

namespace {

// Runs the whole game headless once for each phone in PHONES and test, and compares rectangles of
// the interface with the safe area. BootOn puts the phone into the backend configuration, which
// Boot then reads. SafeAreaPixels and ScreenRectOf bring the service's bounds and an object's
// corners into one pixel space, where Inside and Overlap can judge them. ExpectColumnsFit joins
// these steps for one panel state. The safe area is read again on each check, so a banner offset
// set between two checks moves the expected rectangle too.
struct PhoneCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    int width;
    int height;
    std::optional<engine::Rect> safeArea;  // pixels, origin bottom-left; none: the whole screen
};

// clang-format off
const PhoneCase PHONES[] = {
    {"NotchedReferencePhone", 1170, 2532, engine::Rect{0.0f, 102.0f, 1170.0f, 2289.0f}},
    {"ShortPhone540x960", 540, 960, std::nullopt},
    {"ShortPhone720x1280", 720, 1280, std::nullopt},
    {"TallPhone1080x2400", 1080, 2400, engine::Rect{0.0f, 60.0f, 1080.0f, 2250.0f}},
};
// clang-format on

class MainPanelLayoutE2ETest : public menutest::MenuTestApp, public ::testing::WithParamInterface<PhoneCase> {
protected:
    // The configuration, the language and the played-level mark all have to be set before Boot: it
    // builds the backend from _backendConfig, and start-up opens the menu rather than the first
    // level because of the mark. A phone without a safe area gets its full screen, so 540 x 960
    // becomes the rectangle (0, 0, 540, 960).
    void BootOn(const PhoneCase& phone) {
        _backendConfig.screenWidth = phone.width;
        _backendConfig.screenHeight = phone.height;
        _backendConfig.safeArea =
            phone.safeArea.value_or(engine::Rect{0.0f, 0.0f, static_cast<float>(phone.width), static_cast<float>(phone.height)});
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        ASSERT_NO_FATAL_FAILURE(Boot());
    }

    // The game's safe area (paddings and all) in screen pixels, origin bottom-left.
    engine::Rect SafeAreaPixels() const {
        const auto* safeArea = _app->GetDependencyInjector().GetDependency<SafeAreaService>();
        const engine::Rect bounds = safeArea->GetSafeAreaBounds();
        const float width = static_cast<float>(GetParam().width);
        const float height = static_cast<float>(GetParam().height);
        // The service's bounds are in its own units, measured from the middle of the screen, and
        // one factor taken from the heights serves both axes. If the service's screen were 1920
        // units high on the 960-pixel phone, the scale would be 0.5, and a bottom edge at -900
        // would land at 480 - 450 = 30 pixels.
        const float scale = height / safeArea->GetScreenSize().y;
        return {width * 0.5f + bounds.x * scale, height * 0.5f + bounds.y * scale, bounds.width * scale, bounds.height * scale};
    }

    // Projects two opposite corners through the root canvas's camera. Taking the smaller
    // coordinate and the absolute difference keeps width and height positive even if the object is
    // mirrored. The object must have a RectTransform, as it is dereferenced unchecked.
    static engine::Rect ScreenRectOf(engine::GameObject& object) {
        auto& rect = *engine::ui::RectTransform::Of(object);
        const auto corners = rect.GetWorldCorners();
        engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
        const engine::ui::Camera* camera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
        const engine::Vector2 a = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
        const engine::Vector2 b = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    static bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
        // Absorbs rounding from the unit conversion: against a right edge at 1080, a tile ending
        // at 1080.4 still passes and one ending at 1080.6 fails.
        constexpr float SLACK = 0.5f;  // pixels
        return inner.XMin() >= outer.XMin() - SLACK && inner.XMax() <= outer.XMax() + SLACK &&
               inner.YMin() >= outer.YMin() - SLACK && inner.YMax() <= outer.YMax() + SLACK;
    }

    // Strict comparisons let neighbours touch: a tile ending at x = 200 does not overlap a button
    // starting at 200. There is no slack here, so any shared area counts.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    }

    // Every tile of both columns shown, whatever its own rules say, the layout settled.
    std::vector<std::pair<std::string, engine::GameObject*>> ShowEveryColumnTile() {
        std::vector<std::pair<std::string, engine::GameObject*>> tiles = {
            {"fortune wheel", &View().GetFortuneWheelMenuView()->GetGameObject()},
            {"leaderboard", &View().GetLeaderboardMenuView()->GetGameObject()},
            {"daily dash", &View().GetDailyDashMenuView()->GetGameObject()},
            {"profile", &View().GetProfileMenuView()->GetGameObject()},
            {"remove ads", &View().GetRemoveAdsMenuView()->GetGameObject()},
            {"weekend event", &View().GetWeekendEventIndicatorView()->GetGameObject()},
        };
        for (auto& [name, object] : tiles) object->SetActive(true);
        // Activation alone does not settle positions. Two frames let the views and layout react,
        // and the forced canvas update applies what is still pending before anything is measured.
        Steps(2);
        engine::ui::Canvas::ForceUpdateCanvases();
        return tiles;
    }

    // A page (a panel on the layer fitted to the safe area) lays itself out in its own "SafeArea"
    // rectangle, which must be the safe area itself, not shifted by its offset a second time.
    void ExpectPageFillsTheSafeArea(engine::GameObject& page) {
        const engine::Rect safe = SafeAreaPixels();
        engine::GameObject* pageArea = page.FindChild("SafeArea");
        // A failure here leaves only this helper, so the tile checks in ExpectColumnsFit still run
        // and report.
        ASSERT_NE(pageArea, nullptr);
        const engine::Rect area = ScreenRectOf(*pageArea);
        // All four edges are compared, so a rectangle of the right size in the wrong place fails
        // as well. On the notched phone a screen offset of 102 pixels applied twice would miss by
        // about 102, far beyond the one-pixel tolerance.
        EXPECT_NEAR(area.YMin(), safe.YMin(), 1.0f);
        EXPECT_NEAR(area.YMax(), safe.YMax(), 1.0f);
        EXPECT_NEAR(area.XMin(), safe.XMin(), 1.0f);
        EXPECT_NEAR(area.XMax(), safe.XMax(), 1.0f);
    }

    // The tiles inside the safe area and clear of the state's own parts beside them.
    void ExpectColumnsFit(const char* state, const std::vector<std::pair<std::string, engine::GameObject*>>& neighbours) {
        SCOPED_TRACE(state);
        const engine::Rect safe = SafeAreaPixels();
        // The panel lays itself out in its own safe-area rectangle: that rectangle is the safe area.
        ExpectPageFillsTheSafeArea(View().GetGameObject());
        // The tiles are switched on again for each state, since a state change may have hidden
        // some. The expectations do not stop the loop, so one run names every misplaced tile.
        for (const auto& [name, object] : ShowEveryColumnTile()) {
            const engine::Rect tile = ScreenRectOf(*object);
            EXPECT_TRUE(Inside(tile, safe)) << name << " tile at (" << tile.x << ", " << tile.y << ") size " << tile.width
                                            << " x " << tile.height << " outside the safe area (" << safe.x << ", " << safe.y
                                            << ") size " << safe.width << " x " << safe.height;
            for (const auto& [neighbourName, neighbour] : neighbours) {
                EXPECT_FALSE(Overlap(tile, ScreenRectOf(*neighbour))) << name << " tile covers the " << neighbourName;
            }
        }
    }
};

TEST_P(MainPanelLayoutE2ETest, EveryColumnTileStaysInsideTheSafeAreaInBothStates) {
    ASSERT_NO_FATAL_FAILURE(BootOn(GetParam()));
    // Waits until the show animation is over and the input lock is free, so tiles are not measured
    // while the panel is still moving.
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    ASSERT_TRUE(View().IsMenuState());
    ExpectColumnsFit("menu state",
                     {{"start-level button", &View().GetStartLevelMenuView()->GetGameObject()}, {"logo", View().GetGameLogo()}});
    // With both middle tiles shown they stand side by side, still clear of the columns.
    View().GetDailyPuzzleMenuView()->GetGameObject().SetActive(true);
    View().GetSagaJourneyMenuView()->GetGameObject().SetActive(true);
    // Has to follow both activations, so that the positions are worked out with the two tiles
    // shown.
    View().RefreshMenuButtonsPositionX();
    ExpectColumnsFit("menu state with both middle tiles",
                     {{"daily puzzle tile", &View().GetDailyPuzzleMenuView()->GetGameObject()},
                      {"saga journey tile", &View().GetSagaJourneyMenuView()->GetGameObject()}});

    ASSERT_NO_FATAL_FAILURE(OpenMenu("level_completed"));
    // The win animation gets up to 5400 frames instead of the default 3000; the wait ends as soon
    // as it is complete.
    ASSERT_TRUE(StepUntil([&] { return View().IsLevelWinAnimationComplete(); }, 60 * 90));
    ASSERT_TRUE(View().IsLevelCompletedState());
    NextChapterMenuView* next = View().GetNextChapterMenuView();
    // Either button can stand at the bottom of this screen, so the one that is active now is the
    // one the tiles must clear.
    engine::GameObject& bottom =
        next->GetGameObject().ActiveSelf() ? next->GetGameObject() : View().GetStartLevelMenuView()->GetGameObject();
    ProgressBar* bar = View().GetLevelEndProgressBar();
    const std::vector<std::pair<std::string, engine::GameObject*>> parts = {
        {"bottom button", &bottom},
        {"artwork", View().GetLevelEndArtwork()},
        {"congratulation text", &View().GetCongratsText()->GetGameObject()},
        {"progress bar", &bar->GetGameObject()},
        {"bar's reward", &bar->GetRewardImageTransform()->GetGameObject()}};
    ExpectColumnsFit("level-completed state", parts);
    // A banner at the foot of the screen takes its height from the safe area; the panel follows.
    _app->GetDependencyInjector().GetDependency<SafeAreaService>()->SetBannerHeightOffset(
        BannerService::DEFAULT_RESERVED_BANNER_HEIGHT);
    // The same objects are measured afresh. The panel's own rectangle is checked before any frame
    // is stepped, so it has to follow the new offset at once.
    ExpectColumnsFit("level-completed state over a banner", parts);
}

TEST_P(MainPanelLayoutE2ETest, ALevelsPageFillsTheSafeAreaWithAndWithoutABanner) {
    ASSERT_NO_FATAL_FAILURE(BootOn(GetParam()));
    ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
    ASSERT_NO_FATAL_FAILURE(Tap(View().GetStartLevelMenuView()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); }));
    // The reference is kept across the banner change: the page already open must adapt, not one
    // opened later.
    engine::GameObject& page = UI().GetInGamePanelController()->GetInGamePanel()->GetGameObject();
    // ExpectPageFillsTheSafeArea does not settle the layout itself, so the caller does it here and
    // again after the offset changes.
    Steps(2);
    engine::ui::Canvas::ForceUpdateCanvases();
    {
        SCOPED_TRACE("no banner");
        ExpectPageFillsTheSafeArea(page);
    }
    _app->GetDependencyInjector().GetDependency<SafeAreaService>()->SetBannerHeightOffset(
        BannerService::DEFAULT_RESERVED_BANNER_HEIGHT);
    Steps(2);
    engine::ui::Canvas::ForceUpdateCanvases();
    {
        SCOPED_TRACE("over a banner");
        ExpectPageFillsTheSafeArea(page);
    }
}

// The generator turns each phone's name into the test's suffix, so a failure shows the phone
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Phones, MainPanelLayoutE2ETest, ::testing::ValuesIn(PHONES),
                         [](const ::testing::TestParamInfo<PhoneCase>& info) { return std::string(info.param.name); });

}  // namespace
