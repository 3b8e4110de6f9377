// What a player sees, checked on the draw list while the game plays headless through the real
// input path: tutorial cards, praise and the win ribbon keep the tiles and word rows they talk
// about in sight, effects stay the size of what they decorate, texts fit their boxes without
// breaking a word, and buttons answer. Run at the window's default size and at 9:16 and 9:21.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ApplicationScope/ApplicationScope.h"
#include "ApplicationScope/Managers/TutorialManager.h"
#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopup.h"
#include "ApplicationScope/UI/ShopPopup/ShopPopupController.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopup.h"
#include "ApplicationScope/UI/ShopResultPopup/ShopResultPopupController.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/TimeSystem/TimeManager.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Animations/TutorialArrow.h"
#include "GameplayScope/Animations/TutorialHand.h"
#include "GameplayScope/Animations/WordPreview.h"
#include "GameplayScope/Board/Elements/WordCell.h"
#include "GameplayScope/Board/Elements/WordGrid.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/Expressions/ExpressionView.h"
#include "GameplayScope/UI/Expressions/HandGesturesView.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopup.h"
#include "GameplayScope/UI/TutorialPopup/TutorialPopupController.h"
#include "LoadingScope/LoadingManager.h"
#include "MainMenuScope/MainMenuScope.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanel.h"
#include "MainMenuScope/UI/DailyPuzzleCompletedPanel/DailyPuzzleCompletedPanelController.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanel.h"
#include "MainMenuScope/UI/FortuneWheelPanel/FortuneWheelPanelController.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanel.h"
#include "MainMenuScope/UI/LanguagePanel/LanguagePanelController.h"
#include "MainMenuScope/UI/MainPanel/MainPanel.h"
#include "MainMenuScope/UI/MainPanel/MainPanelController.h"
#include "MainMenuScope/UI/MainPanel/Views/SagaJourneyMenuView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/Road/SagaJourneyRoadScrollView.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanel.h"
#include "MainMenuScope/UI/SagaJourneyPanel/SagaJourneyPanelController.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanel.h"
#include "MainMenuScope/UI/SettingsPanel/SettingsPanelController.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/FrameLoop.h"
#include "engine/net/NetworkStatus.h"
#include "engine/platform/Device.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/SpriteRenderer.h"
#include "services/DebugPanel/DebugPanel.h"
#include "services/DebugPanel/DebugPanelOverlay.h"
#include "tests/support/HeadlessDevice.h"
#include "tests/support/ProcessStateGuard.h"
#include "tests/support/ScreenCheck.h"

namespace {

using testsupport::DrawnItem;
using testsupport::ProtectedArea;
using testsupport::ScreenCheck;

struct WindowCase {
    const char* name;
    int width;
    int height;
};

// The window's default size (a 9:19.5 phone scaled to the desktop), and the short and tall phones.
constexpr WindowCase WINDOWS[] = {{"default", 426, 922}, {"nine_by_sixteen", 432, 768}, {"nine_by_twentyone", 396, 924}};

// The one effect allowed to light the whole screen.
const std::vector<std::string> FULL_SCREEN_EFFECTS = {"ComboScreenEffect"};

class ScreenE2ETest : public ::testing::TestWithParam<WindowCase> {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() /
               ("letterbreak_screen_e2e_" + std::string(GetParam().name) + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }

    // Ends the running game, as quitting would: its loop, its store and its scene.
    void StopGame() {
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
        }
        engine::Scene::Clear();
    }

    void TearDown() override {
        for (const std::string& error : _errors) ADD_FAILURE() << "logged: " << error;
        StopGame();
        TavrixLog::SetConsoleSinkForTests(nullptr);
        TavrixLog::ResetForTests();
        engine::Device::Reset();
        engine::net::NetworkStatus::SetSimulated(std::nullopt);
        testsupport::ResetProcessState();
        std::filesystem::remove_all(_dir);
    }

