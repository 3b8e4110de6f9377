/*
 * SetUp puts the process-wide state (saved preferences, language, clock, remote values, analytics)
 * into a known condition and writes the level lists and pool files. A test may then change any of
 * these before it calls Build, which constructs the scopes and loads the lists. The scopes do not
 * exist before that, so the accessors and config helpers need Build first. Tests read results from
 * the player config and from the recorded analytics events. TearDown destroys the scopes before it
 * resets the state they were built on.
 */
#pragma once
// A root scope with the saga journey service and manager over a real data scope and resources
// scope (temp folders, the list "saga_journey_level_list_0" as the level pool), a manual clock,
// remote values at their defaults plus remote saga data, and captured analytics events.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/LevelConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Clock.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "tests/support/ContentTestSupport.h"

namespace sagatest {

class SagaRootScope final : public BaseScope {
public:
    SagaRootScope() : BaseScope(nullptr, "SagaRootScope") {
        engine::GameObject& container = Container();
        CreateManager(_pools, container);
        CreateManager(_timeManager, container);
        CreateManager(_manager, container);
        CreateService(_service);
        // Both child scopes take this object as their parent, so they are made after its own
        // managers and service.
        _data = std::make_unique<DataScope>(this);
        // Set before InitializeManagers, so the language can already be asked for while the
        // managers start.
        _data->SetSelectedLanguageProvider([] { return std::string("english"); });
        _data->InitializeManagers();
        _resources = std::make_unique<ResourcesScope>(this);
        SetDependencies(_data.get(), _resources.get());
        _resources->SetDependencies(_data.get(), _resources.get());
        // Injection waits until both child scopes exist and have been handed over through
        // SetDependencies; the pools are initialized after it.
        GetDependencyInjector().InjectDependencies(this);
        _pools->Initialize();
    }
    // The constructor has already done the set-up, so this and Reset are coroutines that finish at
    // once.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    void DeclareMembers(InjectionMembers& members) override {
        // Names the four raw pointers but not the two owned scopes. A manager or service added to
        // this class needs its own Walk here to be part of the declared members.
        members.Of<SagaRootScope, BaseScope>().Walk(_pools).Walk(_timeManager).Walk(_manager).Walk(_service);
    }

    ObjectPoolManager* _pools = nullptr;
    TimeManager* _timeManager = nullptr;
    SagaJourneyManager* _manager = nullptr;
    SagaJourneyService* _service = nullptr;
    // Declared before _resources, which was given a pointer to it: members are destroyed in
    // reverse order, so _resources goes first.
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<ResourcesScope> _resources;
};

inline LevelData PoolLevel(int id) {
    LevelData level;
    level.Id = 0;  // the manager sets the pool's id
    level.Width = 3;
    level.Height = 2;
    level.TargetWords = std::vector<WordEntry>{{u"CAT", WordType::Normal}, {u"TO", WordType::Rare}};
    level.ExtraWords = std::vector<WordEntry>{{u"AT", WordType::Normal}};
    // The only thing that depends on the id: 2001 gives "CAT,O--" and 2002 gives "CAT,-O-", so
    // neighbouring pool levels can be told apart by their letters.
    level.Letters = id % 2 == 0 ? u"CAT,-O-" : u"CAT,O--";
    return level;
}

// Road 1 starts at ROAD_START (a Monday); each road lasts 7 days.
inline constexpr engine::DateTime ROAD_START{2026, 9, 28, 0, 0, 0, 0};

// Local time counted from the start of road 1, at noon unless told otherwise. At(7, 0) is 5
// October 2026 at midnight, when the first road's seven days are over; a negative offset lies
// before the first road. Going through seconds lets days roll over month ends.
inline engine::DateTime At(int dayOffset, int hour = 12, int minute = 0) {
    return engine::DateTimeFromUnixSeconds(engine::UnixSecondsFromDateTime(ROAD_START) + dayOffset * 86400LL + hour * 3600LL +
                                           minute * 60LL);
}

