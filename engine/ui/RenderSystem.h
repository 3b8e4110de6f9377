#pragma once
#include <cstdint>

#include "engine/ui/DrawList.h"

namespace engine::ui {

// Turns the scene into the frame's DrawList. Hooked into the frame loop the first time any
// canvas, sprite renderer, particle system or camera wakes (or by Install):
//   Input phase hook   EventSystem::Process (pointer events to UI handlers)
//   Render phase hook  BuildFrame, before the backend presents
//
// BuildFrame, in order: root canvases refit to the screen and their scalers; layout groups and
// content size fitters rebuild; then every canvas and world renderer is walked in the one
// sorting order (sorting layer, then order in layer, then for world renderers the distance
// from the camera, farther first, then scene order) and appends its commands. Main thread only.
class RenderSystem {
public:
    static void Install();    // idempotent
    static void Uninstall();  // drops the hooks (tests)
    static bool IsInstalled();

    static void BuildFrame();
    // The list of the last BuildFrame; valid until the next one.
    static const DrawList& CurrentDrawList();
    static uint64_t BuiltFrames();

    static void SetClearColor(Color color);
    // While any backend asks, the list names the sprites of fully transparent graphics
    // (DrawList::transparentSprites), for their textures to be made ahead. Counted: each ask is
    // given back once.
    static void AskTransparentSprites(bool ask);
};

}  // namespace engine::ui
