#pragma once
#include <memory>

#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/ISceneScope.h"
#include "engine/scene/WeakRef.h"

class BakeManager;
class CameraManager;
class SafeAreaService;

// The scene scope of the loading screen: its hidden background canvas and the warm-up behind
// the loading screen. Built by the first scene opening and kept. Main thread only.
class LoadingScope final : public BaseScope, public ISceneScope {
public:
    static constexpr double MINIMUM_LOADING_WAIT_TIME = 0.5;  // seconds a loading screen stays up
    static constexpr const char* BACKGROUND_CANVAS_NAME = "BackgroundParentCanvas";
    static constexpr float PLANE_DISTANCE = 6.0f;

    explicit LoadingScope(BaseScope* parentScope);

    engine::Routine Initialize(std::shared_ptr<ScopeTransferData> data) override;  // canvas, then warm-up
    engine::Routine Reset() override;                                              // hides it
    void OnApplicationPause(bool pauseStatus) override { (void)pauseStatus; }
    void DeclareMembers(InjectionMembers& members) override;
    void Show() override;
    void RefreshLocalizedContent();

    engine::GameObject* BackgroundCanvas() const { return _backgroundCanvas.Get(); }
    engine::GameObject* LoadingBackgroundObject() const { return _loadingBackgroundObject.Get(); }

private:
    void BuildBackgroundCanvas();

    CameraManager* _cameraManager = nullptr;      // injected
    SafeAreaService* _safeAreaService = nullptr;  // injected
    BakeManager* _bakeManager = nullptr;          // injected
    engine::WeakRef<engine::GameObject> _backgroundCanvas;
    engine::WeakRef<engine::GameObject> _loadingBackgroundObject;
};
