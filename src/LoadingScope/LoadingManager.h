#pragma once
#include <memory>

#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelText.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/RectTransform.h"

class ApplicationScope;

// The loading scene's component that starts the game: it configures the application, starts
// the localisation and the loading bar, builds the application scope and runs its start-up.
// One per process; it owns the application scope. Main thread only.
class LoadingManager final : public engine::Component {
public:
    static constexpr int PROGRESS_TOTAL = 100;
    // The board camera's size, kept by every level: half the screen height in world units. It
    // fits the largest shipped board (6 x 7 cells) between the gameplay bars of a 9:19.5 phone.
    static constexpr float MAIN_CAMERA_ORTHOGRAPHIC_SIZE = 7.5f;
    static constexpr float PROGRESS_DURATION = 0.5f;
    static constexpr const char* LOADING_TIME_TAG = "Loading Time";

    // The loading scene's views; any may be missing.
    struct Views {
        engine::GameObject* loadingScreen = nullptr;
        VorelText* loadingText = nullptr;
        VorelText* descriptionText = nullptr;
        ProgressBar* progressBar = nullptr;
        engine::ui::RectTransform* progressFill = nullptr;  // sized by the bar's fill
    };
    static constexpr const char* BACKGROUND_NAME = "LoadingBackground";
    static constexpr const char* BAR_FILL_NAME = "LoadingBarFill";
    static constexpr double COVER_OPENING_START_TIMEOUT_SECONDS = 2.0;

    LoadingManager() = default;
    explicit LoadingManager(Views views);
    ~LoadingManager() override;

    static LoadingManager* Instance() { return _instance; }

    // Builds the loading scene (camera, loading screen, this component) in an empty scene.
    static LoadingManager& BuildLoadingScene();

    void Awake() override;  // the whole start of the application
    void Update() override;
    void OnDestroy() override;

    void ShowLoadingScreen();
    void HideLoadingScreen();
    // Shows the loading screen now and hides it once the next scene opening has ended, so a
    // scene that hands straight on to another never shows in between.
    void KeepLoadingScreenUntilNextScene();
    void RefreshLocalizedContent();
    engine::Routine WaitForProgressComplete();

    bool IsProgressComplete() const { return _isProgressComplete; }
    bool IsLoadingScreenVisible() const;
    ApplicationScope* GetApplicationScope() const { return _applicationScope.get(); }

private:
    void ConfigureGame();
    void StartLoadingBar();
    void OnLocalizationInitialized();
    void OnInitialLoadingComplete();
    engine::Routine HideOnceTheNextSceneShows();

    static inline LoadingManager* _instance = nullptr;
    engine::WeakRef<engine::GameObject> _loadingScreen;
    engine::WeakRef<VorelText> _loadingText;
    engine::WeakRef<VorelText> _descriptionText;
    engine::WeakRef<ProgressBar> _progressBar;
    engine::WeakRef<engine::ui::RectTransform> _progressFill;
    engine::RoutineHandle _coverTask;
    bool _isProgressComplete = false;
    std::unique_ptr<ApplicationScope> _applicationScope;
    engine::Event<>::Connection _localizationConnection;
    engine::Event<>::Connection _initialLoadingConnection;
};
