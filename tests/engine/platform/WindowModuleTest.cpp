#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/WindowModule.h"

extern "C" char** environ;

using engine::platform::WindowModule;

namespace {

std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
}

// A thread that only waits; its task has left the kernel's list once Stop returns.
class IdleThread {
public:
    IdleThread() {
        std::promise<pid_t> started;
        auto tid = started.get_future();
        _thread = std::thread([started = std::move(started), stop = _stop.get_future()]() mutable {
            started.set_value(::gettid());
            stop.wait();
        });
        _tid = tid.get();
    }
    ~IdleThread() { Stop(); }
    void Stop() {
        if (!_thread.joinable()) return;
        _stop.set_value();
        _thread.join();
        const auto task = std::filesystem::path("/proc/self/task") / std::to_string(_tid);
        std::error_code ec;
        while (std::filesystem::exists(task, ec)) std::this_thread::yield();
    }

private:
    std::promise<void> _stop;
    std::thread _thread;
    pid_t _tid = 0;
};

// The opening's variables are changed only while the caller is the process's one thread:
// setenv and unsetenv may move or free the array another thread's getenv is reading.
TEST(WindowModuleTest, TheOpeningsVariablesChangeOnlyWhileNoOtherThreadRuns) {
    const char* names[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME", "XCOMPOSECACHE", "XDG_CACHE_HOME"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* name : names) saved.emplace_back(name, Get(name));
    const auto dir = std::filesystem::temp_directory_path() / ("lb-window-env-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "runtime");  // a session without a bus
    std::filesystem::create_directories(dir / "home");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::unsetenv("XCOMPOSECACHE");
    ::unsetenv("XDG_CACHE_HOME");
    ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);

    {
        IdleThread other;
        char** before = environ;
        EXPECT_THAT(WindowModule::PrepareEnvironment(), testing::IsEmpty());
        EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), std::nullopt);
        EXPECT_EQ(Get("XCOMPOSECACHE"), std::nullopt);
        EXPECT_EQ(environ, before) << "the environment's array moved while another thread ran";
    }

    const std::vector<std::string> set = WindowModule::PrepareEnvironment();
    EXPECT_THAT(set, testing::Contains("DBUS_SESSION_BUS_ADDRESS"));
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "disabled:");
    if (::geteuid() != 0) {
        EXPECT_THAT(set, testing::Contains("XCOMPOSECACHE"));
        EXPECT_EQ(Get("XCOMPOSECACHE"), (dir / "home" / ".cache" / "letterbreak" / "compose").string());
    }
    {
        IdleThread other;
        char** before = environ;
        EXPECT_FALSE(WindowModule::RestoreEnvironment());
        EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), "disabled:") << "taken back while another thread ran";
        EXPECT_EQ(environ, before);
    }
    EXPECT_TRUE(WindowModule::RestoreEnvironment());
    EXPECT_EQ(Get("DBUS_SESSION_BUS_ADDRESS"), std::nullopt);
    EXPECT_EQ(Get("XCOMPOSECACHE"), std::nullopt);

    for (const auto& [name, value] : saved) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::filesystem::remove_all(dir);
}

// SDL opens Xlib's input method under the user's locale on the preload's thread, setting the
// process's locale and back, while the main thread builds the first scene: the main thread keeps
// the locale it had until the window is open (C here: one byte a character).
TEST(WindowModuleTest, ThePreloadLeavesTheMainThreadsLocaleAlone) {
    const std::optional<std::string> driver = Get("SDL_VIDEODRIVER");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // a display to preload for, whatever this machine has
    ASSERT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), "C");

    WindowModule::Preload();
    std::thread([] { std::setlocale(LC_ALL, "C.UTF-8"); }).join();
    const bool utf8 = std::string(std::setlocale(LC_ALL, nullptr)).starts_with("C.");
    EXPECT_EQ(MB_CUR_MAX, 1u) << "the main thread took another thread's locale while the module loaded";

    // The window's opening (here failing: no module beside the test) hands the process's locale back.
    std::string error;
    EXPECT_EQ(WindowModule::Open(engine::platform::sdl::SdlConfig{}, nullptr, &error), nullptr);
    EXPECT_FALSE(error.empty());
    if (utf8) {
        EXPECT_GT(MB_CUR_MAX, 1u) << "the main thread kept a locale of its own after the window opened";
    }

    std::setlocale(LC_ALL, "C");
    if (driver) {
        ::setenv("SDL_VIDEODRIVER", driver->c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

}  // namespace
