#pragma once
// The automatic player's finger: what it can touch is read from the last frame's draw list (a
// button counts only when it is drawn, on screen, interactable and the topmost target at its
// point, as the input system hit-tests), and every touch goes through the backend's scripted
// pointer or keys. A tap that changes nothing on the screen is a fault.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Vector2.h"

namespace engine {
class GameObject;
}
namespace testsupport {
class ScreenCheck;
}

namespace autoplay {

class Session;

struct Target {                            // something a player can touch, read from the last frame's draw list
    engine::Vector2 point;                 // screen pixels where a finger lands (centre of the hit area)
    std::string path;                      // scene path of the button object, for reports
    std::string label;                     // the drawn text under it (UTF-8), empty when it has none
    engine::GameObject* object = nullptr;  // the button's object; valid until the scene changes
};

// The middle of an object's rectangle in screen pixels (origin bottom-left, as input reads them).
engine::Vector2 ScreenPointOf(engine::GameObject& object);
// "Root/Child/Leaf", for reports.
std::string PathOf(const engine::GameObject& object);

class Touch {
public:
    explicit Touch(Session& session);
    ~Touch();

    // ---- what can be touched ---------------------------------------------------------------------
    // Every button a player can hit now: drawn, on screen, interactable, topmost at its point;
    // the topmost drawn first.
    std::vector<Target> Buttons() const;
    // The first button whose object name or drawn label contains `what`.
    std::optional<Target> Find(std::string_view what) const;
    // The button on `object` (or the first under it) when a player can hit it now.
    std::optional<Target> TargetOf(const engine::GameObject& object) const;
    // What the screen shows, read for changes: every drawn shape and text by object, sprite and
    // text (digits left out, so a ticking timer is no change), without positions or particles.
    std::string ScreenSignature() const;
    // The last frame's draw list, read once a frame; valid until the next frame.
    const testsupport::ScreenCheck& Screen() const;
    // Told every reading of the screen (whoever reads what the screens show: the rewards).
    void SetScreenListener(std::function<void(const testsupport::ScreenCheck&)> listener) {
        _screenListener = std::move(listener);
    }

    // ---- touching --------------------------------------------------------------------------------
    // Taps, then steps frames until the screen changes (a popup opens or closes, a scene
    // changes, the draw list differs beyond animation) or `maxFrames` pass; the latter is the
    // fault "button answers nothing: <path>".
    bool Tap(const Target& target, int maxFrames = 180);
    // Finds the button by name or label and taps it; a fault when none can be hit.
    bool TapNamed(std::string_view what, int maxFrames = 180);
    // The platform back key (Escape), at most one press a second as the game takes them; true
    // when the screen changed.
    bool Back(int maxFrames = 180);
    bool Drag(const std::vector<engine::Vector2>& points);
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    // Steps until the screen stayed the same `quietFrames` frames in a row: an entrance or an exit
    // has played out. False when it still changed after `maxFrames`.
    bool WaitStill(int quietFrames = 15, int maxFrames = 600);
    void Step();  // one frame
    int64_t Frames() const;
    std::vector<std::string>& Faults() { return _faults; }
    void Fault(std::string fault) { _faults.push_back(std::move(fault)); }
    Session& GetSession() { return _session; }
    void SetTrace(bool trace) { _trace = trace; }  // every touch printed as it happens
    // The screen a player reads before each touch is held to the rules every screen keeps (text
    // that fits, on screen, no silent button, ...); each distinct violation is a fault once.
    void SetScreenChecks(bool check) { _screenChecks = check; }
    void CheckScreen();

private:
    std::string StateKey() const;  // the scene, whether a popup is open, and the screen signature
    bool StepUntilChanged(const std::string& before, int maxFrames);

    Session& _session;
    std::vector<std::string> _faults;
    int64_t _lastBackFrame = -1000;
    bool _trace = false;
    bool _screenChecks = false;
    std::set<std::string> _screenFaultsSeen;
    std::function<void(const testsupport::ScreenCheck&)> _screenListener;
    mutable std::unique_ptr<testsupport::ScreenCheck> _screen;
    mutable int64_t _screenFrame = -1;
    mutable int _screenBoot = -1;
};

}  // namespace autoplay
