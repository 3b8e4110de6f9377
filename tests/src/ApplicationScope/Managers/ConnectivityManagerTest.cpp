/*
 * Runs the connectivity manager against a real HTTP server on the loopback interface and checks
 * when it probes, how long it waits between probes and when it reports a change. Each frame steps
 * the transfers and then the routines; the tests move real time on by hand, count the requests the
 * server has seen and collect the reported values in answers. The server's address reaches the
 * manager through an environment variable, which is set before the manager is created. Probing
 * begins with Initialize, so a route that shapes the first answer has to be set before it.
 */
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/ConnectivityManager.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/net/NetworkStatus.h"
#include "engine/routine/RoutineScheduler.h"
#include "support/TestHttpServer.h"
#include "tests/support/ServicesTestSupport.h"

namespace {

using testsupport::TestHttpResponse;
using testsupport::TestHttpServer;

class ConnectivityManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Fixes the device's own network state, so that the probe's result alone decides, whatever
        // the test machine is connected to.
        engine::net::NetworkStatus::SetSimulated(true);
        server = std::make_unique<TestHttpServer>();
        // Kept so that a test can bring a second server up at the address the environment variable
        // already names.
        port = server->Port();
        server->Route("/ping", TestHttpResponse(200));
        ::setenv(engine::io::Settings::EnvironmentName(ConnectivityManager::PING_URL_SETTING).c_str(),
                 server->Url("/ping").c_str(), 1);
        scope->CreateManager(connectivity, engine::GameObject::Create("Managers"));
        // Subscribed before a test calls Initialize, so the first report is caught too.
        changed = connectivity->OnConnectionUpdated.Subscribe([this](bool connected) { answers.push_back(connected); });
    }
    void TearDown() override {
        // Ends the probe routine and its request while the server is still there.
        connectivity->Reset();
        ::unsetenv(engine::io::Settings::EnvironmentName(ConnectivityManager::PING_URL_SETTING).c_str());
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        server.reset();
        ServicesTest::TearDown();
    }

    // One frame: the transfers move (waiting briefly for the loopback server), then the routines.
    void Frame() {
        engine::net::Http::WaitAndStep(5);
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::RoutineScheduler::RunFrame();
        engine::RoutineScheduler::RunEndOfFrame();
        engine::Scene::FlushDestroyed();
        engine::RoutineScheduler::Compact();
    }
    // Frames until the server has seen `count` probes and no transfer is left running.
    void SettleAt(size_t count) {
        // The limit of 2000 frames turns a probe that does not come into a failed count instead of
        // a hang. These frames leave realtime alone, so waiting for a transfer does not use up the
        // wait under test.
        for (int i = 0; i < 2000 && (server->Requests().size() < count || engine::net::Http::ActiveCount() > 0); ++i) Frame();
        // A few more frames let the routine act on the finished transfer and let a surplus probe
        // show up before the exact count is checked.
        for (int i = 0; i < 3; ++i) Frame();
        ASSERT_EQ(server->Requests().size(), count);
    }
    // Moves real time on and lets the probe act on it.
    void Advance(double seconds) {
        realtime += seconds;
        Frame();
    }

    std::unique_ptr<TestHttpServer> server;
    uint16_t port = 0;
    ConnectivityManager* connectivity = nullptr;
    engine::Event<bool>::Connection changed;
    std::vector<bool> answers;
};

TEST_F(ConnectivityManagerTest, AnOnlineLaunchReportsTrueOnceAndChecksEveryTenSeconds) {
    connectivity->Initialize();
    SettleAt(1);
    EXPECT_TRUE(connectivity->IsConnected());
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(server->Requests()[0].method, "HEAD");
    // At 9.9 s the count has to stay at 1; the remaining 0.1 s completes the ten and brings the
    // second probe.
    Advance(9.9);
    SettleAt(1);
    Advance(0.1);
    SettleAt(2);
    EXPECT_EQ(answers, std::vector<bool>{true}) << "an unchanged answer is not reported again";
}

