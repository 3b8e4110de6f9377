#pragma once

namespace services {

// The platform's audio output configuration as start-up sees it: read it, and request another
// buffer size. The desktop output takes any power of two from 64 to 4096. Tests can make the
// platform refuse. Main thread only.
class PlatformAudioConfiguration {
public:
    struct Configuration {
        int dspBufferSize = 1024;
        int sampleRate = 48000;
    };

    static Configuration GetConfiguration();
    // True when the platform took the configuration.
    static bool Reset(const Configuration& configuration);

    // ---- test hooks ----
    static void SetRefusesForTests(bool refuses);
    static void ResetForTests();  // back to the platform's default, accepting
};

}  // namespace services
