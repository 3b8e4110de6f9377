#pragma once
#include <cstdint>
#include <string_view>

#include "engine/scene/Vector2.h"

namespace engine {

enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Escape is also the device's back key; F1 opens the development builds' debug panel.
enum class KeyCode : uint16_t { None = 0, Backspace = 8, Return = 13, Escape = 27, Space = 32, F1 = 282 };

// The pointer and keys as of this frame, polled by the game. Backends feed it; the first pointer
// is also mouse button 0. With multi-touch off only the first pointer is reported. Main thread.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);            // 0 <= index < TouchCount(); a default touch otherwise
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static Vector2 MousePosition();              // the primary pointer's last position
    // Where the primary pointer last went down: the start of a touch whose moves arrived in the
    // same frame as its press (a slow frame) is still known.
    static Vector2 MouseDownPosition();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Takes this frame's press of the key: GetKeyDown answers false for it until the next frame,
    // so a handler that acted on a press (an overlay closing on the back key) keeps the ones
    // polled after it from acting on the same press.
    static void UseKeyDown(KeyCode key);
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static std::string_view InputString();  // UTF-8 typed this frame; valid until the next frame

    // ---- backends only --------------------------------------------------------------------------
    static void BeginFrame();  // ages last frame's touches: Began -> Stationary, Ended -> gone
    static void PointerDown(int pointerId, Vector2 position);
    static void PointerMove(int pointerId, Vector2 position);
    static void PointerUp(int pointerId, Vector2 position);
    static void PointerCancel(int pointerId);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void TypeText(std::string_view utf8);  // appends to this frame's typed text
    static void Reset();
};

}  // namespace engine
