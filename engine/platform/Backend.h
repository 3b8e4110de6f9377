#pragma once
#include <string_view>

namespace engine::platform {

// What the frame loop needs of a platform: a clock that paces frames, a source of input and
// application events, and a place to show the frame. The headless backend fakes all three; the
// window backend talks to the desktop.
class Backend {
public:
    virtual ~Backend() = default;

    virtual std::string_view Name() const = 0;
    // Start of a frame: waits for the frame's turn if the backend paces frames, and returns the
    // real seconds since the previous frame began.
    virtual double BeginFrame() = 0;
    // Feeds this frame's pointer and key input to engine::Input and delivers application events
    // (Application::NotifyPause / NotifyFocus / Quit).
    virtual void PollEvents() = 0;
    // Shows the finished frame (after the render hooks).
    virtual void Present() = 0;
    // Whether the platform asked to close (window closed, signal).
    virtual bool QuitRequested() const { return false; }
    virtual bool CanDraw() const { return false; }
};

}  // namespace engine::platform