class SagaFixture : public contenttest::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine::io::Prefs::Close();
        // Preferences are kept outside the fixture's objects, so progress saved by an earlier test
        // would otherwise carry over.
        engine::io::Prefs::DeleteAll();
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        // A static value: an offset left by another test would shift this one's dates.
        TimeManager::AddDebugDaysToCurrentDate = 0;
        _clock.SetLocal(At(0));

        RemoteValues::ResetForTests();
        // Needed only while it fills the static RemoteValues, so a local object is enough. The
        // saga data is set after Initialize so that loading the defaults cannot overwrite it.
        RemoteConfigService defaults;
        defaults.Initialize();
        RemoteValues::HasSagaJourneyData = true;
        RemoteValues::SagaJourneyData.FirstLevel = 1;
        RemoteValues::SagaJourneyData.RoadStepCount = 4;
        RemoteValues::SagaJourneyData.PostcardIds = std::vector<int32_t>{11, 12};

        _analytics = std::make_unique<services::LocalAnalyticsService>();
        TavrixAnalytics::ResetForTests();
        services::IAnalyticsService::SetCurrent(_analytics.get());
        // Both hooks go in after ResetForTests and before Initialize, so neither is lost to the
        // reset and both are in place when analytics starts.
        TavrixAnalytics::GetLevel = [] { return 1; };
        TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
        TavrixAnalytics::Initialize();

        WriteList("level_list_0", "1,2,3");
        WritePool(6);
    }

    void TearDown() override {
        // The scopes go first, while the analytics service and remote values they may use are
        // still there.
        _root.reset();
        TavrixAnalytics::ResetForTests();
        // The current service is a raw pointer to _analytics, so it is cleared before the object
        // is freed.
        services::IAnalyticsService::SetCurrent(nullptr);
        _analytics.reset();
        RemoteValues::ResetForTests();
        engine::io::Prefs::DeleteAll();
        ContentFixture::TearDown();
    }

    void WriteList(const std::string& fileName, const std::string& text) const {
        // ASSERT_TRUE leaves only this helper: a failed write marks the test as failed, but the
        // caller carries on.
        ASSERT_TRUE(engine::io::Files::WriteAllText(AssetsDir() / "LevelLists/english" / fileName, text));
    }
    // Pool entries 2001 .. 2000 + count, each with a packaged level file.
    void WritePool(int count, const std::string& listText = "") const {
        // A given listText is written unchanged, while the files still run from 2001, so a test
        // can make the list and the files disagree. Without it, WritePool(3) writes
        // "2001,2002,2003".
        std::string text = listText;
        for (int i = 0; listText.empty() && i < count; ++i) text += (i ? "," : "") + std::to_string(2001 + i);
        WriteList("saga_journey_level_list_0", text);
        // Files are added or overwritten, never removed: after SetUp's six, WritePool(3) shortens
        // the list but leaves the files of 2004 to 2006.
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(engine::io::Files::WriteAllBytes(
                AssetsDir() / "SagaJourneyLevels/english" / LevelConstants::GetLevelFileName(2001 + i),
                LevelCompressionUtility::CompressLevelData(PoolLevel(2001 + i))));
        }
    }

    // Builds the scopes, reads the level lists and refreshes the road once (as the start-up
    // task does once the pool is ready).
    void Build(bool refresh = true) {
        // On a second call the new scope is constructed before the old one is destroyed; a test
        // that needs the old one gone first must reset _root itself.
        _root = std::make_unique<SagaRootScope>();
        Run(_root->_resources->Initialize(nullptr));
        if (refresh) Service().RefreshActiveRoad();
        // Drops the events of the start-up, so a test sees only those it causes. With refresh
        // false, the events of its own first refresh are kept.
        _analytics->ClearReceived();
    }

    SagaJourneyService& Service() { return *_root->_service; }
    SagaJourneyManager& Manager() { return *_root->_manager; }
    DataScope& Data() { return *_root->_data; }
    TimeManager& Time() { return *_root->_timeManager; }

    int Config(int key) { return Data().GetPlayerConfig(key); }
    int CompletedSteps() { return Config(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY); }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        // Names come in the order received, repeats included.
        for (const auto& r : _analytics->Received()) names.push_back(r["name"]);
        return names;
    }
    // Parameters of the last event of that name, as texts, in order ("level" left out).
    std::vector<std::pair<std::string, std::string>> Parameters(const std::string& name) const {
        std::vector<std::pair<std::string, std::string>> result;
        for (const auto& r : _analytics->Received()) {
            if (r["name"] != name) continue;
            // Each later match throws away the earlier one's parameters, so the last event wins.
            // The result is empty both when no such event came and when it carried nothing but
            // "level".
            result.clear();
            for (const auto& p : r["parameters"]) {
                if (p["name"] == "level") continue;
                const auto& value = p["value"];
                // Texts are taken as they are, since dump() would put quotes around them; other
                // values are dumped, so the number 3 becomes "3".
                result.emplace_back(p["name"], value.is_string() ? value.get<std::string>() : value.dump());
            }
        }
        return result;
    }

    engine::ManualClock _clock;
    // Holds on to _clock, so it must stay declared after it: it is then built later and destroyed
    // earlier.
    engine::ScopedClock _scopedClock{_clock};
    std::unique_ptr<services::LocalAnalyticsService> _analytics;
    std::unique_ptr<SagaRootScope> _root;
};

}  // namespace sagatest
