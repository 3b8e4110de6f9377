#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, header-only.
//
//   testsupport::TestHttpServer server;                       // listens on an ephemeral port
//   using testsupport::TestHttpResponse;
//   server.Route("/levels/1.level", {200, bytes});
//   server.Route("/slow", TestHttpResponse(200, "late").WithDelay(std::chrono::milliseconds(2000)));
//   server.Route("/cut", TestHttpResponse(200, std::string(1000, 'x')).Truncated());
//   server.Route("/echo", TestHttpResponse::Echo());
//   server.RouteSequence("/upload", {503, 503, 201});        // in turn; the last one repeats
//   server.Route("/any", [](const testsupport::TestHttpRequestRecord& r) { ... return response; });
//   server.ServeDirectory("/remote", "/path/to/content");   // GET /remote/a/b -> file a/b
//   server.RouteEverythingElse([](const testsupport::TestHttpRequestRecord& r) { ... });
//   auto url = server.Url("/levels/1.level");                // "http://127.0.0.1:PORT/levels/1.level"
//   server.Requests();                                       // everything received, in order
//
// Routes match the path without its query, exactly and as sent (no percent-decoding); the
// newest route for a path wins.
// Anything unrouted answers 404 "Not Found" (or goes to the catch-all handler when one is set). Every connection is served on its own thread and
// closed after one response. Requests are recorded before the delay, so a client that gave up
// still shows in the log. The destructor stops the server at once (delays are cut short).
// Request bodies must come with Content-Length (chunked request bodies are not read).

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

using TestHttpHeaders = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct TestHttpRequestRecord {
    std::string method;  // "GET", "POST", ...
    std::string target;  // path and query as sent
    std::string path;    // target without the query
    TestHttpHeaders headers;
    std::string body;

    // First header of that name, ignoring ASCII case.
    std::optional<std::string> Header(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (key.size() != name.size()) continue;
            bool same = true;
            for (size_t i = 0; i < key.size() && same; ++i) {
                same = std::tolower(static_cast<unsigned char>(key[i])) == std::tolower(static_cast<unsigned char>(name[i]));
            }
            if (same) return value;
        }
        return std::nullopt;
    }
};

// What a route answers: `{200, "body"}`, `TestHttpResponse(503)`, and the With... builders,
// e.g. `TestHttpResponse(200, "late").WithDelay(std::chrono::milliseconds(500))`.
struct TestHttpResponse {
    int status = 200;
    std::string body;
    TestHttpHeaders headers;             // extra headers; Content-Length is added unless given
    std::chrono::milliseconds delay{0};  // wait before sending anything
    bool truncateBody = false;           // announce the full length, send half, close
    bool echo = false;                   // body = request body, plus X-Echo-* headers

    TestHttpResponse(int status_ = 200, std::string body_ = {}) : status(status_), body(std::move(body_)) {}

    TestHttpResponse WithHeader(std::string name, std::string value) const {
        TestHttpResponse r = *this;
        r.headers.emplace_back(std::move(name), std::move(value));
        return r;
    }
    TestHttpResponse WithDelay(std::chrono::milliseconds wait) const {
        TestHttpResponse r = *this;
        r.delay = wait;
        return r;
    }
    // The status line and headers promise the whole body; half of it arrives, then the close.
    TestHttpResponse Truncated() const {
        TestHttpResponse r = *this;
        r.truncateBody = true;
        return r;
    }
    // Answers with the request body, "X-Echo-Method", "X-Echo-Target" and every request
    // header again as "X-Echo-" + its name.
    static TestHttpResponse Echo() {
        TestHttpResponse r;
        r.echo = true;
        return r;
    }
};

using TestHttpHandler = std::function<TestHttpResponse(const TestHttpRequestRecord&)>;

class TestHttpServer {
public:
    // Port 0 takes an ephemeral port; a fixed one lets a test bring a stopped server back up.
    explicit TestHttpServer(uint16_t port = 0) {
        _listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (_listenFd < 0) throw std::runtime_error("TestHttpServer: socket failed");
        int yes = 1;
        ::setsockopt(_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in addr = LoopbackAddress(port);
        if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(_listenFd, 128) != 0) {
            ::close(_listenFd);
            throw std::runtime_error("TestHttpServer: bind/listen on 127.0.0.1 failed");
        }
        socklen_t len = sizeof(addr);
        ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        _port = ntohs(addr.sin_port);
        _acceptThread = std::thread([this] { AcceptLoop(); });
    }

