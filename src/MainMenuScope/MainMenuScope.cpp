/*
 * Turns the transfer record into the menu's first screen. Initialize copies the record into
 * members, starts the level actions and builds the notice; Show then reads those members to choose
 * between the main panel, the daily result, the saga road and the first-launch flow. The notice
 * lives on a canvas of its own and is kept current by a task that watches whether saves fail. The
 * panels belong to the shared UI manager, so Reset has to close the main panel itself before it
 * destroys the scope's container.
 */
#include "MainMenuScope/MainMenuScope.h"

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/UI/PopupCardLook.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "ApplicationScope/UI/VorelPressEffectButton.h"
#include "ApplicationScope/UI/VorelText.h"
#include "ApplicationScope/UI/WidgetBuilder.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Components/ParentCanvas.h"
#include "Core/UISystem/Components/UIBuilder.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/Managers/LevelActionsManager.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelOpenData.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/StartLevelMenuView.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Prefs.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr const char* MANAGERS_OBJECT_NAME = "Managers";
}  // namespace

MainMenuScope::MainMenuScope(BaseScope* parentScope) : BaseScope(parentScope, "MainMenuScope") {
    engine::GameObject& managers = engine::GameObject::CreateWith<engine::Transform>(MANAGERS_OBJECT_NAME, &Container());
    // Must come before the injection: DeclareMembers passes this pointer to Walk, so the manager
    // has to exist by then.
    CreateManager(_levelActionsManager, managers);
    GetDependencyInjector().InjectDependencies(this);
}

void MainMenuScope::DeclareMembers(InjectionMembers& members) {
    // An optional member may stay null, which is why the methods below test these pointers before
    // using them.
    members.Of<MainMenuScope, BaseScope>()
        .InjectOptional(_uiManager)
        .InjectOptional(_uiLayerManager)
        .InjectOptional(_backgroundManager)
        .InjectOptional(_musicManager)
        .InjectOptional(_timeManager)
        .InjectOptional(_safeAreaService)
        .InjectOptional(_tutorialManager)
        .Walk(_levelActionsManager);
}

// ---- lifecycle ----

engine::Routine MainMenuScope::Initialize(std::shared_ptr<ScopeTransferData> data) {
    // With no record, or one of another type, the members keep their defaults and the menu opens
    // as from DEFAULT_SOURCE. An empty source in a valid record also leaves that default in place.
    if (auto transfer = std::dynamic_pointer_cast<MainMenuTransferData>(data)) {
        if (!transfer->Source().empty()) _mainPanelSource = transfer->Source();
        _dailyPuzzleCompletedPanelOpenData = transfer->DailyPuzzleCompletedPanelOpenData();
        _isInitialLoading = transfer->IsInitialLoading();
        _noticeKey = transfer->NoticeKey();
    }
    InitializeManagers();
    BuildNoticeCanvas();
    // After a win the level-completed screen offers the next chapter; on every other entry an
    // earned chapter is counted at once.
    if (_mainPanelSource != MainPanel::LEVEL_COMPLETED_SOURCE_NAME && _backgroundManager != nullptr) {
        // Awaited, so Initialize does not finish before the chapter is resolved.
        co_await _backgroundManager->ResolvePendingNextChapterIfNeeded();
    }
}

void MainMenuScope::InitializeManagers() {
    if (_levelActionsManager != nullptr) _levelActionsManager->Initialize();
}

engine::Routine MainMenuScope::Reset() {
    BeginReset();
    _isShown = false;
    // A menu tutorial still starting or shown ends with the menu, its lock given back first.
    if (_tutorialManager != nullptr) _tutorialManager->EndMenuStep();
    InputLock::MainMenuInputLock().Reset();
    if (_uiManager != nullptr) {
        _uiManager->ClearQueue();
        // The panel serves every scene: it must not stay up over the next one.
        if (MainPanelController* panel = _uiManager->GetMainPanelController(); panel != nullptr && panel->IsOpen()) {
            // Has to be set before HideMainPanel, which would otherwise start the closing with its
            // animation.
            if (MainPanel* view = panel->GetMainPanel()) view->SetSkipHideAnimation(true);
            _uiManager->HideMainPanel(nullptr);
        }
    }
    if (_levelActionsManager != nullptr) _levelActionsManager->Reset();
    // Comes last because the managers object and the notice canvas hang under this container, and
    // the steps above still use the level actions manager.
    if (HasContainer()) engine::GameObject::Destroy(Container());
    co_return;
}

