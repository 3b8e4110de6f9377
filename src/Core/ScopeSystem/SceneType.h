#pragma once
#include <cstdint>

// The scenes a scene opening can lead to.
enum class SceneType : int32_t { MainMenu = 0, Gameplay = 1 };

inline const char* ToSceneName(SceneType scene) { return scene == SceneType::MainMenu ? "MainMenu" : "Gameplay"; }
