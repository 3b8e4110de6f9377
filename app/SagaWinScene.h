#pragma once

// The saga win screen on its own over a dimmed backdrop, playing its entrance, for looking at it
// in a window (the menu does not open saga levels yet). Started with --test-scene saga-win; a
// tool for checking the screen, not part of the game.
class SagaWinScene {
public:
    static void Build();
};
