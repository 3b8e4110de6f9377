/*
 * Exercises the HTTP client against a server on the loopback address: how outcomes map to results,
 * what goes over the wire and when callbacks run. A request is made, configured, sent once and
 * then driven by SendAndWait or by stepping Http, and its callback runs inside such a step. Active
 * requests are counted process-wide, which lets the tests check that finished and cancelled ones
 * are let go.
 */
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngineLog.h"
#include "engine/net/Http.h"
#include "support/TestHttpServer.h"

namespace {

using engine::net::Http;
using engine::net::HttpRequest;
using engine::net::HttpResult;
using testsupport::TestHttpResponse;
using testsupport::TestHttpServer;
using namespace std::chrono_literals;

// Collects engine diagnostics for the duration of a test.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        // The sink keeps a pointer to this object, so the capture must stay where it was built
        // while installed.
        engine::SetEngineLogSink([this](engine::EngineLogLevel, std::string_view m) { lines.emplace_back(m); });
    }
    // Runs before lines is destroyed, so no message can reach a dead vector.
    ~LogCapture() { engine::SetEngineLogSink({}); }
    bool Contains(std::string_view text) const {
        for (const auto& l : lines) {
            if (l.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

class HttpTest : public ::testing::Test {
protected:
    TestHttpServer server;
};

TEST_F(HttpTest, OutcomesMapToResultKinds) {
    // The length is given because the NUL at the front would end the string: 4 bytes plus the 8 of
    // " payload" make 12.
    const std::string binary("\x00\x01\xFF\xFE payload", 12);
    server.Route("/text", {200, "h\xC3\xA9llo"});
    server.Route("/binary", {200, binary});
    server.Route("/missing", {404, "nope"});
    server.Route("/busy", TestHttpResponse(503));
    server.Route("/created", TestHttpResponse(201));
    server.Route("/not-utf8", {200, "ab\xC0\xAF"});  // overlong '/'
    server.Route("/big", {200, std::string(4096, 'x')});
    server.Route("/cut", TestHttpResponse(200, std::string(2000, 'y')).Truncated());
    server.Route("/slow", TestHttpResponse(200, "late").WithDelay(3000ms));
    // Points a redirect away from HTTP; the client must refuse to follow it to a local file.
    server.Route("/to-file", TestHttpResponse(302).WithHeader("Location", "file:///etc/hostname"));
    server.Route("/redirect", TestHttpResponse(301).WithHeader("Location", "/text"));
    // Nothing listens on this port, so the connection is refused at once and needs no time-out.
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/x";

    // A request is built by a function, so each row can also set limits on it. An empty body is
    // compared exactly for a success; for a DataProcessingError it means that no bytes may be
    // kept, and for other failures the body goes unchecked.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<HttpRequest>()> make;
        HttpResult result;
        long status;
        std::string body;   // expected body, when checked
        const char* error;  // substring of the error text; "" = must be empty
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"text", [&] { return Http::GetText(server.Url("/text")); }, HttpResult::Success, 200, "h\xC3\xA9llo", ""},
        {"bytes", [&] { return Http::Get(server.Url("/binary")); }, HttpResult::Success, 200, binary, ""},
        {"201", [&] { return Http::Get(server.Url("/created")); }, HttpResult::Success, 201, "", ""},
        {"redirect followed", [&] { return Http::Get(server.Url("/redirect")); }, HttpResult::Success, 200, "h\xC3\xA9llo", ""},
        {"404 keeps body", [&] { return Http::Get(server.Url("/missing")); }, HttpResult::ProtocolError, 404, "nope", "404 Not Found"},
        {"503", [&] { return Http::Get(server.Url("/busy")); }, HttpResult::ProtocolError, 503, "", "503"},
        {"unrouted", [&] { return Http::Get(server.Url("/nowhere")); }, HttpResult::ProtocolError, 404, "Not Found", "404"},
        {"text not UTF-8 keeps bytes", [&] { return Http::GetText(server.Url("/not-utf8")); },
         HttpResult::DataProcessingError, 200, "ab\xC0\xAF", "UTF-8"},
        {"same bytes without text check", [&] { return Http::Get(server.Url("/not-utf8")); }, HttpResult::Success, 200, "ab\xC0\xAF", ""},
        {"over size cap",
         [&] {
             auto r = Http::Get(server.Url("/big"));
             // The body is 4096 bytes, so it passes this cap. The status 200 is still reported,
             // but the part already received is dropped.
             r->SetMaxBodyBytes(1000);
             return r;
         },
         HttpResult::DataProcessingError, 200, "", "larger than 1000"},
        {"truncated body", [&] { return Http::Get(server.Url("/cut")); }, HttpResult::ConnectionError, 200, "", "ended early"},
        {"time-out",
         [&] {
             auto r = Http::Get(server.Url("/slow"));
             // Given in seconds: the request gives up after 0.2 s while the server holds its
             // answer for 3 s, so no status ever arrives and the code stays 0.
             r->SetTimeout(0.2);
             return r;
         },
         HttpResult::ConnectionError, 0, "", "timeout"},
        {"refused", [&] { return Http::Get(refused); }, HttpResult::ConnectionError, 0, "", "Cannot connect"},
        {"redirect to file:", [&] { return Http::Get(server.Url("/to-file")); }, HttpResult::ConnectionError, 302, "", "protocol"},
        {"file: scheme", [&] { return Http::Get("file:///etc/hostname"); }, HttpResult::ConnectionError, 0, "", "protocol"},
        {"ftp: scheme", [&] { return Http::Get("ftp://127.0.0.1/x"); }, HttpResult::ConnectionError, 0, "", "protocol"},
        {"empty URL", [&] { return Http::Get(""); }, HttpResult::ConnectionError, 0, "", "Malformed URL"},
        {"garbage URL", [&] { return Http::Get("http://[::1"); }, HttpResult::ConnectionError, 0, "", ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = c.make();
        // InProgress is also the state before sending, so it does not by itself mean that a
        // transfer is running.
        EXPECT_EQ(request->Result(), HttpResult::InProgress);
        EXPECT_EQ(request->SendAndWait(), c.result);
        EXPECT_TRUE(request->IsDone());
        // The status is kept even when the request fails: 200 for the body that broke off, 302 for
        // the refused redirect, and 0 where no response came.
        EXPECT_EQ(request->ResponseCode(), c.status);
        if (c.result == HttpResult::Success) {
            EXPECT_EQ(request->Text(), c.body);
            EXPECT_TRUE(request->Error().empty()) << request->Error();
        } else {
            EXPECT_FALSE(request->Error().empty());
            // Covers failures that still hand over what the server sent, such as the 404 page and
            // the text that is not UTF-8.
            if (!c.body.empty()) {
                EXPECT_EQ(request->Text(), c.body);
            } else if (c.result == HttpResult::DataProcessingError) {
                EXPECT_TRUE(request->Bytes().empty());
            }
            // Searching for an empty string always succeeds, so the garbage URL row only demands
            // that there is some error text.
            EXPECT_NE(request->Error().find(c.error), std::string::npos) << request->Error();
        }
    }
    // The requests were destroyed or finished one by one, so none may be left registered,
    // whichever way it failed.
    EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, HeadReturnsStatusAndHeadersWithoutBody) {
    server.Route("/probe", TestHttpResponse(200, "a body HEAD must not carry").WithHeader("X-Version", "7"));
    auto request = Http::Head(server.Url("/probe"));
    ASSERT_EQ(request->SendAndWait(), HttpResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_TRUE(request->Bytes().empty());
    // Header names are looked up without regard to case.
    EXPECT_EQ(request->GetResponseHeader("x-version"), "7");
    // The length still describes the body a GET would have received, 26 characters, although none
    // of it was sent.
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), "26");
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "HEAD");
}