    // First launch on a phone of the window's size. before runs once the store is open.
    void Boot(const std::function<void()>& before = {}) {
        ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
        TavrixLog::SetDisplayLoggingActive(true);
        TavrixLog::SetConsoleSinkForTests([this](std::string_view line) {
            // A request for a screen nobody registered, or a popup passed over without a word to
            // the player, is a dead end a player would hit.
            if (line.find("No popup is registered") != std::string_view::npos ||
                line.find("has no view and is skipped") != std::string_view::npos)
                _errors.emplace_back(line);
        });
        // The extra-word meter opens a screen this build does not have yet (its request is a
        // logged fault of its own); the runs here leave that tutorial out.
        engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::EXTRA_WORD_TUTORIAL_PHASE_KEY), 2);
        if (before) before();
        engine::platform::HeadlessConfig config;
        config.screenWidth = GetParam().width;
        config.screenHeight = GetParam().height;
        _backend = std::make_unique<engine::platform::HeadlessBackend>(config);
        _loop = std::make_unique<engine::FrameLoop>(*_backend);
        _app = LoadingManager::BuildLoadingScene().GetApplicationScope();
        ASSERT_NE(_app, nullptr);
    }

    template <class F>
    bool StepUntil(F done, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            _loop->Step();
        }
        return done();
    }
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) _loop->Step();
    }

    GameplayScope* Gameplay() const { return _app != nullptr ? dynamic_cast<GameplayScope*>(_app->ActiveScope()) : nullptr; }
    MainMenuScope* Menu() const { return _app != nullptr ? dynamic_cast<MainMenuScope*>(_app->ActiveScope()) : nullptr; }
    bool LevelRunning() const {
        GameplayScope* scope = Gameplay();
        return scope != nullptr && !_app->IsSceneOpening() && scope->GetGameManager().IsGameStarted();
    }
    bool MenuReady() const { return Menu() != nullptr && !_app->IsSceneOpening() && Menu()->IsShown(); }
    // The menu shows a way on that takes taps; a first launch's menu shows none, it opens level 1.
    bool MenuOffersPlay() const {
        return MenuReady() && !InputLock::MainMenuInputLock().IsLocked() && Menu()->GetPlayOnButtonObject() != nullptr;
    }
    TutorialManager* Tutorials() const {
        GameplayScope* scope = Gameplay();
        return scope != nullptr ? scope->GetDependencyInjector().GetDependency<TutorialManager>() : nullptr;
    }
    TutorialPopupController* TutorialCard() const {
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* popup = dynamic_cast<TutorialPopupController*>(ui->GetPopupController(TutorialPopupController::VIEW_NAME));
        return popup != nullptr && popup->IsOpen() && popup->GetTutorialPopup() != nullptr ? popup : nullptr;
    }

    // A named part lies wholly on the screen.
    void ExpectOnScreen(const std::string& where, const char* part, const ScreenCheck& screen) {
        const ProtectedArea area = ScreenCheck::Bounds(part, screen.UnderName(part));
        EXPECT_TRUE(area.box.valid) << where << ": " << part << " was not drawn\n" << screen.Listing();
        if (!area.box.valid) return;
        EXPECT_TRUE(area.box.left >= -1.0f && area.box.top >= -1.0f && area.box.right <= screen.Width() + 1.0f &&
                    area.box.bottom <= screen.Height() + 1.0f)
            << where << ": " << part << " " << area.box.ToString() << " leaves the screen";
    }
    void CheckWheel(const std::string& where) {
        const ScreenCheck screen = ScreenCheck::Capture();
        for (const char* part : {"Wheel", "Pointer", "SpinButton", "CloseButton", "HeaderText"}) {
            if (std::string(part) == "SpinButton" && screen.UnderName(part).empty()) continue;  // turning
            ExpectOnScreen(where, part, screen);
        }
        CheckCommon(where, screen);
    }
    LanguagePanelController* Languages() const {
        auto* ui = _app != nullptr ? _app->GetDependencyInjector().GetDependency<UIManager>() : nullptr;
        return ui != nullptr ? ui->GetScreen<LanguagePanelController>() : nullptr;
    }
    // A panel's card lies on the screen, and the frame keeps the common rules.
    void CheckPanel(const std::string& where, const char* cardName) {
        const ScreenCheck screen = ScreenCheck::Capture();
        const ProtectedArea card = ScreenCheck::Bounds("card", screen.UnderName(cardName));
        EXPECT_TRUE(card.box.valid) << where << ": the card was not drawn\n" << screen.Listing();
        if (card.box.valid) {
            EXPECT_TRUE(card.box.left >= -1.0f && card.box.top >= -1.0f && card.box.right <= screen.Width() + 1.0f &&
                        card.box.bottom <= screen.Height() + 1.0f)
                << where << ": the card " << card.box.ToString() << " leaves the screen";
        }
        CheckCommon(where, screen);
    }

    // ---- what a player needs in sight ----

    static std::vector<ProtectedArea> Rows(const ScreenCheck& screen) { return screen.AreasOf<TargetWord>("word row"); }
    static std::vector<ProtectedArea> Tiles(const ScreenCheck& screen) {
        std::vector<ProtectedArea> tiles;
        for (ProtectedArea& tile : screen.AreasOf<WordLetterVisualController>("tile")) {
            // A tile on its way out (broken, flying) needs no touch.
            tiles.push_back(std::move(tile));
        }
        return tiles;
    }
    static std::vector<ProtectedArea> Pointers(const ScreenCheck& screen) {
        std::vector<ProtectedArea> pointers = screen.AreasOf<TutorialHand>("pointer");
        for (ProtectedArea& arrow : screen.AreasOf<TutorialArrow>("pointer")) pointers.push_back(std::move(arrow));
        return pointers;
    }
    static std::vector<ProtectedArea> Preview(const ScreenCheck& screen) { return screen.AreasOf<WordPreview>("word preview"); }
    static std::vector<ProtectedArea> Join(std::initializer_list<std::vector<ProtectedArea>> lists) {
        std::vector<ProtectedArea> all;
        for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
        return all;
    }

    // Records each fault once, with the frame's listing the first time.
    void Report(const std::string& where, const std::vector<std::string>& faults, const ScreenCheck& screen) {
        bool listed = false;
        for (const std::string& fault : faults) {
            if (!_reported.insert(fault.substr(0, fault.find('['))).second) continue;
            ADD_FAILURE() << GetParam().name << ", " << where << ": " << fault << (listed ? "" : "\n" + screen.Listing());
            listed = true;
        }
    }

    // The rules every frame keeps.
    void CheckCommon(const std::string& where, const ScreenCheck& screen) {
        Report(where, screen.OversizedEffects(FULL_SCREEN_EFFECTS), screen);
        Report(where, screen.TextFaults(), screen);
        Report(where, ScreenCheck::SilentButtons(), screen);
        Report(where, screen.LowContrast(), screen);
        // Thinner than this is a line or a bar, not a box.
        // The interface's boxes and the word rows' slots; the banner is the ad network's own art.
        Report(where,
               screen.SquareCorners(0.03f * screen.Width(),
                                    [](const DrawnItem& item) {
                                        if (item.path.find("StandInBanner") != std::string::npos) return false;
                                        return ScreenCheck::OnInterface(item) ||
                                               item.path.find("/TargetWordLetter") != std::string::npos;
                                    }),
               screen);
    }

    // The banner's strip belongs to the bottom bar: nothing a player must read lies under it.
    void CheckBannerBand(const std::string& where, const ScreenCheck& screen, const std::vector<ProtectedArea>& readable) {
        Report(where, screen.Covering("banner", screen.UnderName("StandInBanner"), readable), screen);
    }

    // A tutorial card once it has settled: it covers no tile, row, pointer or preview, and its
    // button stays clear of its text.
    void CheckTutorialCard(const std::string& where) {
        const ScreenCheck screen = ScreenCheck::Capture();
        const auto card = screen.UnderName("TutorialPanel");
        ASSERT_FALSE(card.empty()) << where << ": the tutorial card was not drawn";
        Report(where,
               screen.Covering("tutorial card", card, Join({Tiles(screen), Rows(screen), Pointers(screen), Preview(screen)})),
               screen);
        const ProtectedArea text = ScreenCheck::Bounds("card text", screen.UnderName("TutorialText"));
        Report(where, screen.Covering("Got it button", screen.UnderName("GotItButton"), {text}), screen);
        CheckBannerBand(where, screen, {ScreenCheck::Bounds("tutorial card", card)});
        // The card keeps the level's title and coins in sight.
        Report(where, screen.Covering("tutorial card", card, {ScreenCheck::Bounds("top bar", screen.UnderName("TopPanel"))}),
               screen);
        CheckCommon(where, screen);
        ++_cardsChecked;
    }

    // A praise or the win ribbon while it shows: the rows stay in sight, and during play the
    // tiles too.
    // restingRows: the rows where they stood when the level was won; a row that has left its
    // place (the win lets the rows fall) is no longer read.
    void CheckRibbon(const std::string& where, bool won, const std::vector<ProtectedArea>& restingRows = {}) {
        const ScreenCheck screen = ScreenCheck::Capture();
        std::vector<const DrawnItem*> ribbon = screen.Under([](const engine::GameObject& object) {
            return object.GetComponent<ExpressionView>() != nullptr || object.GetComponent<HandGesturesView>() != nullptr;
        });
        if (ribbon.empty()) return;
        std::vector<ProtectedArea> rows;
        for (ProtectedArea& row : Rows(screen)) {
            const bool resting = std::any_of(restingRows.begin(), restingRows.end(), [&row](const ProtectedArea& rest) {
                return rest.name == row.name && std::abs(rest.box.top - row.box.top) < 2.0f &&
                       std::abs(rest.box.Height() - row.box.Height()) < 2.0f;
            });
            if (!won || resting) rows.push_back(std::move(row));
        }
        Report(where, screen.Covering(won ? "win ribbon" : "praise ribbon", ribbon, won ? rows : Join({rows, Tiles(screen)})),
               screen);
        CheckBannerBand(where, screen, {ScreenCheck::Bounds(won ? "win ribbon" : "praise ribbon", ribbon)});
        CheckCommon(where, screen);
        ++_ribbonsChecked;
    }

    void CheckNotice(const std::string& where) {
        const ScreenCheck screen = ScreenCheck::Capture();
        const auto notice = screen.UnderName("NoThreeLetterNotification");
        if (notice.empty()) return;
        Report(where, screen.Covering("no-3-letter notice", notice, Join({Preview(screen), Rows(screen), Tiles(screen)})),
               screen);
        Report(where, screen.Dimmed("no-3-letter notice", notice), screen);
    }

    // Neighbouring answer slots of a row keep a visible gap between them.
    void CheckSlotGaps(const std::string& where) {
        const ScreenCheck screen = ScreenCheck::Capture();
        std::vector<std::string> faults;
        for (TargetWord* row : engine::Scene::FindObjectsOfType<TargetWord>(false)) {
            std::vector<testsupport::ScreenBox> plates;
            for (TargetWordLetter* slot : row->GetGameObject().GetComponentsInChildren<TargetWordLetter>(false)) {
                engine::Component* plate = slot->GetGameObject().GetComponent<engine::ui::SpriteRenderer>();
                for (const DrawnItem& item : screen.Items()) {
                    if (item.source == plate) plates.push_back(item.box);
                }
            }
            std::sort(plates.begin(), plates.end(), [](const auto& a, const auto& b) { return a.left < b.left; });
            for (size_t i = 1; i < plates.size(); ++i) {
                // What a window shows: edges land on whole pixels.
                const float gap = std::round(plates[i].left) - std::round(plates[i - 1].right);
                if (gap < 1.0f) {
                    faults.push_back(fmt::format("answer slots of {} run together ({:.1f} px apart)",
                                                 ScreenCheck::PathOf(row->GetGameObject()),
                                                 plates[i].left - plates[i - 1].right));
                    break;
                }
            }
        }
        Report(where, faults, screen);
    }

    // The level's top bar runs across the window, as the menu's does, whatever the phone's shape.
    void CheckTopBarSpansTheWindow(const std::string& where) {
        const ScreenCheck screen = ScreenCheck::Capture();
        const ProtectedArea bar = ScreenCheck::Bounds("top bar", screen.UnderName("TopPanel"));
        if (!bar.box.valid) return;
        if (bar.box.Width() < 0.9f * screen.Width()) {
            Report(where, {fmt::format("the top bar {} is narrower than the window", bar.box.ToString())}, screen);
        }
    }

    // ---- playing ----

    static engine::Vector2 ToScreen(engine::Vector3 world) {
        return engine::ui::RectTransformUtility::WorldToScreenPoint(engine::ui::Camera::Main(), world);
    }

    void Drag(GameplayScope& scope, const WordPath& path, const std::function<void()>& eachFrame = {}) {
        const GridManager& grid = scope.GetGridManager();
        std::vector<engine::Vector2> points;
        for (const Vorel2Int& cell : path) {
            WordLetter* letter = nullptr;
            ASSERT_TRUE(grid.TryGetWordLetterAtCell(cell, letter));
            points.push_back(ToScreen(grid.GetLetterWorldPosition(*letter)));
        }
        _backend->PointerDown(points.front());
        for (size_t i = 1; i < points.size(); ++i) {
            _backend->NextFrame();
            _backend->PointerMove(points[i]);
        }
        _backend->NextFrame();
        _backend->PointerUp(points.back());
        for (int i = 0; i < 200 && _backend->PendingFrames() > 0; ++i) {
            _loop->Step();
            if (eachFrame) eachFrame();
        }
    }

    static bool Live(const GridManager& grid, Vorel2Int cell) {
        WordLetter* letter = nullptr;
        return grid.TryGetWordLetterAtCell(cell, letter) && letter->IsLive() && letter->Cell()->IsActive();
    }

    static std::pair<std::u16string, WordPath> NextPlayableWord(GameplayScope& scope) {
        const GridManager& grid = scope.GetGridManager();
        const WordPathService& paths = scope.GetWordPathService();
        const auto* tutorial = scope.GetDependencyInjector().GetDependency<TutorialManager>();
        if (tutorial->IsForcedCollectionActive()) {
            std::vector<WordLetter*> letters;
            WordPath cells;
            if (grid.TryGetTutorialWordPathLetters(tutorial->AllowedWord(), letters)) {
                for (const WordLetter* letter : letters) cells.push_back(letter->Cell()->Index());
                return {tutorial->AllowedWord(), cells};
            }
        }
        const WordPathSearchResult* result = paths.CurrentResult();
        if (result == nullptr) return {};
        for (const std::u16string& word : scope.GetObjectiveService().PendingTargetWords()) {
            for (const WordPath& path : result->GetPaths(word)) {
                bool live = !path.empty() && !paths.IsPathBlocked(&path);
                for (const Vorel2Int& cell : path) live = live && Live(grid, cell);
                if (live) return {word, path};
            }
        }
        return {};
    }

    // A path over live tiles that spells the word, found by walking neighbours.
    static bool FindPath(const GridManager& grid, const std::u16string& word, WordPath& path) {
        const WordGrid* board = grid.Grid();
        std::function<bool(Vorel2Int, size_t)> walk = [&](Vorel2Int cell, size_t index) {
            WordLetter* letter = nullptr;
            if (!grid.TryGetWordLetterAtCell(cell, letter) || !letter->IsLive() || !letter->Cell()->IsActive()) return false;
            if (letter->Letter() != word[index]) return false;
            if (std::find(path.begin(), path.end(), cell) != path.end()) return false;
            path.push_back(cell);
            if (index + 1 == word.size()) return true;
            for (const Vorel2Int step : {Vorel2Int{1, 0}, Vorel2Int{-1, 0}, Vorel2Int{0, 1}, Vorel2Int{0, -1}}) {
                if (walk({cell.X + step.X, cell.Y + step.Y}, index + 1)) return true;
            }
            path.pop_back();
            return false;
        };
        for (int y = 0; y < board->CellRows(); ++y) {
            for (int x = 0; x < board->CellColumns(); ++x) {
                path.clear();
                if (walk({x, y}, 0)) return true;
            }
        }
        path.clear();
        return false;
    }

    void Tap(engine::Vector2 point) {
        _backend->Tap(point);
        StepUntil([&] { return _backend->PendingFrames() == 0; }, 10);
    }
    static engine::Vector2 ScreenPointOf(engine::GameObject& object) {
        auto& rect = dynamic_cast<engine::ui::RectTransform&>(object.GetTransform());
        engine::ui::Canvas::ForceUpdateCanvases();
        const auto corners = rect.GetWorldCorners();
        const engine::Vector3 middle{(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f,
                                     (corners[0].z + corners[2].z) / 2.0f};
        engine::ui::Canvas* canvas = engine::ui::Canvas::FindFor(object);
        return engine::ui::RectTransformUtility::WorldToScreenPoint(
            canvas != nullptr ? canvas->RootCanvas().EventCamera() : nullptr, middle);
    }

    // Every tutorial card that shows is checked once it has settled, and dismissed when it waits
    // for its "Got it".
    void ReadTutorialCards(const std::string& where) {
        for (int i = 0; i < 4; ++i) {
            Steps(40);  // the card's entrance
            TutorialPopupController* card = TutorialCard();
            if (card == nullptr) return;
            const TutorialPopupOpenData* data = card->GetTutorialOpenData();
            const int step = data != nullptr ? static_cast<int>(data->Step) * 10 + data->ForcedWordIndex : -1;
            if (!_cardsSeen.insert({where, step}).second && i > 0) return;
            CheckTutorialCard(fmt::format("{}, tutorial card {}", where, step));
            VorelButton* gotIt = card->GetTutorialPopup()->GetGotItButton();
            if (gotIt == nullptr || !gotIt->GetGameObject().ActiveInHierarchy()) return;
            const TutorialPopupStep before = data != nullptr ? data->Step : TutorialPopupStep::ForcedSwipeWord;
            Tap(ScreenPointOf(gotIt->GetGameObject()));
            // Got it ends its step: the card goes, or shows the step that follows.
            StepUntil(
                [&] {
                    TutorialPopupController* now = TutorialCard();
                    return now == nullptr || now->GetTutorialOpenData() == nullptr || now->GetTutorialOpenData()->Step != before;
                },
                120);
        }
    }

    // Plays the level word by word, checking what shows on the way, until the menu is back.
    void WinLevel(int level) {
        const std::string where = fmt::format("level {}", level);
        bool extraPlayed = false;
        for (int played = 0; Gameplay() != nullptr && !Gameplay()->GetGameManager().IsLevelWon(); ++played) {
            ASSERT_LT(played, 20) << where << ": the level is not being won";
            ASSERT_NO_FATAL_FAILURE(ReadTutorialCards(where));
            ASSERT_TRUE(StepUntil([] { return !InputLock::GameplayInputLock().IsLocked(); }, 900)) << where << ": board locked";
            GameplayScope& scope = *Gameplay();
            CheckNotice(where + ", start");
            if (played == 0) {
                CheckSlotGaps(where);
                CheckTopBarSpansTheWindow(where);
            }
            if (!extraPlayed && !Tutorials()->IsForcedCollectionActive() && TutorialCard() == nullptr) {
                extraPlayed = true;
                PlayExtraWord(scope, where);
            }
            const auto [word, path] = NextPlayableWord(scope);
            ASSERT_FALSE(path.empty()) << where << ": nothing playable";
            const std::string move = where + ", " + engine::text::Utf16ToUtf8(word);
            Drag(scope, path);
            WatchMove(move);
        }
        // The win: its ribbon, then the way back to the menu.
        const std::vector<ProtectedArea> restingRows = Rows(ScreenCheck::Capture());
        for (int i = 0; i < 600 && !MenuReady(); ++i) {
            _loop->Step();
            if (i % 4 == 0) {
                CheckRibbon(where + ", win", true, restingRows);
                const ScreenCheck screen = ScreenCheck::Capture();
                Report(where + ", win", screen.OversizedEffects(FULL_SCREEN_EFFECTS), screen);
            }
        }
        ASSERT_TRUE(StepUntil([&] { return MenuReady(); })) << where << ": the won level never returned to the menu";
        // The level-completed screen's entrance keeps its titles on the screen; then the screen
        // once it has played.
        StepUntil(
            [&] {
                const ScreenCheck screen = ScreenCheck::Capture();
                Report(where + ", level-completed entrance", screen.OffScreenText(), screen);
                return MenuOffersPlay();
            },
            900);
        CheckCommon(where + ", level-completed screen", ScreenCheck::Capture());
    }

    // The frames after a move: praise, effects and notices.
    void WatchMove(const std::string& where) {
        for (int i = 0; i < 600; ++i) {
            GameplayScope* scope = Gameplay();
            if (scope == nullptr || scope->GetGameManager().IsLevelWon()) return;
            if (scope->GetCollectManager().HeldCollectLockCount() == 0 && i > 90) return;
            _loop->Step();
            if (i % 3 != 0) continue;
            const ScreenCheck screen = ScreenCheck::Capture();
            Report(where, screen.OversizedEffects(FULL_SCREEN_EFFECTS), screen);
            if (i % 12 == 0) CheckRibbon(where + ", praise", false);
            CheckNotice(where);
        }
    }

    // One extra word when the board holds one: its flight and its spark.
    void PlayExtraWord(GameplayScope& scope, const std::string& where) {
        const LevelData* level = scope.GetGameManager().CurrentLevelData();
        if (level == nullptr || !level->ExtraWords.has_value()) return;
        for (const auto& extra : *level->ExtraWords) {
            WordPath path;
            if (!FindPath(scope.GetGridManager(), extra.Word, path)) continue;
            const std::string move = where + ", extra " + engine::text::Utf16ToUtf8(extra.Word);
            Drag(scope, path, [&] {
                const ScreenCheck screen = ScreenCheck::Capture();
                Report(move, screen.OversizedEffects(FULL_SCREEN_EFFECTS), screen);
            });
            WatchMove(move);
            return;
        }
    }

    void TapPlay() {
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << "the menu's way on never took taps";
        Tap(ScreenPointOf(*Menu()->GetPlayOnButtonObject()));
    }

    std::filesystem::path _dir;
    std::unique_ptr<engine::platform::HeadlessBackend> _backend;
    std::unique_ptr<engine::FrameLoop> _loop;
    ApplicationScope* _app = nullptr;
    std::vector<std::string> _errors;
    std::set<std::string> _reported;
    std::set<std::pair<std::string, int>> _cardsSeen;
    int _cardsChecked = 0;
    int _ribbonsChecked = 0;
};

