// autoplay: wins shipped levels through the whole game, headless, by scripted drags, and reports
// every level a player could not finish.
//
//   autoplay [--language NAME|all] [--mode campaign|bonus|daily|saga|all] [--from N] [--to N]
//            [--sample K --seed S] [--jobs N] [--report FILE] [--assets-dir DIR] [--remote-dir DIR]
//   autoplay --journey DAYS [--language NAME] [--seed S] [--levels MIN-MAX] [--kills N] [--report FILE]
//
// Campaign and bonus indexes are 1-based campaign positions, daily and saga indexes 0-based list
// and pool positions. Without a range every level of the chosen languages and modes is played;
// --sample picks K of each language and mode with a fixed seed. --jobs runs that many worker
// processes. The exit status is 1 when any level has a fault.
//
// --journey plays DAYS days of one player from a fresh install, by touch only, and reports one
// JSON line per day and a summary; the exit status is 1 when any day has a fault. With --kills
// the journey runs in worker processes on one data folder, each killed with SIGKILL at a point
// the seed chooses and started again, and the economy ledger holds the game's records to what
// the screens showed throughout.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AutoPlayer.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Journey.h"
#include "LetterbreakPaths.h"
#include "Report.h"
#include "Supervisor.h"

// Turns the command line into a list of level cases, plays them in worker processes started from
// this same binary, and adds up what they report. The parent parses the options, makes a sandbox
// folder, asks the game's own lists for the cases and deals them out as text files; a worker reads
// its file, plays case by case and writes JSON lines, which the parent counts once its workers
// have ended. A journey takes another path through RunJourney, either in this process or under a
// supervisor that starts this binary again. The sandbox must exist and be in the environment
// before a worker starts, because children find it there, and it can go only after the reports are
// read. Exit status 0 means no faults, 1 a fault or a worker that stopped early, 2 a bad command
// line or a worker that could not start.
extern char** environ;

