#pragma once

// The saga goal groups on their panel, in the world under the main camera, for looking at them
// in a window (the menu does not open saga levels yet): groups of three to eight letters, one
// landing a word, one completed, one showing a word found again. Started with
// --test-scene saga-goals; a tool for checking the drawing, not part of the game.
class SagaGoalsScene {
public:
    static void Build();
};
