#pragma once

// A fixed screen of the shared widgets, for looking at them in a window: the coin holder, a
// progress bar with its reward, a ribbon slot, bent text, a toast, the three button press effects held
// down, a letter reveal and a 10,000-row recycling list. Started with --test-scene widgets; a
// tool for checking the widgets, not part of the game.
class WidgetsScene {
public:
    static void Build();
};