    ~TestHttpServer() { Stop(); }

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    uint16_t Port() const { return _port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // `path` should start with "/".
    std::string Url(std::string_view path = "/") const { return BaseUrl() + std::string(path); }

    // ---- routes (any thread, also while serving) ----
    void Route(std::string path, TestHttpResponse response) {
        Route(std::move(path), [response](const TestHttpRequestRecord&) { return response; });
    }
    void Route(std::string path, TestHttpHandler handler) {
        std::lock_guard lock(_mutex);
        _routes.insert(_routes.begin(), {std::move(path), std::move(handler)});
    }
    // Answers in turn, repeating the last one afterwards.
    void RouteSequence(std::string path, std::vector<TestHttpResponse> responses) {
        if (responses.empty()) responses.emplace_back();
        auto state = std::make_shared<std::pair<std::mutex, size_t>>();
        Route(std::move(path), [responses = std::move(responses), state](const TestHttpRequestRecord&) {
            std::lock_guard lock(state->first);
            const size_t i = std::min(state->second++, responses.size() - 1);
            return responses[i];
        });
    }
    // Answers every request that no route or served directory takes.
    void RouteEverythingElse(TestHttpHandler handler) {
        std::lock_guard lock(_mutex);
        _fallback = std::move(handler);
    }
    // Serves files below `directory` under the URL prefix (GET and HEAD); ".." is refused.
    void ServeDirectory(std::string urlPrefix, std::filesystem::path directory) {
        std::lock_guard lock(_mutex);
        while (!urlPrefix.empty() && urlPrefix.back() == '/') urlPrefix.pop_back();
        _directories.insert(_directories.begin(), {std::move(urlPrefix), std::move(directory)});
    }

    // ---- request log ----
    std::vector<TestHttpRequestRecord> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    size_t RequestCount() const {
        std::lock_guard lock(_mutex);
        return _requests.size();
    }
    size_t RequestCount(std::string_view path) const {
        std::lock_guard lock(_mutex);
        return static_cast<size_t>(
            std::count_if(_requests.begin(), _requests.end(), [&](const auto& r) { return r.path == path; }));
    }
    // Requests held back on purpose right now (a route's delay), not yet answered.
    size_t DelayingCount() const {
        std::lock_guard lock(_mutex);
        return _delaying;
    }
    void ClearRequests() {
        std::lock_guard lock(_mutex);
        _requests.clear();
    }

    // Stops accepting, cuts delays short and joins every thread. Idempotent.
    void Stop() {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
            _stopping = true;
        }
        _wake.notify_all();
        if (_acceptThread.joinable()) _acceptThread.join();
        ::close(_listenFd);
        std::vector<Connection> connections;
        {
            std::lock_guard lock(_mutex);
            connections.swap(_connections);
        }
        for (auto& c : connections) c.thread.join();
    }

    // A loopback port that nothing listens on (bound, then closed), for "connection refused".
    static uint16_t UnusedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr = LoopbackAddress(0);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        socklen_t len = sizeof(addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    static sockaddr_in LoopbackAddress(uint16_t port) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return addr;
    }

    bool Stopping() const {
        std::lock_guard lock(_mutex);
        return _stopping;
    }

    void AcceptLoop() {
        while (!Stopping()) {
            pollfd p{_listenFd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(_listenFd, nullptr, nullptr);
            if (fd < 0) continue;
            // A served connection's thread is joined at the next accept: a server that lives
            // as long as a long run (the automatic player's) would otherwise keep the stack of
            // every connection it ever served.
            std::vector<Connection> finished;
            {
                std::lock_guard lock(_mutex);
                auto served =
                    std::partition(_connections.begin(), _connections.end(), [](const Connection& c) { return !c.done->load(); });
                std::move(served, _connections.end(), std::back_inserter(finished));
                _connections.erase(served, _connections.end());
                auto done = std::make_shared<std::atomic<bool>>(false);
                _connections.push_back({std::thread([this, fd, done] {
                                            Serve(fd);
                                            ::close(fd);
                                            done->store(true);
                                        }),
                                        done});
            }
            for (auto& c : finished) c.thread.join();
        }
    }

    // Reads into `buffer` until it holds `size` bytes; false on close, error or stop.
    bool ReadAtLeast(int fd, std::string& buffer, size_t size) {
        char chunk[16384];
        while (buffer.size() < size) {
            if (Stopping()) return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(n));
        }
        return true;
    }

