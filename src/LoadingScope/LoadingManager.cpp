#include "LoadingScope/LoadingManager.h"

#include "ApplicationScope/DebugOptions/SROptions.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "services/DebugPanel/DebugPanel.h"

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
double RealTime() { return engine::Time::RealtimeSinceStartup(); }

VorelText& BuildLabel(const char* name, engine::GameObject& parent) {
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, &parent);
    auto& text = object.AddComponent<engine::ui::Text>();
    auto& label = object.AddComponent<VorelText>();
    label.AddText(text);
    return label;
}
}  // namespace

LoadingManager::LoadingManager(Views views)
    : _loadingScreen(views.loadingScreen),
      _loadingText(views.loadingText),
      _descriptionText(views.descriptionText),
      _progressBar(views.progressBar) {}

LoadingManager::~LoadingManager() {
    if (_instance == this) _instance = nullptr;
}

LoadingManager& LoadingManager::BuildLoadingScene() {
    engine::Scene::LoadEmpty("Loading");
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::ui::Camera>().SetOrthographicSize(MAIN_CAMERA_ORTHOGRAPHIC_SIZE);

    engine::GameObject& screen = engine::GameObject::CreateWith<engine::ui::RectTransform>("LoadingScreen", nullptr);
    screen.AddComponent<engine::ui::Canvas>().SetSortingLayerName("Loading");
    Views views;
    views.loadingScreen = &screen;
    views.loadingText = &BuildLabel("LoadingText", screen);
    views.descriptionText = &BuildLabel("DescriptionText", screen);
    engine::GameObject& bar = engine::GameObject::CreateWith<engine::ui::RectTransform>("LoadingBar", &screen);
    views.progressBar = &bar.AddComponent<ProgressBar>();

    engine::GameObject& host = engine::GameObject::Create("LoadingManager");
    return host.AddComponent<LoadingManager>(views);
}

void LoadingManager::Awake() {
    _instance = this;
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
    if (engine::GameObject* screen = _loadingScreen.Get()) engine::GameObject::DontDestroyOnLoad(*screen);

    ConfigureGame();

    _localizationConnection = LocalizationSystem::OnLocalizationInitialized.Subscribe([this] { OnLocalizationInitialized(); });
    StartRoutine(LocalizationSystem::Initialize());
    TavrixLog::Log(fmt::format("1. Localization initialize started. {0}", RealTime()), LOADING_TIME_TAG);

    // Nothing waits for a splash screen: the loading bar starts right away.
    TavrixLog::Log(fmt::format("2. Splash screen is done. {0}", RealTime()), LOADING_TIME_TAG);
    StartLoadingBar();

    _applicationScope = std::make_unique<ApplicationScope>();
    TavrixLog::Log(fmt::format("3. Application scope is created. {0}", RealTime()), LOADING_TIME_TAG);
    engine::GameObject::DontDestroyOnLoad(_applicationScope->Container());

    _initialLoadingConnection = _applicationScope->OnInitialLoadingCompleted.Subscribe([this] { OnInitialLoadingComplete(); });
    StartRoutine(_applicationScope->Initialize(nullptr));
}

void LoadingManager::OnDestroy() {
    _localizationConnection.Disconnect();
    _initialLoadingConnection.Disconnect();
    StopAllRoutines();
    _applicationScope.reset();
    if (_instance == this) _instance = nullptr;
}

void LoadingManager::ConfigureGame() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetMultiTouchEnabled(false);
    engine::Application::SetBackKeyQuits(false);
    engine::Application::SetSleepTimeout(engine::Application::NEVER_SLEEP);
    if (DefineSymbolUtility::IsDevelopmentMode() || DefineSymbolUtility::IsEditor()) {
        services::DebugPanel::Initialize(SROptions::Build());
    }
    TavrixLog::Log(fmt::format("0. Game settings and debug panel are configured. {0}", RealTime()), LOADING_TIME_TAG);
}

void LoadingManager::StartLoadingBar() {
    ProgressBar* bar = _progressBar.Get();
    if (bar == nullptr) {
        _isProgressComplete = true;
        return;
    }
    _isProgressComplete = false;
    bar->Initialize(0, PROGRESS_TOTAL, 0);
    engine::WeakRef<LoadingManager> self(this);
    bar->AnimateProgress(PROGRESS_TOTAL, PROGRESS_DURATION, engine::Ease::Linear, [self] {
        if (LoadingManager* manager = self.Get()) manager->_isProgressComplete = true;
    });
}

void LoadingManager::OnLocalizationInitialized() {
    TavrixLog::Log("Localization initialized successfully.", "Localization");
    RefreshLocalizedContent();
}

void LoadingManager::OnInitialLoadingComplete() { HideLoadingScreen(); }

void LoadingManager::RefreshLocalizedContent() {
    if (VorelText* text = _loadingText.Get()) text->SetText(LocalizationSystem::Localize("id_loading"));
    if (VorelText* text = _descriptionText.Get()) {
        text->SetText("<font-weight=300>" + LocalizationSystem::Localize("id_loading_text") + "</font-weight>");
    }
}

void LoadingManager::ShowLoadingScreen() {
    if (engine::GameObject* screen = _loadingScreen.Get()) screen->SetActive(true);
    RefreshLocalizedContent();
}

void LoadingManager::HideLoadingScreen() {
    if (engine::GameObject* screen = _loadingScreen.Get()) screen->SetActive(false);
    TavrixLog::Log(fmt::format("Loading screen hidden. {0}", RealTime()), LOADING_TIME_TAG);
}

bool LoadingManager::IsLoadingScreenVisible() const {
    const engine::GameObject* screen = _loadingScreen.Get();
    return screen != nullptr && screen->ActiveSelf();
}

engine::Routine LoadingManager::WaitForProgressComplete() {
    co_await engine::WaitUntil([this] { return _isProgressComplete; });
}
