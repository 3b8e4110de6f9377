// What the HTTP client costs the frame: Http::Step() runs every frame, with or without work.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/net/Http.h"
#include "tests/support/TestHttpServer.h"

namespace {

using engine::net::Http;
using engine::net::HttpRequest;
using testsupport::TestHttpResponse;

void BM_StepIdle(benchmark::State& state) {
    for (auto _ : state) Http::Step();
}
BENCHMARK(BM_StepIdle);

// Step with N transfers waiting on a server that has not answered yet (a frame during downloads).
void BM_StepWithRequestsInFlight(benchmark::State& state) {
    testsupport::TestHttpServer server;
    server.Route("/hold", TestHttpResponse(200, "x").WithDelay(std::chrono::minutes(5)));
    std::vector<std::unique_ptr<HttpRequest>> requests;
    for (int64_t i = 0; i < state.range(0); ++i) {
        requests.push_back(Http::Get(server.Url("/hold")));
        requests.back()->Send();
    }
    while (server.RequestCount() < static_cast<size_t>(state.range(0))) Http::WaitAndStep(5);
    for (auto _ : state) Http::Step();
    requests.clear();
}
BENCHMARK(BM_StepWithRequestsInFlight)->Arg(1)->Arg(10)->Arg(50);

// A whole loopback GET of a level-sized and a bundle-sized body.
void BM_GetRoundTrip(benchmark::State& state) {
    testsupport::TestHttpServer server;
    server.Route("/body", {200, std::string(static_cast<size_t>(state.range(0)), 'b')});
    for (auto _ : state) {
        auto request = Http::Get(server.Url("/body"));
        request->SendAndWait();
        benchmark::DoNotOptimize(request->Bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetRoundTrip)->Arg(4 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
