#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Rect.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Sequence.h"

class VorelText;
namespace engine {
class GameObject;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

// The combo banner: the run's number on a badge that slides in from the right edge of the safe
// area and back out. Its animations run on unscaled time. Positions are anchored positions in
// the parent's local units. Main thread only.
class ComboView final : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Templates/UI/Expressions/ComboView";
    static constexpr float MOVE_OFFSET_AMOUNT = 200.0f;  // UI units right of the resting x
    static constexpr float SLIDE_IN_DURATION = 0.4f;
    static constexpr float FADE_IN_DELAY = 0.0f;
    static constexpr float FADE_IN_DURATION = 0.2f;
    static constexpr engine::Ease FADE_IN_EASE = engine::Ease::OutSine;
    static constexpr float SLIDE_OUT_DURATION = 0.4f;
    static constexpr float FADE_OUT_DELAY = 0.0f;
    static constexpr float FADE_OUT_DURATION = 0.2f;

    // Overshoots its end by about 13 % at two thirds of the slide and settles back.
    static const engine::AnimationCurve& SlideInCurve();

    // ---- template ----
    static void RegisterTemplate();  // once (with the badge sprites); later calls do nothing
    static ComboView& CreateInstance(engine::GameObject* parent);

    // ---- commands ----
    void Initialize();  // takes its own and its parent's rectangle, hides at once
    // Bounds in the parent's local units that the banner is kept inside.
    void SetSafeAreaBounds(engine::Rect bounds);
    // Clamped into the safe-area bounds when they are set.
    void SetAnchoredPosition(engine::Vector2 position);
    // Shows the number on the badge of the order (the last badge for higher orders) and slides
    // in to the right edge of the bounds.
    void Show(int comboCount, int order);
    // Slides out and fades; then deactivates and calls onComplete (may be empty).
    void SlideOut(std::function<void()> onComplete);
    // Completes a running animation (its callback runs) and deactivates the banner.
    void HideInstant();
    // The template's badges, one per order.
    void SetComboSprites(std::vector<std::string> sprites) { _comboSprites = std::move(sprites); }

    // ---- queries ----
    float GetMoveOffsetX() const { return _targetX + MOVE_OFFSET_AMOUNT; }
    float GetTargetX() const { return _targetX; }
    bool IsShown() const;
    bool IsAnimating() const;
    engine::Vector2 GetAnchoredPosition() const;
    float GetAlpha() const;
    const std::string& GetNumberText() const;
    std::string GetBackgroundSpriteName() const;
    const std::vector<std::string>& GetComboSprites() const { return _comboSprites; }
    // The stored safe-area bounds, or the parent's rectangle centred on the origin.
    engine::Rect GetActiveBounds() const;

    // One axis kept inside [min + size * pivot, min + boundsSize - size * (1 - pivot)]; the
    // middle of that range when the banner is larger than the bounds.
    static float ClampAxis(float value, float boundsMin, float boundsSize, float size, float pivot);

private:
    void SetParts(VorelText& numberText, VorelText& comboText, engine::ui::CanvasGroup& canvasGroup,
                  engine::ui::Image& backgroundImage);
    void OnDestroy() override;
    float RightAlignedX() const;

    engine::WeakRef<VorelText> _numberText;
    engine::WeakRef<VorelText> _comboText;
    engine::WeakRef<engine::ui::CanvasGroup> _canvasGroup;
    engine::WeakRef<engine::ui::Image> _backgroundImage;
    std::vector<std::string> _comboSprites;

    engine::ui::RectTransform* _rectTransform = nullptr;
    engine::WeakRef<engine::ui::RectTransform> _parentRectTransform;
    engine::Sequence _animationTween;
    engine::Rect _safeAreaBounds{};
    bool _hasSafeAreaBounds = false;
    float _targetX = 0.0f;
};
