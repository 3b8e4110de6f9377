// The frame's draw list over a set of gameplay states on the heaviest shipped board: built with
// the render collection's caches (canvas lookups, world transforms) it must equal, command for
// command and vertex for vertex, the list built with every cache bypassed. States move tiles,
// reparent flights, open and close a popup between frames, so a stale cache shows here.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataScope/DataScope.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Elements/WordLetterVisualController.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Services/TargetWordBoardService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/RenderSystem.h"
#include "engine/ui/SpriteRenderer.h"
#include "tests/support/BoardFixtures.h"
#include "tests/support/GameplayTestApp.h"
#include "tests/support/ScreenCheck.h"

namespace {

std::string Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return std::to_string(u);
}

// Every field a backend reads, floats by their bits; without the sources' instance numbers when
// two runs made their objects in another order.
std::string Describe(const engine::ui::DrawList& list, bool withSources = true) {
    std::ostringstream out;
    out << list.screenWidth << 'x' << list.screenHeight << ' ' << list.commands.size() << " commands\n";
    for (const auto& c : list.commands) {
        out << int(c.kind) << ' ' << c.sprite << ' ' << c.firstVertex << '+' << c.vertexCount << ' ' << c.firstIndex << '+'
            << c.indexCount << ' ' << c.firstGlyph << '+' << c.glyphCount << ' ' << Bits(c.pixelSize) << ' ' << c.fontWeight
            << ' ' << c.italic << ' ' << Bits(c.angle) << " clip " << c.clip.enabled << ' ' << Bits(c.clip.x) << ' '
            << Bits(c.clip.y) << ' ' << Bits(c.clip.width) << ' ' << Bits(c.clip.height) << ' ' << c.sortingLayer << ' '
            << c.sortingOrder << ' ' << (withSources ? c.sourceId : 0u) << '\n';
    }
    for (const auto& v : list.vertices) {
        out << Bits(v.position.x) << ',' << Bits(v.position.y) << ',' << Bits(v.uv.x) << ',' << Bits(v.uv.y) << ','
            << int(v.color.r) << ',' << int(v.color.g) << ',' << int(v.color.b) << ',' << int(v.color.a) << ' ';
    }
    out << '\n';
    for (uint32_t i : list.indices) out << i << ' ';
    out << '\n';
    for (const auto& g : list.glyphs) {
        out << uint32_t(g.codePoint) << ',' << Bits(g.origin.x) << ',' << Bits(g.origin.y) << ',' << Bits(g.scale) << ','
            << int(g.color.r) << ',' << int(g.color.g) << ',' << int(g.color.b) << ',' << int(g.color.a) << ','
            << int(g.colorBottom.r) << ',' << int(g.colorBottom.g) << ',' << int(g.colorBottom.b) << ',' << int(g.colorBottom.a)
            << ',' << Bits(g.angle) << ' ';
    }
    return out.str();
}

// The shipped board with the most cells, then the most target words.
std::unique_ptr<LevelData> HeaviestShippedLevel() {
    const std::filesystem::path folder = engine::io::Files::AssetsDir() / "Levels/english";
    std::unique_ptr<LevelData> best;
    auto weight = [](const LevelData& l) {
        return static_cast<long>(l.Width) * l.Height * 1000 +
               static_cast<long>(l.TargetWords.value_or(std::vector<WordEntry>{}).size());
    };
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto bytes = engine::io::Files::ReadAllBytes(entry.path());
        if (!bytes) continue;
        auto level = LevelCompressionUtility::ReadLevelFile(*bytes);
        if (level != nullptr &&
            (best == nullptr || weight(*level) > weight(*best) || (weight(*level) == weight(*best) && level->Id < best->Id))) {
            best = std::move(level);
        }
    }
    return best;
}

class DrawListStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_drawlist_states_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        ASSERT_TRUE(_app->IsStarted());
        _app->App().GetDataScope()->SetCurrentLevel(30);
        _scope = &_app->CreateGameplayScope(GameMode::Campaign);
    }
    void TearDown() override {
        engine::GameObject::SetCachesEnabled(true);
        _app.reset();
        std::filesystem::remove_all(_dir);
    }

    // The list the last frame built (caches on) against one rebuilt with every cache bypassed.
    void ExpectSameAsUncached(const std::string& state) {
        const std::string cached = Describe(engine::ui::RenderSystem::CurrentDrawList());
        engine::GameObject::SetCachesEnabled(false);
        engine::ui::RenderSystem::BuildFrame();
        const std::string plain = Describe(engine::ui::RenderSystem::CurrentDrawList());
        engine::GameObject::SetCachesEnabled(true);
        EXPECT_GT(engine::ui::RenderSystem::CurrentDrawList().commands.size(), 10u) << state;
        EXPECT_TRUE(cached == plain) << state << ": the cached draw list differs";
        // A second cached build after the plain one gives the same list again.
        engine::ui::RenderSystem::BuildFrame();
        EXPECT_TRUE(Describe(engine::ui::RenderSystem::CurrentDrawList()) == plain) << state;
    }

    std::vector<WordLetter*> PathOf(const std::u16string& word) {
        std::vector<WordLetter*> letters;
        const auto paths = _scope->GetWordPathService().CurrentResult()->GetPaths(word);
        if (paths.empty()) return letters;
        for (const Vorel2Int& cell : paths.front()) letters.push_back(_app->Tile(cell.X, cell.Y));
        return letters;
    }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
    GameplayScope* _scope = nullptr;
};