TEST_P(ScreenE2ETest, TheLoadingScreenHasItsBackgroundBarAndWholeWordsAndNoMenuShowsThrough) {
    Boot();
    bool sawLoading = false;
    for (int frame = 0; frame < 4000 && !LevelRunning(); ++frame) {
        _loop->Step();
        const ScreenCheck screen = ScreenCheck::Capture();
        const auto loading = screen.UnderName("LoadingScreen");
        const auto menu = screen.Under([](const engine::GameObject& object) { return object.Name() == MainPanel::VIEW_NAME; });
        if (!loading.empty()) {
            sawLoading = true;
            CheckCommon(fmt::format("loading frame {}", frame), screen);
            const ProtectedArea background = ScreenCheck::Bounds("background", screen.UnderName("LoadingBackground"));
            EXPECT_TRUE(background.box.valid && background.box.Area() >= 0.99f * screen.Width() * screen.Height())
                << "the loading screen has no background\n"
                << screen.Listing();
            EXPECT_FALSE(screen.UnderName("LoadingBarFill").empty() && frame > 5) << "the loading bar draws no fill\n"
                                                                                  << screen.Listing();
        }
        // A first launch goes straight into level 1: the menu never shows on the way (drawn
        // behind the loading screen's background is out of sight).
        const ProtectedArea cover = ScreenCheck::Bounds("loading background", screen.UnderName("LoadingBackground"));
        bool menuSeen = false;
        for (const DrawnItem* item : menu) {
            const bool hidden =
                cover.box.valid && cover.drawnAt > item->index && cover.box.Area() >= 0.99f * screen.Width() * screen.Height();
            menuSeen = menuSeen || (!hidden && item->maxAlpha > 0.05f);
        }
        EXPECT_FALSE(menuSeen) << "frame " << frame << ": the main menu shows before level 1\n" << screen.Listing();
        if (menuSeen) break;
    }
    EXPECT_TRUE(sawLoading) << "the loading screen was never drawn";
    ASSERT_TRUE(LevelRunning());
    Steps(2);
    EXPECT_TRUE(ScreenCheck::Capture().UnderName("LoadingScreen").empty()) << "the loading screen stays over level 1";
}

