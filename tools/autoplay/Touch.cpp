/*
 * Plays the game through its input: it reads what the last frame drew, works out which buttons a
 * finger could reach, presses them and steps until something answers. Screen() holds one reading
 * per frame, which Buttons(), ScreenSignature() and CheckScreen() share. StateKey() condenses the
 * game's state into a string; Tap() and Back() take it before the input and step until it differs.
 * Stepping and input go through the Session, so a Target describes the frame it was found in and
 * should be looked up again after the game has moved on.
 */
#include "Touch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Session.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "tests/support/ScreenCheck.h"

namespace autoplay {

namespace {

constexpr int64_t BACK_KEY_GAP_FRAMES = 61;  // the back key takes one press a second
// Items at or below this alpha count as not drawn, both for buttons and for the signature.
constexpr float VISIBLE_ALPHA = 0.05f;

// The root itself counts as under it; a null object does not.
bool IsUnder(const engine::GameObject* object, const engine::GameObject& root) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &root) return true;
    }
    return false;
}

// Whether a press at `point` (input pixels) lands on `button` as the input system routes it: the
// topmost raycast target there, and the first click handler up from it.
bool HitsButton(engine::Vector2 point, const engine::GameObject& button) {
    const auto hits = engine::ui::EventSystem::RaycastAll(point);
    if (hits.empty()) return false;
    // Only the front hit is asked. A label or icon inside the button leads up to it, while
    // anything else lying over the point makes the press miss.
    return engine::ui::ExecuteEvents::GetEventHandler<engine::ui::IPointerClickHandler>(hits.front().gameObject) == &button;
}

// Whether an object's rectangle spans most of the screen.
bool CoversScreen(engine::GameObject& object, float width, float height) {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(&object.GetTransform());
    if (rect == nullptr) return false;
    const auto corners = rect->GetWorldCorners();
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
    engine::ui::Camera* camera = canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr;
    const engine::Vector2 a = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    const engine::Vector2 c = engine::ui::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    // Corners 0 and 2 are opposite ones, and both sides must reach 80 percent: on a 1080 x 1920
    // screen that is 864 x 1536.
    return std::fabs(c.x - a.x) >= 0.8f * width && std::fabs(c.y - a.y) >= 0.8f * height;
}

// Hides digits so that a ticking clock does not read as a new screen: "12:05" and "12:04" both
// become "##:##". The number of digits still shows, so going from 9 to 10 does change the text.
std::string Normalised(std::string text) {
    for (char& c : text) {
        if (c >= '0' && c <= '9') c = '#';
    }
    return text;
}

}  // namespace

// Middle of the object's rectangle in input pixels. An object without a RectTransform gives (-1,
// -1), which the bounds test in Buttons() rejects.
engine::Vector2 ScreenPointOf(engine::GameObject& object) {
    auto* rect = dynamic_cast<engine::ui::RectTransform*>(&object.GetTransform());
    if (rect == nullptr) return {-1.0f, -1.0f};
    // Pending layout is settled first, or the corners could be those from before it.
    engine::ui::Canvas::ForceUpdateCanvases();
    const auto corners = rect->GetWorldCorners();
    const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f,
                                 (corners[0].z + corners[2].z) / 2.0f};
    engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
    return engine::ui::RectTransformUtility::WorldToScreenPoint(canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr,
                                                                middle);
}

std::string PathOf(const engine::GameObject& object) { return testsupport::ScreenCheck::PathOf(object); }

Touch::Touch(Session& session) : _session(session) {}

Touch::~Touch() = default;

// The reference holds until a later frame or boot is read, when the old reading is destroyed;
// don't keep it across a step. The boot count is part of the test so that an equal frame number
// after a reboot does not bring back the old reading. The listener hears of each reading once,
// after it is stored, so a call to Screen() from inside it finds the stored one.
const testsupport::ScreenCheck& Touch::Screen() const {
    // One reading of the draw list a frame: the buttons, the signature and the rules share it.
    if (_screen == nullptr || _screenFrame != Frames() || _screenBoot != _session.Boots()) {
        _screen = std::make_unique<testsupport::ScreenCheck>(testsupport::ScreenCheck::Capture());
        _screenFrame = Frames();
        _screenBoot = _session.Boots();
        if (_screenListener) _screenListener(*_screen);
    }
    return *_screen;
}

