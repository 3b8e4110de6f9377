#pragma once

// A fixed screen that shows what the window backend draws: a 5 x 5 board of letter tiles with
// their usage counts, a popup plate with a button, icons of every procedural sprite shape,
// clipped text and Turkish and Cyrillic lines, on canvases sorted in the usual layers. Started
// with --demo; a tool for checking the renderer, not part of the game.
class DemoScene {
public:
    static void Build();
};
