// Feeds arbitrary answers of the IP country lookup service to the reader of the answer, and a
// share of them through a loopback socket so the real request and text handling run too.
// Whatever the service answers, the lookup must report exactly once, give none or a normalised
// code other than "unknown", and agree with the reader.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Core/LocalizationSystem/IpApiCountryCodeProvider.h"
#include "FuzzQuiet.h"
#include "engine/io/Settings.h"
#include "engine/loop/FrameLoop.h"
#include "engine/net/Http.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace {

// A one-route HTTP responder on 127.0.0.1, served from the fuzzing thread between frames: no
// server threads, so each run's allocations balance and the leak check stays cheap.
class LoopbackService {
public:
    LoopbackService() {
        _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(addr);
        if (_listenFd < 0 || ::bind(_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
            ::listen(_listenFd, 16) != 0 || ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
            std::abort();
        }
        _baseUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    }

    const std::string& BaseUrl() const { return _baseUrl; }

    // Accepts what is waiting and answers every request whose head has arrived, then closes it.
    void Pump(std::string_view body) {
        for (int fd; (fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) _open.push_back({fd, {}});
        for (size_t i = 0; i < _open.size();) {
            Connection& c = _open[i];
            char chunk[4096];
            ssize_t n;
            while ((n = ::recv(c.fd, chunk, sizeof chunk, 0)) > 0) c.head.append(chunk, static_cast<size_t>(n));
            const bool closed = n == 0;
            if (c.head.find("\r\n\r\n") == std::string::npos && !closed) {
                ++i;
                continue;
            }
            if (!closed) {
                Send(c.fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\n\r\n");
                Send(c.fd, body);
            }
            ::close(c.fd);
            _open.erase(_open.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

private:
    struct Connection {
        int fd;
        std::string head;
    };

    static void Send(int fd, std::string_view data) {
        while (!data.empty()) {
            const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR) return;
            if (n > 0) data.remove_prefix(static_cast<size_t>(n));
        }
    }

    int _listenFd = -1;
    std::string _baseUrl;
    std::vector<Connection> _open;
};

class Runner : public engine::Component {};

struct Harness {
    Harness() : backend(Config()), loop(backend) {
        runner = &engine::GameObject::Create("fuzz-runner").AddComponent<Runner>();
        engine::net::NetworkStatus::SetSimulated(true);
        ::setenv(engine::io::Settings::EnvironmentName(IpApiCountryCodeProvider::HOST_SETTING).c_str(), service.BaseUrl().c_str(),
                 1);
        engine::io::Settings::Reload();
    }

    static engine::platform::HeadlessConfig Config() {
        engine::platform::HeadlessConfig config;
        config.fixedStep = 1.0 / 60.0;
        return config;
    }

    LoopbackService service;
    engine::platform::HeadlessBackend backend;
    engine::FrameLoop loop;
    Runner* runner = nullptr;
};

// Never destroyed: the scene and the transfer engine may already be gone at exit.
Harness& H() {
    static Harness* harness = new Harness();
    return *harness;
}

// The answer a lookup must report: none or a normalised code other than "unknown".
void CheckCode(const std::optional<std::string>& code) {
    if (!code) return;
    if (code->empty() || *code == IpApiCountryCodeProvider::UNKNOWN_COUNTRY_CODE) std::abort();
    if (*IpApiCountryCodeProvider::NormalizeCountryCode(*code) != *code) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("ip-country");
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> read = IpApiCountryCodeProvider::ReadCountryAnswer(body);
    CheckCode(read);

    // One answer in 64 (fixed by its bytes, so a finding replays) also goes through the real
    // request: a loopback round trip costs far more than reading the answer.
    if (std::hash<std::string_view>{}(body) % 64 != 0) return 0;
    Harness& h = H();
    int reports = 0;
    std::optional<std::string> code;
    h.runner->StartRoutine(IpApiCountryCodeProvider::GetCountryCode([&](std::optional<std::string> answer) {
        ++reports;
        code = std::move(answer);
    }));
    for (int frame = 0; frame < 20000 && reports == 0; ++frame) {
        engine::net::Http::WaitAndStep(1);
        h.service.Pump(body);
        h.loop.Step();
    }
    h.loop.Step();  // lets the finished routine go
    // A request that fails (a slow machine can time it out) reports none, as a real one would.
    if (reports != 1 || (code && code != read)) std::abort();
    return 0;
}
