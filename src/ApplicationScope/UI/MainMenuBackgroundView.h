#pragma once
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

// The menu's animated veil over the chapter picture, and the plain chapter picture used when no
// chapter's own can be had. Both are built in code; real art dropped in as
// "Sprites/<name>.png" replaces their pictures.
class MainMenuBackgroundView final : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Templates/UI/Views/MainMenuBackground";
    static constexpr const char* BACKGROUND_PARENT_TEMPLATE_PATH = "Templates/UI/Views/BackgroundParent";
    static constexpr const char* FALLBACK_BACKGROUND_SPRITE = "ChapterBackground";

    // Registers both templates and their sprites once per process.
    static void RegisterTemplates();

    void Show();
    void Hide();
    void PauseAnimation() { _isPaused = true; }
    void ResumeAnimation() { _isPaused = false; }
    bool IsPaused() const { return _isPaused; }

    void Update() override;

private:
    bool _isPaused = false;
    float _phase = 0.0f;
};
