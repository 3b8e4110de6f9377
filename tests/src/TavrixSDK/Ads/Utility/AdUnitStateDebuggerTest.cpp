// The ad-unit monitor's records, rolling logs and table texts, and its window geometry.
#include <gtest/gtest.h>

#include "TavrixSDK/Ads/Utility/AdUnitStateDebugger.h"
#include "TavrixSDK/Ads/Utility/AdUnitStateDebuggerOverlay.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/AdsTestSupport.h"

namespace {

// Each test gets its own monitor, so records and logs start from whatever Initialize leaves. The
// monitor is set up after the base fixture and reset before the base is torn down.
class AdUnitStateDebuggerTest : public testsupport::AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        monitor.Initialize();
    }
    void TearDown() override {
        monitor.Reset();
        AdsTest::TearDown();
    }
    // Sets only the four fields the tests read; the others keep their defaults. The result is a
    // value, so the tests keep it in a local before they register its address.
    static AdUnit Unit(std::string id, AdUnitFloorType floor, double cpm, AdType type = AdType::Interstitial) {
        AdUnit unit;
        unit.AdUnitId = std::move(id);
        unit.AdUnitFloorType = floor;
        unit.CpmThreshold = cpm;
        unit.AdType = type;
        return unit;
    }
    AdUnitStateDebugger monitor;
};

TEST_F(AdUnitStateDebuggerTest, TheEventLogKeepsTheNewest120AndTheWindowShowsFifty) {
    monitor.Clear();
    // The 121 events alone overflow the log by one line, so event 0 drops out along with anything
    // written before it, and event 1 to event 120 remain.
    for (int i = 0; i < 121; ++i) monitor.LogConfigEvent("event " + std::to_string(i));
    // Asking for 1000 lines, far above the limit, makes the count show what is kept rather than
    // what was asked for.
    const std::string all = monitor.GetRecentEventsLatestFirst(1000);
    // Lines are joined by newlines with none at the end, so 120 lines hold 119 newlines; hence the
    // + 1.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n') + 1, 120);
    EXPECT_EQ(all.find("Cleared all ad unit states"), std::string::npos);
    EXPECT_TRUE(all.ends_with("[Config] event 1")) << "the oldest kept line comes last";
    // No other number in the loop starts with 0, so this text can match event 0 alone.
    EXPECT_EQ(all.find("[Config] event 0"), std::string::npos);
    // Takes the first line and skips past its first bar and the space after it, so the text before
    // the bar is not compared.
    EXPECT_EQ(all.substr(0, all.find('\n')).substr(all.find('|') + 2), "[Config] event 120");
    EXPECT_EQ(monitor.GetRecentEventsLatestFirst(0), "");
    EXPECT_EQ(monitor.GetLastShownAdsLatestFirst(20), "No shown ads yet.");
}

TEST_F(AdUnitStateDebuggerTest, ReportsByIdGoToTheRecordThatLastSearchedAndUnknownIdsGetANoFloorRecord) {
    const AdUnit high = Unit("0123456789abcdefghij", AdUnitFloorType::HighFloor, 80);
    // Both units share one id on purpose: the id alone cannot pick a record, and the floor type
    // has to tell them apart.
    const AdUnit incremental = Unit("0123456789abcdefghij", AdUnitFloorType::IncrementalFloor, 30);
    monitor.RegisterAdUnit(&high);
    monitor.RegisterAdUnit(&incremental);
    // Passing the unit names the record directly. This search also makes the incremental record
    // the target of the next report that carries only the id.
    monitor.MarkState(AdUnitRuntimeState::Searching, "load_request", &incremental, "", 0.0, true);
    monitor.MarkState(AdUnitRuntimeState::Loaded, "loaded_callback", nullptr, incremental.AdUnitId, 0.03, true);
    EXPECT_EQ(monitor.GetRuntimeInfo(incremental.AdUnitId, AdUnitFloorType::IncrementalFloor)->LoadedCount, 1);
    EXPECT_EQ(monitor.GetRuntimeInfo(high.AdUnitId, AdUnitFloorType::HighFloor)->LoadedCount, 0);
    // FloorValue 30 is the unit's threshold, and CPM 30.00 matches the reported 0.03 times 1000.
    // The Found line prints the whole id, unlike the state lines.
    EXPECT_NE(monitor.GetRecentEventsLatestFirst(1).find("Found | Id 0123456789abcdefghij | FloorValue 30 | CPM 30.00"),
              std::string::npos);

    // This id was never registered. The report still has to be kept, and as it carries no floor
    // type, the new record goes under NoFloor.
    monitor.MarkState(AdUnitRuntimeState::Loaded, "loaded_callback", nullptr, "stranger", 0.0, true);
    EXPECT_TRUE(monitor.GetRuntimeInfo("stranger", AdUnitFloorType::NoFloor).has_value());

    // "already_ready" ends a running search without a Found line.
    monitor.MarkState(AdUnitRuntimeState::Searching, "load_request", &high, "", 0.0, true);
    monitor.MarkState(AdUnitRuntimeState::Loaded, "already_ready", nullptr, high.AdUnitId, 0.0, false);
    // -1 means that no search is running; zero could not say so, being a possible start time.
    EXPECT_EQ(monitor.GetRuntimeInfo(high.AdUnitId, AdUnitFloorType::HighFloor)->CurrentSearchStartTime, -1.0f);
    // State lines cut the 20-character id to its last eight and print the reason in readable form,
    // so already_ready appears as Already Ready.
    EXPECT_NE(monitor.GetRecentEventsLatestFirst(1).find("| cdefghij | Loaded | Already Ready"), std::string::npos);
}

