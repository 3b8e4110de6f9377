/*
 * Builds a working graph of services and managers for in-game interface tests and drives it frame
 * by frame without a window. The fixture's SetUp empties the process-wide engine state, opens
 * preferences in a temporary folder, pins remote values and strings, adds a tagged camera and then
 * constructs the scope. The scope's constructor creates, wires, injects and initializes in that
 * order, so a test receives it ready to use. Tests advance time through the frame helpers or run a
 * single routine to its end. TearDown destroys the scope first, then clears the globals it ran on
 * and puts the remote values back.
 */
#pragma once
// A scope with the interface's application members (layers, popup queue, UI manager and what
// its screens inject) and the level services the in-game panel reads, over a throw-away
// preference store and a headless frame loop.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "ApplicationScope/Dictionary/InGameDictionaryWordPage.h"
#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/CameraManager.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/MusicManager.h"
#include "ApplicationScope/Managers/SoundManager.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/Managers/VisualFXManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/PlayerStatisticsService.h"
#include "ApplicationScope/Services/RandomService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "ApplicationScope/UI/ApplicationScreens.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "Core/UISystem/Services/PopupQueueService.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "GameplayScope/Managers/InGameBoosterManager.h"
#include "GameplayScope/Services/ExtraWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Tutorial/GameplayTutorialSteps.h"
#include "GameplayScope/UI/GameplayScreens.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelOpenData.h"
#include "MainMenuScope/UI/MainMenuScreens.h"
#include "ResourcesScope/ResourcesScope.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Input.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "support/TempDir.h"

namespace ingameuitest {

// All setup happens in the constructor, so the Initialize and Reset overrides are coroutines that
// finish at once.
class UIScope final : public BaseScope {
public:
    UIScope() : BaseScope(nullptr, "UIScope") {
        CreateService(_safeArea);
        CreateService(_popupQueue);
        CreateService(_statistics);
        CreateService(_definitions);
        CreateService(_weekend);
        CreateService(_dash);
        CreateService(_objectives);
        CreateService(_extraWords);
        CreateService(_random);
        CreateManager(_pools, Container());
        CreateManager(_time, Container());
        CreateManager(_camera, Container());
        CreateManager(_layers, Container());
        CreateManager(_sound, Container());
        CreateManager(_music, Container());
        // Created under its interface type, so the member and the injection see
        // ITutorialStepFactory while the object behind it is the gameplay implementation.
        CreateService<ITutorialStepFactory, GameplayTutorialSteps>(_tutorialSteps);
        CreateManager(_tutorial, Container());
        CreateManager(_daily, Container());
        CreateManager(_visualFX, Container());
        CreateManager(_boosters, Container());
        CreateManager(_ui, Container());
        GameplayScreens::Install(*_ui);
        MainMenuScreens::Install(*_ui);
        ApplicationScreens::Install(*_ui);
        // The data and resources scopes refer to each other, so both are constructed before either
        // is linked. Each passes null in the slot that stands for itself: data gets (null,
        // resources) and resources gets (data, null).
        _data = std::make_unique<DataScope>(this);
        _resources = std::make_unique<ResourcesScope>(this);
        SetDependencies(_data.get(), _resources.get());
        _data->SetDependencies(nullptr, _resources.get());
        _resources->SetDependencies(_data.get(), nullptr);
        // The lambda reads the member each time it is called, so a test that changes language is
        // seen at the next call. It captures this, and _data is declared after language, so the
        // string outlives the scope that asks for it.
        _data->SetSelectedLanguageProvider([this] { return language; });
        // Injection comes after every member is created and the two side scopes are linked, and
        // before the first Initialize, so the managers initialize with their dependencies in
        // place.
        GetDependencyInjector().InjectDependencies(this);
        _pools->Initialize();
        // The page pool is registered once the pool manager is initialized and before the UI
        // manager starts, so screens set up below can already draw pages from it.
        _pools->CreateUIPool<InGameDictionaryWordPage>(ObjectPoolManager::INITIAL_DICTIONARY_WORD_PAGE_POOL_SIZE,
                                                       [](engine::GameObject& parent) -> InGameDictionaryWordPage& {
                                                           return InGameDictionaryWordPage::CreateInstance(parent);
                                                       });
        _resources->GetUIResourcesManager().Initialize();
        _layers->Initialize();
        _sound->Initialize();  // its sources, so what is played reaches the mixer
        _tutorial->Initialize();
        _ui->Initialize();
    }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Lists the same members that the constructor creates, in the same order. A new service or
    // manager needs both a Create call and a Walk entry here. The data and resources scopes are
    // linked through SetDependencies instead.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<UIScope, BaseScope>()
            .Walk(_safeArea)
            .Walk(_popupQueue)
            .Walk(_statistics)
            .Walk(_definitions)
            .Walk(_weekend)
            .Walk(_dash)
            .Walk(_objectives)
            .Walk(_extraWords)
            .Walk(_random)
            .Walk(_pools)
            .Walk(_time)
            .Walk(_camera)
            .Walk(_layers)
            .Walk(_sound)
            .Walk(_music)
            .Walk(_tutorialSteps)
            .Walk(_tutorial)
            .Walk(_daily)
            .Walk(_visualFX)
            .Walk(_boosters)
            .Walk(_ui);
    }

