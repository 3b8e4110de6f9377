#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class ParticleSystem;
class RectTransform;
}  // namespace engine::ui

// A pair of hands cheering above a praise ribbon, one of several pictures chosen at random,
// with a burst of shine behind it. Main thread only.
class HandGesturesView final : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Templates/UI/Expressions/HandGestures";
    static constexpr float POP_DURATION = 0.25f;

    // ---- template ----
    static void RegisterTemplate();  // once; later calls do nothing
    static HandGesturesView& CreateInstance(engine::GameObject* parent);

    // ---- commands ----
    void Initialize();  // hides every picture
    // Activates the view with one random picture and plays the shine.
    void Show();
    void Hide();     // deactivates the view
    void HideAll();  // hides every picture and the shine
    void SetAnchoredPosition(engine::Vector2 position);

    // ---- queries ----
    bool IsVisible() const;
    int PictureCount() const { return static_cast<int>(_handGestures.size()); }
    int ShownPictureIndex() const;  // -1 when none shows
    engine::Vector2 GetAnchoredPosition() const;

private:
    void SetParts(std::vector<engine::GameObject*> handGestures, engine::GameObject& shineEffectObject,
                  engine::ui::ParticleSystem& shineEffectParticle);
    void OnDestroy() override;

    engine::ui::RectTransform* _rectTransform = nullptr;
    std::vector<engine::WeakRef<engine::GameObject>> _handGestures;
    engine::WeakRef<engine::GameObject> _shineEffectObject;
    engine::WeakRef<engine::ui::ParticleSystem> _shineEffectParticle;
    engine::Tween _popTween;
};
