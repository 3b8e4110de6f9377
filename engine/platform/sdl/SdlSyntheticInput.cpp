/*
 * Builds zeroed SDL events, stamps the window's with the id taken from the backend at
 * construction, and pushes them onto SDL's queue. SDL_PushEvent copies the event, so the locals
 * may go out of scope at once. Pushing does not touch SDL's own device state: SDL_GetMouseState
 * and SDL_GetKeyboardState do not follow these events.
 */
#include "engine/platform/sdl/SdlSyntheticInput.h"

#include <SDL.h>

#include "engine/platform/sdl/SdlBackend.h"

namespace engine::platform::sdl {

SdlSyntheticInput::SdlSyntheticInput(const SdlBackend& backend) : _windowId(backend.WindowId()) {}

void SdlSyntheticInput::Button(bool down, int x, int y) const {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = _windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void SdlSyntheticInput::WindowEvent(uint8_t event) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = _windowId;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void SdlSyntheticInput::MouseDown(int x, int y) const { Button(true, x, y); }
void SdlSyntheticInput::MouseUp(int x, int y) const { Button(false, x, y); }

// Only the position is filled in: xrel, yrel and the held-button mask stay zero, even between
// MouseDown and MouseUp.
void SdlSyntheticInput::MouseMove(int x, int y) const {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = _windowId;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void SdlSyntheticInput::Key(KeyCode key, bool down) const {
    SDL_Keycode sym = SDLK_UNKNOWN;
    switch (key) {
        case KeyCode::Escape: sym = SDLK_ESCAPE; break;
        case KeyCode::Backspace: sym = SDLK_BACKSPACE; break;
        case KeyCode::Return: sym = SDLK_RETURN; break;
        case KeyCode::Space: sym = SDLK_SPACE; break;
        case KeyCode::F1: sym = SDLK_F1; break;
        // None pushes nothing. A KeyCode without a case here would still go out, as SDLK_UNKNOWN.
        case KeyCode::None: return;
    }
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = _windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    SDL_PushEvent(&e);
}

void SdlSyntheticInput::Focus(bool focused) const {
    WindowEvent(focused ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

void SdlSyntheticInput::Minimize(bool minimized) const {
    WindowEvent(minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
}

// Sends the pair SDL itself sends when the last window is closed: the window's close event, then
// SDL_QUIT, which belongs to no window.
void SdlSyntheticInput::CloseWindow() const {
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace engine::platform::sdl
