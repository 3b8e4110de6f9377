/*
 * Builds the loading screen in code and runs the application's start-up behind it. Awake drives
 * the sequence: game settings, localisation, progress bar, then the application scope, whose
 * completion event hides the screen. The bar's value is animated on its own timer, and Update
 * turns that value into the width of the fill each frame. The screen is only switched off, not
 * destroyed, so it can come back later to cover a change of scene. Views are held as weak
 * references and checked before use, so a missing one is skipped.
 */
#include "LoadingScope/LoadingManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/DebugOptions/SROptions.h"
#include "ApplicationScope/UI/ProgressBar.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/loop/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/Text.h"

namespace {
double RealTime() { return engine::Time::RealtimeSinceStartup(); }

using engine::ui::RectTransform;

// Reference-canvas units, centred on the screen.
constexpr engine::Vector2 TITLE_SIZE{1000.0f, 150.0f};
// With each box centred on its y, the title spans 85 to 235 and the description -85 to 85, so they
// meet without overlapping. The bar spans -218 to -162, which leaves 77 units under the
// description.
constexpr float TITLE_Y = 160.0f;
constexpr float TITLE_FONT_SIZE = 96.0f;
constexpr engine::Vector2 DESCRIPTION_SIZE{960.0f, 170.0f};
constexpr float DESCRIPTION_Y = 0.0f;
constexpr float DESCRIPTION_FONT_SIZE = 48.0f;
constexpr engine::Vector2 BAR_SIZE{760.0f, 56.0f};
constexpr float BAR_Y = -190.0f;
// Kept free on each side of the fill: a full fill is 760 - 16 = 744 wide and 56 - 16 = 40 high.
constexpr float BAR_INSET = 8.0f;
constexpr const char* BACKGROUND_SPRITE = "loading_background";

RectTransform& CreateCentred(const char* name, engine::GameObject& parent, engine::Vector2 size, float y) {
    engine::GameObject& object = engine::GameObject::CreateWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.GetTransform());
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition({0.0f, y});
    return rect;
}

// A label in its own box: shrinks to its minimum first, then wraps at spaces.
VorelText& BuildLabel(const char* name, engine::GameObject& parent, engine::Vector2 size, float y, float fontSize,
                      float minSize) {
    RectTransform& rect = CreateCentred(name, parent, size, y);
    auto& text = rect.GetGameObject().AddComponent<engine::ui::Text>();
    text.SetFontSize(fontSize);
    text.SetAutoSize(true);
    text.SetFontSizeMin(minSize);
    text.SetFontSizeMax(fontSize);
    text.SetWordWrapping(true);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(engine::ui::Color::White());
    text.SetRichTextEnabled(true);
    // Labels take no touches; the background behind them is the part that catches input.
    text.SetRaycastTarget(false);
    auto& label = rect.GetGameObject().AddComponent<VorelText>();
    label.AddText(text);
    return label;
}

void RegisterBackgroundSprite() {
    // Sprites are registered by name, so building the scene a second time keeps the first
    // registration.
    if (engine::ui::SpriteRegistry::Has(BACKGROUND_SPRITE)) return;
    engine::ui::SpriteRecipe recipe;
    recipe.shape = engine::ui::SpriteShape::Gradient;
    recipe.fill = engine::ui::Color::FromBytes(24, 30, 78);
    recipe.secondary = engine::ui::Color::FromBytes(62, 82, 170);
    engine::ui::SpriteRegistry::Register(BACKGROUND_SPRITE, {64.0f, 256.0f}, recipe);
}
}  // namespace

LoadingManager::LoadingManager(Views views)
    : _loadingScreen(views.loadingScreen),
      _loadingText(views.loadingText),
      _descriptionText(views.descriptionText),
      _progressBar(views.progressBar),
      _progressFill(views.progressFill) {}

LoadingManager::~LoadingManager() {
    // A newer manager may have taken the static pointer already; only the current holder clears
    // it.
    if (_instance == this) _instance = nullptr;
}