    // Hands the panel the scope's own instances, so what the panel changes can be read back
    // through the same pointers in a test. Fields not set here keep their defaults.
    InGamePanelOpenData PanelData() const {
        InGamePanelOpenData data;
        data.Source = "GameplayScope";
        data.ExtraWordService = _extraWords;
        data.WeekendEventService = _weekend;
        data.InGameBoosterManager = _boosters;
        data.ObjectiveService = _objectives;
        return data;
    }

    std::string language = "english";
    SafeAreaService* _safeArea = nullptr;
    PopupQueueService* _popupQueue = nullptr;
    PlayerStatisticsService* _statistics = nullptr;
    WordDefinitionService* _definitions = nullptr;
    WeekendEventService* _weekend = nullptr;
    DailyDashService* _dash = nullptr;
    ObjectiveService* _objectives = nullptr;
    ExtraWordService* _extraWords = nullptr;
    RandomService* _random = nullptr;  // the wheel draws with it
    ObjectPoolManager* _pools = nullptr;
    TimeManager* _time = nullptr;
    CameraManager* _camera = nullptr;
    UILayerManager* _layers = nullptr;
    SoundManager* _sound = nullptr;
    MusicManager* _music = nullptr;
    ITutorialStepFactory* _tutorialSteps = nullptr;
    TutorialManager* _tutorial = nullptr;
    DailyPuzzleManager* _daily = nullptr;
    VisualFXManager* _visualFX = nullptr;
    InGameBoosterManager* _boosters = nullptr;
    UIManager* _ui = nullptr;
    // Declared last, so these two are destroyed before the other members of the scope, resources
    // first and then data.
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<ResourcesScope> _resources;
};

class InGameUIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        engine::RoutineScheduler::Clear();
        engine::Tweens::Clear();
        engine::io::Files::SetPersistentDir(_dir);
        ASSERT_TRUE(engine::io::Prefs::Open(_dir / "prefs.db"));
        // The remote values are static and shared by every test in the process, so they are copied
        // before being overwritten and written back in TearDown.
        _savedBoosters = RemoteValues::BoosterData;
        _savedDictionary = RemoteValues::DictionaryData;
        _savedExtraWordLevels = RemoteValues::ExtraWordCollectLevels;
        RemoteValues::BoosterData = BoosterData{5, 7, 80, 240};
        RemoteValues::DictionaryData = DictionaryData{true, 1};
        RemoteValues::ExtraWordCollectLevels = {ExtraWordCollectLevel{3, 25}};
        // Locks are process-wide too. Resetting them keeps a lock left held by an earlier test
        // from blocking input in this one.
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        InputLock::MainMenuInputLock().Reset();
        // Feeds the string table directly as key=value lines, one per line, in place of reading a
        // language file. A test that checks another text needs its key added here.
        LocalizationSystem::OnReadComplete(
            "id_level_number=Level {0}\nid_intro_swipe=Swipe across the letters to make a word!\n"
            "id_saga_3_letter_found=3-Letter Words\n",
            "english");
        // The camera is put in the scene before the scope is built, so a lookup by tag during
        // construction or initialization can find it.
        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        auto& component = camera.AddComponent<engine::ui::Camera>();
        component.SetOrthographic(true);
        component.SetOrthographicSize(10.0f);
        _scope = std::make_unique<UIScope>();
    }
    void TearDown() override {
        // The scope goes first, while the scene, scheduler, tweens and preferences its objects use
        // still exist. Clearing those earlier would leave its destructors working on emptied
        // state.
        _scope.reset();
        engine::Tweens::Clear();
        engine::RoutineScheduler::Clear();
        engine::Scene::Clear();
        engine::io::Prefs::Close();
        LocalizationSystem::ResetForTests();
        engine::Input::Reset();
        RemoteValues::BoosterData = _savedBoosters;
        RemoteValues::DictionaryData = _savedDictionary;
        RemoteValues::ExtraWordCollectLevels = _savedExtraWordLevels;
        InputLock::GameplayInputLock().Reset();
        InputLock::GameplayUIInputLock().Reset();
        InputLock::MainMenuInputLock().Reset();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) _loop.Step();
    }
    // Converts to whole frames of 1/60 second, drops the fraction and adds one so the full time
    // has passed: 0.5 gives 30 + 1 = 31 frames, and 0 still steps once.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0) + 1); }

    UIManager& UI() { return *_scope->_ui; }
    DataScope& Data() { return *_scope->_data; }
    // Coins are inventory item 1.
    int Coins() const { return _scope->_data->GetInventoryItemAmount(1); }

    // Runs a routine to its end on the scope's container; returns whether it ended.
    bool Run(engine::Routine routine, int maxFrames = 240) {
        // The flag is shared with the coroutine, which may outlive this call: when maxFrames runs
        // out, Run returns false but the routine is still scheduled and can set the flag later.
        // The default of 240 frames is four seconds.
        auto done = std::make_shared<bool>(false);
        _scope->Container().AddComponent<RoutineHost>().StartRoutine(Finish(std::move(routine), done));
        for (int i = 0; i < maxFrames && !*done; ++i) _loop.Step();
        return *done;
    }

    // An empty component whose one purpose is to have something on the container to start a
    // routine from. Run adds a new one on each call.
    class RoutineHost final : public engine::Component {};
    // Takes both arguments by value so they live in the coroutine frame and not on the caller's
    // stack. The flag is set after the awaited routine ends.
    static engine::Routine Finish(engine::Routine routine, std::shared_ptr<bool> done) {
        co_await std::move(routine);
        *done = true;
    }

    // Static because it is called from the initializer of _backend, while the fixture is still
    // being constructed. The step must match the 60 frames per second that Seconds assumes.
    static engine::platform::HeadlessConfig Config() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }

    // Declaration order matters here: _dir is read from _tempDir, and _loop is built on _backend.
    // Destruction runs the other way, so the folder object goes last.
    TempDir _tempDir;
    std::filesystem::path _dir = _tempDir.Path();
    engine::platform::HeadlessBackend _backend{Config()};
    engine::FrameLoop _loop{_backend};
    std::unique_ptr<UIScope> _scope;
    BoosterData _savedBoosters;
    DictionaryData _savedDictionary;
    std::vector<ExtraWordCollectLevel> _savedExtraWordLevels;
};

}  // namespace ingameuitest