TEST_F(HttpTest, PostAndPutSendRawBodyAndHeaders) {
    server.Route("/echo", TestHttpResponse::Echo());
    // Ten bytes with a NUL, a newline and a byte that is not valid UTF-8, to show that the body is
    // not handled as text.
    const std::string payload("log\x00line\n\xFF", 10);

    auto post = Http::Post(server.Url("/echo?attempt=1"), payload);
    EXPECT_TRUE(post->SetHeader("X-Player-Id", "player-1"));
    EXPECT_TRUE(post->SetHeader("X-Empty", ""));
    ASSERT_EQ(post->SendAndWait(), HttpResult::Success);
    EXPECT_EQ(post->Text(), payload);
    // The echo route returns what it received, the method and the request's headers, in response
    // headers prefixed with X-Echo-.
    EXPECT_EQ(post->GetResponseHeader("X-Echo-Method"), "POST");
    EXPECT_EQ(post->GetResponseHeader("x-echo-x-player-id"), "player-1");
    // A raw body is not a form: it goes out as bytes unless the caller says otherwise.
    EXPECT_EQ(post->GetResponseHeader("X-Echo-Content-Type"), "application/octet-stream");

    auto put = Http::Put(server.Url("/echo"), std::vector<uint8_t>{1, 2, 3}, "application/x-level");
    ASSERT_EQ(put->SendAndWait(), HttpResult::Success);

    const auto log = server.Requests();
    // An assertion rather than an expectation, since the lines below index into the log.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].target, "/echo?attempt=1");
    EXPECT_EQ(log[0].body, payload);
    // The lookup gives an optional, so this passes only if the header was sent with an empty
    // value; a dropped header would not equal "".
    EXPECT_EQ(log[0].Header("X-Empty"), "");
    // With an Expect header a client may hold back the body until the server agrees to take it,
    // which would delay the post.
    EXPECT_FALSE(log[0].Header("Expect").has_value());
    EXPECT_EQ(log[1].method, "PUT");
    EXPECT_EQ(log[1].body, std::string("\x01\x02\x03"));
    EXPECT_EQ(log[1].Header("Content-Type"), "application/x-level");
}

