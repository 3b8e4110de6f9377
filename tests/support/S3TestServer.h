/*
 * Constructing the class forks the store as a child process on a loopback port, waits until it
 * accepts a connection, then puts an in-process HTTP front before it. Each request to the front
 * passes through Answer, which records a verdict and then refuses the request, returns a canned
 * response set for its path, or forwards it over a raw socket and parses the reply. The front's
 * threads and the test share the verdicts and overrides under one mutex. Stop ends the front
 * before the child, and the destructor then deletes the store's data folder.
 */
#pragma once
// An S3-compatible object store (the npm package s3rver, installed into the build folder with
// the tests) started on 127.0.0.1 for one test and stopped with it. Header-only; link
// OpenSSL::Crypto.
//
// s3rver itself takes any signature, so the endpoint is a front that checks each request's
// Signature Version 4 (SigV4Verifier) against the store's keys, as S3 does, before passing it
// on: a request that fails is answered with S3's error (403 SignatureDoesNotMatch,
// InvalidAccessKeyId, AccessDenied, ...) and never reaches the store.
//
//   testsupport::S3TestServer s3("kelvaro");   // bucket created at start
//   s3.Endpoint();                             // "http://127.0.0.1:PORT"
//   S3TestServer::ACCESS_KEY / SECRET_KEY      // the server's own test credentials
//   s3.Override("/kelvaro/x", {500, "..."});  // answered by the front, after the signature check
//   s3.Verdicts();                             // every request received and what the check said

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LetterbreakPaths.h"
#include "support/SigV4Verifier.h"
#include "support/TestHttpServer.h"

namespace testsupport {

class S3TestServer {
public:
    static constexpr const char* ACCESS_KEY = "S3RVER";
    static constexpr const char* SECRET_KEY = "S3RVER";