TEST_F(AdUnitStateDebuggerTest, TheTableSortsByFloorValueAndPadsItsColumns) {
    const AdUnit a = Unit("abcdefgh", AdUnitFloorType::NoFloor, 0);
    const AdUnit b = Unit("0000111122223333", AdUnitFloorType::IncrementalFloor, 12.5);
    // The lower floor is registered first, so finding the 12.5 unit in row 0 shows that rows go by
    // descending value and not by registration order.
    monitor.RegisterAdUnit(&a);
    monitor.RegisterAdUnit(&b);
    EXPECT_EQ(monitor.GetAdUnitCount(AdType::Interstitial), 2);
    EXPECT_EQ(monitor.GetAlignedHeader(AdType::Interstitial),
              "AdUnitId(Last8) | FloorType   | CPMValue | Status    | Loaded | Shown | Failed");
    // A column is as wide as its longest text, header included: Incremental (11) widens FloorType,
    // NotLoaded (9) widens Status, and AdUnitId(Last8) (15) pads the eight-character id. The last
    // column is padded too, which explains the trailing spaces.
    EXPECT_EQ(monitor.GetAlignedLine(AdType::Interstitial, 0),
              "22223333        | Incremental | 12.5     | NotLoaded | 0      | 0     | 0     ");
    EXPECT_EQ(monitor.GetAlignedLine(AdType::Interstitial, 1).substr(0, 8), "abcdefgh");
    // Two units fill rows 0 and 1; an index past the end gives an empty string rather than an
    // error.
    EXPECT_EQ(monitor.GetAlignedLine(AdType::Interstitial, 2), "");
    EXPECT_EQ(monitor.GetSearchingAdUnits(AdType::Rewarded), "No ad units currently searching.");
    EXPECT_EQ(AdUnitStateDebugger::ReadableReason("loaded_callback"), "Loaded Callback");
    EXPECT_EQ(AdUnitStateDebugger::ReadableReason(""), "-");
}