LoadingManager& LoadingManager::BuildLoadingScene() {
    engine::Scene::LoadEmpty("Loading");
    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::ui::Camera>().SetOrthographicSize(MAIN_CAMERA_ORTHOGRAPHIC_SIZE);

    engine::GameObject& screen = engine::GameObject::CreateWith<engine::ui::RectTransform>("LoadingScreen", nullptr);
    screen.AddComponent<engine::ui::Canvas>().SetSortingLayerName("Loading");
    auto& scaler = screen.AddComponent<engine::ui::CanvasScaler>();
    scaler.SetUiScaleMode(engine::ui::ScaleMode::ScaleWithScreenSize);
    // Matching height alone keeps the vertical layout the same on every aspect ratio; only the
    // visible width varies.
    scaler.SetMatchWidthOrHeight(1.0f);
    UIBuilder::EnsureSprites();
    RegisterBackgroundSprite();

    // The background takes every touch meant for what loads behind it.
    RectTransform& background = UIBuilder::CreateStretched(BACKGROUND_NAME, screen);
    UIBuilder::AddImage(background.GetGameObject(), BACKGROUND_SPRITE, engine::ui::Color::White(), true);

    Views views;
    views.loadingScreen = &screen;
    views.loadingText = &BuildLabel("LoadingText", screen, TITLE_SIZE, TITLE_Y, TITLE_FONT_SIZE, TITLE_FONT_SIZE * 0.5f);
    views.descriptionText = &BuildLabel("DescriptionText", screen, DESCRIPTION_SIZE, DESCRIPTION_Y, DESCRIPTION_FONT_SIZE, 32.0f);

    RectTransform& bar = CreateCentred("LoadingBar", screen, BAR_SIZE, BAR_Y);
    UIBuilder::AddImage(bar.GetGameObject(), UIBuilder::PILL_SPRITE, engine::ui::Color(0.0f, 0.0f, 0.0f, 0.35f));
    RectTransform& fill = CreateCentred(BAR_FILL_NAME, bar.GetGameObject(), {0.0f, BAR_SIZE.y - 2.0f * BAR_INSET}, 0.0f);
    // CreateCentred anchors to the middle, so the fill is moved to the bar's left edge with its
    // pivot on its own left side. Changing the width then grows it to the right only.
    fill.SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    fill.SetPivot({0.0f, 0.5f});
    fill.SetAnchoredPosition({BAR_INSET, 0.0f});
    UIBuilder::AddImage(fill.GetGameObject(), UIBuilder::PILL_SPRITE, engine::ui::Color::FromBytes(255, 201, 40));
    views.progressBar = &bar.GetGameObject().AddComponent<ProgressBar>();
    views.progressFill = &fill;

    engine::GameObject& host = engine::GameObject::Create("LoadingManager");
    // The views go in through the constructor because Awake already uses the screen and the bar.
    return host.AddComponent<LoadingManager>(views);
}

