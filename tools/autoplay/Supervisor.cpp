#include "Supervisor.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/Files.h"

extern char** environ;

namespace autoplay {

std::vector<KillPoint> PlanKills(uint32_t seed, int kills, int days, int64_t dayFrames) {
    std::vector<KillPoint> points;
    if (kills <= 0 || days <= 0) return points;
    std::mt19937 rng(seed ^ 0x4b494c4cu);  // its own stream: the player's choices stay as they are
    std::uniform_real_distribution<double> within(0.0, 1.0);
    std::uniform_int_distribution<int64_t> frame(60, std::max<int64_t>(60, dayFrames));
    for (int k = 0; k < kills; ++k) {
        // One in each of `kills` equal stretches of the journey, somewhere inside it.
        const double at = (k + within(rng)) * days / kills;
        points.push_back({std::min(days - 1, static_cast<int>(at)), frame(rng)});
    }
    return points;
}

// ---- progress -------------------------------------------------------------------------------------

std::filesystem::path JourneyProgress::PathFor(const std::filesystem::path& dataDir, std::string_view suffix) {
    std::filesystem::path path = dataDir.lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    path += suffix;
    return path;
}

std::optional<JourneyProgress> JourneyProgress::Load(const std::filesystem::path& path) {
    const auto text = engine::io::Files::ReadAllText(path);
    if (!text) return std::nullopt;
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        std::fprintf(stderr, "journey: the progress file %s is damaged\n", path.c_str());
        return std::nullopt;
    }
    JourneyProgress progress;
    progress.day = json.value("day", 0);
    progress.step = json.value("step", 0);
    progress.clockUtcMs = json.value("clock_utc_ms", int64_t{0});
    progress.rng = json.value("rng", "");
    progress.kills = json.value("kills", 0);
    progress.journey = json.value("journey", nlohmann::json::object());
    progress.finished = json.value("finished", false);
    return progress;
}

bool JourneyProgress::Save(const std::filesystem::path& path) const {
    const nlohmann::json json = {{"day", day},     {"step", step},       {"clock_utc_ms", clockUtcMs}, {"rng", rng},
                                 {"kills", kills}, {"journey", journey}, {"finished", finished}};
    return engine::io::Files::WriteAllText(path, json.dump());
}

// ---- the worker's side ----------------------------------------------------------------------------

void KillSwitch::OnFrame(int day, bool dayEnd) {
    if (!_point || day != _point->day) return;
    if (!dayEnd && ++_frames < _point->frame) return;
    // What the tool printed so far stays readable; the game's own files get no warning.
    std::fflush(stdout);
    std::fflush(stderr);
    ::raise(SIGKILL);
}

std::vector<std::string> KillSwitch::Arguments(const KillPoint& point) {
    return {"--kill-day", std::to_string(point.day), "--kill-frame", std::to_string(point.frame)};
}

// ---- the supervisor -------------------------------------------------------------------------------

int Supervisor::Run() {
    size_t next = 0;
    for (;;) {
        std::vector<std::string> args = {_options.executable.string()};
        args.insert(args.end(), _options.arguments.begin(), _options.arguments.end());
        if (next < _options.kills.size()) {
            const std::vector<std::string> kill = KillSwitch::Arguments(_options.kills[next]);
            args.insert(args.end(), kill.begin(), kill.end());
        }
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, _options.executable.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            _faults.push_back("could not start a journey worker: " + std::string(std::strerror(errno)));
            return 1;
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}

        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && next < _options.kills.size()) {
            ++next;
            ++_killsSurvived;
            // The worker is gone: the progress file is the supervisor's to add the kill to.
            std::optional<JourneyProgress> progress = JourneyProgress::Load(_options.progress);
            if (!progress) {
                _faults.push_back("a worker was killed before it wrote its progress");
                return 1;
            }
            progress->kills = _killsSurvived;
            if (!progress->Save(_options.progress)) {
                _faults.push_back("could not write the journey's progress after a kill");
                return 1;
            }
            std::printf("journey: killed at day %d frame %lld; started again on the same data folder\n",
                        _options.kills[next - 1].day, static_cast<long long>(_options.kills[next - 1].frame));
            std::fflush(stdout);
            continue;
        }
        if (WIFSIGNALED(status)) {
            _faults.push_back(
                fmt::format("a journey worker died of signal {0} ({1})", WTERMSIG(status), strsignal(WTERMSIG(status))));
            return 1;
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
        if (next < _options.kills.size() && code <= 1) {
            _faults.push_back(fmt::format("the journey ended with {0} of {1} kills still planned", _options.kills.size() - next,
                                          _options.kills.size()));
            return 1;
        }
        return code;
    }
}

}  // namespace autoplay