TEST_P(ScreenE2ETest, TheFirstLevelsKeepTheirTilesAndRowsInSight) {
    constexpr int LAST_LEVEL = 21;
    Boot();
    for (int level = 1; level <= LAST_LEVEL; ++level) {
        ASSERT_TRUE(StepUntil([&] { return LevelRunning() || MenuOffersPlay(); }))
            << "level " << level << ": no level and no way on";
        if (!LevelRunning()) {
            ASSERT_NO_FATAL_FAILURE(TapPlay());
        }
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "level " << level << " did not open";
        ASSERT_EQ(Gameplay()->CurrentLevelIndex(), level);
        ASSERT_NO_FATAL_FAILURE(WinLevel(level));
    }
    EXPECT_GT(_cardsChecked, 5) << "the tutorial cards were not seen";
    EXPECT_GT(_ribbonsChecked, 0) << "no ribbon was seen";
}

// A Russian phone bought abroad: the country's language differs from the device's. The first
// launch asks in the language panel, whose texts fit, and then opens level 1 in Russian, whose
// cards keep their button off their text.
TEST_P(ScreenE2ETest, AFirstLaunchOnARussianPhoneAbroadAsksTheLanguageAndReachesLevelOneInRussian) {
    Boot([] {
        engine::DeviceRecord device = engine::Device::Current();
        device.language = "Russian";
        device.languageCode = "ru";
        device.country = "US";
        engine::Device::Override(device);
    });
    ASSERT_TRUE(StepUntil([&] { return Languages() != nullptr && Languages()->IsOpen() && !_app->IsSceneOpening(); }))
        << "the first launch did not ask for the language";
    Steps(5);
    CheckPanel("first-launch language panel", "Card");
    LanguagePanel& panel = *Languages()->GetLanguagePanel();
    EXPECT_EQ(panel.PendingSelectedLanguage(), SystemLanguage::Russian);
    Tap(ScreenPointOf(panel.GetApplyButton()->GetGameObject()));
    ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the first launch stopped before level 1";
    EXPECT_EQ(LocalizationSystem::GetSelectedLanguage(), SystemLanguage::Russian);
    EXPECT_TRUE(LocalizationSystem::HasUserSelectedLanguage()) << "no language was stored";
    ASSERT_NE(Tutorials(), nullptr);
    for (int level = 1; level <= 2; ++level) {
        if (MenuReady()) {
            ASSERT_NO_FATAL_FAILURE(TapPlay());
        }
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "level " << level << " did not open";
        ASSERT_NO_FATAL_FAILURE(WinLevel(level));
    }
    EXPECT_GT(_cardsChecked, 1);
}