    // Blocks until the store is up, for about 30 seconds at most, and throws std::runtime_error
    // when the program is absent, the fork fails, or the child exits or never accepts.
    explicit S3TestServer(const std::string& bucket) {
        const std::filesystem::path program = std::filesystem::path(LETTERBREAK_TEST_SERVERS_DIR) / "node_modules/.bin/s3rver";
        if (!std::filesystem::exists(program)) throw std::runtime_error("s3rver is not installed: " + program.string());
        // The process id keeps test programs running side by side apart. Two servers alive in one
        // process need different buckets, since the second would wipe the first one's folder on
        // the next line.
        _dataDir = std::filesystem::temp_directory_path() / ("letterbreak-s3-" + std::to_string(::getpid()) + "-" + bucket);
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        _port = FreePort();
        _pid = ::fork();
        if (_pid < 0) throw std::runtime_error("fork failed");
        // If execv returns, the child leaves through _exit, so it runs none of the exit handlers
        // inherited from the test. The parent then notices the exit in the wait loop below.
        if (_pid == 0) {
            const std::string port = std::to_string(_port);
            const std::string dir = _dataDir.string();
            const std::string path = program.string();
            // The array only borrows the strings' characters, so path, dir, port and bucket must
            // live until execv. The closing nullptr marks the end of the arguments.
            std::vector<const char*> argv = {path.c_str(),   "-d", dir.c_str(),  "-a",
                                             "127.0.0.1",    "-p", port.c_str(), "--configure-bucket",
                                             bucket.c_str(), "-s", nullptr};
            ::execv(path.c_str(), const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        // Up once it accepts connections (node starts in well under a second; allow for a loaded machine).
        for (int i = 0; i < 300; ++i) {
            if (Accepts()) {
                StartFront();
                return;
            }
            int status = 0;
            // WNOHANG makes this a quick look: a child that has already died ends the wait at once
            // instead of using up all 300 tries.
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                throw std::runtime_error("s3rver exited at start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // A constructor that throws gets no destructor call, so the child has to be stopped here.
        Stop();
        throw std::runtime_error("s3rver did not start");
    }
    ~S3TestServer() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }
    // A copy would be a second owner of the same child process and folder, and the front's handler
    // holds this object's address.
    S3TestServer(const S3TestServer&) = delete;
    S3TestServer& operator=(const S3TestServer&) = delete;

    std::string Endpoint() const { return _front != nullptr ? _front->BaseUrl() : std::string(); }
    // The port clients use. The store's own is _port, and a request sent straight there skips the
    // signature check.
    uint16_t Port() const { return _front != nullptr ? _front->Port() : 0; }

    // The front answers this path itself (a failing or hostile store), once the signature checks out.
    void Override(std::string path, TestHttpResponse response) {
        std::lock_guard lock(_mutex);
        // The path must equal the request's path exactly. An override stays in force for later
        // requests until another one for the same path replaces it.
        _overrides[std::move(path)] = std::move(response);
    }
    std::vector<SigV4Verdict> Verdicts() const {
        std::lock_guard lock(_mutex);
        // Returns a copy, so the caller can walk it while the front's threads go on adding
        // verdicts.
        return _verdicts;
    }
    std::vector<SigV4Verdict> Rejected() const {
        std::vector<SigV4Verdict> rejected;
        // The lock is taken inside Verdicts() only. Holding _mutex here as well would lock a
        // non-recursive mutex twice on one thread.
        for (const SigV4Verdict& verdict : Verdicts()) {
            if (!verdict.ok) rejected.push_back(verdict);
        }
        return rejected;
    }

    // A test may call this to take the store away early; the destructor's later call then finds no
    // child left to stop.
    void Stop() {
        if (_front != nullptr) _front->Stop();
        // Must come before kill: a pid of -1 would signal every process the user may signal, and 0
        // the whole process group.
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
        // Looks for the exit every 100 ms, up to 50 times. A child still running after about 3
        // seconds (i == 30) gets SIGKILL, and the remaining rounds reap it.
        for (int i = 0; i < 50 && ::waitpid(_pid, &status, WNOHANG) != _pid; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (i == 30) ::kill(_pid, SIGKILL);
        }
        _pid = -1;
    }

    // A port nothing listens on right now.
    static uint16_t FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port; getsockname then reads back which one it
        // chose, in network byte order.
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        socklen_t len = sizeof(addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void StartFront() {
        _front = std::make_unique<TestHttpServer>();
        _front->RouteEverythingElse([this](const TestHttpRequestRecord& request) { return Answer(request); });
    }

    // Runs on the front's threads, so whatever it touches in shared members stays inside the
    // locked block.
    TestHttpResponse Answer(const TestHttpRequestRecord& request) {
        const SigV4Verdict verdict = _verifier.Verify(request);
        // The response is copied out under the lock and used after it, so a slow store holds up
        // neither other requests nor a test calling Verdicts().
        std::optional<TestHttpResponse> overridden;
        {
            std::lock_guard lock(_mutex);
            // Recorded before any answer goes out, so a client that has its answer can already
            // find the verdict.
            _verdicts.push_back(verdict);
            if (const auto it = _overrides.find(request.path); it != _overrides.end()) overridden = it->second;
        }
        if (!verdict.ok) {
            // These three codes are answered with 400; every other failure, such as
            // SignatureDoesNotMatch, gets 403.
            const bool malformed = verdict.code == "AuthorizationHeaderMalformed" || verdict.code == "InvalidRequest" ||
                                   verdict.code == "XAmzContentSHA256Mismatch";
            return TestHttpResponse(malformed ? 400 : 403, SigV4Verifier::ErrorXml(verdict))
                .WithHeader("Content-Type", "application/xml");
        }
        if (overridden) return *overridden;
        return Forward(request);
    }

    TestHttpResponse Forward(const TestHttpRequestRecord& request) const { return SendTo(_port, request); }

public:
    // Every request the front received, as it arrived.
    std::vector<TestHttpRequestRecord> Requests() const {
        return _front != nullptr ? _front->Requests() : std::vector<TestHttpRequestRecord>{};
    }
    // Sends a request to a loopback port as recorded (a replayed or altered one) and reads the answer.
    static TestHttpResponse SendTo(uint16_t port, const TestHttpRequestRecord& request) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(port);
        // A store that cannot be reached becomes a 502 answer, not an exception, so the front
        // still has something to return.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
            ::close(fd);
            return TestHttpResponse(502, "nothing listens there");
        }
        std::string out = request.method + " " + request.target + " HTTP/1.1\r\n";
        for (const auto& [name, value] : request.headers) {
            // Headers about the connection or the body's framing are replaced by the ones written
            // below. Host is not among them and goes through as received, as do the signature
            // headers.
            if (IsHopHeader(name)) continue;
            out += name + ": " + value + "\r\n";
        }
        // The length comes from the body actually held, so an altered body is still framed
        // correctly. "Connection: close" makes the peer end the stream, which is how the read loop
        // knows the answer is complete.
        out += "Content-Length: " + std::to_string(request.body.size()) + "\r\nConnection: close\r\n\r\n" + request.body;
        for (std::string_view rest = out; !rest.empty();) {
            // send may take only part of the data, hence the loop. Without MSG_NOSIGNAL a peer
            // that closed early would raise SIGPIPE and end the test process.
            const ssize_t n = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
            if (n <= 0) break;
            rest.remove_prefix(static_cast<size_t>(n));
        }
        std::string in;
        char chunk[16384];
        while (true) {
            pollfd p{fd, POLLIN, 0};
            // The 30 seconds limit each silence, not the whole answer; a timeout keeps what has
            // arrived so far.
            if (::poll(&p, 1, 30000) <= 0) break;
            const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
            if (n <= 0) break;
            in.append(chunk, static_cast<size_t>(n));
        }
        ::close(fd);
        const size_t headerEnd = in.find("\r\n\r\n");
        // "HTTP/1.1 200" is 12 characters, the least that holds a status: the code is the three
        // characters from position 9.
        if (headerEnd == std::string::npos || in.size() < 12) return TestHttpResponse(502, "the store's answer was cut");
        TestHttpResponse response(std::stoi(in.substr(9, 3)));
        bool chunked = false;
        size_t lineStart = in.find("\r\n") + 2;
        // The last header line ends exactly at headerEnd, so lineStart then passes it and the loop
        // stops. An answer without headers never enters it.
        while (lineStart < headerEnd) {
            const size_t lineEnd = in.find("\r\n", lineStart);
            const std::string line = in.substr(lineStart, lineEnd - lineStart);
            lineStart = lineEnd + 2;
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            // The value starts at the first non-space after the colon; a header with nothing there
            // gets an empty value.
            std::string value =
                line.substr(line.find_first_not_of(' ', colon + 1) == std::string::npos ? line.size()
                                                                                        : line.find_first_not_of(' ', colon + 1));
            // Must be read before the hop-header check below, which drops this header from the
            // response.
            if (EqualsIgnoringCase(name, "Transfer-Encoding")) chunked = value.find("chunked") != std::string::npos;
            if (IsHopHeader(name)) continue;
            response.headers.emplace_back(std::move(name), std::move(value));
        }
        std::string body = in.substr(headerEnd + 4);
        if (chunked) {
            std::string joined;
            size_t at = 0;
            // Each chunk is a hexadecimal length, a line break, the data and another line break.
            // For "5\r\nhello\r\n0\r\n\r\n", sizeEnd is 1, the data starts at 3, and at moves to 1
            // + 2 + 5 + 2 = 10, where length 0 ends the body.
            while (at < body.size()) {
                const size_t sizeEnd = body.find("\r\n", at);
                if (sizeEnd == std::string::npos) break;
                const size_t length = std::stoul(body.substr(at, sizeEnd - at), nullptr, 16);
                if (length == 0) break;
                joined += body.substr(sizeEnd + 2, length);
                at = sizeEnd + 2 + length + 2;
            }
            body = std::move(joined);
        }
        response.body = std::move(body);
        return response;
    }

private:
    static bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            // std::tolower is undefined for negative values, which a plain char above 127 can be,
            // hence the casts.
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
        }
        return true;
    }
    // Used in both directions: SendTo writes its own length and connection headers, and it returns
    // the body already joined from its chunks. Expect is dropped because the body is sent without
    // waiting for a go-ahead.
    static bool IsHopHeader(std::string_view name) {
        for (const char* hop : {"Connection", "Keep-Alive", "Transfer-Encoding", "Content-Length", "Expect"}) {
            if (EqualsIgnoringCase(name, hop)) return true;
        }
        return false;
    }

    // Probes the store itself, not the front, which does not exist yet while the constructor
    // waits.
    bool Accepts() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(_port);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0;
        ::close(fd);
        return ok;
    }

    std::filesystem::path _dataDir;
    uint16_t _port = 0;  // s3rver's own, behind the front
    // -1 while there is no child to signal or reap.
    pid_t _pid = -1;
    SigV4Verifier _verifier{{{ACCESS_KEY, SECRET_KEY}}, "us-east-1", "s3"};
    // Guards _overrides and _verdicts; mutable so that the const Verdicts() can lock it.
    mutable std::mutex _mutex;
    std::map<std::string, TestHttpResponse> _overrides;
    std::vector<SigV4Verdict> _verdicts;
    std::unique_ptr<TestHttpServer> _front;  // last: stopped first, its threads reach the members above
};

}  // namespace testsupport