    static bool SendAll(int fd, std::string_view data) {
        while (!data.empty()) {
            const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            data.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    static std::string Trim(std::string_view s) {
        const auto a = s.find_first_not_of(" \t\r");
        if (a == std::string_view::npos) return {};
        const auto b = s.find_last_not_of(" \t\r");
        return std::string(s.substr(a, b - a + 1));
    }

    void Serve(int fd) {
        std::string buffer;
        size_t headerEnd = std::string::npos;
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > 1 << 20 || !ReadAtLeast(fd, buffer, buffer.size() + 1)) return;
        }
        TestHttpRequestRecord record;
        {
            const std::string_view head(buffer.data(), headerEnd);
            size_t lineEnd = head.find("\r\n");
            const std::string_view requestLine = head.substr(0, lineEnd);
            const auto sp1 = requestLine.find(' ');
            const auto sp2 = requestLine.find(' ', sp1 + 1);
            if (sp1 == std::string_view::npos || sp2 == std::string_view::npos) return;
            record.method = std::string(requestLine.substr(0, sp1));
            record.target = std::string(requestLine.substr(sp1 + 1, sp2 - sp1 - 1));
            record.path = record.target.substr(0, record.target.find('?'));
            while (lineEnd != std::string_view::npos) {
                const size_t start = lineEnd + 2;
                lineEnd = head.find("\r\n", start);
                const std::string_view line = head.substr(start, lineEnd == std::string_view::npos ? head.npos : lineEnd - start);
                const auto colon = line.find(':');
                if (colon == std::string_view::npos) continue;
                record.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
            }
        }
        size_t contentLength = 0;
        if (auto cl = record.Header("Content-Length")) {
            try {
                contentLength = std::stoul(*cl);
            } catch (const std::exception&) {
                return;
            }
        }
        if (auto expect = record.Header("Expect"); expect && *expect == "100-continue") {
            SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        const size_t bodyStart = headerEnd + 4;
        if (!ReadAtLeast(fd, buffer, bodyStart + contentLength)) return;
        record.body = buffer.substr(bodyStart, contentLength);

        TestHttpHandler handler;
        std::optional<TestHttpResponse> fileResponse;
        {
            std::lock_guard lock(_mutex);
            _requests.push_back(record);
            for (const auto& [path, h] : _routes) {
                if (path == record.path) {
                    handler = h;
                    break;
                }
            }
            if (!handler) fileResponse = FileResponse(record.path);
            if (!handler && !fileResponse) handler = _fallback;
        }
        TestHttpResponse response;
        if (handler) {
            response = handler(record);
        } else if (fileResponse) {
            response = std::move(*fileResponse);
        } else {
            response.status = 404;
            response.body = "Not Found";
        }
        if (response.echo) {
            response.body = record.body;
            response.headers.emplace_back("X-Echo-Method", record.method);
            response.headers.emplace_back("X-Echo-Target", record.target);
            for (const auto& [name, value] : record.headers) response.headers.emplace_back("X-Echo-" + name, value);
        }
        if (response.delay.count() > 0) {
            std::unique_lock lock(_mutex);
            ++_delaying;
            _wake.wait_for(lock, response.delay, [this] { return _stopping; });
            --_delaying;
            if (_stopping) return;
        }
        Respond(fd, record, response);
    }

    // Caller holds _mutex.
    std::optional<TestHttpResponse> FileResponse(const std::string& path) const {
        for (const auto& [prefix, directory] : _directories) {
            if (!path.starts_with(prefix + "/")) continue;
            const std::filesystem::path relative(path.substr(prefix.size() + 1));
            for (const auto& part : relative) {
                if (part == "..") return TestHttpResponse(403, "Forbidden");
            }
            std::ifstream in(directory / relative, std::ios::binary);
            if (!in || std::filesystem::is_directory(directory / relative)) continue;
            TestHttpResponse r;
            r.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            r.headers.emplace_back("Content-Type", "application/octet-stream");
            return r;
        }
        return std::nullopt;
    }

    static std::string_view Reason(int status) {
        switch (status) {
            case 200: return "OK";
            case 201: return "Created";
            case 204: return "No Content";
            case 301: return "Moved Permanently";
            case 302: return "Found";
            case 304: return "Not Modified";
            case 400: return "Bad Request";
            case 403: return "Forbidden";
            case 404: return "Not Found";
            case 429: return "Too Many Requests";
            case 500: return "Internal Server Error";
            case 503: return "Service Unavailable";
            default: return "Status";
        }
    }

    static void Respond(int fd, const TestHttpRequestRecord& request, const TestHttpResponse& response) {
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + std::string(Reason(response.status)) + "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : response.headers) {
            TestHttpRequestRecord probe;
            probe.headers = {{name, value}};
            if (probe.Header("Content-Length")) hasLength = true;
            head += name + ": " + value + "\r\n";
        }
        const bool noBody = request.method == "HEAD" || response.status == 204 || response.status == 304;
        if (!hasLength && response.status != 204 && response.status != 304) {
            head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        }
        head += "Connection: close\r\n\r\n";
        if (!SendAll(fd, head) || noBody) return;
        if (response.truncateBody) {
            SendAll(fd, std::string_view(response.body).substr(0, response.body.size() / 2));
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
        SendAll(fd, response.body);
    }

    int _listenFd = -1;
    uint16_t _port = 0;
    std::thread _acceptThread;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    size_t _delaying = 0;
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Connection> _connections;
    std::vector<std::pair<std::string, TestHttpHandler>> _routes;
    TestHttpHandler _fallback;
    std::vector<std::pair<std::string, std::filesystem::path>> _directories;
    std::vector<TestHttpRequestRecord> _requests;
};

}  // namespace testsupport