// The wheel at rest, turning and on its result, and the daily result page, in the four
// longest-reading languages: whole words that fit, every button with something to do, the
// wheel and the page on the screen.
TEST_P(ScreenE2ETest, TheWheelAndTheDailyResultFitInEveryLanguageChecked) {
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        StopGame();
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 10);
            // Each language's run is the wheel's first show of a day.
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::FORTUNE_WHEEL_DATE_KEY), 0);
        });
        auto wheelOpen = [this] {
            auto* ui = _app != nullptr ? _app->GetDependencyInjector().GetDependency<UIManager>() : nullptr;
            auto* wheel = ui != nullptr ? ui->GetScreen<FortuneWheelPanelController>() : nullptr;
            return wheel != nullptr && wheel->IsOpen() && !_app->IsSceneOpening() ? wheel : nullptr;
        };
        // Past the wheel's first level the menu opens it by itself once a day.
        ASSERT_TRUE(StepUntil([&] { return wheelOpen() != nullptr; })) << name << ": the wheel did not open itself";
        FortuneWheelPanelController& wheel = *wheelOpen();
        Steps(30);
        CheckWheel(name + " wheel");
        Tap(ScreenPointOf(wheel.GetFortuneWheelPanel()->GetSpinButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return wheel.GetFortuneWheelPanel()->IsSpinAnimating(); }, 60)) << name << ": no spin";
        Steps(60);
        CheckWheel(name + " wheel turning");
        ASSERT_TRUE(StepUntil([&] { return wheel.GetFortuneWheelPanel()->IsCollecting(); }, 900)) << name << ": no landing";
        Steps(100);
        CheckWheel(name + " wheel result");
        ASSERT_TRUE(StepUntil([&] { return !wheel.GetFortuneWheelPanel()->IsSpinInputLocked(); }, 600));
        Tap(ScreenPointOf(wheel.GetFortuneWheelPanel()->GetCloseButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !wheel.IsOpen(); }, 120)) << name << ": the wheel did not close";

        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        DailyPuzzleCompletedPanelOpenData data;
        data.GamesPlayed = 12;
        data.DiamondCount = 31;
        data.EarnedGemCount = 4;
        data.MaxGemCount = 5;
        data.GemEarnedFlagsInOrder = {true, true, false, true, true};
        data.CurrentStreak = 3;
        data.MaxStreak = 9;
        ASSERT_TRUE(StepUntil([&] { return !InputLock::MainMenuInputLock().IsLocked(); }, 300));
        ui->HideMainPanel([ui, data] { ui->ShowDailyPuzzleCompletedPanel(data); });
        auto* result = ui->GetScreen<DailyPuzzleCompletedPanelController>();
        ASSERT_TRUE(StepUntil([&] { return result->IsOpen(); }, 120)) << name << ": the result page did not open";
        Steps(150);
        const ScreenCheck screen = ScreenCheck::Capture();
        for (const char* part : {"DescriptionPanel", "StatsPanel", "ResultPanel", "ProgressPanel", "SharePanel", "ButtonPanel"}) {
            ExpectOnScreen(name + " daily result", part, screen);
        }
        CheckCommon(name + " daily result", screen);
        Tap(ScreenPointOf(result->GetDailyPuzzleCompletedPanel()->GetContinueButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !result->IsOpen(); }, 120)) << name << ": continue did not close the page";
    }
}

