/*
 * Gives live-event tests a working scope whose time, randomness and analytics they control. The
 * fixture sets up the persistence base, the clock, the analytics relay and both seeds, and only
 * then builds the scope, whose constructor creates the managers and services, adds a data scope
 * and runs the injection. Tests move the clock, act through the scope's public pointers and read
 * the outcome from two separate records: what the local analytics service received and what the
 * data scope's observer saw. Teardown starts with the scope, while the things it uses are still in
 * place.
 */
#pragma once
// The application-wide live-event members in one small scope over a private preference store,
// a manual clock, the analytics relay writing to a local service, and remote defaults.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Leaderboard/LeaderboardBotService.h"
#include "ApplicationScope/Leaderboard/LeaderboardManager.h"
#include "ApplicationScope/Leaderboard/LeaderboardRandom.h"
#include "ApplicationScope/Leaderboard/LeaderboardRewardService.h"
#include "ApplicationScope/Leaderboard/ProfileService.h"
#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "ApplicationScope/Services/DailyDashService.h"
#include "ApplicationScope/Services/WeekendEventService.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/TimeSystem/TimeManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/core/Random.h"
#include "engine/loop/Clock.h"
#include "services/Analytics/LocalAnalyticsService.h"
#include "tests/support/PersistenceTestSupport.h"

namespace liveevents {

class LiveEventsScope final : public BaseScope {
public:
    LiveEventsScope() : BaseScope(nullptr, "LiveEventsScope") {
        CreateManager(_time, Container());
        CreateManager(_connectivity, Container());
        CreateService(_weekend);
        CreateService(_dash);
        CreateService(_profile);
        CreateService(_bots);
        CreateService(_rewards);
        CreateManager(_leaderboard, Container());
        // The data scope takes this scope as its parent and is initialised before it is handed
        // over as a dependency. The second argument is null because there is no resources scope
        // here. Injection comes last, when all the pointers are set.
        _data = std::make_unique<DataScope>(this);
        _data->InitializeManagers();
        SetDependencies(_data.get(), nullptr);
        GetDependencyInjector().InjectDependencies(this);
    }
    // Nothing is left to start, since the constructor has done it all; the routine ends at once.
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    // Names the eight raw pointers, but not the data scope. A manager or service added to this
    // class needs a Walk here as well as its creation in the constructor.
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<LiveEventsScope, BaseScope>()
            .Walk(_time)
            .Walk(_connectivity)
            .Walk(_weekend)
            .Walk(_dash)
            .Walk(_profile)
            .Walk(_bots)
            .Walk(_rewards)
            .Walk(_leaderboard);
    }

    TimeManager* _time = nullptr;
    ConnectivityManager* _connectivity = nullptr;
    WeekendEventService* _weekend = nullptr;
    DailyDashService* _dash = nullptr;
    ProfileService* _profile = nullptr;
    LeaderboardBotService* _bots = nullptr;
    LeaderboardRewardService* _rewards = nullptr;
    LeaderboardManager* _leaderboard = nullptr;
    // Declared last, so it is destroyed first, while its parent scope still exists.
    std::unique_ptr<DataScope> _data;
};

class LiveEventsTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // The clock is in place and set before the scope is built, so whatever reads the time
        // during construction gets the test's date.
        _scopedClock = std::make_unique<engine::ScopedClock>(_clock);
        SetLocal({2026, 12, 26, 10, 0, 0});  // a Saturday
        services::IAnalyticsService::SetCurrent(&_analytics);
        TavrixAnalytics::GetFirebaseInitialized = [] { return true; };
        TavrixAnalytics::Initialize();
        engine::Random::InitState(7);
        LeaderboardRandom::SetFixedSeedForTests(11);
        _scope = std::make_unique<LiveEventsScope>();
        // Building the scope may already send events. Both records are emptied so that a test sees
        // only what it caused itself.
        _analytics.ClearReceived();
        events.clear();
    }
    void TearDown() override {
        _scope.reset();
        LeaderboardRandom::SetFixedSeedForTests(std::nullopt);
        TavrixAnalytics::ResetForTests();
        // The service is a member of this fixture, so the global pointer to it must go before the
        // fixture does.
        services::IAnalyticsService::SetCurrent(nullptr);
        _scopedClock.reset();
        PersistenceTest::TearDown();
    }

    void SetLocal(const engine::DateTime& local) { _clock.SetLocal(local); }
    DataScope& Data() { return *_scope->_data; }
    int Config(int key) { return Data().GetPlayerConfig(key); }

    // Analytics events of the relay with one parameter's text, in order.
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        // Only the name is kept; a test reads a record's parameters with Param.
        for (const auto& r : _analytics.Received()) names.push_back(r["name"]);
        return names;
    }
    static std::string Param(const nlohmann::json& record, const std::string& name) {
        for (const auto& p : record["parameters"]) {
            // Text comes back without quotes and other values as JSON, so the number 5 and the
            // text "5" both give 5. The first parameter of that name wins.
            if (p["name"] == name) return p["value"].is_string() ? p["value"].get<std::string>() : p["value"].dump();
        }
        return "<none>";
    }
    // "source" of every "currency_change" the data scope sent, in order.
    std::vector<std::string> CurrencySources() const {
        std::vector<std::string> sources;
        for (const auto& e : events) {
            if (e.name != "currency_change") continue;
            const AnalyticsValue* source = FindAnalyticsParameter(e.parameters, "source");
            // An event without a source still adds an empty entry, which keeps positions in step
            // with the events sent.
            sources.push_back(source != nullptr ? AnalyticsValueToText(*source) : "");
        }
        return sources;
    }

    engine::ManualClock _clock;
    std::unique_ptr<engine::ScopedClock> _scopedClock;
    services::LocalAnalyticsService _analytics;
    std::unique_ptr<LiveEventsScope> _scope;
};

}  // namespace liveevents
