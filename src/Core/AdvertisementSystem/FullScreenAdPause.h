#pragma once

// The pause around a full-screen ad, shared by the interstitial and rewarded services.
class FullScreenAdPause {
public:
    FullScreenAdPause() = delete;
    // Mutes the ad when music and sound are both off, stops both and sets the time scale to 0.
    static void Begin();
    // Time scale back to 1 (the audio comes back through the facade's recovery).
    static void End();
    // Now, in the game's seconds (local clock plus the debug days), into the cool-down stamp.
    static void StampLastAdShownTime();
};
