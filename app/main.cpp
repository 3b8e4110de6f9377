// The game's entry point: reads the options, sets the folders, picks the backend, builds the
// loading scene and runs the frame loop.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <fmt/format.h>

#include "ApplicationScope/ApplicationScope.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DemoScene.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/UI/RateUsPopup/RateUsPopupOpenData.h"
#include "SagaGoalsScene.h"
#include "SagaWinScene.h"
#include "WidgetsScene.h"
#include "engine/io/Files.h"
#include "engine/io/FolderLock.h"
#include "engine/io/Prefs.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"

#ifdef LETTERBREAK_HAS_SDL
#include "engine/platform/WindowModule.h"
#endif
#include "LetterbreakPaths.h"

namespace {

constexpr int64_t DEFAULT_HEADLESS_FRAMES = 600;

struct Options {
    bool headless = false;
    bool demo = false;
    std::string testScene;  // empty: the game
    std::optional<int64_t> frames;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::filesystem::path screenshot;
    bool help = false;
    bool quitAtFirstScene = false;  // start-up timing: stop once the first scene is shown
    int screenWidth = 0;            // 0: the reference phone (1170 x 2532 with its notch)
    int screenHeight = 0;
};

void PrintUsage() {
    std::puts(
        "Usage: letterbreak [options]\n"
        "  --headless          run without a window\n"
        "  --frames N          stop after N frames\n"
        "  --assets-dir DIR    read-only assets folder (default: the build's data folder)\n"
        "  --data-dir DIR      persistent data folder (default: $LETTERBREAK_DATA_DIR,\n"
        "                      else $XDG_DATA_HOME/letterbreak, else ~/.local/share/letterbreak)\n"
        "  --screenshot FILE   write a PNG of the last frame (window backend only)\n"
        "  --demo              show the renderer's demo screen instead of the game\n"
        "  --test-scene NAME   show a fixed test screen instead of the game (widgets, saga-win, saga-goals);\n"
        "                      rate-us: the game, with the rating question once the menu shows\n"
        "  --quit-at-first-scene  stop as soon as the first scene is shown (start-up timing)\n"
        "  --screen WxH        the phone's screen in pixels (default 1170x2532), e.g. 720x1280\n"
        "  --help              this text");
}

// Returns an error message, or nothing when the options are fine.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--quit-at-first-scene") {
            options.quitAtFirstScene = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--frames") {
            auto v = value();
            int64_t n = 0;
            if (!v) return "--frames needs a number";
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            if (ec != std::errc{} || end != v->data() + v->size() || n < 0) {
                return fmt::format("--frames needs a whole number of 0 or more, not \"{0}\"", *v);
            }
            options.frames = n;
        } else if (arg == "--screen") {
            auto v = value();
            if (!v) return "--screen needs a size such as 720x1280";
            const size_t x = v->find('x');
            int w = 0;
            int h = 0;
            const bool parsed = x != std::string_view::npos &&
                                std::from_chars(v->data(), v->data() + x, w).ptr == v->data() + x &&
                                std::from_chars(v->data() + x + 1, v->data() + v->size(), h).ptr == v->data() + v->size();
            if (!parsed || w <= 0 || h <= 0) return fmt::format("--screen needs a size such as 720x1280, not \"{0}\"", *v);
            options.screenWidth = w;
            options.screenHeight = h;
        } else if (arg == "--test-scene") {
            auto v = value();
            if (!v) return "--test-scene needs a name (widgets, saga-win, saga-goals, rate-us)";
            if (*v != "widgets" && *v != "saga-win" && *v != "saga-goals" && *v != "rate-us") {
                return fmt::format("unknown test scene \"{0}\" (known: widgets, saga-win, saga-goals, rate-us)", *v);
            }
            options.testScene = std::string(*v);
        } else if (arg == "--assets-dir" || arg == "--data-dir" || arg == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return fmt::format("{0} needs a path", arg);
            if (arg == "--assets-dir") options.assetsDir = std::string(*v);
            if (arg == "--data-dir") options.dataDir = std::string(*v);
            if (arg == "--screenshot") options.screenshot = std::string(*v);
        } else {
            return fmt::format("unknown option \"{0}\" (see --help)", arg);
        }
    }
    return std::nullopt;
}

// Without --assets-dir (or LETTERBREAK_ASSETS_DIR) the assets are the build's data folder,
// found from where the binary lies.
void ChooseAssetsDir(const Options& options) {
    if (!options.assetsDir.empty()) {
        engine::io::Files::SetAssetsDir(options.assetsDir);
        return;
    }
    if (const char* env = std::getenv("LETTERBREAK_ASSETS_DIR"); env != nullptr && *env != '\0') return;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "data", ec)) {
                engine::io::Files::SetAssetsDir(dir / "data");
                return;
            }
            if (dir == exe.parent_path().parent_path()) break;  // the binary's folder and the one above
        }
    }
    engine::io::Files::SetAssetsDir(std::filesystem::path(LETTERBREAK_BUILD_DIR) / "data");
}

// The one place where the first scene is put together. The game's start-up (the loading
// manager) hooks in here.
ApplicationScope* BuildLoadingScene() { return LoadingManager::BuildLoadingScene().GetApplicationScope(); }

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (auto error = ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "letterbreak: %s\n", error->c_str());
        return 2;
    }
    if (options.help) {
        PrintUsage();
        return 0;
    }
#ifdef LETTERBREAK_HAS_SDL
    if (!options.headless) engine::platform::WindowModule::Preload();
