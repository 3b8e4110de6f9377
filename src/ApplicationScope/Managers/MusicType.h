#pragma once
#include <cstdint>

// The music loops; Undefined has no clip.
enum class MusicType : int32_t { Undefined = 0, MainMenu = 1, Gameplay = 2 };

inline const char* ToClipName(MusicType musicType) {
    switch (musicType) {
        case MusicType::MainMenu: return "MusicMenuLoop";
        case MusicType::Gameplay: return "MusicGameplayLoop";
        default: return "";
    }
}
