/*
 * Turns the pointer and key events fed by a backend into per-frame state that the game polls. One
 * static record holds everything, and the oldest pointer in its list doubles as the mouse.
 * BeginFrame has to run before a frame's events are fed, since it clears the presses, releases and
 * text of the frame before. Ended and canceled pointers stay listed until then, so the game gets
 * one frame in which to see them.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Pointer {
    int id = 0;
    Vector2 position;
    // Position at the start of the frame, or at the press for a new pointer; GetTouch subtracts it
    // to get the delta.
    Vector2 previous;
    TouchPhase phase = TouchPhase::Began;
};

struct InputData {
    std::vector<Pointer> pointers;  // in the order they went down
    Vector2 mousePosition;
    Vector2 mouseDownPosition;
    bool mouseHeld = false;
    bool mouseDown = false;
    bool mouseUp = false;
    std::vector<KeyCode> held, down, up;
    bool multiTouch = true;
    std::string typed;
};

InputData& Data() {
    static InputData data;
    return data;
}

// The result points into the vector, so it must not be used after pointers are added or erased.
Pointer* FindPointer(int id) {
    for (auto& p : Data().pointers) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// A lifted first pointer keeps this place until BeginFrame removes it, so a finger that lands in
// the same frame is not primary.
bool IsPrimary(int id) {
    const auto& pointers = Data().pointers;
    return !pointers.empty() && pointers.front().id == id;
}

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

}  // namespace

int Input::TouchCount() {
    const InputData& d = Data();
    const int count = static_cast<int>(d.pointers.size());
    // The other pointers are still tracked while multi-touch is off, and show up again if it is
    // turned on.
    return d.multiTouch ? count : std::min(count, 1);
}

Touch Input::GetTouch(int index) {
    const InputData& d = Data();
    if (index < 0 || index >= TouchCount()) return {};
    const Pointer& p = d.pointers[static_cast<size_t>(index)];
    return Touch{p.id, p.position, p.position - p.previous, p.phase};
}

bool Input::GetMouseButton(int button) { return button == 0 && Data().mouseHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && Data().mouseDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Data().mouseUp; }
Vector2 Input::MousePosition() { return Data().mousePosition; }
Vector2 Input::MouseDownPosition() { return Data().mouseDownPosition; }
bool Input::GetKey(KeyCode key) { return Contains(Data().held, key); }
bool Input::GetKeyDown(KeyCode key) { return Contains(Data().down, key); }
bool Input::GetKeyUp(KeyCode key) { return Contains(Data().up, key); }
// The key stays in the held list, so GetKey still answers true and a repeated KeyDown cannot bring
// the press back.
void Input::UseKeyDown(KeyCode key) { std::erase(Data().down, key); }
bool Input::MultiTouchEnabled() { return Data().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { Data().multiTouch = enabled; }

void Input::BeginFrame() {
    InputData& d = Data();
    std::erase_if(d.pointers, [](const Pointer& p) { return p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled; });
    for (auto& p : d.pointers) {
        p.phase = TouchPhase::Stationary;
        p.previous = p.position;
    }
    d.mouseDown = false;
    d.mouseUp = false;
    d.down.clear();
    d.up.clear();
    d.typed.clear();
}

void Input::PointerDown(int pointerId, Vector2 position) {
    InputData& d = Data();
    if (Pointer* p = FindPointer(pointerId); p != nullptr && p->phase != TouchPhase::Ended && p->phase != TouchPhase::Canceled) {
        PointerMove(pointerId, position);  // a second down without an up: treat as a move
        return;
    }
    // The same id may have ended earlier in this frame. Its old entry goes first so that ids stay
    // unique; with a single pointer, mouseUp and mouseDown are then both true for the frame.
    std::erase_if(d.pointers, [pointerId](const Pointer& p) { return p.id == pointerId; });
    d.pointers.push_back(Pointer{pointerId, position, position, TouchPhase::Began});
    if (IsPrimary(pointerId)) {
        d.mousePosition = position;
        d.mouseDownPosition = position;
        d.mouseHeld = true;
        d.mouseDown = true;
    }
}

void Input::PointerMove(int pointerId, Vector2 position) {
    InputData& d = Data();
    Pointer* p = FindPointer(pointerId);
    if (p == nullptr) {
        if (d.pointers.empty()) d.mousePosition = position;  // hover
        return;
    }
    if (p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled) return;
    p->position = position;
    // A new touch stays Began for its whole first frame even if it moves: pressed at (10, 10) and
    // moved to (30, 10), it reports Began with a delta of (20, 0).
    if (p->phase != TouchPhase::Began && p->position != p->previous) p->phase = TouchPhase::Moved;
    if (IsPrimary(pointerId)) d.mousePosition = position;
}

void Input::PointerUp(int pointerId, Vector2 position) {
    InputData& d = Data();
    Pointer* p = FindPointer(pointerId);
    if (p == nullptr || p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled) return;
    p->position = position;
    p->phase = TouchPhase::Ended;
    if (IsPrimary(pointerId)) {
        d.mousePosition = position;
        d.mouseHeld = false;
        d.mouseUp = true;
    }
}

void Input::PointerCancel(int pointerId) {
    InputData& d = Data();
    Pointer* p = FindPointer(pointerId);
    if (p == nullptr) return;
    // A cancel brings no position, so the last known one stays, yet the mouse button is released
    // as in PointerUp so that it does not stay held.
    p->phase = TouchPhase::Canceled;
    if (IsPrimary(pointerId)) {
        d.mouseHeld = false;
        d.mouseUp = true;
    }
}

void Input::KeyDown(KeyCode key) {
    InputData& d = Data();
    // Key repeat from the platform ends here: a held key counts as pressed once until KeyUp.
    if (Contains(d.held, key)) return;
    d.held.push_back(key);
    d.down.push_back(key);
}

void Input::KeyUp(KeyCode key) {
    InputData& d = Data();
    if (!Contains(d.held, key)) return;
    std::erase(d.held, key);
    // The press is left in place, so a key tapped within one frame answers true to both GetKeyDown
    // and GetKeyUp, though GetKey is already false.
    d.up.push_back(key);
}

// The view looks into the live buffer, which TypeText may move; take it after the frame's text has
// been fed.
std::string_view Input::InputString() { return Data().typed; }

void Input::TypeText(std::string_view utf8) { Data().typed.append(utf8); }

void Input::Reset() { Data() = InputData{}; }

}  // namespace engine
