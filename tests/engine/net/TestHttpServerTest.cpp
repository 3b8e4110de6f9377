/*
 * Checks the test HTTP server itself: serving files from a directory, refusing to leave it, and
 * answering from a fixed sequence. Ordinary traffic goes through the engine's client, while the
 * path escape is written straight to a socket.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/Http.h"
#include "support/TestHttpServer.h"

namespace {

using engine::net::Http;
using engine::net::HttpResult;
using testsupport::TestHttpResponse;
using testsupport::TestHttpServer;

// Sends `request` verbatim (clients normalise "..", this does not) and returns the raw answer.
std::string RawExchange(uint16_t port, const std::string& request) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        // An empty answer stands for a failed connection and fails the caller's status check.
        return {};
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    // The answer may arrive in pieces, so reading goes on until the server closes the connection
    // or an error occurs; a connection left open would block here.
    std::string answer;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0) answer.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return answer;
}

TEST(TestHttpServerTest, ServesADirectoryWithoutLeavingIt) {
    const auto root = std::filesystem::path(testing::TempDir()) / "http-server-dir";
    // The name is fixed, so leftovers of an aborted run are removed first.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "served" / "Levels" / "english");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // server reads it.
    std::ofstream(root / "served" / "Levels" / "english" / "250.level", std::ios::binary) << std::string("\x1f\x8b\x00z", 4);
    // Placed beside the served directory, exactly where one ".." would lead.
    std::ofstream(root / "secret.txt") << "outside";

    TestHttpServer server;
    server.ServeDirectory("/release/android/", root / "served");
    auto hit = Http::Get(server.Url("/release/android/Levels/english/250.level"));
    ASSERT_EQ(hit->SendAndWait(), HttpResult::Success);
    EXPECT_EQ(hit->Text(), std::string("\x1f\x8b\x00z", 4));

    auto miss = Http::Get(server.Url("/release/android/Levels/english/251.level"));
    EXPECT_EQ(miss->SendAndWait(), HttpResult::ProtocolError);
    EXPECT_EQ(miss->ResponseCode(), 404);

    const std::string answer = RawExchange(server.Port(), "GET /release/android/../secret.txt HTTP/1.1\r\nHost: x\r\n\r\n");
    // A 403 shows that the path was refused; a 404 could just mean a wrong file name.
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 403")) << answer;
    EXPECT_EQ(answer.find("outside"), std::string::npos);
    std::filesystem::remove_all(root);
}

TEST(TestHttpServerTest, SequenceAnswersInTurnAndRepeatsTheLast) {
    TestHttpServer server;
    server.RouteSequence("/upload", {503, 429, TestHttpResponse(201, "done")});
    std::vector<long> statuses;
    // Four posts for three entries: 503, 429, 201, then 201 again.
    for (int i = 0; i < 4; ++i) {
        auto r = Http::Post(server.Url("/upload"), "x");
        // The result is ignored because 503 and 429 count as failures here, and only the status
        // codes matter.
        r->SendAndWait();
        statuses.push_back(r->ResponseCode());
    }
    EXPECT_EQ(statuses, (std::vector<long>{503, 429, 201, 201}));
    EXPECT_EQ(server.RequestCount("/upload"), 4u);
}

}  // namespace
