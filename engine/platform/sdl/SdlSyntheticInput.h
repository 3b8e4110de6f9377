#pragma once
#include <cstdint>

#include "engine/platform/Input.h"

namespace engine::platform::sdl {

class SdlBackend;

// Puts desktop events into SDL's queue as the desktop would send them, so a window backend sees
// them on its next PollEvents: for tests and for replaying a recorded session. Mouse positions
// are window pixels (top-left origin), as the desktop reports them. Main thread.
class SdlSyntheticInput {
public:
    explicit SdlSyntheticInput(const SdlBackend& backend);

    void MouseDown(int x, int y) const;
    void MouseMove(int x, int y) const;
    void MouseUp(int x, int y) const;
    void Key(KeyCode key, bool down) const;
    void Focus(bool focused) const;
    void Minimize(bool minimized) const;
    void CloseWindow() const;

private:
    void Button(bool down, int x, int y) const;
    void WindowEvent(uint8_t event) const;

    uint32_t _windowId;
};

}  // namespace engine::platform::sdl