#endif

    ChooseAssetsDir(options);
    // LETTERBREAK_DATA_DIR and the XDG defaults are Files' own fallbacks.
    if (!options.dataDir.empty()) engine::io::Files::SetPersistentDir(options.dataDir);
    // One process per data folder: a second one would save over the first one's progress.
    auto folderLock = engine::io::FolderLock::TryAcquire(engine::io::Files::PersistentDir());
    if (folderLock.outcome == engine::io::FolderLock::Outcome::InUse) {
        std::fprintf(stderr, "letterbreak: %s; close it first (or pass another --data-dir).\n", folderLock.error.c_str());
        return 3;
    }
    if (folderLock.outcome == engine::io::FolderLock::Outcome::Unavailable) {
        std::fprintf(stderr, "letterbreak: the data folder cannot be locked (%s).\n", folderLock.error.c_str());
    }
    // Player progress: saved as the game goes; Close below saves the rest.
    if (!engine::io::Prefs::OpenDefault()) std::fprintf(stderr, "letterbreak: preferences kept in memory only.\n");

    ApplicationScope* game = nullptr;
    bool gameBuilt = false;
    std::unique_ptr<engine::platform::Backend> window;
#ifdef LETTERBREAK_HAS_SDL
    // The game's loading scene is built while the window module still loads on its own thread,
    // which the main thread would otherwise only wait for; the scene takes the window's screen
    // and text metrics when it opens, before its first frame. The test scenes lay themselves out
    // as they are built, so they wait for the window.
    if (!options.headless && options.testScene.empty() && !options.demo && engine::platform::WindowModule::DisplayAvailable()) {
        game = BuildLoadingScene();
        gameBuilt = true;
    }
    if (!options.headless) {
        engine::platform::sdl::SdlConfig config;
        config.screenshotPath = options.screenshot;
        config.screenshotFrame = options.frames.value_or(0);  // 0: the frame in which the window closes
        if (options.screenWidth > 0) {
            config.screenWidth = options.screenWidth;
            config.screenHeight = options.screenHeight;
        }
        std::string error;
        std::string description;
        if (auto opened = engine::platform::WindowModule::Open(config, &description, &error)) {
            std::printf("Letterbreak: %s\n", description.c_str());
            window = std::move(opened);
        } else {
            std::printf("Letterbreak: %s; running headless.\n", error.c_str());
        }
    }
#else
    if (!options.headless) std::puts("Letterbreak: no window backend in this build; running headless.");
#endif
    if (!window && !options.screenshot.empty()) {
        std::fprintf(stderr, "letterbreak: --screenshot is not available in a headless run; no file written.\n");
    }

    std::optional<engine::platform::HeadlessBackend> headless;
    if (!window) {
        engine::platform::HeadlessConfig config;
        if (options.screenWidth > 0) {
            config.screenWidth = options.screenWidth;
            config.screenHeight = options.screenHeight;
            config.safeArea =
                engine::Rect{0.0f, 0.0f, static_cast<float>(config.screenWidth), static_cast<float>(config.screenHeight)};
        }
        headless.emplace(config);
    }
    engine::platform::Backend& backend = window ? *window : static_cast<engine::platform::Backend&>(*headless);
    engine::FrameLoop loop(backend);
    if (!gameBuilt) {
        if (options.testScene == "widgets") {
            WidgetsScene::Build();
        } else if (options.testScene == "saga-win") {
            SagaWinScene::Build();
        } else if (options.testScene == "saga-goals") {
            SagaGoalsScene::Build();
        } else if (options.testScene == "rate-us") {
            game = BuildLoadingScene();
        } else if (options.demo) {
            DemoScene::Build();
        } else {
            game = BuildLoadingScene();
        }
    }

    // The rating question needs a won show level; this asks it as soon as the menu shows.
    engine::Event<>::Connection askRating;
    if (options.testScene == "rate-us" && game != nullptr) {
        auto asked = std::make_shared<bool>(false);
        askRating = engine::FrameLoop::AddSystem(engine::FramePhase::LateUpdate, [game, asked] {
            auto* menu = dynamic_cast<MainMenuScope*>(game->ActiveScope());
            if (*asked || menu == nullptr || game->IsSceneOpening() || !menu->IsShown()) return;
            *asked = true;
            RateUsPopupOpenData openData;
            openData.Source = "test-scene";
            game->GetDependencyInjector().GetDependency<UIManager>()->ShowRateUsPopup(openData);
        });
    }

    // A window runs until it is closed; a headless run stops on its own.
    int64_t frames = 0;
    if (options.quitAtFirstScene && game != nullptr) {
        const int64_t limit = options.frames.value_or(DEFAULT_HEADLESS_FRAMES);
        while ((game->ActiveScope() == nullptr || game->IsSceneOpening()) && frames < limit) {
            loop.Step();
            ++frames;
        }
    } else {
        frames = loop.Run(options.frames.value_or(window ? -1 : DEFAULT_HEADLESS_FRAMES));
    }
    std::printf("Letterbreak: %lld frames %s, %.2f s of game time, %zu objects in scene \"%s\"\n", static_cast<long long>(frames),
                window ? "in a window" : "headless", engine::Time::GameTime(), engine::Scene::ObjectCount(),
                engine::Scene::Name().c_str());
    std::printf("Assets: %s\nData:   %s\n", engine::io::Files::AssetsDir().string().c_str(),
                engine::io::Files::PersistentDir().string().c_str());
    std::fflush(stdout);  // seen before the shut-down, which may take a while
    loop.Shutdown();
    engine::io::Prefs::Close();
    return 0;
}
