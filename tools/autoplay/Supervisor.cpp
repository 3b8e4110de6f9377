/*
 * Plans where a journey's worker process dies, carries that out inside the worker, and starts
 * workers until the journey ends. PlanKills turns a seed into kill points; Supervisor::Run spawns
 * a worker with the next point among its arguments and waits for it. Within the worker, KillSwitch
 * counts the frames of the point's day and raises SIGKILL once frame and window are reached, or at
 * the day's end. JourneyProgress is the state that outlives a worker: the supervisor adds the kill
 * count to it only after that worker has been reaped.
 */
#include "Supervisor.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupController.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "engine/io/Files.h"
#include "services/Ads/LocalAdsMediation.h"
#include "services/Store/LocalStoreService.h"

extern char** environ;

namespace autoplay {

// Cuts the journey into `kills` equal stretches and draws one point in each, so the days come out
// in order. With 3 kills over 6 days, k = 1 and a draw of 0.5 give (1 + 0.5) * 6 / 3 = 3, so day
// 3. No kills or no days gives an empty plan.
std::vector<KillPoint> PlanKills(uint32_t seed, int kills, int days, int64_t dayFrames) {
    std::vector<KillPoint> points;
    if (kills <= 0 || days <= 0) return points;
    std::mt19937 rng(seed ^ 0x4b494c4cu);  // its own stream: the player's choices stay as they are
    std::uniform_real_distribution<double> within(0.0, 1.0);
    // The upper bound is raised to at least 60, since the distribution needs a range that is not
    // reversed.
    std::uniform_int_distribution<int64_t> frame(60, std::max<int64_t>(60, dayFrames));
    // A seeded start, then plain frames and each window in turn.
    const size_t kinds = std::size(KILL_WINDOWS) + 1;
    const size_t first = std::uniform_int_distribution<size_t>(0, kinds - 1)(rng);
    for (int k = 0; k < kills; ++k) {
        // One in each of `kills` equal stretches of the journey, somewhere inside it.
        const double at = (k + within(rng)) * days / kills;
        // Kind 0 is a plain frame and kind n is window n - 1. With three windows and first = 2 the
        // kills run "ad", "order", plain, "level_end", then round again.
        const size_t kind = (first + static_cast<size_t>(k)) % kinds;
        points.push_back({std::min(days - 1, static_cast<int>(at)), frame(rng),
                          kind == 0 ? std::string() : std::string(KILL_WINDOWS[kind - 1])});
    }
    return points;
}

// A game that is not up counts as outside the window, and so does a name not handled here; a kill
// waiting on such a name falls at the day's end.
bool KillWindowOpen(std::string_view window) {
    ApplicationScope* app = ApplicationScope::Instance();
    UIManager* ui = app != nullptr ? app->GetDependencyInjector().GetDependency<UIManager>() : nullptr;
    if (ui == nullptr) return false;
    if (window == "level_end") {
        const MainPanelController* controller = ui->GetMainPanelController();
        const MainPanel* panel = controller != nullptr ? controller->GetMainPanel() : nullptr;
        return panel != nullptr && panel->IsLevelCompletedState() && !panel->IsLevelWinAnimationComplete();
    }
    if (window == "ad") {
        // Casting a pointer makes another kind of network come out as null, and so as a closed
        // window, instead of throwing.
        const auto* network = dynamic_cast<const services::LocalAdsMediation*>(&services::IAdsMediation::Current());
        return network != nullptr && network->IsShowing();
    }
    if (window == "order") {
        const auto* store = dynamic_cast<const services::LocalStoreService*>(&services::IStoreService::Current());
        const auto* result = ui->GetScreen<ShopResultPopupController>();
        return (store != nullptr && !store->PendingOrders().empty()) || (result != nullptr && result->IsOpen());
    }
    return false;
}

// ---- progress -------------------------------------------------------------------------------------

std::filesystem::path JourneyProgress::PathFor(const std::filesystem::path& dataDir, std::string_view suffix) {
    std::filesystem::path path = dataDir.lexically_normal();
    // A trailing slash leaves an empty filename, which is dropped first: "run/data/" becomes
    // "run/data", then "run/data.journey.json". Without this the suffix would name a file inside
    // the folder.
    if (path.filename().empty()) path = path.parent_path();
    path += suffix;
    return path;
}

std::optional<JourneyProgress> JourneyProgress::Load(const std::filesystem::path& path) {
    const auto text = engine::io::Files::ReadAllText(path);
    if (!text) return std::nullopt;
    // With exceptions off, text that does not parse gives a discarded value, which the object
    // check below turns away along with valid JSON of another shape.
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

namespace {

// The inventory-change records' next number as the running game holds it; -1 with no game.
int64_t RecordsNext() {
    const ApplicationScope* app = ApplicationScope::Instance();
    const DataScope* data = app != nullptr ? app->GetOwnedDataScope() : nullptr;
    return data != nullptr ? data->GetInventoryJournalNext() : -1;
}

}  // namespace

void KillSwitch::ScreenRead(int day) {
    if (!_point || day != _point->day) return;
    if (const int64_t next = RecordsNext(); next >= 0) _note.ScreenRead(_frames, next);
}

// Kills at the first frame that is both at or past the point's frame and inside its window. With
// frame 100 and window "ad" first open at frame 340, the calls for 100 to 339 return and 340
// kills. A day-end call adds no frame and skips both tests, so a window that never opened still
// gets its kill.
void KillSwitch::OnFrame(int day, bool dayEnd) {
    if (!_point || day != _point->day) return;
    if (!dayEnd) ++_frames;
    if (const int64_t next = RecordsNext(); next >= 0) _note.Frame(_frames, next);
    if (!dayEnd && (_frames < _point->frame || (!_point->window.empty() && !KillWindowOpen(_point->window)))) return;
    // Where it fell, for the report: inside its window, or at a day's end that came first.
    std::printf("journey: the worker kills itself %s\n",
                dayEnd ? "at the day's end"
                       : fmt::format("at frame {0}{1}", _frames, _point->window.empty() ? "" : " in " + _point->window).c_str());
    // The note has to be on disk before the signal, as nothing runs after it. A failed save is
    // only printed and the kill goes ahead.
    _note.killFrame = _frames;
    if (!_notePath.empty() && !_note.Save(_notePath)) std::printf("journey: the kill note could not be written\n");
    // What the tool printed so far stays readable; the game's own files get no warning.
    std::fflush(stdout);
    // SIGKILL ends the process without flushing stdio, so buffered output would be lost.
    std::fflush(stderr);
    ::raise(SIGKILL);
}

std::vector<std::string> KillSwitch::Arguments(const KillPoint& point) {
    std::vector<std::string> args = {"--kill-day", std::to_string(point.day), "--kill-frame", std::to_string(point.frame)};
    if (!point.window.empty()) args.insert(args.end(), {"--kill-window", point.window});
    return args;
}

// ---- the supervisor -------------------------------------------------------------------------------

int Supervisor::Run() {
    // Index of the first kill not yet delivered. Once it passes the last one, workers start
    // without kill arguments and play on to the end.
    size_t next = 0;
    for (;;) {
        std::vector<std::string> args = {_options.executable.string()};
        args.insert(args.end(), _options.arguments.begin(), _options.arguments.end());
        if (next < _options.kills.size()) {
            const std::vector<std::string> kill = KillSwitch::Arguments(_options.kills[next]);
            args.insert(args.end(), kill.begin(), kill.end());
        }
        std::vector<char*> argv;
        // argv points into the strings of `args`, so `args` must not change or go away before the
        // spawn.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, _options.executable.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            _faults.push_back("could not start a journey worker: " + std::string(std::strerror(errno)));
            return 1;
        }
        int status = 0;
        // A signal reaching the supervisor can interrupt the wait; it is simply taken up again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}

        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && next < _options.kills.size()) {
            ++next;
            ++_killsSurvived;
            // The worker is gone: the progress file is the supervisor's to add the kill to.
            std::optional<JourneyProgress> progress = JourneyProgress::Load(_options.progress);
            // Without a progress file the next worker would have nothing to go on from, so the run
            // stops here.
            if (!progress) {
                _faults.push_back("a worker was killed before it wrote its progress");
                return 1;
            }
            // Set to the supervisor's own total, not incremented, whatever number the worker had
            // stored.
            progress->kills = _killsSurvived;
            if (!progress->Save(_options.progress)) {
                _faults.push_back("could not write the journey's progress after a kill");
                return 1;
            }
            // `next` has already moved on, so the kill just survived is the one before it.
            const KillPoint& point = _options.kills[next - 1];
            std::printf("journey: killed at day %d frame %lld%s; started again on the same data folder\n", point.day,
                        static_cast<long long>(point.frame), point.window.empty() ? "" : (" in " + point.window).c_str());
            std::fflush(stdout);
            continue;
        }
        // Reached by any other signal, and also by a SIGKILL when no planned kill is left.
        if (WIFSIGNALED(status)) {
            _faults.push_back(
                fmt::format("a journey worker died of signal {0} ({1})", WTERMSIG(status), strsignal(WTERMSIG(status))));
            return 1;
        }
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
        // Exit codes 0 and 1 with kills left become a fault; a code of 2 or more is passed on as
        // it is.
        if (next < _options.kills.size() && code <= 1) {
            _faults.push_back(fmt::format("the journey ended with {0} of {1} kills still planned", _options.kills.size() - next,
                                          _options.kills.size()));
            return 1;
        }
        return code;
    }
}

}  // namespace autoplay
