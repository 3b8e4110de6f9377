#pragma once
// The whole game headless for the main menu's tests: start-up on a fresh folder, taps through the
// pointer path, and reopening the menu by any entry source.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Services/ToastTextService.h"
#include "Core/ScopeSystem/Data/MainMenuTransferData.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Panel/BasePanel.h"
#include "Core/UISystem/Popup/BasePopupController.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GameManager.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/support/StandInPopup.h"

namespace menutest {

// A stand-in view for a panel another screen's work builds: it opens and closes at once.
class StandInPanel final : public BasePanel {
public:
    engine::Routine StartHideAnimation() override { co_return; }

    static engine::GameObject& Build(engine::GameObject* parent) {
        engine::GameObject& root = engine::GameObject::CreateWith<engine::ui::RectTransform>("StandInPanel", parent);
        root.AddComponent<StandInPanel>();
        return root;
    }
};

class MenuTestApp : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_menu_e2e_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
    }

    void TearDown() override {
        if (_loop != nullptr) _loop->Shutdown();
        for (const std::string& path : _standIns) TemplateRegistry::Unregister(path);
        TavrixLog::SetConsoleSinkForTests(nullptr);
        engine::io::Prefs::Close();
        _loop.reset();
        _backend.reset();
        engine::Scene::Clear();
        TavrixLog::ResetForTests();
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
    }

    // Gives the panel of that view name a stand-in view; before Boot.
    void AddStandInPanel(const char* viewName) {
        TemplateRegistry::RegisterView(UIResourcesManager::PANELS_FOLDER, viewName, &StandInPanel::Build);
        _standIns.push_back(std::string(UIResourcesManager::PANELS_FOLDER) + viewName);
    }

    // Gives the popup of that view name a stand-in view; before Boot.
    void AddStandInPopup(const char* viewName) { _standIns.push_back(testsupport::StandInPopup::Register(viewName)); }
    // The registered popup of that view name.
    BasePopupController& PopupOf(const char* viewName) const {
        return *dynamic_cast<BasePopupController*>(UI().GetPopupController(viewName));
    }

    // A player whose first level is long done (its tutorial finished), so start-up opens the menu.
    // Today's wheel was already offered, so the menu opens without it (tests of the forced wheel
    // set the wheel's day themselves).
    void MarkFirstLevelPlayed() {
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY),
                                  FortuneWheelPanelController::GetTodayDateKey(nullptr));
    }

    void Boot() {
        _backend = std::make_unique<engine::platform::HeadlessBackend>(_backendConfig);
        _loop = std::make_unique<engine::FrameLoop>(*_backend);
        _app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        ASSERT_NE(_app, nullptr);
        ASSERT_TRUE(StepUntil([&] { return LevelRunning() || MenuReady(); })) << "start-up never opened a scene";
    }

    // The process ends and starts again on the same folder (an English phone in the US unless
    // device is given).
    void Reboot(const std::function<void()>& beforeBoot = {}) {
        _loop->Shutdown();
        engine::io::Prefs::Close();
        _loop.reset();
        _backend.reset();
        engine::Scene::Clear();
        ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.emplace_back(line);
        });
        if (beforeBoot) beforeBoot();
        ASSERT_NO_FATAL_FAILURE(Boot());
    }

    template <class F>
    bool StepUntil(F done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop->Step();
        }
        return done();
    }
    void Steps(int frames) {
        StepUntil([] { return false; }, frames);
    }

    MainMenuScope* Menu() const { return dynamic_cast<MainMenuScope*>(_app->ActiveScope()); }
    GameplayScope* Gameplay() const { return dynamic_cast<GameplayScope*>(_app->ActiveScope()); }
    bool MenuReady() const { return Menu() != nullptr && !_app->IsSceneOpening() && Menu()->IsShown(); }
    bool LevelRunning() const {
        GameplayScope* scope = Gameplay();
        return scope != nullptr && !_app->IsSceneOpening() && scope->GetGameManager().IsGameStarted();
    }
    UIManager& UI() const { return *_app->GetDependencyInjector().GetDependency<UIManager>(); }
    MainPanelController& Panel() const { return *UI().GetMainPanelController(); }
    MainPanel& View() const { return *Panel().GetMainPanel(); }
    DataScope& Data() const { return *_app->GetOwnedDataScope(); }
    ToastTextService& Toasts() const { return *_app->GetDependencyInjector().GetDependency<ToastTextService>(); }
    // The menu open, its show animation over and its lock free: a player may tap.
    bool MenuInteractive() const {
        return MenuReady() && Panel().IsOpen() && Panel().IsShowHideSequenceComplete() &&
               !InputLock::MainMenuInputLock().IsLocked();
    }

    // Reopens the main menu as a scene switch with that entry source does.
    void OpenMenu(const std::string& source) {
        _app->OpenScene(SceneType::MainMenu, std::make_shared<MainMenuTransferData>(false, source));
        ASSERT_TRUE(StepUntil([&] { return _app->IsSceneOpening(); }, 5) || MenuReady());
        ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << "the menu did not open for \"" << source << "\"";
    }

    static engine::Vector2 ScreenPointOf(engine::GameObject& object) {
        auto& rect = *engine::ui::RectTransform::Of(object);
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto corners = rect.GetWorldCorners();
        const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f, 0.0f};
        engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
        return engine::ui::RectTransformUtility::WorldToScreenPoint(
            canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr, middle);
    }

    void Tap(engine::GameObject& object) {
        _backend->Tap(ScreenPointOf(object));
        ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 10));
    }

    std::vector<std::string> Lines() {
        TavrixLog::Flush();
        std::lock_guard lock(_mutex);
        return _lines;
    }
    // The index of the first line holding part at or after from; npos when none.
    size_t FindLine(const std::string& part, size_t from = 0) {
        const std::vector<std::string> lines = Lines();
        for (size_t i = from; i < lines.size(); ++i) {
            if (lines[i].find(part) != std::string::npos) return i;
        }
        return std::string::npos;
    }

    std::filesystem::path _dir;
    engine::platform::HeadlessConfig _backendConfig;  // the phone Boot starts on
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    ApplicationScope* _app = nullptr;
    std::mutex _mutex;
    std::vector<std::string> _lines;
    std::vector<std::string> _standIns;
};

}  // namespace menutest
