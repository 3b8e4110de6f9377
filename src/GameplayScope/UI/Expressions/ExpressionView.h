#pragma once
#include <string>

#include "GameplayScope/UI/Expressions/ExpressionViewOpenData.h"
#include "GameplayScope/UI/Expressions/ExpressionVisualData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"

class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class Animator;
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

// The praise ribbon: a coloured body with two ends, a soft shadow below and the localised text.
// Its animator's "Intro" (or "LevelWin" for the win praise) plays while it shows, "Outro" when a
// newer praise sends it out; the clip lengths are the display and exit durations. Main thread only.
class ExpressionView final : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Templates/UI/Expressions/ExpressionView";
    static constexpr const char* PLAY_STATE_NAME = "Intro";
    static constexpr const char* EXIT_STATE_NAME = "Outro";
    static constexpr const char* LEVEL_WIN_STATE_NAME = "LevelWin";
    static constexpr int BASE_LAYER_INDEX = 0;
    static constexpr float FALLBACK_DISPLAY_DURATION = 1.0f;  // s, when a clip is missing
    static constexpr float EXIT_BLEND_DURATION = 0.1f;
    static constexpr const char* LOG_TAG = "UI";

    // ---- template ----
    // Registers the template (and the ribbon sprites) once; later calls do nothing.
    static void RegisterTemplate();
    // Builds a ribbon under parent (null: a scene root); hidden until initialised and shown.
    static ExpressionView& CreateInstance(engine::GameObject* parent);

    // ---- lifecycle ----
    // Keeps the looks, reads the clip lengths and hides the ribbon.
    void Initialize(const ExpressionVisualData& expressionVisualData);

    // ---- commands ----
    // Fills the ribbon for a request: sprites of the type, the localised text of its key.
    void OnShow(const ExpressionViewOpenData& data);
    void Show();               // activates and plays "Intro" ("LevelWin" for WellDone) from its start
    void PlayExitAnimation();  // activates and plays "Outro" from its start
    void Hide();
    void SetAnchoredPosition(engine::Vector2 position);

    // ---- queries ----
    bool IsVisible() const;
    engine::Vector2 GetAnchoredPosition() const;
    // How far the shadow's bottom edge lies below the ribbon's pivot, as a positive offset.
    float GetShadowBottomEdgeOffset() const;
    float GetDisplayDuration() const { return _cachedDisplayDuration; }
    float GetExitDuration() const { return _cachedExitDuration; }
    bool IsLevelWin() const { return _isLevelWin; }
    // The ribbon's size where the free band is short: every pose is drawn at this share of it.
    void SetFitScale(float scale) { _fitScale = scale; }
    float GetFitScale() const { return _fitScale; }
    const std::string& GetHeaderText() const;
    std::string GetBodySpriteName() const;
    std::string GetEndSpriteName() const;
    engine::ui::Animator* GetAnimator() const;

private:
    void SetParts(engine::ui::Animator& animator, VorelText& headerText, engine::ui::RectTransform& shadow,
                  engine::ui::Image& body, engine::ui::Image& endLeft, engine::ui::Image& endRight,
                  engine::ui::CanvasGroup& group);
    float ReadClipLength(const char* stateName) const;
    void PoseIntro(float normalizedTime);
    void PoseOutro(float normalizedTime);
    void SetPose(float scale, float alpha);

    engine::WeakRef<engine::ui::Animator> _animator;
    engine::WeakRef<VorelText> _headerText;
    engine::WeakRef<engine::ui::RectTransform> _shadowImageRectTransform;
    engine::WeakRef<engine::ui::Image> _ribbonBodyImage;
    engine::WeakRef<engine::ui::Image> _ribbonEndLeftImage;
    engine::WeakRef<engine::ui::Image> _ribbonEndRightImage;
    engine::WeakRef<engine::ui::CanvasGroup> _canvasGroup;

    engine::ui::RectTransform* _rectTransform = nullptr;  // own object's
    float _cachedDisplayDuration = FALLBACK_DISPLAY_DURATION;
    float _cachedExitDuration = FALLBACK_DISPLAY_DURATION;
    float _exitStartScale = 1.0f;
    float _fitScale = 1.0f;
    float _exitStartAlpha = 1.0f;
    bool _isLevelWin = false;
    ExpressionVisualData _expressionVisualData;
};