void MainMenuScope::OnApplicationPause(bool pauseStatus) {
    // Nothing of the menu reacts to a pause; the count is for the start-up checks.
    if (pauseStatus) ++_pauseCount;
}

// Picks the first screen from the stored source, the daily result and the language choice. With a
// chosen language and no daily result, the default source shows the menu background and then the
// main panel, while the saga source shows the main panel, then the background, then unlocks the
// saga panel.
void MainMenuScope::Show() {
    _isShown = true;
    if (_backgroundManager != nullptr) _backgroundManager->ChangeBackgroundSprite();
    if (_musicManager != nullptr) _musicManager->PlayMusic(MusicType::MainMenu);
    // The notice was last written while the scope was being initialized; this brings it up to the
    // current save state and language.
    RefreshNoticeText();
    if (LocalizationSystem::HasUserSelectedLanguage()) {
        const bool isSagaReturn = _mainPanelSource == MainPanel::SAGA_JOURNEY_COMPLETED_SOURCE_NAME;
        if (isSagaReturn && _uiManager != nullptr) _uiManager->ShowMainPanel(_mainPanelSource);
        // The level-completed screen keeps the chapter artwork instead.
        if (_mainPanelSource != MainPanel::LEVEL_COMPLETED_SOURCE_NAME && _backgroundManager != nullptr) {
            _backgroundManager->ShowMainMenuBackground();
        }
        if (_dailyPuzzleCompletedPanelOpenData != nullptr && _uiManager != nullptr) {
            // The main panel opens when the result panel closes (source "").
            _uiManager->ShowDailyPuzzleCompletedPanel(*_dailyPuzzleCompletedPanelOpenData);
            // Dropped once shown, so a second Show on this scope goes on to the main panel instead
            // of repeating the result.
            _dailyPuzzleCompletedPanelOpenData.reset();
            if (isSagaReturn) _uiManager->UnlockSagaJourneyPanelAfterLevelEnd();
        } else if (_uiManager != nullptr) {
            // For a saga return the main panel was already opened above, so only the unlock is
            // left; the other sources open the panel here. The daily branch does the same unlock
            // after its result panel.
            if (isSagaReturn) {
                _uiManager->UnlockSagaJourneyPanelAfterLevelEnd();
            } else {
                _uiManager->ShowMainPanel(_mainPanelSource);
            }
        }
    } else {
        ShowFirstLaunch();
    }
    if (auto* application = dynamic_cast<ApplicationScope*>(ParentScope())) application->GetFpsSample("main_menu", 5.0f, 7.0f);
}