// The settings, the language panel and its list of every language in the four longest-reading
// languages: whole words that fit, every button with something to do, the card on the screen.
TEST_P(ScreenE2ETest, TheSettingsAndLanguagePanelsFitInEveryLanguageChecked) {
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        StopGame();
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 3);
        });
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* settings = ui->GetScreen<SettingsPanelController>();
        Tap(ScreenPointOf(ui->GetMainPanelController()->GetMainPanel()->GetSettingsButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return settings->IsShown(); }, 60)) << name << ": the settings did not open";
        Steps(5);
        CheckPanel(name + " settings", "Card");
        Tap(ScreenPointOf(settings->GetSettingsPanel()->GetLanguageButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return Languages()->IsOpen(); }, 60)) << name << ": the language panel did not open";
        Steps(5);
        CheckPanel(name + " language panel", "Card");
        Tap(ScreenPointOf(Languages()->GetLanguagePanel()->GetOtherLanguagesButton()->GetGameObject()));
        Steps(10);
        CheckPanel(name + " list of languages", "Card");
    }
}

// The development build's debug panel over the menu (in the four longest-reading languages of
// the game under it) and over a level: every row in turn scrolled into view keeps whole words in
// its boxes, readable colours and rounded boxes, and the sheet covers the window.
TEST_P(ScreenE2ETest, TheDebugPanelFitsOverTheMenuAndALevel) {
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    const auto checkPanel = [this](const std::string& where) {
        ASSERT_TRUE(services::DebugPanel::IsOpen());
        auto* overlay =
            engine::GameObject::Find(services::DebugPanelOverlay::OBJECT_NAME)->GetComponent<services::DebugPanelOverlay>();
        const std::vector<std::string> names = services::DebugPanel::OptionNames();
        for (size_t i = 0; i < names.size(); i += 6) {
            overlay->ScrollTo(names[i]);
            Steps(3);
            CheckPanel(where + " at " + names[i], "DebugPanelSheet");
            const ScreenCheck screen = ScreenCheck::Capture();
            const ProtectedArea row = ScreenCheck::Bounds(names[i], screen.UnderName(names[i]));
            EXPECT_TRUE(row.box.valid) << where << ": the row " << names[i] << " is not in view";
            const ProtectedArea sheet = ScreenCheck::Bounds("sheet", screen.UnderName("DebugPanelSheet"));
            EXPECT_GE(sheet.box.Area(), 0.99f * screen.Width() * screen.Height()) << where << ": the game shows beside the sheet";
        }
        const ProtectedArea close = ScreenCheck::Bounds("close", ScreenCheck::Capture().UnderName("CloseButton"));
        EXPECT_TRUE(close.box.valid) << where << ": no close button";
    };
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
            engine::Scene::Clear();
        }
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 3);
        });
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        services::DebugPanel::Open();
        Steps(3);
        ASSERT_NO_FATAL_FAILURE(checkPanel(name + " debug panel over the menu"));
        services::DebugPanel::Close();
        if (language != SystemLanguage::English) continue;
        Steps(2);
        ASSERT_NO_FATAL_FAILURE(TapPlay());
        ASSERT_TRUE(StepUntil([&] { return LevelRunning(); })) << "the level did not open";
        services::DebugPanel::Open();
        Steps(3);
        ASSERT_NO_FATAL_FAILURE(checkPanel("debug panel over a level"));
        services::DebugPanel::Close();
    }
}

