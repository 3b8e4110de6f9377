#pragma once
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// This test program started again as a child with extra environment variables, so a test can
// kill a real process at a moment it chooses. The child reads one-byte commands from its
// standard input and writes its reports, plain ints, to the descriptor named by the variable
// REPORT_FD_ENV.
class ChildProcess {
public:
    static constexpr const char* REPORT_FD_ENV = "LETTERBREAK_CHILD_REPORT_FD";

    explicit ChildProcess(std::vector<std::pair<std::string, std::string>> variables) {
        int commands[2];
        int reports[2];
        if (::pipe(commands) != 0) return;
        if (::pipe(reports) != 0) {
            ::close(commands[0]);
            ::close(commands[1]);
            return;
        }
        variables.emplace_back(REPORT_FD_ENV, std::to_string(reports[1]));
        std::vector<std::string> assignments;
        for (const auto& [name, value] : variables) assignments.push_back(name + "=" + value);
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        for (std::string& a : assignments) env.push_back(a.data());
        env.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, commands[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, commands[1]);
        posix_spawn_file_actions_addclose(&actions, reports[0]);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        if (::posix_spawn(&_pid, self, &actions, nullptr, argv, env.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(commands[0]);
        ::close(reports[1]);
        _commands = commands[1];
        _reports = reports[0];
    }
    ~ChildProcess() {
        KillNow();
        if (_commands >= 0) ::close(_commands);
        if (_reports >= 0) ::close(_reports);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool IsRunning() const { return _pid > 0; }
    bool Send(char command) { return ::write(_commands, &command, 1) == 1; }
    // The next report; none once the child has ended without one.
    std::optional<int> Read() {
        int value = 0;
        return ::read(_reports, &value, sizeof value) == sizeof value ? std::optional<int>(value) : std::nullopt;
    }
    // SIGKILL, waited for; true when the child was still running and died of it.
    bool KillNow() {
        if (_pid <= 0) return false;
        ::kill(_pid, SIGKILL);
        int status = 0;
        const bool waited = ::waitpid(_pid, &status, 0) == _pid;
        _pid = -1;
        return waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Waits for the child to end on its own; its exit status, or none when it did not exit
    // normally (a signal, a crash).
    std::optional<int> WaitForExit() {
        if (_pid <= 0) return std::nullopt;
        int status = 0;
        const bool waited = ::waitpid(_pid, &status, 0) == _pid;
        _pid = -1;
        if (!waited || !WIFEXITED(status)) return std::nullopt;
        return WEXITSTATUS(status);
    }

    // ---- in the child ----
    static char NextCommand() {
        char command = 0;
        return ::read(STDIN_FILENO, &command, 1) == 1 ? command : '\0';
    }
    static void Report(int value) {
        static const int fd = [] {
            const char* text = std::getenv(REPORT_FD_ENV);
            return text ? std::atoi(text) : -1;
        }();
        if (::write(fd, &value, sizeof value) != sizeof value) ::_exit(5);
    }

private:
    pid_t _pid = -1;
    int _commands = -1;
    int _reports = -1;
};