// Runs while the player has not chosen a language. If the device and the country suggest different
// ones, the language panel asks and its closing starts the level. If they agree, or the panel
// cannot open, the device language is stored and either the menu or the first level follows.
void MainMenuScope::ShowFirstLaunch() {
    const SystemLanguage deviceLanguage = LocalizationSystem::GetSystemLanguage();
    const SystemLanguage countryLanguage = LocalizationSystem::GetLanguageFromCountry();
    if (deviceLanguage != countryLanguage && _uiManager != nullptr) {
        LanguagePanelOpenData openData;
        openData.Source = DEFAULT_SOURCE;
        openData.IsFirstLaunchFlow = true;
        UIManager* ui = _uiManager;
        // Captures the UI manager rather than this scope, so the callback reads nothing of the
        // scope when the panel closes.
        openData.OnHideAction = [ui] { ui->PlayNextLevel(false); };
        // An opened panel ends the flow here: no language is stored by this method, and the level
        // start is left to OnHideAction.
        if (_uiManager->ShowLanguagePanel(openData)) return;
        TavrixLog::Log(fmt::format("First launch: the device language {0} differs from the country's, but the language panel "
                                   "cannot open; the device language is kept.",
                                   LocalizationSystem::ToLanguageName(deviceLanguage)),
                       LOG_TAG);
    }
    // Stored before the refresh on the next line, so that the notice is localized in the language
    // just selected.
    LocalizationSystem::SetSelectedLanguage(deviceLanguage);
    RefreshNoticeText();
    // A player whose progress cannot be saved reads so in the menu before the first level, which
    // would otherwise cover the notice; a player who already played the first level before a
    // language was ever stored stays in the menu too.
    const bool opensFirstLevel = engine::io::Prefs::IsWritable() &&
                                 (_tutorialManager == nullptr || _tutorialManager->IsGameplayTutorialPendingForCurrentLevel());
    // Without a tutorial manager the first level counts as pending, so then only a store that is
    // not writable keeps the player in the menu. With one, both conditions must hold: a writable
    // store but no pending gameplay tutorial still ends here.
    if (!opensFirstLevel) {
        if (_uiManager != nullptr) _uiManager->ShowMainPanel(_mainPanelSource);
        if (_backgroundManager != nullptr) _backgroundManager->ShowMainMenuBackground();
        return;
    }
    // The menu only hands on to the first level: it stays behind the loading screen.
    if (LoadingManager* loading = LoadingManager::Instance()) loading->KeepLoadingScreenUntilNextScene();
    // Show() runs inside the opening that built this scope; the level opens a frame after it ended.
    GetNewTask([this] { return StartFirstLevelRoutine(); })->Start();
}

// Needs an ApplicationScope as parent, because only that can tell when the running scene opening
// has ended; without it or the UI manager the routine ends at once.
engine::Routine MainMenuScope::StartFirstLevelRoutine() {
    auto* application = dynamic_cast<ApplicationScope*>(ParentScope());
    if (application == nullptr || _uiManager == nullptr) co_return;
    engine::WaitUntil openingEnded([application] { return !application->IsSceneOpening(); });
    co_await openingEnded;
    co_await engine::NextFrame();
    _uiManager->PlayNextLevel(false);
}

// An open main panel starts the level through its own controller; otherwise the UI manager is
// asked directly, with the same argument as in the first-launch flow.
void MainMenuScope::PlayNextLevel() {
    if (_uiManager == nullptr) return;
    MainPanelController* panel = _uiManager->GetMainPanelController();
    if (panel != nullptr && panel->IsOpen()) {
        panel->PlayNextLevel();
    } else {
        _uiManager->PlayNextLevel(false);
    }
}

// Gives the button only while it can really be used: the panel open, its active bottom view
// visible in the hierarchy and its button taking taps. A caller that polls this therefore gets
// null until the button is ready.
engine::GameObject* MainMenuScope::GetPlayOnButtonObject() const {
    MainPanelController* panel = _uiManager != nullptr ? _uiManager->GetMainPanelController() : nullptr;
    if (panel == nullptr || !panel->IsOpen() || panel->GetMainPanel() == nullptr) return nullptr;
    engine::Transform* button = panel->GetMainPanel()->GetActiveBottomMenuViewTransform();
    if (button == nullptr || !button->GetGameObject().ActiveInHierarchy()) return nullptr;
    // On the level-completed screen the button shows before it takes taps: at the flow's end.
    const auto* pressable = button->GetGameObject().GetComponentInChildren<VorelButton>();
    // The condition groups as (no VorelButton, or interactable), so a view without a VorelButton
    // below it is returned as it is, and one that is not yet interactable gives null.
    return pressable == nullptr || pressable->IsInteractable() ? &button->GetGameObject() : nullptr;
}

// Walks from the panel down to the caption and stops at the first null link. It does not ask
// whether the panel is open, so a closed panel that still has its view yields its last caption.
// The static empty string gives the returned reference something that outlives the call.
const std::string& MainMenuScope::GetLevelText() const {
    static const std::string empty;
    MainPanelController* panel = _uiManager != nullptr ? _uiManager->GetMainPanelController() : nullptr;
    const MainPanel* view = panel != nullptr ? panel->GetMainPanel() : nullptr;
    const StartLevelMenuView* start = view != nullptr ? view->GetStartLevelMenuView() : nullptr;
    const VorelPressEffectButton* button = start != nullptr ? start->GetButton() : nullptr;
    const VorelText* caption = button != nullptr ? button->GetButtonText() : nullptr;
    return caption != nullptr ? caption->GetText() : empty;
}