// The saga road in the four longest-reading languages: opened from the menu's tile, while a won
// step animates (node, road, badge, coins), at rest, and at the end of a road whose postcard
// waits; whole words that fit, every button with something to do, nothing square, texts that read.
TEST_P(ScreenE2ETest, TheSagaRoadFitsInEveryLanguageChecked) {
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
            engine::Scene::Clear();
        }
        // A road of 8 steps that began yesterday, its first step paying coins; the dash is off and
        // the wheel and the ad removal wait to be asked for, so their popups keep out of the way;
        // every tutorial has been seen.
        ASSERT_TRUE(engine::io::Files::WriteAllText(
            _dir / "remote_config.json",
            fmt::format(
                R"({{"daily_dash_data":{{"is_active":false,"first_level":25,"rewards":[]}},)"
                R"("fortune_wheel_data":{{"is_active":true,"start_level":5,"free_spin_count":1,"rewarded_spin_count":5,"force_show":false,"slices":"C:10,C:5,C:25,C:5,C:50,C:5","weights":"C:100","divider":"C:10","slice_reward_multiplier":2}},"no_ads_force_show":false,)"
                R"("saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,)"
                R"("combo_active":false,"feature_start_date":"{0}","postcard_ids":[1],"road_step_count":8,)"
                R"("road_rewards":[{{"step_index":0,"item_type":1,"value":25}},{{"step_index":1,"item_type":4,"value":1}},)"
                R"({{"step_index":7,"item_type":5,"value":2}}]}}}})",
                SagaJourneyService::FormatDate(engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic() - 86400)))));
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            namespace Keys = PlayerConfigKeyConstants;
            const auto set = [](int key, int value) { engine::io::Prefs::SetInt("c_" + std::to_string(key), value); };
            set(Keys::GAMEPLAY_TUTORIAL_STEP_KEY, 3);
            set(Keys::CURRENT_LEVEL_KEY, 30);
            for (const int key : {Keys::HINT_BOOSTER_TUTORIAL_PHASE_KEY, Keys::FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY,
                                  Keys::BACKWARD_WORD_TUTORIAL_PHASE_KEY, Keys::SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY,
                                  Keys::CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY, Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY})
                set(key, 2);
            set(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 3);
            set(Keys::LEADERBOARD_TUTORIAL_STEP_KEY, 3);
        });
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* saga = _app->GetDependencyInjector().GetDependency<SagaJourneyService>();
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        SagaJourneyMenuView& tile = *ui->GetMainPanelController()->GetMainPanel()->GetSagaJourneyMenuView();
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay() && tile.IsVisible() && !ui->IsAnyPopupOpen(); }))
            << name << ": the saga tile never showed";
        // A won step the road has not shown yet.
        auto* data = _app->GetOwnedDataScope();
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, 1);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY, 0);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_REWARD_STEP_KEY, 1);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY, 0);
        auto* road = ui->GetScreen<SagaJourneyPanelController>();
        Tap(ScreenPointOf(tile.GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return road->IsOpen(); }, 120)) << name << ": the tile did not open the road";
        bool animated = false;
        ASSERT_TRUE(StepUntil(
            [&] {
                if (road->IsAnimationInputLocked()) {
                    animated = true;
                    CheckCommon(name + " saga road, a step animating", ScreenCheck::Capture());
                }
                return animated && !road->IsAnimationInputLocked();
            },
            600))
            << name << ": the won step did not animate";
        CheckPanel(name + " saga road", "SagaJourneyRoadScrollView");
        // The road's end: every step won, the postcard waiting on the road.
        ui->CloseSagaJourneyPanel();
        ASSERT_TRUE(StepUntil([&] { return !road->IsOpen(); }, 60));
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY, 8);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY, 8);
        data->UpdatePlayerConfig(PlayerConfigKeyConstants::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY, 1);
        ASSERT_EQ(saga->PendingPostcardId(), 1);
        ui->ShowSagaJourneyPanel("MainPanelController");
        ASSERT_TRUE(StepUntil(
            [&] { return road->IsOpen() && road->GetSagaJourneyPanel()->GetRoadScrollView()->GetRoadAlpha() == 1.0f; }, 120));
        Steps(10);
        CheckPanel(name + " saga road's end", "SagaJourneyRoadScrollView");
        ui->CloseSagaJourneyPanel();
        ASSERT_TRUE(StepUntil([&] { return !road->IsOpen(); }, 60));
    }
}