TEST_F(AdUnitStateDebuggerTest, TheWindowOpensClosedTakesItsPresetAndStaysOnScreen) {
    AdUnitStateDebuggerOverlay* overlay = monitor.GetOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->IsWindowOpen());
    monitor.ShowOverlay();
    EXPECT_TRUE(monitor.IsOverlayOpen());
    overlay->ApplyDefaultPreset(1170, 2532);
    // The preset takes 90% of the screen width and 84% of its height: 1170 x 0.9 = 1053 and 2532 x
    // 0.84 = 2126.88.
    EXPECT_FLOAT_EQ(overlay->WindowRect().width, 1053);
    EXPECT_FLOAT_EQ(overlay->WindowRect().height, 2126.88f);
    overlay->BeginResize({0, 0});
    // Dragging by -2000 on both axes would make both sizes negative (1053 - 2000 = -947), so the
    // window stops at its smallest size, 760 by 420.
    overlay->ResizeTo({-2000, -2000}, 1170, 2532);
    EXPECT_FLOAT_EQ(overlay->WindowRect().width, 760);
    EXPECT_FLOAT_EQ(overlay->WindowRect().height, 420);
    overlay->EndResize();
    overlay->MoveBy({5000, 5000});
    // MoveBy may leave the screen; the clamp then brings the window back whole, with its far
    // corner on the screen's corner: x = 410 and y = 2112.
    overlay->ClampToScreen(1170, 2532);
    EXPECT_FLOAT_EQ(overlay->WindowRect().x, 1170 - 760);
    EXPECT_FLOAT_EQ(overlay->WindowRect().y, 2532 - 420);
    // The scale is applied after rounding and clamping, so the result may pass the unscaled
    // limits: 20 x 1.22 = 24.4 gives 24, and 14 x 1.22 = 17.08 gives 17.
    EXPECT_EQ(AdUnitStateDebuggerOverlay::ComputeFontSize(1053, 2126.88f, 1.22f), 24);  // 20.25 -> 20, x1.22 -> 24
    EXPECT_EQ(AdUnitStateDebuggerOverlay::ComputeFontSize(300, 200, 1.22f), 17);        // clamped to 14 first
    monitor.HideOverlay();
    EXPECT_FALSE(monitor.IsOverlayOpen());
}

// The body is longer than the window: it scrolls, the last event line comes into view at the
// end, and the bar's thumb follows.
TEST_F(AdUnitStateDebuggerTest, ALongBodyScrollsInsideTheWindowAndTheBarFollows) {
    for (int i = 0; i < 60; ++i) monitor.LogConfigEvent("event " + std::to_string(i));
    AdUnitStateDebuggerOverlay& overlay = *monitor.GetOverlay();
    overlay.ApplyDefaultPreset(1170, 2532);
    // Replaces the preset's tall window with a 600-high one, so that the body is sure to overflow.
    overlay.SetWindowRect({20.0f, 70.0f, 900.0f, 600.0f});
    monitor.ShowOverlay();
    overlay.Update();
    engine::GameObject& root = overlay.GetGameObject();
    // Looks the object up again on each call, so a read after scrolling sees current values. The
    // name must exist under the overlay's root and its transform must be a RectTransform, as
    // neither is checked.
    auto rect = [&](const char* name) -> engine::ui::RectTransform& {
        return static_cast<engine::ui::RectTransform&>(root.FindDescendant(name)->GetTransform());
    };
    const float viewHeight = rect("Viewport").SizeDelta().y;
    const float contentHeight = rect("Content").SizeDelta().y;
    ASSERT_GT(contentHeight, viewHeight * 2.0f) << "the test needs a body longer than the window";
    // Scroll position runs from 1 at the top to 0 at the bottom.
    EXPECT_FLOAT_EQ(overlay.ScrollPosition(), 1.0f);
    // Anchored y falls as the thumb moves down, so the negated value is its distance from the top.
    const float thumbAtTop = -rect("Thumb").AnchoredPosition().y;

    // No Update comes between this call and the checks below, so the scroll itself has to move the
    // content.
    overlay.ScrollByLines(3.0f);
    EXPECT_LT(overlay.ScrollPosition(), 1.0f);
    EXPECT_GT(rect("Content").AnchoredPosition().y, 0.0f) << "the content moved up";

    overlay.SetScrollPosition(0.0f);
    overlay.Update();
    // The end of the content meets the end of the view: the oldest shown event is readable.
    EXPECT_NEAR(rect("Content").AnchoredPosition().y, contentHeight - viewHeight, 1.0f);
    EXPECT_GT(-rect("Thumb").AnchoredPosition().y, thumbAtTop);
    const auto thumbBottom = -rect("Thumb").AnchoredPosition().y + rect("Thumb").SizeDelta().y;
    // At the end of the scroll the thumb stops one arrow height above the view's bottom edge,
    // leaving room for the lower arrow.
    EXPECT_NEAR(thumbBottom, viewHeight - AdUnitStateDebuggerOverlay::SCROLL_ARROW_HEIGHT, 1.0f);
    // The window shows the newest 50 of the 60 events, 59 down to 10, so event 10 is the last
    // event line.
    EXPECT_NE(overlay.BodyText().find("[Config] event 10"), std::string::npos);
}

}  // namespace