TEST_F(DrawListStatesTest, CachedCollectionDrawsExactlyWhatTheUncachedOneDraws) {
    const auto level = HeaviestShippedLevel();
    ASSERT_NE(level, nullptr);
    _scope->GetGameManager().StartGame(30, *level, nullptr, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
    _app->Steps(2);
    ExpectSameAsUncached("first frames of the level");
    _app->Steps(60);
    ExpectSameAsUncached("board settled");

    const auto& words = *level->TargetWords;
    ASSERT_GE(words.size(), 2u);
    // Half a drag: the path shows, the finger rests on a tile.
    const auto first = PathOf(words[0].Word);
    ASSERT_FALSE(first.empty());
    std::vector<engine::Vector2> points;
    for (const WordLetter* letter : first) points.push_back(_app->LetterScreenPosition(*letter));
    _app->DragThrough(points, false);
    ExpectSameAsUncached("mid drag");
    _app->Backend().PointerUp(points.back());
    _app->Steps(1);
    ExpectSameAsUncached("word released, letters start flying");
    for (int i = 0; i < 6; ++i) {
        _app->Steps(5);
        ExpectSameAsUncached("letters in flight, frame group " + std::to_string(i));
    }
    _app->Steps(120);
    ExpectSameAsUncached("after the first word");

    const auto second = PathOf(words[1].Word);
    if (!second.empty()) {
        _app->DragLetters(second);
        _app->Steps(3);
        ExpectSameAsUncached("second word collecting");
    }
    _app->Steps(240);
    ExpectSameAsUncached("settled after two words");
}

// A board larger than one share of views taken ahead (121 tiles, a hole and a short row), started
// in a fresh scene with its views taken ahead and without: the frames while they are taken draw
// nothing of them, and from the level's start on every frame of the fade-in draws the same.
TEST_F(DrawListStatesTest, ABoardWhoseViewsWereTakenAheadDrawsEveryFrameAsOneBuiltAtOnce) {
    const LevelData level = LargeLevelWithHole();
    ASSERT_GT(11 * 12 - 6, GridManager::BOARD_VIEWS_PER_FRAME);

    auto play = [&](bool ahead) {
        _scope = nullptr;
        _app.reset();
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        _app->App().GetDataScope()->SetCurrentLevel(30);
        _scope = &_app->CreateGameplayScope(GameMode::Campaign);
        _app->Steps(2);
        GridManager& grid = _scope->GetGridManager();
        std::vector<std::string> frames;
        if (ahead) {
            // Views taken and given back before the level starts leave nothing under the grid.
            grid.BeginBoardViews(level);
            EXPECT_TRUE(grid.StepBoardViews());
            grid.ReturnBoardObjects();
            const engine::GameObject* gridObject = engine::GameObject::Find(GridManager::GRID_OBJECT_NAME);
            EXPECT_TRUE(gridObject == nullptr || gridObject->ChildCount() == 0);
            EXPECT_FALSE(grid.AreBoardViewsPending());
            grid.BeginBoardViews(level);
            while (grid.StepBoardViews()) {
                _app->Steps(1);
                frames.push_back(Describe(engine::ui::RenderSystem::CurrentDrawList(), false));
            }
        } else {
            for (int i = 0; i < 2; ++i) {
                _app->Steps(1);
                frames.push_back(Describe(engine::ui::RenderSystem::CurrentDrawList(), false));
            }
        }
        _scope->GetGameManager().StartGame(30, level, nullptr, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
        for (int i = 0; i < 40; ++i) {
            _app->Steps(1);
            frames.push_back(Describe(engine::ui::RenderSystem::CurrentDrawList(), false));
        }
        EXPECT_EQ(_app->Tile(5, 4), nullptr);
        EXPECT_NE(_app->Tile(6, 9), nullptr);
        EXPECT_EQ(_app->Tile(7, 9), nullptr);
        return frames;
    };
    const std::vector<std::string> atOnce = play(false);
    const std::vector<std::string> ahead = play(true);
    ASSERT_EQ(ahead.size(), atOnce.size()) << "views taken in another number of frames";
    // The first two frames: nothing of the board shows while its views are taken.
    for (size_t i = 0; i < ahead.size(); ++i) EXPECT_TRUE(ahead[i] == atOnce[i]) << "frame " << i << " differs";
}

// The frame that builds a board draws nothing of it (its parts are clear and their fade waits a
// frame); every tile and row shows from the next frame on and has fully faded in as one begun
// then would.
TEST_F(DrawListStatesTest, TheFrameThatBuildsTheBoardDrawsNoneOfItAndTheNextDrawsAllOfIt) {
    const LevelData level = MakeLevel({u"CAT", u"ODE"}, {u"CAT", u"DOC", u"ODE"});
    _app->Steps(2);
    _scope->GetGameManager().StartGame(30, level, nullptr, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
    auto drawnUnder = [](const char* name) { return testsupport::ScreenCheck::Capture().UnderName(name).size(); };
    _app->Steps(1);
    EXPECT_EQ(drawnUnder(GridManager::GRID_OBJECT_NAME), 0u) << "the building frame draws the board";
    EXPECT_EQ(drawnUnder(TargetWordBoardService::TARGET_WORDS_CONTEXT_NAME), 0u);
    _app->Steps(1);
    EXPECT_GT(drawnUnder(GridManager::GRID_OBJECT_NAME), 0u) << "the board does not show the frame after";
    EXPECT_GT(drawnUnder(TargetWordBoardService::TARGET_WORDS_CONTEXT_NAME), 0u);
    auto alpha = [this] { return _app->Tile(0, 0)->GetVisualController()->GetParts().BaseSpriteRenderer->GetColor().a; };
    EXPECT_GT(alpha(), 0.0f);
    _app->Steps(static_cast<int>(WordLetterVisualController::FadeDuration(false) * 60.0f));
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_EQ(testsupport::ScreenCheck::Capture().AreasOf<WordLetterVisualController>("tile").size(), 6u);
}

}  // namespace