void LoadingManager::Awake() {
    _instance = this;
    // The manager and the screen are separate root objects, so each has to be kept across scene
    // loads by its own call.
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
    if (engine::GameObject* screen = _loadingScreen.Get()) engine::GameObject::DontDestroyOnLoad(*screen);

    ConfigureGame();

    // Subscribed before the routine starts, so the event can't be missed even if it is raised
    // during the routine's first step. The application scope below follows the same order.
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

void LoadingManager::Update() {
    const ProgressBar* bar = _progressBar.Get();
    RectTransform* fill = _progressFill.Get();
    if (bar == nullptr || fill == nullptr) return;
    // The pill never gets narrower than its own height, so its ends stay round.
    const float height = fill->SizeDelta().y;
    const float full = BAR_SIZE.x - 2.0f * BAR_INSET;
    const float range = bar->SliderMaxValue() - bar->SliderMinValue();
    // An empty range counts as no progress, which avoids dividing by zero, and values outside the
    // range are clamped to its ends.
    const float amount = range > 0.0f ? std::clamp((bar->SliderValue() - bar->SliderMinValue()) / range, 0.0f, 1.0f) : 0.0f;
    // With full 744 and height 40, an amount of 0.5 gives 372, while 0.03 gives about 22 and is
    // raised to 40. Exactly zero stays at zero, so an empty bar shows no pill.
    const float width = amount > 0.0f ? std::max(height, full * amount) : 0.0f;
    fill->SetSizeDelta({width, height});
}

void LoadingManager::KeepLoadingScreenUntilNextScene() {
    ShowLoadingScreen();
    // An earlier cover still waiting is stopped, or it could hide the screen before the opening
    // this call is waiting for has ended.
    StopRoutine(_coverTask);
    _coverTask = StartRoutine(HideOnceTheNextSceneShows());
}

engine::Routine LoadingManager::HideOnceTheNextSceneShows() {
    ApplicationScope* application = _applicationScope.get();
    if (application == nullptr) {
        HideLoadingScreen();
        co_return;
    }
    // An opening that never starts must not leave the screen up for good.
    const double deadline = RealTime() + COVER_OPENING_START_TIMEOUT_SECONDS;
    co_await engine::WaitUntil([application, deadline] { return application->IsSceneOpening() || RealTime() >= deadline; });
    // When the first wait ended by timeout with no opening under way, this one passes at once.
    // Once an opening has begun, its end is awaited without a time limit.
    co_await engine::WaitUntil([application] { return !application->IsSceneOpening(); });
    HideLoadingScreen();
}

void LoadingManager::OnDestroy() {
    _localizationConnection.Disconnect();
    _initialLoadingConnection.Disconnect();
    // Routines stop before the scope is released because the cover routine holds a plain pointer
    // to it. The events are disconnected first, so no callback reaches a manager that is being
    // torn down.
    StopAllRoutines();
    _applicationScope.reset();
    if (_instance == this) _instance = nullptr;
}

void LoadingManager::ConfigureGame() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetMultiTouchEnabled(false);
    engine::Application::SetBackKeyQuits(false);
    engine::Application::SetSleepTimeout(engine::Application::NEVER_SLEEP);
    // Development and editor builds only; a release build starts no panel.
    SROptions::OnStartup(DebugBuildFlags::Current());
    TavrixLog::Log(fmt::format("0. Game settings and debug panel are configured. {0}", RealTime()), LOADING_TIME_TAG);
}

void LoadingManager::StartLoadingBar() {
    ProgressBar* bar = _progressBar.Get();
    if (bar == nullptr) {
        // With no bar to animate, progress counts as complete, so WaitForProgressComplete doesn't
        // wait forever.
        _isProgressComplete = true;
        return;
    }
    _isProgressComplete = false;
    bar->Initialize(0, PROGRESS_TOTAL, 0);
    // The animation may outlive this manager, so its callback holds a weak reference and does
    // nothing once the manager is gone.
    engine::WeakRef<LoadingManager> self(this);
    bar->AnimateProgress(PROGRESS_TOTAL, PROGRESS_DURATION, engine::Ease::Linear, [self] {
        if (LoadingManager* manager = self.Get()) manager->_isProgressComplete = true;
    });
}

void LoadingManager::OnLocalizationInitialized() {
    TavrixLog::Log("Localization initialized successfully.", "Localization");
    RefreshLocalizedContent();
}

// Follows the application scope's start-up alone; whether the bar has filled is not checked here.
void LoadingManager::OnInitialLoadingComplete() { HideLoadingScreen(); }

// Runs when localisation is ready and again at every show, so the labels take the texts current at
// that moment. The weight tag relies on rich text, which BuildLabel switches on.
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
    // Reads the screen's own active flag; a destroyed or missing screen counts as not visible.
    return screen != nullptr && screen->ActiveSelf();
}

engine::Routine LoadingManager::WaitForProgressComplete() {
    // Checks the flag through this, so the manager has to outlive the wait. If progress is already
    // complete, the condition holds from the start.
    co_await engine::WaitUntil([this] { return _isProgressComplete; });
}
