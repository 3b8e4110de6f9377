#include "MainMenuScope/MainMenuScope.h"

#include "Core/AdvertisementSystem/AdvertisementManager.h"
#include "LoadingScope/LoadingManager.h"

#include <fmt/format.h>

#include <typeinfo>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/UI/VorelText.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Data/GameplayTransferData.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Data/UISortingLayer.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/PlayButton.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr engine::ui::Color BACKGROUND_COLOR = engine::ui::Color::FromBytes(38, 70, 120);
constexpr engine::ui::Color PLAY_BUTTON_COLOR = engine::ui::Color::FromBytes(86, 186, 92);

engine::ui::RectTransform& CreateRect(const char* name, engine::GameObject& parent, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& object = engine::GameObject::CreateWith<engine::ui::RectTransform>(name, &parent);
    auto& rect = *engine::ui::RectTransform::Of(object);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

engine::ui::Text& AddLabel(engine::GameObject& object, float fontSize) {
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::ui::TextAlignment::Center);
    text.SetColor(engine::ui::Color::White());
    text.SetRaycastTarget(false);
    return text;
}
}  // namespace

MainMenuScope::MainMenuScope(BaseScope* parentScope) : BaseScope(parentScope, "MainMenuScope") {
    GetDependencyInjector().InjectDependencies(this);
}

engine::Routine MainMenuScope::Initialize(std::shared_ptr<ScopeTransferData> data) {
    if (auto transfer = std::dynamic_pointer_cast<MainMenuTransferData>(data)) {
        if (!transfer->Source().empty()) _source = transfer->Source();
        _isInitialLoading = transfer->IsInitialLoading();
        _noticeKey = transfer->NoticeKey();
        _dailyPuzzleCompletedPanelOpenData = transfer->DailyPuzzleCompletedPanelOpenData();
    }
    BuildMenuCanvas();
    co_return;
}

engine::Routine MainMenuScope::Reset() {
    BeginReset();
    _isShown = false;
    _playClickedConnection.Disconnect();
    if (HasContainer()) engine::GameObject::Destroy(Container());
    co_return;
}

void MainMenuScope::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) ++_pauseCount;
}

void MainMenuScope::Show() {
    _isShown = true;
    if (ApplicationScope* application = ApplicationScope::Instance()) {
        application->GetFpsSample("main_menu", 5.0f, 7.0f);
        // Back from a level the menu's own loop takes over.
        if (MusicManager* music = application->GetMusicManager()) music->PlayMusic(MusicType::MainMenu);
    }
    RefreshLevelText();
    RefreshNoticeText();
    RunLevelActions();
    if (!LocalizationSystem::HasUserSelectedLanguage()) RunFirstLaunchLanguageChoice();
}

void MainMenuScope::RunLevelActions() {
    // Once per opening: the banner from level 3, the interstitial from 4, the rewarded ad from 5.
    const int level = GetDataScope() != nullptr ? GetDataScope()->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
    if (level >= 3) AdvertisementManager::TryCreateBanner();
    if (level >= 4) AdvertisementManager::LoadInterstitial();
    if (level >= 5) AdvertisementManager::LoadRewardedAd();
}

void MainMenuScope::RunFirstLaunchLanguageChoice() {
    const SystemLanguage systemLanguage = LocalizationSystem::GetSystemLanguage();
    if (systemLanguage != LocalizationSystem::GetLanguageFromCountry()) {
        // The language panel would ask here; until the first launch opens it, the device's
        // language stands and the first level still opens.
        TavrixLog::Log(fmt::format("First launch: the device language {0} differs from the country's; it is kept.",
                                   LocalizationSystem::ToLanguageName(systemLanguage)),
                       "MainMenuScope");
    }
    LocalizationSystem::SetSelectedLanguage(systemLanguage);
    RefreshNoticeText();
    // A player whose progress cannot be saved reads so here before the first level, which would
    // otherwise cover the notice.
    if (!engine::io::Prefs::IsWritable()) return;
    const auto& injector = GetDependencyInjector();
    if (injector.HasDependency(typeid(TutorialManager)) &&
        !injector.GetDependency<TutorialManager>()->IsGameplayTutorialPendingForCurrentLevel()) {
        return;  // the first level was played before a language was ever stored: the menu stays
    }
    // The menu only hands on to the first level: it stays behind the loading screen.
    if (LoadingManager* loading = LoadingManager::Instance()) loading->KeepLoadingScreenUntilNextScene();
    // Show() runs inside the opening that built this scope; the level opens once that has ended.
    GetNewTask([this] { return StartFirstLevelRoutine(); })->Start();
}

engine::Routine MainMenuScope::StartFirstLevelRoutine() {
    ApplicationScope* application = ApplicationScope::Instance();
    if (application == nullptr) co_return;
    co_await engine::WaitUntil([application] { return !application->IsSceneOpening(); });
    application->OpenScene(SceneType::Gameplay, std::make_shared<GameplayTransferData>(GameMode::Campaign));
}

