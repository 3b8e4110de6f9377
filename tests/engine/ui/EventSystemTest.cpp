/*
 * Checks how pointer input reaches UI objects: which of several overlapping targets is hit, and
 * which down, up, click, enter, exit and drag events follow. The tests feed presses and releases
 * to the fixture's backend, advance frames so they are processed, then compare the strings the
 * handler components wrote. Others call EventSystem::RaycastAll directly and look at the hits and
 * their order. Event order matters in the comparisons, so frames must be run between an input and
 * its check.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEvents.h"

using engine::Vector2;
using engine::ui::EventSystem;
using engine::ui::Image;
using engine::ui::PointerEventData;
using engine::ui::RectTransform;

namespace {

// Records every pointer event its object gets, as "name:event".
class Recorder : public engine::Component,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler {
public:
    explicit Recorder(std::vector<std::string>* log) : _log(log) {}
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }

private:
    // Uses the object's name as prefix, so several buttons can share one log and still be told
    // apart, as in "popup:click".
    void Add(const char* what) { _log->push_back(Name() + ":" + what); }
    // Not owned: the vector has to be alive whenever an event arrives.
    std::vector<std::string>* _log;
};

// Logs a drag as bare words without an object name, so it suits a list of its own with a single
// Dragger writing to it.
class Dragger : public engine::Component,
                public engine::ui::IBeginDragHandler,
                public engine::ui::IDragHandler,
                public engine::ui::IEndDragHandler {
public:
    explicit Dragger(std::vector<std::string>* log) : _log(log) {}
    void OnBeginDrag(PointerEventData&) override { _log->push_back("begin"); }
    // Keeps only the vertical movement, cut to a whole number, so a delta of (0, 20) is logged as
    // "drag 20".
    void OnDrag(PointerEventData& e) override { _log->push_back("drag " + std::to_string(static_cast<int>(e.delta.y))); }
    void OnEndDrag(PointerEventData&) override { _log->push_back("end"); }

private:
    std::vector<std::string>* _log;
};

// Fixture whose buttons all write to one shared log. Every button gets its own canvas, so sorting
// between buttons is decided by canvas layer and order.
class EventSystemTest : public UiFixture {
protected:
    // A 200 x 200 button centred on the screen on its own canvas.
    Image& Button(const std::string& name, const std::string& layer, int order = 0) {
        auto& canvas = MakeOverlayCanvas(name + " canvas", layer, order);
        RectTransform& rect = MakeRect(name, &canvas.GetGameObject(), {200, 200});
        rect.GetGameObject().AddComponent<Recorder>(&log);
        return rect.GetGameObject().AddComponent<Image>();
    }
    // Press and release fall in separate frames, and two more frames run afterwards so that the
    // events following the release are in the log before a test reads it.
    void Tap(Vector2 p) {
        backend.PointerDown(p);
        backend.NextFrame();
        backend.PointerUp(p);
        Frames(2);
    }
    std::vector<std::string> Only(const std::string& event) const {
        std::vector<std::string> out;
        for (const auto& e : log) {
            // Matches on the end of the entry. The size check comes first because the subtraction
            // is unsigned and would wrap for an entry shorter than the event.
            if (e.size() > event.size() && e.compare(e.size() - event.size(), event.size(), event) == 0) out.push_back(e);
        }
        return out;
    }

    const Vector2 center{585, 1266};
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, TheTopmostTargetBySortingGetsTheTap) {
    Button("popup", "Popup");
    // The higher order of 10 does not help the panel: the layer is compared before the order, so
    // the popup with order 0 still wins.
    Button("panel", "Panel", 10);
    Tap(center);
    // The whole log is compared, which also proves that the panel underneath received nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"popup:enter", "popup:down", "popup:up", "popup:click", "popup:exit"}));

    const auto hits = EventSystem::RaycastAll(center);
    // Stops the test here on a wrong count, since the next lines index the first two hits.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->Name(), "popup");
    EXPECT_EQ(hits[1].gameObject->Name(), "panel");
}

struct BlockCase {
    const char* name;
    bool blocksRaycasts;
    bool interactable;
    bool raycastTarget;
    bool active;
    const char* clicked;  // who gets the click
};

// After the plain row, each row turns off exactly one flag, so a changed result points to that
// flag. Letting the ray through hands the click to the panel, while a group that is merely not
// interactable still stops it and nobody is clicked.
const BlockCase BLOCKS[] = {
    {"plain", true, true, true, true, "popup"},
    {"group lets rays through", false, true, true, true, "panel"},
    {"group not interactable still blocks", true, false, true, true, ""},
    {"not a raycast target", true, true, false, true, "panel"},
    {"inactive", true, true, true, false, "panel"},
};

class RaycastBlocking : public EventSystemTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(RaycastBlocking, CanvasGroupsTargetsAndActivityDecideWhoGetsThePointer) {
    const BlockCase& c = GetParam();
    Image& popup = Button("popup", "Popup");
    Button("panel", "Panel");
    // The group sits on the popup's canvas, the button's parent, so the cases also show that its
    // settings reach down to children.
    auto& group = popup.GetGameObject().Parent()->AddComponent<engine::ui::CanvasGroup>();
    group.SetBlocksRaycasts(c.blocksRaycasts);
    group.SetInteractable(c.interactable);
    popup.SetRaycastTarget(c.raycastTarget);
    popup.GetGameObject().SetActive(c.active);
    Tap(center);
    const auto clicks = Only("click");
    // An empty name stands for no click at all, from either button.
    if (std::string(c.clicked).empty()) {
        EXPECT_TRUE(clicks.empty());
    } else {
        EXPECT_EQ(clicks, (std::vector<std::string>{std::string(c.clicked) + ":click"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RaycastBlocking, ::testing::ValuesIn(BLOCKS));

TEST_F(EventSystemTest, MasksCutRaycastsOutsideTheirRectangle) {
    auto& canvas = MakeOverlayCanvas("canvas");
    RectTransform& viewport = MakeRect("viewport", &canvas.GetGameObject(), {100, 100});
    viewport.GetGameObject().AddComponent<engine::ui::Mask>();
    // The item is 400 wide inside a viewport of 100, so it sticks out 150 units on both sides. The
    // second raycast, 150 right of centre, lies within the item's half width of 200 but beyond the
    // viewport's 50, so only the mask can reject it.
    RectTransform& item = MakeRect("item", &viewport.GetGameObject(), {400, 100});
    item.GetGameObject().AddComponent<Image>();
    EXPECT_EQ(EventSystem::RaycastAll(center).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll(center + Vector2{150, 0}).empty());
}

TEST_F(EventSystemTest, CameraCanvasesRaycastThroughTheirCamera) {
    engine::Screen::SetSize(585, 1266);  // half the reference: one canvas unit is half a pixel
    auto& camera = MakeCamera();
    auto& object = engine::GameObject::CreateWith<RectTransform>("layer", nullptr);
    auto& canvas = object.AddComponent<engine::ui::Canvas>();
    object.AddComponent<engine::ui::CanvasScaler>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&camera);
    canvas.SetPlaneDistance(6);
    RectTransform& button = MakeRect("button", &object, {200, 200});
    button.SetAnchoredPosition({200, 0});
    button.GetGameObject().AddComponent<Image>();
    const Vector2 middle{292.5f + 100, 633};  // 200 units right of centre is 100 pixels
    ASSERT_EQ(EventSystem::RaycastAll(middle).size(), 1u);
    EXPECT_EQ(EventSystem::RaycastAll(middle).front().eventCamera, &camera);
    // The 200 unit button covers 100 pixels here, reaching 50 from its middle: an offset of 45
    // hits and 55 misses.
    EXPECT_EQ(EventSystem::RaycastAll(middle + Vector2{45, 45}).size(), 1u);
    EXPECT_TRUE(EventSystem::RaycastAll(middle + Vector2{55, 0}).empty());
}

TEST_F(EventSystemTest, ReleasingElsewhereOrDraggingCancelsTheClick) {
    Image& button = Button("button", "Panel");
    // Release off the button: up, no click.
    backend.PointerDown(center);
    backend.NextFrame();
    // 300 is well past the button's half width of 100. The up event still goes to the object that
    // was pressed.
    backend.PointerUp(center + Vector2{300, 0});
    Frames(2);
    EXPECT_TRUE(Only("click").empty());
    EXPECT_EQ(Only("up").size(), 1u);

    // A drag handler above the button takes the gesture once the pointer travels.
    log.clear();
    std::vector<std::string> drags;
    // Goes on the canvas, the button's parent, so the drag has to be found by walking up from the
    // pressed object.
    button.GetGameObject().Parent()->AddComponent<Dragger>(&drags);
    // 60 units in 3 steps give three deltas of 20.
    backend.Drag(center, center + Vector2{0, 60}, 3);
    Frames(6);
    EXPECT_EQ(drags, (std::vector<std::string>{"begin", "drag 20", "drag 20", "drag 20", "end"}));
    EXPECT_TRUE(Only("click").empty());
    EXPECT_EQ(Only("up").size(), 1u);  // the button was let go when the drag began
}

TEST_F(EventSystemTest, DisablingTheSystemCancelsAHeldPress) {
    Button("button", "Panel");
    backend.PointerDown(center);
    // The press is only queued until a frame runs, so CurrentPressed is read after one.
    Frames(1);
    EXPECT_NE(EventSystem::CurrentPressed(), nullptr);
    EventSystem::SetEnabled(false);
    EXPECT_EQ(EventSystem::CurrentPressed(), nullptr);
    backend.PointerUp(center);
    Frames(1);
    EXPECT_TRUE(Only("click").empty());
    // Enabling is switched through a static call rather than on an object of this test, so it is
    // restored here for later tests.
    EventSystem::SetEnabled(true);
}

}  // namespace
