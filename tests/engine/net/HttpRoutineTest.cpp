/*
 * Runs HTTP requests from inside scene routines against a local server, with stepped frames moving
 * them on. A routine sends its request, waits for it and copies the answer into an Outcome that
 * belongs to the test, while the test steps until it sees progress. Both a normal finish and the
 * destruction of the owner halfway are covered.
 */
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/net/HttpWait.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/TestHttpServer.h"

namespace {

using engine::net::Http;
using engine::net::HttpResult;
using testsupport::TestHttpResponse;
using namespace std::chrono_literals;

class Downloader : public engine::Component {};

// The routine writes through a plain pointer, so this must outlive any frame that could resume it.
struct Outcome {
    HttpResult result = HttpResult::InProgress;
    std::string text;
    bool resumed = false;
};

// The request lives in the routine's frame, so stopping the routine cancels it.
engine::Routine Fetch(std::string url, Outcome* outcome) {
    // The URL is taken by value and so lives in the coroutine frame; a reference could dangle once
    // the routine suspends.
    auto request = Http::GetText(std::move(url));
    request->Send();
    co_await engine::net::Wait(*request);
    outcome->resumed = true;
    outcome->result = request->Result();
    // Copied, because the request is destroyed when the routine ends.
    outcome->text = std::string(request->Text());
}

class HttpRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Scene::Clear();
        engine::Time::Reset();
    }
    void TearDown() override { engine::Scene::Clear(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Step();
    }
    // Frames with a little real time in between, since the server answers in real time.
    template <typename Pred>
    void FramesUntil(Pred done) {
        // The limit of 2000 rounds, at least two seconds, makes a missing answer fail the test
        // instead of hanging it.
        for (int i = 0; i < 2000 && !done(); ++i) {
            loop.Step();
            std::this_thread::sleep_for(1ms);
        }
    }
    static engine::platform::HeadlessConfig Config() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }

    testsupport::TestHttpServer server;
    // Declared before the loop, which is constructed from it and must be destroyed first.
    engine::platform::HeadlessBackend backend{Config()};
    engine::FrameLoop loop{backend};
};

TEST_F(HttpRoutineTest, ARoutineResumesWhenItsRequestFinishesInTheFrameLoop) {
    server.Route("/country", {200, "{\"countryCode\":\"TR\"}"});
    Outcome outcome;
    auto& owner = engine::GameObject::Create("Downloader").AddComponent<Downloader>();
    owner.StartRoutine(Fetch(server.Url("/country"), &outcome));
    EXPECT_FALSE(outcome.resumed);
    FramesUntil([&] { return outcome.resumed; });
    EXPECT_EQ(outcome.result, HttpResult::Success);
    EXPECT_EQ(outcome.text, "{\"countryCode\":\"TR\"}");
}

TEST_F(HttpRoutineTest, DestroyingTheOwnerCancelsTheRequest) {
    server.Route("/slow", TestHttpResponse(200, "late").WithDelay(2000ms));
    Outcome outcome;
    auto& object = engine::GameObject::Create("Downloader");
    object.AddComponent<Downloader>().StartRoutine(Fetch(server.Url("/slow"), &outcome));
    // Waits until the server has seen the request, so the cancel hits a transfer in flight; the 2
    // s delay keeps it unanswered.
    FramesUntil([&] { return server.RequestCount("/slow") == 1; });
    ASSERT_EQ(Http::ActiveCount(), 1u);
    engine::GameObject::Destroy(object);
    // Destroy only marks the object; the routine, and the request it owns, go when a later frame
    // carries it out.
    Frames(2);
    EXPECT_EQ(Http::ActiveCount(), 0u);
    EXPECT_FALSE(outcome.resumed);
}

}  // namespace
