#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/WeakRef.h"
#include "engine/tween/Sequence.h"

class SoundManager;
class VorelText;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class ParticleSystem;
}

// The daily puzzle's gems earned over gems in the level, with the gem icon that arriving gems
// fly to. Main thread only.
class DailyPuzzleProgressView final : public engine::Component {
public:
    static DailyPuzzleProgressView& Create(engine::GameObject& parent);

    void Initialize(SoundManager* sounds) { _sounds = sounds; }  // sounds: the hit's sound, none when null
    void SetVisible(bool isVisible);
    bool IsVisible() const;
    void SetPendingProgress(int current, int total);
    void SetProgress(int current, int total);  // pending numbers and text at once
    void PlayHitAnimation();                   // the text catches up with the pending numbers
    void Reset();

    engine::Transform* GetCurrencyImageTransform() const;
    const std::string& GetProgressText() const;

private:
    void StopHit();
    void WriteText(int current, int total);

    engine::WeakRef<engine::GameObject> _currencyImage;
    engine::WeakRef<VorelText> _progressText;
    engine::WeakRef<engine::ui::ParticleSystem> _hitEffect;
    engine::Sequence _hitSequence;
    SoundManager* _sounds = nullptr;  // an application manager: outlives the panel
    int _pendingCurrentProgress = 0;
    int _pendingTotalProgress = 0;
};