// Lists the buttons a press would really reach, frontmost first. A button must be active,
// interactable, not locked, visibly drawn (or a full-screen catcher) and hit by the input system's
// own raycast at the chosen point. Empty while the game is not running.
std::vector<Target> Touch::Buttons() const {
    std::vector<Target> found;
    if (!_session.Running()) return found;
    const testsupport::ScreenCheck& screen = Screen();
    const float width = screen.Width();
    const float height = screen.Height();
    std::vector<std::pair<size_t, Target>> ranked;
    for (engine::ui::Button* button : engine::Scene::FindObjectsOfType<engine::ui::Button>(false)) {
        if (!button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
        if (const auto* vorel = dynamic_cast<const VorelButton*>(button); vorel != nullptr && vorel->IsLocked()) continue;
        engine::GameObject& object = button->GetGameObject();
        // Drawn: something under it shows in the last frame.
        testsupport::ScreenBox drawn;
        size_t topmost = 0;
        std::string label;
        for (const testsupport::DrawnItem* item : screen.Under([&](const engine::GameObject& o) { return &o == &object; })) {
            if (item->maxAlpha <= VISIBLE_ALPHA || dynamic_cast<engine::ui::ParticleSystem*>(item->source) != nullptr) continue;
            drawn.Add(item->box);
            // The highest draw index among its visible parts stands for how far in front the
            // button lies.
            topmost = std::max(topmost, item->index);
            if (const auto* text = dynamic_cast<const engine::ui::Text*>(item->source)) {
                if (!text->GetText().empty()) label += (label.empty() ? "" : " ") + text->GetText();
            }
        }
        // A catcher over the whole screen ("tap to continue") is touched anywhere: it draws
        // nothing itself, what lies under it is the screen a player reads.
        if ((!drawn.valid || drawn.Area() < 1.0f) && CoversScreen(object, width, height)) {
            drawn = testsupport::ScreenBox{0.0f, 0.0f, width, height, true};
            // A catcher has no drawn parts to rank it by, so it takes the highest index on the
            // screen and sorts among the first.
            for (const testsupport::DrawnItem& item : screen.Items()) topmost = std::max(topmost, item.index);
        }
        if (!drawn.valid || drawn.Area() < 1.0f) continue;
        // The finger lands on the middle of its hit area; when that is covered or off screen, on
        // the middle of what is drawn of it.
        std::optional<engine::Vector2> point;
        const engine::Vector2 middle = ScreenPointOf(object);
        // Drawn boxes count y from the top, input points from the bottom. On a screen 1920 high, a
        // box from top 100 to bottom 200 has its middle at y = 1920 - 150 = 1770.
        const engine::Vector2 drawnMiddle{(drawn.left + drawn.right) / 2.0f, height - (drawn.top + drawn.bottom) / 2.0f};
        for (const engine::Vector2 candidate : {middle, drawnMiddle}) {
            if (candidate.x < 0.0f || candidate.y < 0.0f || candidate.x >= width || candidate.y >= height) continue;
            if (!HitsButton(candidate, object)) continue;
            point = candidate;
            break;
        }
        // Neither point reaches the button, for example because a popup covers it, so a player
        // could not press it either.
        if (!point) continue;
        Target target;
        target.point = *point;
        target.path = PathOf(object);
        target.label = std::move(label);
        target.object = &object;
        ranked.emplace_back(topmost, std::move(target));
    }
    // Stable, so buttons of equal rank keep the order the scene search gave them.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [index, target] : ranked) found.push_back(std::move(target));
    return found;
}

// Two passes over the same list: an object name containing `what` wins over a label containing it,
// even when the labelled button lies further in front. Both matches are case-sensitive, and within
// a pass the frontmost button wins.
std::optional<Target> Touch::Find(std::string_view what) const {
    const std::vector<Target> buttons = Buttons();
    for (const Target& target : buttons) {
        if (target.object != nullptr && target.object->Name().find(what) != std::string::npos) return target;
    }
    for (const Target& target : buttons) {
        if (target.label.find(what) != std::string::npos) return target;
    }
    return std::nullopt;
}

// The frontmost reachable button that is `object` or sits below it, so a whole panel can be passed
// in.
std::optional<Target> Touch::TargetOf(const engine::GameObject& object) const {
    for (Target& target : Buttons()) {
        if (IsUnder(target.object, object)) return target;
    }
    return std::nullopt;
}

// One line per visible item: its path, its sprite and, for text, the words with digits masked.
// Particles and items with quads are left out. Positions are not included, so an item that only
// slides leaves the signature as it was.
std::string Touch::ScreenSignature() const {
    if (!_session.Running()) return {};
    const testsupport::ScreenCheck& screen = Screen();
    // Sorted, so a mere change of draw order makes no difference, yet duplicates are kept, so a
    // second identical item does.
    std::multiset<std::string> shown;
    for (const testsupport::DrawnItem& item : screen.Items()) {
        if (item.maxAlpha <= VISIBLE_ALPHA || !item.quads.empty()) continue;
        if (dynamic_cast<engine::ui::ParticleSystem*>(item.source) != nullptr) continue;
        std::string entry = item.path + "|" + item.sprite;
        if (const auto* text = dynamic_cast<const engine::ui::Text*>(item.source)) entry += "|" + Normalised(text->GetText());
        shown.insert(std::move(entry));
    }
    std::string signature;
    for (const std::string& entry : shown) signature += entry + "\n";
    return signature;
}

// Adds to the signature what may change without a visible difference: which scope is active,
// whether a scene is opening and whether a popup is open. The scope goes in by its address, so
// keys mean something only within one run.
std::string Touch::StateKey() const {
    ApplicationScope* app = _session.App();
    if (app == nullptr) return "stopped";
    UIManager* ui = _session.UI();
    return fmt::format("{}|{}|{}\n{}", static_cast<const void*>(app->ActiveScope()), app->IsSceneOpening(),
                       ui != nullptr && ui->IsAnyPopupOpen(), ScreenSignature());
}

bool Touch::StepUntilChanged(const std::string& before, int maxFrames) {
    return StepUntil([&] { return StateKey() != before; }, maxFrames);
}

void Touch::CheckScreen() {
    if (!_screenChecks || !_session.Running()) return;
    const testsupport::ScreenCheck& screen = Screen();
    std::vector<std::string> faults = screen.EveryFrameFaults(testsupport::FULL_SCREEN_EFFECTS);
    // A panel parked off screen (sliding in or out) draws text wholly outside: only a cut one counts.
    for (std::string& fault : screen.OffScreenText(4.0f, true)) faults.push_back(std::move(fault));
    for (std::string& fault : faults) {
        // The same fault at another place or size is the same fault.
        if (!_screenFaultsSeen.insert(fault.substr(0, fault.find('['))).second) continue;
        Fault("screen: " + fault);
    }
}

// Uses the point stored in the target and does not look the button up again. A press that changes
// nothing in StateKey() within `maxFrames` is recorded as a fault.
bool Touch::Tap(const Target& target, int maxFrames) {
    CheckScreen();
    // Taken before the press; taken after it, an immediate answer would already be part of the key
    // and go unnoticed.
    const std::string before = StateKey();
    if (_trace)
        std::printf("touch: frame %lld, tap %s \"%s\"\n", static_cast<long long>(Frames()), target.path.c_str(),
                    target.label.c_str());
    _session.TapAt(target.point);
    if (StepUntilChanged(before, maxFrames)) return true;
    Fault("button answers nothing: " + target.path);
    return false;
}

bool Touch::TapNamed(std::string_view what, int maxFrames) {
    const std::optional<Target> target = Find(what);
    if (!target) {
        Fault(fmt::format("no button \"{}\" to tap", what));
        return false;
    }
    return Tap(*target, maxFrames);
}

// Unlike Tap(), no change is only returned as false and not recorded as a fault, so the caller
// decides what it means.
bool Touch::Back(int maxFrames) {
    const int64_t since = Frames() - _lastBackFrame;
    if (since >= 0 && since < BACK_KEY_GAP_FRAMES) {
        // Steps out the rest of the gap: 20 frames after the last press, 41 more are stepped. A
        // negative distance, with the frame count below the last press, skips the wait.
        for (int64_t i = since; i < BACK_KEY_GAP_FRAMES; ++i) Step();
    }
    // Read after the wait, so that a change during it is not taken for the key's answer.
    const std::string before = StateKey();
    if (_trace) {
        std::string shown;
        const std::vector<Target> buttons = Buttons();
        for (size_t i = 0; i < buttons.size() && i < 3; ++i) shown += " " + buttons[i].path;
        std::printf("touch: frame %lld, back key over%s\n", static_cast<long long>(Frames()), shown.c_str());
    }
    _session.Backend().KeyPress(engine::KeyCode::Escape);
    _lastBackFrame = Frames();
    return StepUntilChanged(before, maxFrames);
}

bool Touch::Drag(const std::vector<engine::Vector2>& points) { return _session.DragThrough(points); }

bool Touch::StepUntil(const std::function<bool()>& done, int maxFrames) { return _session.StepUntil(done, maxFrames); }

// Waits for `quietFrames` steps in a row without a change; one change starts the count again. With
// 3 wanted, a start in state A and steps giving A, B, B, B, B, it succeeds on the fifth. A
// `maxFrames` below `quietFrames` cannot succeed.
bool Touch::WaitStill(int quietFrames, int maxFrames) {
    std::string last = StateKey();
    int quiet = 0;
    for (int i = 0; i < maxFrames && quiet < quietFrames; ++i) {
        Step();
        std::string now = StateKey();
        quiet = now == last ? quiet + 1 : 0;
        last = std::move(now);
    }
    return quiet >= quietFrames;
}

void Touch::Step() { _session.Step(); }

int64_t Touch::Frames() const { return _session.Frames(); }

}  // namespace autoplay