TEST_F(ConnectivityManagerTest, AFailingProbeBacksOffOneFiveTwentyFiveThenThirtyAndOneSuccessResetsIt) {
    // The server is reached and answers, but an error status counts as no connection.
    server->Route("/ping", TestHttpResponse(503));
    connectivity->Initialize();
    SettleAt(1);
    EXPECT_FALSE(connectivity->IsConnected());
    EXPECT_TRUE(answers.empty()) << "offline at launch is the starting answer: nothing to report";
    size_t probes = 1;
    // For each wait the count must hold until 0.05 s before the end and then rise by one. The
    // second 30 shows that the wait has stopped growing.
    for (double wait : {1.0, 5.0, 25.0, 30.0, 30.0}) {
        SCOPED_TRACE(wait);
        Advance(wait - 0.05);
        SettleAt(probes);
        Advance(0.05);
        SettleAt(++probes);
    }
    EXPECT_TRUE(Logged("[Info][Connection Manager]: Internet connection not found. Check Connection every 25 seconds"));

    server->Route("/ping", TestHttpResponse(200));
    // The new route is seen only by the next probe, so the 30 s wait that is already running has
    // to pass first.
    Advance(30.0);
    SettleAt(++probes);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Down again after a long online spell: the first offline wait is 1 s once more.
    server->Route("/ping", TestHttpResponse(500));
    Advance(10.0);
    SettleAt(++probes);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    Advance(1.0);
    SettleAt(++probes);
}

TEST_F(ConnectivityManagerTest, AServerThatGoesDownAndComesBackFlipsTheAnswerOncePerChange) {
    connectivity->Initialize();
    SettleAt(1);
    server.reset();  // refused connections from now on
    connectivity->RequestConnectionCheck();
    // Waits on the answers and not with SettleAt, which reads the request count of a server that
    // is gone.
    for (int i = 0; i < 200 && answers.size() < 2; ++i) Frame();
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_FALSE(connectivity->IsConnected());

    server = std::make_unique<TestHttpServer>(port);
    server->Route("/ping", TestHttpResponse(200));
    connectivity->RequestConnectionCheck();
    // The new server counts its own requests from zero, so its first probe is number 1.
    SettleAt(1);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
}

TEST_F(ConnectivityManagerTest, ARequestDuringAProbeInFlightGivesExactlyOneMoreCheck) {
    server->Route("/ping", TestHttpResponse(200).WithDelay(std::chrono::milliseconds(300)));
    connectivity->Initialize();
    // The 300 ms delay holds the probe open. Once the server has seen the request, both calls
    // below are sure to fall within it.
    for (int i = 0; i < 200 && server->Requests().empty(); ++i) Frame();
    connectivity->RequestConnectionCheck();
    connectivity->RequestConnectionCheck();
    // The first probe and one more: the two requests are merged into a single follow-up check.
    SettleAt(2);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ConnectivityManagerTest, AResetDuringAProbeInFlightEndsTheProbeWithoutAnEvent) {
    server->Route("/ping", TestHttpResponse(200).WithDelay(std::chrono::milliseconds(300)));
    connectivity->Initialize();
    for (int i = 0; i < 200 && server->Requests().empty(); ++i) Frame();
    connectivity->Reset();
    EXPECT_EQ(engine::net::Http::ActiveCount(), 0u) << "the request goes with the routine";
    // Longer than the longest wait of 30 s, so a routine that outlived the reset would probe again
    // here.
    Advance(60.0);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(server->Requests().size(), 1u);
    EXPECT_TRUE(answers.empty());
}

TEST_F(ConnectivityManagerTest, WithTheNetworkSwitchedOffNoRequestIsMade) {
    engine::net::NetworkStatus::SetSimulated(false);
    connectivity->Initialize();
    // The offline waits one after another, so each moment at which a probe would fall due has
    // passed.
    for (double wait : {1.0, 5.0, 25.0}) Advance(wait);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_TRUE(answers.empty());
}

}  // namespace
