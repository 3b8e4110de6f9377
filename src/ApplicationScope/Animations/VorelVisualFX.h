#pragma once
#include <functional>
#include <memory>
#include <utility>

#include "ApplicationScope/Animations/VorelVisualFXData.h"
#include "Core/PoolingSystem/IPoolable.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class ObjectPoolManager;

// Base of every pooled one-shot effect. The visual-effects manager takes an instance from the
// pool of its class, runs Play as a task and gives it back when the routine ends; the pool then
// calls Reset. Main thread only.
class SoundManager;

class VorelVisualFX : public engine::Component, public IPoolable {
public:
    // The whole animation; its first step runs inside the call that starts the task. The data is
    // the effect's own record class (anything else ends the routine at once).
    virtual engine::Routine Play(std::shared_ptr<VorelVisualFXData> data) = 0;
    // Ends the animation at once and puts the visual back to idle.
    virtual void Stop() = 0;
    // Gives the instance back to its own class's pool (built and destroyed without one).
    virtual void ReturnToPool(ObjectPoolManager* pools) = 0;
    // Pool hook; every effect stops and clears itself here.
    void Reset() override {}

    // Called once if this instance is destroyed (say, with the layer it flies on) while the
    // manager still lists it, so the flight's holds and callbacks are not left hanging.
    void SetOnDestroyed(std::function<void()> onDestroyed) { _onDestroyed = std::move(onDestroyed); }
    // The sounds the effect plays; set by the manager that hands it out (none: silent).
    void SetSoundManager(SoundManager* soundManager) { _soundManager = soundManager; }
    SoundManager* GetSoundManager() const { return _soundManager; }
    void OnDestroy() override {
        if (auto onDestroyed = std::exchange(_onDestroyed, {})) onDestroyed();
    }

private:
    std::function<void()> _onDestroyed;
    SoundManager* _soundManager = nullptr;  // an application manager, outlives the effect
};