// ---- the notice ----

void MainMenuScope::BuildNoticeCanvas() {
    // A live label means the canvas is already built, so calling again adds neither a second
    // canvas nor a second watching task.
    if (!HasContainer() || _noticeText.IsAlive()) return;
    UIBuilder::EnsureSprites();
    engine::GameObject& canvasObject =
        engine::GameObject::CreateWith<engine::ui::RectTransform>(NOTICE_CANVAS_NAME, &Container());
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingLayerName(ToLayerName(UISortingLayer::UIEffects));
    // Drawn among the interface layers, so the full-screen popups (the chapters screen) lie above it.
    if (engine::ui::Camera* camera = engine::ui::Camera::Main()) {
        // Only set up when a main camera exists; without one the canvas keeps the render mode it
        // was created with.
        canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
        canvas.SetWorldCamera(camera);
        canvas.SetPlaneDistance(ParentCanvas::DEFAULT_PLANE_DISTANCE);
    }
    canvasObject.AddComponent<engine::ui::CanvasScaler>();
    engine::ui::RectTransform& rect =
        UIBuilder::CreateRect(NOTICE_TEXT_NAME, canvasObject, {0.5f, 0.5f}, {0.0f, -780.0f}, {960.0f, 220.0f});
    VorelText& notice = WidgetBuilder::AddLabel(rect.GetGameObject(), 56.0f);
    if (engine::ui::Text* text = notice.GetMainText()) text->SetWordWrapping(true);  // whole words per line in every language
    // The upper bound equals the size the label was created with, 56, so a long translation can
    // only shrink, down to the readable minimum.
    notice.SetFontAutoSize(engine::ui::CanvasScaler::ReadableMinimum(56.0f, PopupCardLook::BODY_SHRINK), 56.0f);
    // Set before the refresh, which reaches the label through this reference and returns early
    // while it is empty.
    _noticeText = &notice;
    RefreshNoticeText();
    // Saves start or stop failing while the menu is up (a full disk, a store another process
    // holds): the notice follows within a frame.
    GetNewTask([this] { return FollowSaveFailuresRoutine(); })->Start();
}

// Never finishes by itself; it runs until the scope's tasks are stopped.
engine::Routine MainMenuScope::FollowSaveFailuresRoutine() {
    while (true) {
        const bool failing = engine::io::Prefs::IsSaveFailing();
        // The state is captured by value, so the wait ends on a change in either direction. If
        // saves begin to fail, false becomes true, the notice is rewritten, and the next round
        // waits for true to become false.
        engine::WaitUntil changed([failing] { return engine::io::Prefs::IsSaveFailing() != failing; });
        co_await changed;
        RefreshNoticeText();
    }
}

void MainMenuScope::RefreshNoticeText() {
    VorelText* label = _noticeText.Get();
    if (label == nullptr) return;
    // Works on a copy: a save failure outranks the opening's notice but does not overwrite it, so
    // that notice comes back once saves succeed again.
    std::string key = _noticeKey;
    if (engine::io::Prefs::IsSaveFailing()) {
        key = PROGRESS_NOT_SAVED_KEY;
        static bool logged = false;  // once per process
        if (!logged) TavrixLog::ErrorLog("Progress cannot be saved: the preference store takes no saves.", LOG_TAG);
        logged = true;
    }
    // An empty key clears the label directly instead of being looked up as a text.
    label->SetText(key.empty() ? std::string() : LocalizationSystem::Localize(key));
}

// Reads the label itself, so it returns what was last written there, and an empty string before
// the canvas is built or after it is gone.
const std::string& MainMenuScope::GetNoticeText() const {
    static const std::string empty;
    const VorelText* label = _noticeText.Get();
    return label != nullptr ? label->GetText() : empty;
}
