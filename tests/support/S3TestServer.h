#pragma once
// An S3-compatible object store (the npm package s3rver, installed into the build folder with
// the tests) started on 127.0.0.1 for one test and stopped with it. Header-only.
//
//   testsupport::S3TestServer s3("kelvaro");   // bucket created at start
//   s3.Endpoint();                             // "http://127.0.0.1:PORT"
//   S3TestServer::ACCESS_KEY / SECRET_KEY      // the server's own test credentials

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LetterbreakPaths.h"

namespace testsupport {

class S3TestServer {
public:
    static constexpr const char* ACCESS_KEY = "S3RVER";
    static constexpr const char* SECRET_KEY = "S3RVER";

    explicit S3TestServer(const std::string& bucket) {
        const std::filesystem::path program = std::filesystem::path(LETTERBREAK_TEST_SERVERS_DIR) / "node_modules/.bin/s3rver";
        if (!std::filesystem::exists(program)) throw std::runtime_error("s3rver is not installed: " + program.string());
        _dataDir = std::filesystem::temp_directory_path() / ("letterbreak-s3-" + std::to_string(::getpid()) + "-" + bucket);
        std::filesystem::remove_all(_dataDir);
        std::filesystem::create_directories(_dataDir);
        _port = FreePort();
        _pid = ::fork();
        if (_pid < 0) throw std::runtime_error("fork failed");
        if (_pid == 0) {
            const std::string port = std::to_string(_port);
            const std::string dir = _dataDir.string();
            const std::string path = program.string();
            std::vector<const char*> argv = {path.c_str(),   "-d", dir.c_str(),  "-a",
                                             "127.0.0.1",    "-p", port.c_str(), "--configure-bucket",
                                             bucket.c_str(), "-s", nullptr};
            ::execv(path.c_str(), const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        // Up once it accepts connections (node starts in well under a second; allow for a loaded machine).
        for (int i = 0; i < 300; ++i) {
            if (Accepts()) return;
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                _pid = -1;
                throw std::runtime_error("s3rver exited at start");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Stop();
        throw std::runtime_error("s3rver did not start");
    }
    ~S3TestServer() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(_dataDir, ignored);
    }
    S3TestServer(const S3TestServer&) = delete;
    S3TestServer& operator=(const S3TestServer&) = delete;

    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(_port); }
    uint16_t Port() const { return _port; }

    void Stop() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        int status = 0;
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
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        socklen_t len = sizeof(addr);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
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
    uint16_t _port = 0;
    pid_t _pid = -1;
};

}  // namespace testsupport
