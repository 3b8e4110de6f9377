#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Clips by name. A file data/Audio/<name>.wav in the assets folder wins; otherwise one of the
// built-in synthesised sounds when the name is one of them; otherwise nullptr. Loaded clips are
// kept until Clear. Main thread only.
//
// Built-in sounds: "click", "pop", "whoosh", "coin", "chime" (a success chime), "break",
// "tick", "error", "sparkle", "fall", eight rising taps "tap1".."tap8", the material breaks "break_wood",
// "break_stone", "break_ice", "break_soft", and two music loops "music_menu" and "music_gameplay".
class AudioLibrary {
public:
    static AudioClipPtr Get(std::string_view name);
    static AudioClipPtr BuiltIn(std::string_view name);  // the synthesised sound, ignoring files
    static std::vector<std::string> BuiltInNames();
    static void Register(AudioClipPtr clip);  // replaces a clip of the same name
    static void Clear();
};

}  // namespace engine