TEST_F(HttpTest, HeaderInjectionIsRefusedAndNothingSecretIsLogged) {
    server.Route("/echo", TestHttpResponse::Echo());
    LogCapture log;
    auto request = Http::Post(server.Url("/echo"), "secret-body");
    // A line break in the value would end this header and start another one, so the whole header
    // is refused, not just the part after the break.
    EXPECT_FALSE(request->SetHeader("X-Token", "abc\r\nX-Evil: 1"));
    // A space is not allowed in a header name, and neither is an empty name.
    EXPECT_FALSE(request->SetHeader("Bad Name", "v"));
    EXPECT_FALSE(request->SetHeader("", "v"));
    EXPECT_TRUE(request->SetHeader("Authorization", "Bearer hush"));
    // Refused headers do not spoil the request; it is sent with the ones that were accepted.
    ASSERT_EQ(request->SendAndWait(), HttpResult::Success);
    const auto record = server.Requests().at(0);
    EXPECT_FALSE(record.Header("X-Evil").has_value());
    EXPECT_FALSE(record.Header("X-Token").has_value());
    EXPECT_EQ(record.Header("Authorization"), "Bearer hush");
    // Covers the accepted token, the value that was refused and the body, so a message about a
    // refused header must not quote its value either.
    for (const auto& line : log.lines) {
        EXPECT_EQ(line.find("hush"), std::string::npos) << line;
        EXPECT_EQ(line.find("abc"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-body"), std::string::npos) << line;
    }
}

TEST_F(HttpTest, ManyRequestsAdvanceTogetherAndCallBackOnlyInsideStep) {
    constexpr int COUNT = 24;
    for (int i = 0; i < COUNT; ++i) {
        // Every answer waits, so the whole batch only finishes quickly if it runs in parallel.
        server.Route("/r" + std::to_string(i), TestHttpResponse(200, std::to_string(i)).WithDelay(150ms));
    }
    std::vector<std::unique_ptr<HttpRequest>> requests;
    std::vector<int> completed;
    for (int i = 0; i < COUNT; ++i) {
        requests.push_back(Http::GetText(server.Url("/r" + std::to_string(i))));
        // The index is captured by value because the loop changes it; the vector is captured by
        // reference so that the test sees the results.
        requests.back()->Send([&completed, i](HttpRequest& r) {
            // Inside its callback a request is already finished and its text can be read.
            EXPECT_TRUE(r.IsDone());
            EXPECT_EQ(r.Text(), std::to_string(i));
            completed.push_back(i);
        });
    }
    EXPECT_EQ(Http::ActiveCount(), static_cast<size_t>(COUNT));
    // Send must not call back by itself, even if an answer were already there.
    EXPECT_TRUE(completed.empty());
    const auto start = std::chrono::steady_clock::now();
    while (completed.size() < COUNT && std::chrono::steady_clock::now() - start < 20s) Http::WaitAndStep(20);
    // Only the number is checked, since parallel answers may finish in any order.
    ASSERT_EQ(completed.size(), static_cast<size_t>(COUNT));
    for (const auto& r : requests) EXPECT_EQ(r->Result(), HttpResult::Success);
    EXPECT_EQ(Http::ActiveCount(), 0u);
    // Each request completes once: later steps call nothing again.
    Http::Step();
    EXPECT_EQ(completed.size(), static_cast<size_t>(COUNT));
}

TEST_F(HttpTest, DestroyingARequestCancelsItAndItsCallback) {
    server.Route("/slow", TestHttpResponse(200, "late").WithDelay(400ms));
    server.Route("/fast", {200, "ok"});
    bool cancelledCalledBack = false;
    auto doomed = Http::Get(server.Url("/slow"));
    doomed->Send([&](HttpRequest&) { cancelledCalledBack = true; });
    // Called again after the request is destroyed, so the condition must not depend on the request
    // object still being there.
    auto waitDoomed = doomed->DoneCondition();
    // A few steps get the transfer under way before it is cancelled, while the 400 ms delay keeps
    // it unfinished.
    for (int i = 0; i < 5; ++i) Http::WaitAndStep(10);
    EXPECT_FALSE(waitDoomed());
    doomed.reset();
    EXPECT_TRUE(waitDoomed());  // a routine waiting on it is released, not left hanging
    // Destroying the request removes it at once, with no further step needed.
    EXPECT_EQ(Http::ActiveCount(), 0u);

    // A callback may destroy its own request; one that throws is logged and stops nothing.
    LogCapture log;
    std::unique_ptr<HttpRequest> selfDestroying = Http::Get(server.Url("/fast"));
    auto throwing = Http::Get(server.Url("/fast"));
    bool otherDone = false;
    // This destroys the request whose callback is still running, so the client must not touch the
    // request after the callback returns.
    selfDestroying->Send([&](HttpRequest&) { selfDestroying.reset(); });
    throwing->Send([](HttpRequest&) { throw std::runtime_error("boom"); });
    auto other = Http::Get(server.Url("/fast"));
    other->Send([&](HttpRequest&) { otherDone = true; });
    // This request was sent already, so SendAndWait only waits for its result; its own callback
    // still runs.
    EXPECT_EQ(other->SendAndWait(), HttpResult::Success);
    while (selfDestroying || !throwing->IsDone()) Http::WaitAndStep(10);
    // Further steps give a stray callback from the cancelled request a chance to run before it is
    // ruled out below.
    for (int i = 0; i < 3; ++i) Http::WaitAndStep(10);
    EXPECT_TRUE(otherDone);
    EXPECT_FALSE(cancelledCalledBack);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(HttpTest, ARequestIsSentOnceAndFailuresToStartArriveInStep) {
    auto bad = Http::Get("");
    bool calledBack = false;
    // Taken before the failure is reported, to show that waiting routines are released by failures
    // as well as by answers.
    auto done = bad->DoneCondition();
    bad->Send([&](HttpRequest& r) {
        calledBack = true;
        EXPECT_EQ(r.Result(), HttpResult::ConnectionError);
    });
    // Even a request that cannot start reports through Step, like every other.
    EXPECT_FALSE(bad->IsDone());
    EXPECT_FALSE(calledBack);
    // One step is enough, as an empty URL involves no network traffic.
    Http::Step();
    EXPECT_TRUE(calledBack);
    EXPECT_TRUE(done());

    server.Route("/once", {200, "1"});
    auto request = Http::Get(server.Url("/once"));
    ASSERT_EQ(request->SendAndWait(), HttpResult::Success);
    // Installed only after the first send, so it catches just the messages caused by the misuse
    // below.
    LogCapture log;
    request->Send();
    // Headers are fixed once a request has been sent, so a late one is refused instead of being
    // silently lost.
    EXPECT_FALSE(request->SetHeader("X-Late", "1"));
    Http::Step();
    // The second Send is logged and ignored; the server still counts one request.
    EXPECT_EQ(server.RequestCount("/once"), 1u);
    EXPECT_TRUE(log.Contains("sent only once"));
}

}  // namespace