void MainMenuScope::BuildMenuCanvas() {
    if (!HasContainer() || _playButton.IsAlive()) return;
    engine::GameObject& canvasObject = engine::GameObject::CreateWith<engine::ui::RectTransform>(MENU_CANVAS_NAME, &Container());
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.SetSortingLayerName(ToLayerName(UISortingLayer::Panel));
    canvasObject.AddComponent<engine::ui::CanvasScaler>();

    engine::GameObject& background = engine::GameObject::CreateWith<engine::ui::RectTransform>("Background", &canvasObject);
    engine::ui::RectTransform::Of(background)->Stretch();
    background.AddComponent<engine::ui::Image>().SetColor(BACKGROUND_COLOR);

    engine::ui::RectTransform& levelRect = CreateRect("LevelText", canvasObject, {0.0f, 360.0f}, {1000.0f, 220.0f});
    auto& levelLabel = levelRect.GetGameObject().AddComponent<VorelText>();
    levelLabel.AddText(AddLabel(levelRect.GetGameObject(), 130.0f));
    _levelText = &levelLabel;

    engine::ui::RectTransform& buttonRect = CreateRect(PLAY_BUTTON_NAME, canvasObject, {0.0f, -160.0f}, {760.0f, 260.0f});
    engine::GameObject& buttonObject = buttonRect.GetGameObject();
    buttonObject.AddComponent<engine::ui::Image>().SetColor(PLAY_BUTTON_COLOR);
    engine::ui::RectTransform& captionRect = CreateRect("Text", buttonObject, {0.0f, 0.0f}, {0.0f, 0.0f});
    captionRect.Stretch();
    AddLabel(captionRect.GetGameObject(), 120.0f).SetText(LocalizationSystem::Localize("id_play"));
    auto& button = buttonObject.AddComponent<PlayButton>();
    _playButton = &button;
    _playClickedConnection = button.OnClicked.Subscribe([this] { PlayNextLevel(); });

    engine::ui::RectTransform& noticeRect = CreateRect(NOTICE_TEXT_NAME, canvasObject, {0.0f, -520.0f}, {960.0f, 260.0f});
    auto& notice = noticeRect.GetGameObject().AddComponent<VorelText>();
    engine::ui::Text& noticeLabel = AddLabel(noticeRect.GetGameObject(), 56.0f);
    noticeLabel.SetWordWrapping(true);  // whole words per line on every language's text
    notice.AddText(noticeLabel);
    _noticeText = &notice;
    RefreshLevelText();
    RefreshNoticeText();
}

void MainMenuScope::RefreshNoticeText() {
    VorelText* label = _noticeText.Get();
    if (label == nullptr) return;
    std::string key = _noticeKey;
    if (!engine::io::Prefs::IsWritable()) {
        key = PROGRESS_NOT_SAVED_KEY;
        static bool logged = false;  // once per process
        if (!logged) TavrixLog::ErrorLog("Progress cannot be saved: the preference store is unavailable.", "MainMenuScope");
        logged = true;
    }
    label->SetText(key.empty() ? std::string() : LocalizationSystem::Localize(key));
}

const std::string& MainMenuScope::GetNoticeText() const {
    static const std::string empty;
    const VorelText* label = _noticeText.Get();
    return label != nullptr ? label->GetText() : empty;
}

void MainMenuScope::RefreshLevelText() {
    VorelText* label = _levelText.Get();
    if (label == nullptr) return;
    const int level = GetDataScope() != nullptr ? GetDataScope()->GetCurrentLevel() : DataScope::DEFAULT_CURRENT_LEVEL;
    const std::string pattern = LocalizationSystem::Localize("id_level_number");
    try {
        label->SetText(fmt::format(fmt::runtime(pattern), level));
    } catch (const fmt::format_error&) {
        // A damaged translation must not take the menu down; the number still shows.
        TavrixLog::ErrorLog(fmt::format("Bad level text pattern: {0}", pattern), "MainMenuScope");
        label->SetText(std::to_string(level));
    }
}

PlayButton* MainMenuScope::GetPlayButton() const { return _playButton.Get(); }

const std::string& MainMenuScope::GetLevelText() const {
    static const std::string empty;
    const VorelText* label = _levelText.Get();
    return label != nullptr ? label->GetText() : empty;
}

void MainMenuScope::PlayNextLevel() {
    ApplicationScope* application = ApplicationScope::Instance();
    if (application == nullptr || application->IsSceneOpening() || InputLock::MainMenuInputLock().IsLocked()) return;
    application->OpenScene(SceneType::Gameplay, std::make_shared<GameplayTransferData>(GameMode::Campaign));
}
