#pragma once
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/UISystem/Interfaces/IMainCameraProvider.h"
#include "engine/scene/Rect.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Camera.h"

namespace engine {
class GameObject;
}

// The orthographic gameplay camera that canvases, pools, input and boards point at. It may be
// missing; every caller checks. Also offers the level-camera sizing and the banner offset; the
// levels keep the camera size of their scene, so nothing in the game calls those yet (the board
// clears the banner through the safe area instead). Main thread only.
class CameraManager final : public VorelManager, public IMainCameraProvider {
public:
    static constexpr float MIN_LEVEL_ORTHOGRAPHIC_SIZE = 1.1086475f;
    static constexpr float BANNER_ORTHOGRAPHIC_SIZE = 5.3f;
    static constexpr float BANNER_OFFSET_FACTOR = 0.575f;

    void CreateMembers(BaseScope& scope) override;  // finds the main camera
    void Reset() override;                          // completes and drops the camera tweens

    engine::ui::Camera* GetMainCamera() const override { return _mainCamera.Get(); }

    // The configured size, raised to the level minimum, unless there is no orthographic main
    // camera or no target, or the device is a tablet (outside the level editor).
    float CalculateOrthographicSize(const engine::GameObject* target) const;
    // The camera's size becomes the larger of the calculated and the configured size; a result of
    // 0 (nothing configured yet) leaves the scene's size.
    void SetLevelCameraSettings(const engine::GameObject* gridContainer);
    // Sizes the camera for a level under a banner of bannerRect (screen pixels) and sets it back
    // along -z by the banner's height in world units x 0.575. The offset replaces the one of an
    // earlier call rather than adding to it, so showing and hiding the banner never drifts.
    void AdjustAccordingToBanner(engine::Rect bannerRect, const engine::GameObject* gridContainer);

    float OrthographicSizeSetting() const { return _orthographicSize; }
    float BannerOffset() const { return _bannerOffset; }

private:
    engine::WeakRef<engine::ui::Camera> _mainCamera;
    float _orthographicSize = 0.0f;
    float _bannerOffset = 0.0f;  // how far back the banner has set the camera
    engine::Tween _rotateTween;
    engine::Tween _orthographicSizeTween;
    float _gridStartYAngle = 0.0f;
};