namespace {

using autoplay::LevelCase;
using autoplay::LevelResult;
using autoplay::PlayMode;

// Filled by Parse and read-only afterwards. Two fields also choose the role of the process: a
// non-empty casesFile makes it a level worker, and journeyDays selects a journey instead of the
// level run.
struct Options {
    std::vector<SystemLanguage> languages;
    std::vector<PlayMode> modes;
    // Both ends are inclusive and either may be left out. They count in the numbering of the mode
    // they are applied to, so the same range means 1-based positions for campaign and 0-based ones
    // for daily.
    std::optional<int> from, to;
    std::optional<int> sample;
    uint32_t seed = 1;
    int jobs = 1;
    std::filesystem::path report;
    std::filesystem::path assetsDir = std::filesystem::path(LETTERBREAK_BUILD_DIR) / "data";
    // An empty path is a meaningful value: it stands for "--remote-dir none", packaged levels
    // only.
    std::filesystem::path remoteDir = std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "content" / "remote";
    bool verbose = false;
    std::filesystem::path casesFile;  // worker: the cases to play, one per line
    std::optional<int> journeyDays;
    int minLevels = 8, maxLevels = 12;
    int kills = 0;
    bool journeyWorker = false;                 // under the supervisor
    std::optional<autoplay::KillPoint> killAt;  // the worker's kill point
    std::string language = "all";
};

// The cores this process may run on (a CI runner's share, not the whole machine's).
int AvailableCores() {
    // The affinity mask counts what the scheduler lets this process use: pinned to 4 cores of a
    // 32-core machine, it gives 4. The online count is the fallback when the mask cannot be read,
    // and since sysconf returns -1 on failure, the last resort is 1, so the result is at least
    // one.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

void PrintUsage() {
    std::puts(
        "Usage: autoplay [options]\n"
        "  --language NAME|all  english, spanish, german, french, portuguese, turkish, russian (default all)\n"
        "  --mode NAME|all      campaign, bonus, daily, saga (default all)\n"
        "  --from N --to N      only indexes in this range (campaign/bonus 1-based, daily/saga 0-based)\n"
        "  --sample K           K levels of each language and mode, chosen by --seed S (default 1)\n"
        "  --jobs N|auto        worker processes (default 1; auto: one per core this process may use)\n"
        "  --report FILE        one JSON line per level\n"
        "  --verbose            the last log lines of every level with a fault\n"
        "  --assets-dir DIR     read-only assets (default: the build's data folder)\n"
        "  --remote-dir DIR     content as the hosts serve it (default: the source tree's content/remote;\n"
        "                       \"none\" plays packaged levels only)\n"
        "  --journey DAYS       one player's DAYS days from a fresh install, by touch (one --language,\n"
        "                       default english; --seed picks the player)\n"
        "  --levels MIN-MAX     campaign levels a journey day plays (default 8-12)\n"
        "  --kills N            a journey's worker is killed N times at seeded frames and started again");
}

// The lower-case form is the one spelling used on the command line, in case files and in the JSON,
// so a change here changes all three. The lambda takes unsigned char because tolower is undefined
// for negative char values.
std::string LanguageName(SystemLanguage language) {
    std::string name(SystemLanguageName(language));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Returns the message to print on a bad command line and nullopt on success. Options are read left
// to right, so a repeated one overwrites the earlier value; names of languages and modes are
// checked after the loop, once both are known.
std::optional<std::string> Parse(int argc, char** argv, Options& options) {
    std::string& language = options.language;
    std::string mode = "all";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances the loop's own index, so the value is consumed and not read again as an option.
        // At the end of argv it returns nullopt and each caller words its own message.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        // Generic over the target, so one lambda fills int, int64_t and uint32_t fields; the
        // decltype strips the reference to get the plain type for the cast. stol throws on text
        // without a number and on overflow, and both become false.
        auto number = [&](auto& out) -> bool {
            const auto text = value();
            if (!text) return false;
            try {
                out = static_cast<std::remove_reference_t<decltype(*&out)>>(std::stol(*text));
            } catch (...) {
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            std::exit(0);
        } else if (arg == "--language") {
            auto v = value();
            if (!v) return "--language needs a name";
            language = *v;
        } else if (arg == "--mode") {
            auto v = value();
            if (!v) return "--mode needs a name";
            mode = *v;
        } else if (arg == "--from") {
            int v = 0;
            if (!number(v)) return "--from needs a number";
            options.from = v;
        } else if (arg == "--to") {
            int v = 0;
            if (!number(v)) return "--to needs a number";
            options.to = v;
        } else if (arg == "--sample") {
            int v = 0;
            if (!number(v) || v <= 0) return "--sample needs a positive number";
            options.sample = v;
        } else if (arg == "--seed") {
            if (!number(options.seed)) return "--seed needs a number";
        } else if (arg == "--jobs") {
            // Peeks at the next argument before consuming it: "auto" is skipped by hand, while
            // anything else is left for number() to read.
            if (i + 1 < argc && std::string_view(argv[i + 1]) == "auto") {
                ++i;
                options.jobs = AvailableCores();
            } else if (!number(options.jobs) || options.jobs <= 0) {
                return "--jobs needs a positive number or auto";
            }
        } else if (arg == "--report") {
            auto v = value();
            if (!v) return "--report needs a file";
            options.report = *v;
        } else if (arg == "--assets-dir") {
            auto v = value();
            if (!v) return "--assets-dir needs a folder";
            options.assetsDir = *v;
        } else if (arg == "--remote-dir") {
            auto v = value();
            if (!v) return "--remote-dir needs a folder";
            // main turns the empty path back into "none" when it builds a worker's arguments, so
            // the two places have to agree on that word.
            options.remoteDir = *v == "none" ? std::filesystem::path() : std::filesystem::path(*v);
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--journey") {
            int v = 0;
            if (!number(v) || v <= 0) return "--journey needs a positive number of days";
            options.journeyDays = v;
        } else if (arg == "--levels") {
            auto v = value();
            // sscanf must fill both numbers: "8-12" gives 2 matches and passes, "8" gives 1 and is
            // refused, and "12-8" is refused because the maximum lies below the minimum. Equal
            // ends such as "5-5" are allowed.
            if (!v || std::sscanf(v->c_str(), "%d-%d", &options.minLevels, &options.maxLevels) != 2 || options.minLevels < 0 ||
                options.maxLevels < options.minLevels) {
                return "--levels needs MIN-MAX";
            }
        } else if (arg == "--kills") {
            if (!number(options.kills) || options.kills < 0) return "--kills needs a number";
        } else if (arg == "--journey-worker") {
            options.journeyWorker = true;
        } else if (arg == "--kill-day" || arg == "--kill-frame") {
            // The kill options describe one KillPoint between them and may come in either order,
            // so whichever is read first creates it and the others fill in their own field.
            if (!options.killAt) options.killAt = autoplay::KillPoint{};
            int64_t v = 0;
            if (!number(v) || v < 0) return arg + " needs a number";
            if (arg == "--kill-day") {
                options.killAt->day = static_cast<int>(v);
            } else {
                options.killAt->frame = v;
            }
        } else if (arg == "--kill-window") {
            auto v = value();
            // Checked against the shared KILL_WINDOWS table, so a misspelt window is refused here
            // and does not become a kill point that matches nothing.
            if (!v || std::find(std::begin(autoplay::KILL_WINDOWS), std::end(autoplay::KILL_WINDOWS), *v) ==
                          std::end(autoplay::KILL_WINDOWS))
                return "--kill-window needs one of level_end, ad, order";
            if (!options.killAt) options.killAt = autoplay::KillPoint{};
            options.killAt->window = *v;
        } else if (arg == "--worker-cases") {
            auto v = value();
            if (!v) return "--worker-cases needs a file";
            options.casesFile = *v;
        } else {
            return "unknown option " + arg;
        }
    }
    // A journey plays a single language, so "all", whether typed or left as the default, becomes
    // english. language is a reference into options, so the stored name changes too, and this has
    // to run before the loop below builds the list.
    if (options.journeyDays && language == "all") language = "english";
    for (SystemLanguage candidate : LocalizationSystem::SupportedLanguages()) {
        // The comparison is exact against lower-case names: "german" matches, "German" does not
        // and ends as an unknown language.
        if (language == "all" || language == LanguageName(candidate)) options.languages.push_back(candidate);
    }
    if (options.languages.empty()) return "unknown language " + language;
    for (PlayMode candidate : {PlayMode::Campaign, PlayMode::Bonus, PlayMode::Daily, PlayMode::Saga}) {
        if (mode == "all" || mode == autoplay::ToName(candidate)) options.modes.push_back(candidate);
    }
    if (options.modes.empty()) return "unknown mode " + mode;
    return std::nullopt;
}

// The format a parent hands to its workers, four fields split by blanks, such as "english saga 12
// 1" for index 12 of saga list 1. ParseCaseLine must read the same fields in the same order, and
// no field may contain a blank.
std::string CaseLine(const LevelCase& level) {
    return fmt::format("{0} {1} {2} {3}", LanguageName(level.language), autoplay::ToName(level.mode), level.index,
                       level.sagaListId);
}

std::optional<LevelCase> ParseCaseLine(const std::string& line) {
    std::istringstream in(line);
    std::string language, mode;
    LevelCase level;
    // The list id is required even for modes without lists, where CollectCases writes 0; a line
    // short of any field gives nullopt.
    if (!(in >> language >> mode >> level.index >> level.sagaListId)) return std::nullopt;
    const auto parsed = ParseSystemLanguage(language);
    if (!parsed || !autoplay::ParseMode(mode, level.mode)) return std::nullopt;
    level.language = *parsed;
    return level;
}

// main counts results by searching these lines for the exact texts "won":true and "faults":[] and
// does not parse them, so key names, spacing and the form of an empty list must stay in step with
// it. The doubled braces are fmt's escape for a single one.
std::string ResultJson(const LevelResult& result) {
    return fmt::format(
        R"({{"language":"{0}","mode":"{1}","index":{2},"saga_list":{3},"level_id":{4},"won":{5},"frames":{6},"words":{7},"faults":{8}}})",
        LanguageName(result.level.language), autoplay::ToName(result.level.mode), result.level.index, result.level.sagaListId,
        result.levelId, result.won ? "true" : "false", result.frames, result.words, autoplay::JsonList(result.faults));
}

// Every level of the chosen languages and modes, as the game reads its lists.
std::vector<LevelCase> CollectCases(const Options& options, autoplay::AutoPlayer& player) {
    // Cases stay grouped by language, then by mode, in the order Parse listed them. The range is
    // applied while a group is gathered and the sample is drawn afterwards, so --sample picks from
    // within --from and --to.
    std::vector<LevelCase> all;
    for (SystemLanguage language : options.languages) {
        const autoplay::Catalog catalog = player.Discover(language);
        for (PlayMode mode : options.modes) {
            std::vector<LevelCase> cases;
            auto add = [&](int index, int listId) {
                if (options.from && index < *options.from) return;
                if (options.to && index > *options.to) return;
                cases.push_back({language, mode, index, listId});
            };
            switch (mode) {
                case PlayMode::Campaign:
                    for (int index = 1; index <= catalog.campaignLength; ++index) {
                        // Bonus levels sit at campaign positions too. Leaving them out here keeps
                        // a run of all modes from playing the same position once as campaign and
                        // once as bonus.
                        if (std::find(catalog.bonusIndexes.begin(), catalog.bonusIndexes.end(), index) ==
                            catalog.bonusIndexes.end()) {
                            add(index, 0);
                        }
                    }
                    break;
                case PlayMode::Bonus:
                    for (int index : catalog.bonusIndexes) add(index, 0);
                    break;
                case PlayMode::Daily:
                    for (int index = 0; index < catalog.dailyLength; ++index) add(index, 0);
                    break;
                case PlayMode::Saga:
                    // The two saga pools are numbered separately, each from 0, so an index names a
                    // level only together with its list id. A range applies to both pools.
                    for (int listId = 0; listId < 2; ++listId) {
                        for (int index = 0; index < catalog.sagaPoolLength[listId]; ++index) add(index, listId);
                    }
                    break;
            }
            // An empty group is a warning and not a fault, since a language may lack a mode or the
            // range may miss it; the other groups are still played.
            if (cases.empty()) {
                std::fprintf(stderr, "autoplay: %s has no %s levels\n", LanguageName(language).c_str(), autoplay::ToName(mode));
            }
            if (options.sample && static_cast<size_t>(*options.sample) < cases.size()) {
                // A fixed permutation per language and mode, the same on every run.
                std::mt19937 random(options.seed * 131u + static_cast<uint32_t>(language) * 17u + static_cast<uint32_t>(mode));
                // A hand-written Fisher-Yates shuffle: mt19937's sequence is fixed by the
                // standard, whereas std::shuffle may order differently between libraries, and a
                // seed should pick the same levels everywhere. The sample is positive and smaller
                // than the group, so there are at least two cases and size() - 1 cannot wrap.
                for (size_t i = cases.size() - 1; i > 0; --i) std::swap(cases[i], cases[random() % (i + 1)]);
                cases.resize(static_cast<size_t>(*options.sample));
                // The shuffle only decides which cases stay; the survivors go back into list and
                // index order, so a sampled run reads like a full one.
                std::sort(cases.begin(), cases.end(), [](const LevelCase& a, const LevelCase& b) {
                    return std::pair(a.sagaListId, a.index) < std::pair(b.sagaListId, b.index);
                });
            }
            all.insert(all.end(), cases.begin(), cases.end());
        }
    }
    return all;
}

// The run's own folder: parallel runs (a test suite, another checkout) never share one. The run
// makes it and puts it in its workers' environment.
constexpr const char* SANDBOX_VARIABLE = "LETTERBREAK_AUTOPLAY_SANDBOX";

// Workers get the parent's folder from the environment. Without the variable, or with an empty
// one, the name comes from the process id: process 4242 gets letterbreak_autoplay_4242 in the temp
// directory.
std::filesystem::path Sandbox() {
    if (const char* inherited = std::getenv(SANDBOX_VARIABLE); inherited != nullptr && *inherited != '\0') return inherited;
    return std::filesystem::temp_directory_path() / fmt::format("letterbreak_autoplay_{0}", ::getpid());
}

autoplay::PlayerOptions PlayerOptionsFor(const Options& options) {
    autoplay::PlayerOptions player;
    player.assetsDir = options.assetsDir;
    player.remoteDir = options.remoteDir;
    player.workDir = Sandbox() / "runs";
    return player;
}

void PrintResult(const LevelResult& result, bool verbose) {
    const std::string name =
        fmt::format("{0} {1} {2}{3} (level {4})", LanguageName(result.level.language), autoplay::ToName(result.level.mode),
                    result.level.index,
                    result.level.mode == PlayMode::Saga ? fmt::format("/list {0}", result.level.sagaListId) : "", result.levelId);
    if (result.faults.empty()) {
        std::printf("ok    %s: won in %lld frames, %d words\n", name.c_str(), static_cast<long long>(result.frames),
                    result.words);
    } else {
        std::printf("FAULT %s:\n", name.c_str());
        for (const std::string& fault : result.faults) std::printf("        %s\n", fault.c_str());
        if (verbose) {
            std::printf("      last log lines:\n");
            for (const std::string& line : result.logTail) std::printf("        | %s\n", line.c_str());
        }
    }
    // Workers share the parent's stdout, and when that is a pipe or file it is fully buffered.
    // Flushing after each result shows progress as it happens and keeps finished results visible
    // if a later level brings the worker down.
    std::fflush(stdout);
}

// One player's days: in this process, or with kills in workers a supervisor starts again after
// each, on one data folder.
int RunJourney(const Options& options, int argc, char** argv) {
    if (options.languages.size() != 1) {
        std::fprintf(stderr, "autoplay: a journey plays one language\n");
        return 2;
    }
    autoplay::JourneyOptions journey;
    journey.assetsDir = options.assetsDir;
    journey.remoteDir = options.remoteDir;
    journey.dataDir = Sandbox() / "journey";
    journey.report = options.report;
    journey.days = *options.journeyDays;
    journey.seed = options.seed;
    journey.language = options.languages.front();
    journey.minLevels = options.minLevels;
    journey.maxLevels = options.maxLevels;
    journey.verbose = options.verbose;
    journey.kills = options.kills;
    journey.worker = options.journeyWorker;
    journey.killAt = options.killAt;
    // The worker test stops a recursion: a supervised worker receives the original arguments,
    // --kills included, and without it would start a supervisor of its own. With no kills the
    // journey runs right here.
    if (options.kills == 0 || options.journeyWorker) return autoplay::Journey(journey).Run();

    autoplay::SupervisorOptions supervised;
    supervised.executable = "/proc/self/exe";
    // The worker sees the user's own command line plus the worker flag, so it parses to the same
    // seed, days and levels as this process. argv[0] is left out because the executable is named
    // separately.
    for (int i = 1; i < argc; ++i) supervised.arguments.emplace_back(argv[i]);
    supervised.arguments.emplace_back("--journey-worker");
    supervised.progress = autoplay::JourneyProgress::PathFor(journey.dataDir);
    supervised.kills = autoplay::PlanKills(options.seed, options.kills, journey.days);
    // A journey of its own: nothing a run before left on the folder.
    std::error_code ec;
    // The error_code overload does not throw, so trouble removing the file does not end the
    // journey.
    std::filesystem::remove(supervised.progress, ec);
    autoplay::Supervisor supervisor(std::move(supervised));
    const int status = supervisor.Run();
    for (const std::string& fault : supervisor.Faults()) std::printf("journey: FAULT %s\n", fault.c_str());
    std::printf("journey: %d of %d kills survived\n", supervisor.KillsSurvived(), options.kills);
    return status;
}

// A worker plays the cases of its file and writes one JSON line per level.
int RunWorker(const Options& options) {
    std::ifstream in(options.casesFile);
    // Opened for appending, so lines already in the file are kept.
    std::ofstream out(options.report, std::ios::app);
    autoplay::AutoPlayer player(PlayerOptionsFor(options));
    std::string line;
    int faulty = 0;
    while (std::getline(in, line)) {
        const auto level = ParseCaseLine(line);
        // A line that does not parse is skipped without a result. The parent still notices,
        // because it compares the number of result lines with the number of cases.
        if (!level) continue;
        const LevelResult result = player.Play(*level);
        PrintResult(result, options.verbose);
        faulty += result.faults.empty() ? 0 : 1;
        out << ResultJson(result) << "\n";
        // Written out per level so that finished results outlive a crash in a later one; the
        // parent counts whatever lines it finds.
        out.flush();
    }
    return faulty == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto error = Parse(argc, argv, options)) {
        std::fprintf(stderr, "autoplay: %s\n", error->c_str());
        return 2;
    }
    // Workers branch off before the sandbox is made. Past this point a process would create its
    // own folder and overwrite the variable that points to its parent's.
    if (!options.casesFile.empty()) return RunWorker(options);
    if (options.journeyDays && options.journeyWorker) return RunJourney(options, argc, argv);  // in its parent's sandbox

    const auto started = std::chrono::steady_clock::now();
    // The game's own log and data defaults must never reach the player's real profile.
    // Its own, whatever the environment says: the run removes it at the end.
    const std::filesystem::path sandbox =
        std::filesystem::temp_directory_path() / fmt::format("letterbreak_autoplay_{0}", ::getpid());
    // Process ids are reused, so a folder of the same name may remain from an earlier run that did
    // not finish; it is emptied first.
    std::filesystem::remove_all(sandbox);
    std::filesystem::create_directories(sandbox);
    ::setenv(SANDBOX_VARIABLE, sandbox.c_str(), 1);
    ::setenv("XDG_DATA_HOME", sandbox.c_str(), 1);
    ::setenv("LETTERBREAK_DATA_DIR", (sandbox / "default").c_str(), 1);
    if (options.journeyDays) {
        // The status is held while the sandbox is removed, since the journey's data folder lies
        // inside it. The --report path is passed on as given.
        const int status = RunJourney(options, argc, argv);
        std::filesystem::remove_all(sandbox);
        return status;
    }
    std::vector<LevelCase> cases;
    {
        // The inner block ends this player before any worker starts; only the list of cases
        // outlives it.
        autoplay::AutoPlayer discovery(PlayerOptionsFor(options));
        cases = CollectCases(options, discovery);
    }
    std::printf("autoplay: %zu levels, %d worker%s\n", cases.size(), options.jobs, options.jobs == 1 ? "" : "s");
    std::fflush(stdout);

    const std::filesystem::path work = sandbox / "work";
    std::filesystem::create_directories(work);
    // No more workers than cases: 3 cases with --jobs 8 start 3. With no cases at all one worker
    // still starts, finds an empty file and exits 0.
    const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(cases.size())));
    std::vector<pid_t> workers;
    std::vector<std::filesystem::path> reports;
    for (int job = 0; job < jobs; ++job) {
        const std::filesystem::path casesFile = work / fmt::format("cases_{0}.txt", job);
        const std::filesystem::path report = work / fmt::format("report_{0}.jsonl", job);
        std::ofstream out(casesFile);
        // Cases are dealt like cards: 10 cases over 3 jobs give worker 0 the cases 0, 3, 6 and 9,
        // worker 1 the cases 1, 4 and 7, and worker 2 the cases 2, 5 and 8. This spreads each
        // language and mode over the workers instead of giving one of them a whole slow group.
        for (size_t i = static_cast<size_t>(job); i < cases.size(); i += static_cast<size_t>(jobs))
            out << CaseLine(cases[i]) << "\n";
        // Closing flushes the file; the worker may open it as soon as it is spawned.
        out.close();
        // Range, sample and mode options are not passed on, because the case file already holds
        // the outcome of those choices.
        std::vector<std::string> args = {"/proc/self/exe",
                                         "--worker-cases",
                                         casesFile.string(),
                                         "--report",
                                         report.string(),
                                         "--assets-dir",
                                         options.assetsDir.string(),
                                         "--remote-dir",
                                         options.remoteDir.empty() ? "none" : options.remoteDir.string()};
        if (options.verbose) args.push_back("--verbose");
        std::vector<char*> argvOut;
        // These pointers borrow the strings' own buffers, so args must be complete before this
        // loop and stay alive and unchanged until the spawn below.
        for (std::string& arg : args) argvOut.push_back(arg.data());
        argvOut.push_back(nullptr);
        pid_t pid = 0;
        // The link names the running binary itself, whatever the working directory or argv[0].
        // environ is read at this moment and so carries the sandbox variables set above.
        // posix_spawn returns an error number, not -1, hence the comparison with 0.
        if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argvOut.data(), environ) != 0) {
            std::fprintf(stderr, "autoplay: could not start a worker\n");
            return 2;
        }
        workers.push_back(pid);
        reports.push_back(report);
    }
    bool workerFailed = false;
    for (pid_t pid : workers) {
        int status = 0;
        // Waiting in start order costs nothing, since the reports are read only after the last
        // worker has ended.
        waitpid(pid, &status, 0);
        // Exit 1 only says a level had a fault; anything else is a worker that died.
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) workerFailed = true;
    }

    int played = 0, won = 0, faulty = 0;
    std::map<std::string, int> faultsByMode;
    std::ofstream combined;
    if (!options.report.empty()) combined.open(options.report);
    // Reports are joined worker by worker, so with several jobs the combined file is not in case
    // order; the fields on each line identify the level.
    for (const auto& report : reports) {
        std::ifstream in(report);
        std::string line;
        while (std::getline(in, line)) {
            ++played;
            if (line.find("\"won\":true") != std::string::npos) ++won;
            // A level counts as faulty unless its list is exactly empty, independently of whether
            // it was won, so the two counts need not add up to the number played.
            if (line.find("\"faults\":[]") == std::string::npos) ++faulty;
            if (combined.is_open()) combined << line << "\n";
        }
    }
    std::filesystem::remove_all(sandbox);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("autoplay: %d of %zu levels played, %d won, %d with faults, %.1f s\n", played, cases.size(), won, faulty,
                seconds);
    // Either sign is enough: a worker that ended abnormally, or fewer result lines than cases.
    // This is tested before the fault count, so a run cut short cannot exit 0 just because the
    // levels it reached had no faults.
    if (workerFailed || played != static_cast<int>(cases.size())) {
        std::printf("autoplay: a worker stopped before its last level\n");
        return 1;
    }
    return faulty == 0 ? 0 : 1;
}