// The shop folded and unfolded, and the purchase result for each outcome, in the four
// longest-reading languages: whole words that fit, every button with something to do, the card
// on the screen.
TEST_P(ScreenE2ETest, TheShopAndThePurchaseResultsFitInEveryLanguageChecked) {
    const SystemLanguage languages[] = {SystemLanguage::English, SystemLanguage::German, SystemLanguage::Turkish,
                                        SystemLanguage::Russian};
    for (const SystemLanguage language : languages) {
        const std::string name = LocalizationSystem::ToLanguageName(language);
        if (_loop != nullptr) {
            _loop->Shutdown();
            engine::io::Prefs::Close();
            _loop.reset();
            _backend.reset();
            engine::Scene::Clear();
        }
        Boot([language] {
            LocalizationSystem::SetSelectedLanguage(language);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
            engine::io::Prefs::SetInt("c_" + std::to_string(PlayerConfigKeyConstants::CURRENT_LEVEL_KEY), 3);
            engine::net::NetworkStatus::SetSimulated(true);
        });
        ASSERT_TRUE(StepUntil([&] { return MenuOffersPlay(); })) << name << ": the menu never took taps";
        auto* ui = _app->GetDependencyInjector().GetDependency<UIManager>();
        auto* shop = dynamic_cast<ShopPopupController*>(ui->GetPopupController(ShopPopupController::VIEW_NAME));
        auto* result = dynamic_cast<ShopResultPopupController*>(ui->GetPopupController(ShopResultPopupController::VIEW_NAME));
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(result, nullptr);
        engine::GameObject* plus = ui->GetMainPanelController()->GetMainPanel()->GetCoinHolderView()->GetGameObject().FindChild(
            "PlusButtonRoot/PlusButton");
        ASSERT_NE(plus, nullptr);
        Tap(ScreenPointOf(*plus));
        ASSERT_TRUE(StepUntil([&] { return shop->IsOpen() && !shop->GetShopPopup()->IsShowAnimationRunning(); }, 120))
            << name << ": the shop did not open";
        Steps(5);
        CheckPanel(name + " shop", "ShopPopup");
        Tap(ScreenPointOf(shop->GetShopPopup()->GetMoreOffersButton()->GetGameObject()));
        Steps(5);
        CheckPanel(name + " shop unfolded", "ShopPopup");
        Tap(ScreenPointOf(shop->GetShopPopup()->GetCloseButton()->GetGameObject()));
        ASSERT_TRUE(StepUntil([&] { return !shop->IsOpen(); }, 60)) << name << ": the shop did not close";
        for (const int outcome : {1, 2, 3}) {
            ui->ShowShopResultPopup(outcome);
            ASSERT_TRUE(StepUntil([&] { return result->IsOpen(); }, 60)) << name << ": no result " << outcome;
            Steps(20);
            CheckPanel(name + " purchase result " + std::to_string(outcome), "ShopResultPopup");
            Tap(ScreenPointOf(result->GetShopResultPopup()->GetContinueButton()->GetGameObject()));
            ASSERT_TRUE(StepUntil([&] { return !result->IsOpen(); }, 60)) << name << ": the result did not close";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenE2ETest, ::testing::ValuesIn(WINDOWS),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
