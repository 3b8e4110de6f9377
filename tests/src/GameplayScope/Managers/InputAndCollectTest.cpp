// Touches and the judgement of a move on the real gameplay scope: curtains and the touch targets
// above the board, the haptic of each touch event, a release lost to a lock, and how praise,
// combo and streak follow the session kind.
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Dictionary/WordDefinitionService.h"
#include "ApplicationScope/Managers/DailyPuzzleManager.h"
#include "ApplicationScope/Managers/HapticConstants.h"
#include "ApplicationScope/SagaJourney/SagaJourneyManager.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UIManager.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "GameplayScope/Animations/TargetWord.h"
#include "GameplayScope/Animations/TargetWordLetter.h"
#include "GameplayScope/Board/Elements/WordLetter.h"
#include "GameplayScope/Board/Obstacles/CurtainObstacleData.h"
#include "GameplayScope/GameplayScope.h"
#include "GameplayScope/Managers/CollectManager.h"
#include "GameplayScope/Managers/ComboManager.h"
#include "GameplayScope/Managers/GameManager.h"
#include "GameplayScope/Managers/GridManager.h"
#include "GameplayScope/Managers/InputManager.h"
#include "GameplayScope/Services/ITargetWordService.h"
#include "GameplayScope/Services/ObjectiveService.h"
#include "GameplayScope/Services/WordPathService.h"
#include "GameplayScope/UI/Expressions/ExpressionManager.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopup.h"
#include "GameplayScope/UI/InGameDictionaryPopup/InGameDictionaryPopupController.h"
#include "GameplayScope/UI/InGamePanel/InGamePanel.h"
#include "GameplayScope/UI/InGamePanel/InGamePanelController.h"
#include "engine/audio/Haptics.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "support/ScopedOverride.h"
#include "tests/support/GameplayTestApp.h"

namespace {

LevelData MakeLevel(int width, int height, std::u16string letters, std::vector<std::u16string> targets) {
    return testsupport::MakeBoardLevel(width, height, std::move(letters), std::move(targets), {}, {}, 78);
}

class InputAndCollectTest : public ::testing::Test {
protected:
    static constexpr int LEVEL_INDEX = 30;

    void SetUp() override {
        RemoteValues::ResetForTests();
        engine::Haptics::Reset();
        _dir = std::filesystem::temp_directory_path() / ("letterbreak_input_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_dir);
        _app = std::make_unique<testsupport::GameplayTestApp>(_dir);
        ASSERT_TRUE(_app->IsStarted());
        NewScope();
    }

    void TearDown() override {
        _app.reset();
        std::filesystem::remove_all(_dir);
        engine::Haptics::Reset();
        RemoteValues::ResetForTests();
    }

    // A fresh campaign scope past the tutorial levels (the hand-made boards take any word).
    void NewScope() {
        _app->App().GetDataScope()->SetCurrentLevel(LEVEL_INDEX);
        _scope = &_app->CreateGameplayScope(GameMode::Campaign);
    }

    void Start(const LevelData& level) {
        _scope->GetGameManager().StartGame(LEVEL_INDEX, level, nullptr, &_scope->GetInGameBoosterManager(), GameMode::Campaign);
    }

    void Steps(int frames) { _app->Steps(frames); }

    WordLetter* Tile(int x, int y) { return _app->Tile(x, y); }

    engine::Vector3 World(int x, int y) { return _scope->GetGridManager().GetLetterWorldPosition(*Tile(x, y)); }

    static engine::Vector2 ToScreen(engine::Vector3 world) {
        const engine::Vector3 screen = engine::ui::Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    engine::Vector2 Screen(int x, int y) { return _app->TileScreenPosition(x, y); }

    void Down(int x, int y) {
        _app->Backend().PointerDown(Screen(x, y));
        Steps(2);
    }
    void MoveTo(int x, int y) {
        _app->Backend().PointerMove(Screen(x, y));
        Steps(2);
    }
    void Up(int x, int y) {
        _app->Backend().PointerUp(Screen(x, y));
        Steps(2);
    }
    void Drag(const std::vector<Vorel2Int>& cells) {
        Down(cells.front().X, cells.front().Y);
        for (size_t i = 1; i < cells.size(); ++i) MoveTo(cells[i].X, cells[i].Y);
        Up(cells.back().X, cells.back().Y);
    }

    std::u16string Selection() const {
        std::u16string word;
        for (const WordLetter* letter : _scope->GetInputManager().SelectedLetters()) word.push_back(letter->Letter());
        return word;
    }

    ExpressionManager& Expressions() { return *_scope->GetDependencyInjector().GetDependency<ExpressionManager>(); }

    std::filesystem::path _dir;
    std::unique_ptr<testsupport::GameplayTestApp> _app;
    GameplayScope* _scope = nullptr;
};

// ---- input ----

TEST_F(InputAndCollectTest, ATileUnderAClosedCurtainNeitherStartsNorExtendsASelection) {
    LevelData level = MakeLevel(3, 1, u"ABC", {u"AB", u"BC"});
    auto curtain = std::make_unique<CurtainObstacleData>();
    curtain->Id = 1;
    curtain->RequiredWords = 1;
    curtain->Cells = std::vector<ObstacleCellData>{{2, 0}};
    level.Obstacles.emplace();
    level.Obstacles->push_back(std::move(curtain));
    Start(level);
    const InputManager& input = _scope->GetInputManager();

    EXPECT_NE(input.GetLetterAtWorldPoint(World(2, 0)), Tile(2, 0)) << "a covered tile was hit";
    Down(0, 0);
    MoveTo(1, 0);
    MoveTo(2, 0);
    EXPECT_EQ(Selection(), u"AB") << "the drag went under the curtain";
    Up(1, 0);
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB"));

    Steps(180);  // the curtain opens after one word
    EXPECT_EQ(input.GetLetterAtWorldPoint(World(2, 0)), Tile(2, 0)) << "the opened curtain still hides its tile";
}

// The pick looks only at the cells near the point. From anywhere on or off the board, placed
// and scaled anywhere, it takes what a look at every tile takes: the nearest tile that can be
// picked, within a cell, the first in rows then columns on a tie (points fall on midpoints too).
TEST_F(InputAndCollectTest, ThePickTakesTheNearestTileWithinACellFromAnyPoint) {
    // 12 x 9 with holes; each row's runs are the target words, so every tile is live.
    constexpr int W = 12, H = 9;
    std::u16string letters;
    std::vector<std::u16string> words;
    for (int y = 0; y < H; ++y) {
        std::u16string row, run;
        for (int x = 0; x < W; ++x) {
            const bool hole = (x * 7 + y * 3) % 11 == 0;
            const char16_t c = hole ? u'-' : static_cast<char16_t>(u'A' + (x + y * 5) % 26);
            row.push_back(c);
            if (!hole) run.push_back(c);
            if ((hole || x == W - 1) && run.size() > 1) words.push_back(run);
            if (hole || x == W - 1) run.clear();
        }
        letters += (y > 0 ? u"," : u"") + row;
    }
    Start(MakeLevel(W, H, letters, words));
    Steps(2);
    const InputManager& input = _scope->GetInputManager();
    const GridManager& grid = _scope->GetGridManager();
    // A tile that can be picked picks itself from its own centre.
    std::vector<WordLetter*> pickable;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (Tile(x, y) != nullptr && input.GetLetterAtWorldPoint(World(x, y)) == Tile(x, y)) pickable.push_back(Tile(x, y));
        }
    }
    ASSERT_GT(pickable.size(), 90u);
    auto everyTile = [&](engine::Vector3 p) {
        const float radius = grid.Grid()->CellScale() * InputManager::PICK_RADIUS_MULTIPLIER;
        float best = std::numeric_limits<float>::max();
        WordLetter* found = nullptr;
        for (WordLetter* letter : pickable) {
            const engine::Vector3 c = grid.GetLetterWorldPosition(*letter);
            const float dx = p.x - c.x, dy = p.y - c.y, d2 = dx * dx + dy * dy;
            if (d2 <= radius * radius && d2 < best) best = d2, found = letter;
        }
        return found;
    };
    auto sweep = [&](const char* placement) {
        const engine::Vector3 origin = grid.GetCellWorldPosition({0, 0});
        const engine::Vector3 corner = grid.GetCellWorldPosition({W - 1, H - 1});
        const float stepX = (corner.x - origin.x) / (W - 1), stepY = (corner.y - origin.y) / (H - 1);
        int hits = 0;
        for (float i = -8; i <= (W - 1) * 4 + 8; ++i) {
            for (float j = -8; j <= (H - 1) * 4 + 8; ++j) {
                const engine::Vector3 p{origin.x + stepX * i / 4.0f, origin.y + stepY * j / 4.0f, 0.0f};
                WordLetter* expected = everyTile(p);
                hits += expected != nullptr;
                ASSERT_EQ(input.GetLetterAtWorldPoint(p), expected) << placement << " at step " << i << ", " << j;
            }
        }
        EXPECT_GT(hits, 1000) << placement;
    };
    sweep("as laid out");
    engine::GameObject* gridObject = engine::GameObject::Find(GridManager::GRID_OBJECT_NAME);
    ASSERT_NE(gridObject, nullptr);
    const engine::Vector3 at = gridObject->GetTransform().LocalPosition();
    gridObject->GetTransform().SetLocalPosition({at.x + 3.3f, at.y - 1.7f, at.z});
    gridObject->GetTransform().SetLocalScale({0.3f, 2.5f, 1.0f});
    sweep("moved and scaled");
}

TEST_F(InputAndCollectTest, AFastSwipeOverAClosedCurtainStopsBeforeItAndNeverJumpsIt) {
    LevelData level = MakeLevel(4, 1, u"ABCD", {u"AB", u"CD"});
    auto curtain = std::make_unique<CurtainObstacleData>();
    curtain->Id = 1;
    curtain->RequiredWords = 1;
    curtain->Cells = std::vector<ObstacleCellData>{{2, 0}};
    level.Obstacles.emplace();
    level.Obstacles->push_back(std::move(curtain));
    Start(level);
    Down(0, 0);
    MoveTo(3, 0);  // one move across B, the curtain and D
    EXPECT_EQ(Selection(), u"AB");
    Up(3, 0);
}

TEST_F(InputAndCollectTest, EachTouchEventPlaysItsHapticPreset) {
    // Tuned presets, one per event on both platforms, so the record names the event.
    using Preset = engine::HapticPattern;
    ScopedOverride<Preset> selectAndroid(HapticConstants::LetterSelectHapticAndroid, Preset::SoftImpact);
    ScopedOverride<Preset> selectIOS(HapticConstants::LetterSelectHapticIOS, Preset::SoftImpact);
    ScopedOverride<Preset> releaseAndroid(HapticConstants::LetterReleaseHapticAndroid, Preset::HeavyImpact);
    ScopedOverride<Preset> releaseIOS(HapticConstants::LetterReleaseHapticIOS, Preset::HeavyImpact);
    _app->App().GetDataScope()->UpdatePlayerConfig(PlayerConfigKeyConstants::VIBRATION_ENABLED_KEY, 1);
    Start(MakeLevel(3, 1, u"ABC", {u"AB", u"BC"}));

    auto played = [] {
        std::string names;
        for (const engine::HapticRecord& record : engine::Haptics::History())
            names += std::string(engine::Haptics::Name(record.pattern)) + " ";
        engine::Haptics::ClearHistory();
        return names;
    };
    const std::string select = std::string(engine::Haptics::Name(engine::HapticPattern::SoftImpact)) + " ";
    const std::string release = std::string(engine::Haptics::Name(engine::HapticPattern::HeavyImpact)) + " ";
    played();

    Down(0, 0);
    MoveTo(1, 0);
    MoveTo(0, 0);  // takes B back
    EXPECT_EQ(played(), select + select + select) << "select, select, take-back";
    Up(0, 0);
    EXPECT_EQ(played(), "") << "a one-tile release vibrated";
    Drag({{1, 0}, {2, 0}});
    EXPECT_EQ(played(), select + select + release);
}

// The next level's word paths are searched on a worker and its tiles' views taken from their
// pools before its board is built: a swipe in those frames reaches no tile (the last board is
// gone, the views taken wait unseen) and breaks nothing; the new board takes a swipe begun in its
// very first frame, as a board built in place does.
TEST_F(InputAndCollectTest, ASwipeWhileTheNextBoardIsSearchedAndItsViewsTakenReachesNoTileAndTheNewBoardTakesOneAtOnce) {
    const LevelData level = MakeLevel(3, 1, u"ABC", {u"AB", u"BC"});
    Start(level);
    Steps(60);
    const engine::Vector2 a = Screen(0, 0), b = Screen(1, 0), c = Screen(2, 0);

    _scope->GetGridManager().ReturnBoardObjects();
    WordPathService& paths = _scope->GetWordPathService();
    paths.BeginSearch(level);
    _scope->GetGridManager().BeginBoardViews(level);
    EXPECT_TRUE(_scope->GetGridManager().StepBoardViews());
    _app->Backend().PointerDown(a);
    Steps(1);
    EXPECT_FALSE(_scope->GetGridManager().StepBoardViews()) << "three views are one share";
    _app->Backend().PointerMove(b);
    Steps(1);
    EXPECT_FALSE(paths.IsSearchPending()) << "a fixed-step frame waits for the worker";
    EXPECT_TRUE(Selection().empty());
    _app->Backend().PointerUp(b);
    Steps(1);

    Start(level);
    _app->Backend().PointerDown(b);
    Steps(1);
    _app->Backend().PointerMove(c);
    Steps(1);
    _app->Backend().PointerUp(c);
    Steps(2);
    EXPECT_TRUE(_scope->GetObjectiveService().IsCollected(u"BC"));
    EXPECT_FALSE(_scope->GetObjectiveService().IsCollected(u"AB"));
    EXPECT_EQ(paths.GetUsageCount({0, 0}), 1);
    EXPECT_EQ(paths.GetUsageCount({2, 0}), 0);
}

// The release is dropped, not judged; the selection ends as soon as the board is free again
// rather than staying lit on the screen until the player touches it.
TEST_F(InputAndCollectTest, AReleaseLostToALockEndsThatSelectionOnceTheBoardIsFree) {
    Start(MakeLevel(3, 1, u"ABC", {u"AB", u"BC"}));
    Down(0, 0);
    MoveTo(1, 0);
    ASSERT_EQ(Selection(), u"AB");
    InputLock::GameplayInputLock().Increase("Test");  // a popup takes the board mid-drag
    Up(1, 0);
    InputLock::GameplayInputLock().Decrease("Test");
    Steps(2);
    EXPECT_FALSE(_scope->GetInputManager().IsDragging());
    EXPECT_EQ(Tile(0, 0)->State(), WordLetterState::Default) << "the lost selection stays lit";
    EXPECT_EQ(Tile(1, 0)->State(), WordLetterState::Default) << "the lost selection stays lit";

    Down(2, 0);
    EXPECT_EQ(Selection(), u"C") << "the new touch extended the old selection";
    EXPECT_EQ(Tile(0, 0)->State(), WordLetterState::Default);
    EXPECT_EQ(Tile(1, 0)->State(), WordLetterState::Default);
    MoveTo(1, 0);
    Up(1, 0);
    EXPECT_TRUE(_scope->GetObjectiveService().GetCollectedTargetWords().empty()) << "the lost selection was judged";
}

// A slow frame delivers several pointer events at once; each swipe must still be judged on the
// tiles the finger crossed, from where it went down to where it let go.
TEST_F(InputAndCollectTest, PointerEventsBatchedIntoOneFrameStillMakeTheirWords) {
    struct Case {
        const char* name;
        // Each inner list is one frame of events: 'd' down, 'm' move, 'u' up, at that column.
        std::vector<std::vector<std::pair<char, int>>> frames;
        std::vector<std::u16string> collected;
    };
    const std::vector<Case> cases = {
        {"a whole swipe", {{{'d', 0}, {'m', 1}, {'m', 2}, {'u', 2}}}, {u"ABC"}},
        {"the press and the first moves", {{{'d', 0}, {'m', 1}}, {{'m', 2}}, {{'u', 2}}}, {u"ABC"}},
        {"the last tile and the release", {{{'d', 0}}, {{'m', 1}}, {{'m', 2}, {'u', 2}}}, {u"ABC"}},
        {"a release and the next press",
         {{{'d', 0}}, {{'m', 1}}, {{'m', 2}}, {{'u', 2}, {'d', 1}}, {{'m', 2}}, {{'m', 3}}, {{'u', 3}}},
         {u"ABC", u"BCD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(MakeLevel(4, 1, u"ABCD", {u"ABC", u"BCD", u"ABCD"}));
        for (const auto& frame : c.frames) {
            for (const auto& [kind, column] : frame) {
                const engine::Vector2 point = Screen(column, 0);
                if (kind == 'd') _app->Backend().PointerDown(point);
                if (kind == 'm') _app->Backend().PointerMove(point);
                if (kind == 'u') _app->Backend().PointerUp(point);
            }
            Steps(2);
        }
        EXPECT_EQ(_scope->GetObjectiveService().GetCollectedTargetWords(), c.collected);
        EXPECT_FALSE(_scope->GetInputManager().IsDragging());
        for (int x = 0; x < 4; ++x) EXPECT_NE(Tile(x, 0)->State(), WordLetterState::Selected) << "tile " << x;
        _app->App().GetDataScope()->SetCurrentLevel(LEVEL_INDEX);
        NewScope();
    }
}

// A screen over the board that lets go of it when pressed, as a popup's button closing it.
class ReleasingCover final : public engine::Component, public engine::ui::IPointerDownHandler {
public:
    void OnPointerDown(engine::ui::PointerEventData&) override {
        if (InputLock::GameplayInputLock().IsLocked()) InputLock::GameplayInputLock().Decrease("cover");
        GetGameObject().SetActive(false);
    }
};

TEST_F(InputAndCollectTest, APressThatClosesAPopupNeverReachesTheTileUnderIt) {
    Start(MakeLevel(3, 1, u"ABC", {u"AB", u"BC"}));
    Steps(2);
    engine::GameObject& cover = engine::GameObject::CreateWith<engine::ui::RectTransform>("Cover", nullptr);
    cover.AddComponent<engine::ui::Canvas>();
    static_cast<engine::ui::RectTransform&>(cover.GetTransform()).Stretch();
    cover.AddComponent<engine::ui::Image>().SetColor(engine::ui::Color(0.0f, 0.0f, 0.0f, 0.5f));
    cover.AddComponent<ReleasingCover>();
    InputLock::GameplayInputLock().Increase("cover");

    Down(0, 0);
    EXPECT_FALSE(InputLock::GameplayInputLock().IsLocked());
    EXPECT_EQ(Selection(), u"") << "the press that closed the cover selected the tile under it";
    EXPECT_EQ(Tile(0, 0)->State(), WordLetterState::Default);
    Up(0, 0);
    Drag({{0, 0}, {1, 0}});
    EXPECT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB")) << "the next touch is the board's again";
}

TEST_F(InputAndCollectTest, TheNoThreeLetterNoticeAnswersOnlyAThreeLetterMiss) {
    Start(testsupport::MakeBoardLevel(4, 1, u"ABCD", {u"ABCD"}, {u"ABC"}, {}, 78));
    Steps(90);  // past the notice the level start shows
    InGamePanel* panel = _scope->GetDependencyInjector().GetDependency<UIManager>()->GetInGamePanelController()->GetInGamePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->IsNoThreeLetterNotificationVisible());
    Drag({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"ABC"));
    EXPECT_FALSE(panel->IsNoThreeLetterNotificationVisible()) << "a found extra word was told it is no word";
    Steps(60);
    Drag({{3, 0}, {2, 0}, {1, 0}});
    EXPECT_TRUE(panel->IsNoThreeLetterNotificationVisible()) << "a three-letter miss goes unexplained";
}

TEST_F(InputAndCollectTest, ATouchOnACollectedWordOpensTheDictionaryAndStartsNoSelection) {
    RemoteValues::DictionaryData = {true, 1};
    Start(MakeLevel(3, 2, u"ABC,DEF", {u"AB", u"EF", u"ABC"}));
    Drag({{0, 0}, {1, 0}});
    Steps(180);  // the letters land
    ASSERT_TRUE(_scope->GetObjectiveService().IsCollected(u"AB"));

    TargetWord* word = nullptr;
    ASSERT_TRUE(_scope->GetTargetWordService().TryGetTargetWord(u"AB", word));
    const engine::Vector3 onWord = word->Letters().front()->GetGameObject().GetTransform().Position();
    _app->Backend().PointerDown(ToScreen(onWord));
    Steps(2);
    EXPECT_TRUE(_app->App().Get<UIManager>().GetInGameDictionaryPopupController()->IsOpen());
    EXPECT_FALSE(_scope->GetInputManager().IsDragging());
    _app->Backend().PointerUp(ToScreen(onWord));
    Steps(2);
}

TEST_F(InputAndCollectTest, AFoundWordWhoseLettersAreHiddenTakesNoTap) {
    RemoteValues::DictionaryData = {true, 1};
    Start(MakeLevel(3, 2, u"ABC,DEF", {u"AB", u"EF", u"ABC"}));
    Drag({{0, 0}, {1, 0}});
    Steps(180);
    TargetWord* word = nullptr;
    ASSERT_TRUE(_scope->GetTargetWordService().TryGetTargetWord(u"AB", word));
    engine::GameObject& letter = word->Letters().front()->GetGameObject();
    const engine::Vector3 onWord = letter.GetTransform().Position();
    letter.SetActive(false);
    EXPECT_FALSE(word->ContainsWorldPoint(onWord));
    _app->Backend().Tap(ToScreen(onWord));
    Steps(4);
    EXPECT_FALSE(_app->App().Get<UIManager>().GetInGameDictionaryPopupController()->IsOpen())
        << "a hidden letter opened the dictionary";
}

// The whole way in: a tap on a found word opens the dictionary on it; the finger turns the pages,
// a short drag snaps back, and a like is stored with the level's progress at once.
TEST_F(InputAndCollectTest, TheDictionaryFromAFoundWordTurnsItsPagesUnderTheFingerAndSavesALike) {
    RemoteValues::DictionaryData = {true, 1};
    Start(MakeLevel(3, 2, u"ABC,DEF", {u"AB", u"EF", u"ABC"}));
    Drag({{0, 0}, {1, 0}});
    Drag({{1, 1}, {2, 1}});
    Steps(180);
    TargetWord* word = nullptr;
    ASSERT_TRUE(_scope->GetTargetWordService().TryGetTargetWord(u"EF", word));
    _app->Backend().Tap(ToScreen(word->Letters().front()->GetGameObject().GetTransform().Position()));
    Steps(40);  // the popup has scaled in
    InGameDictionaryPopupController& dictionary = *_app->App().Get<UIManager>().GetInGameDictionaryPopupController();
    ASSERT_TRUE(dictionary.IsOpen());
    auto& view = *dynamic_cast<InGameDictionaryPopup*>(dictionary.GetPopup());
    EXPECT_EQ(dictionary.GetCurrentIndex(), 1);
    EXPECT_EQ(view.GetWordText(), "Ef");

    auto* panel = dynamic_cast<engine::ui::RectTransform*>(&view.GetCurrentWordPage()->GetGameObject().Parent()->GetTransform());
    const engine::Vector2 centre = ToScreen(panel->WorldCenter());
    const float pixelsPerUnit =
        panel->Width() > 0.0f
            ? (ToScreen(panel->GetWorldCorners()[2]).x - ToScreen(panel->GetWorldCorners()[0]).x) / panel->Width()
            : 1.0f;
    auto dragBy = [&](float units) {
        _app->Backend().Drag(centre, centre + engine::Vector2{units * pixelsPerUnit, 0.0f}, 8);
        Steps(40);
    };
    dragBy(150.0f);  // right: the previous word
    EXPECT_EQ(dictionary.GetCurrentIndex(), 0);
    EXPECT_EQ(view.GetWordText(), "Ab");
    dragBy(-50.0f);  // too short: back where it was
    EXPECT_EQ(dictionary.GetCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(view.GetCurrentWordPage()->SlideOffset(), 0.0f);

    VorelButton& like = *view.GetCurrentWordPage()->GetLikeButton();
    _app->Backend().Tap(ToScreen(dynamic_cast<engine::ui::RectTransform&>(like.GetTransform()).WorldCenter()));
    Steps(4);
    const WordDefinitionService& definitions = *_app->App().GetDependencyInjector().GetDependency<WordDefinitionService>();
    EXPECT_EQ(definitions.GetWordFeedback(u"AB"), true);
    const auto progress = _app->App().GetDataScope()->LoadLevelProgress(LEVEL_INDEX);
    ASSERT_TRUE(progress.has_value());
    ASSERT_TRUE(progress->LikedWords.has_value());
    EXPECT_EQ(*progress->LikedWords, (std::vector<std::string>{"AB"}));
    dictionary.Hide(nullptr, nullptr);
    Steps(4);
}

// ---- the judgement ----

TEST_F(InputAndCollectTest, AnInvalidWordEndsTheStreakAndAFoundWordKeepsIt) {
    // A and B stay live for "ABC" after "AB", so "AB" can be found again.
    Start(MakeLevel(3, 2, u"ABC,DEF", {u"AB", u"ABC", u"EF", u"DE"}));
    const ComboManager& combo = _scope->GetComboManager();
    Drag({{0, 0}, {1, 0}});
    Drag({{1, 1}, {2, 1}});
    EXPECT_EQ(combo.Streak(), 2);
    Steps(180);
    Drag({{0, 0}, {1, 0}});  // already found
    EXPECT_EQ(combo.Streak(), 2);
    EXPECT_EQ(Expressions().ConsecutiveWrongCount(), 0);
    Drag({{1, 0}, {0, 0}});  // "BA": no word
    EXPECT_EQ(combo.Streak(), 0);
    EXPECT_EQ(Expressions().ConsecutiveWrongCount(), 1);
}

// The praise is decided at the release (it resets the wrong-word count); the streak grows only
// where combos are counted.
TEST_F(InputAndCollectTest, PraiseAndStreakFollowTheSessionKind) {
    struct Case {
        const char* name;
        bool daily;
        bool saga;
        bool sagaSwitchesOn;
        int streakAfterTwoWords;
        bool praisedBeforeTheWin;
        bool praisedTheWin;
    };
    const Case cases[] = {
        {"campaign", false, false, false, 2, true, true},
        {"daily puzzle: only the winning word", true, false, false, 0, false, true},
        {"saga, remote switches off", false, true, false, 0, false, false},
        {"saga, remote switches on", false, true, true, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScope();
        RemoteValues::SagaJourneyData.ExpressionActive = c.sagaSwitchesOn;
        RemoteValues::SagaJourneyData.ComboActive = c.sagaSwitchesOn;
        Start(MakeLevel(4, 2, u"ABCD,EFGH", {u"AB", u"CD", u"EFGH"}));
        auto& daily = _app->App().Get<DailyPuzzleManager>();
        auto& saga = _app->App().Get<SagaJourneyManager>();
        if (c.daily) daily.BeginSession({});
        if (c.saga) saga.BeginSession();

        Drag({{1, 0}, {0, 0}});  // "BA": a wrong word first
        ASSERT_EQ(Expressions().ConsecutiveWrongCount(), 1);
        Drag({{0, 0}, {1, 0}});
        Drag({{2, 0}, {3, 0}});
        EXPECT_EQ(_scope->GetComboManager().Streak(), c.streakAfterTwoWords);
        EXPECT_EQ(Expressions().ConsecutiveWrongCount(), c.praisedBeforeTheWin ? 0 : 1);
        Steps(180);
        Drag({{0, 1}, {1, 1}, {2, 1}, {3, 1}});  // the winning word
        ASSERT_TRUE(_scope->GetCollectManager().IsEndingGame());
        EXPECT_EQ(Expressions().ConsecutiveWrongCount(), c.praisedTheWin ? 0 : 1);

        daily.EndSession();
        saga.EndSession();
    }
}

// A drag that comes back onto a tile already in its path: the tile before the last takes the
// last back; any other one already in the path is passed over, never taken twice.
TEST_F(InputAndCollectTest, ADragBackOntoItsOwnPathTakesBackOnlyFromTheTileBeforeTheLast) {
    Start(MakeLevel(3, 2, u"ABC,DEF", {u"ABC", u"DEF"}));
    auto letters = [&](const std::vector<Vorel2Int>& cells) {
        std::u16string word;
        for (const Vorel2Int& cell : cells) word.push_back(Tile(cell.X, cell.Y)->Letter());
        return word;
    };
    Down(0, 0);
    MoveTo(1, 0);
    MoveTo(1, 1);
    MoveTo(0, 1);
    const std::u16string loop = letters({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_EQ(Selection(), loop);
    MoveTo(0, 0);  // the first tile again: next to the last one, but already in the path
    EXPECT_EQ(Selection(), loop);
    EXPECT_EQ(Tile(0, 0)->State(), WordLetterState::Selected);
    MoveTo(1, 1);  // the tile before the last: takes the last back
    EXPECT_EQ(Selection(), letters({{0, 0}, {1, 0}, {1, 1}}));
    EXPECT_EQ(Tile(0, 1)->State(), WordLetterState::Default);
    MoveTo(1, 0);
    MoveTo(0, 0);
    EXPECT_EQ(Selection(), letters({{0, 0}})) << "back to the start, one tile at a time";
    Up(0, 0);
}

TEST_F(InputAndCollectTest, ATileSelectedAgainWithinTheResultTimeStaysSelected) {
    Start(MakeLevel(3, 1, u"ABC", {u"AB", u"BC"}));
    Drag({{2, 0}, {1, 0}});  // "CB": no word
    ASSERT_EQ(Tile(2, 0)->State(), WordLetterState::Fail);
    Down(2, 0);  // well within the 0.2 s of the fail state
    Steps(30);
    EXPECT_EQ(Tile(2, 0)->State(), WordLetterState::Selected);
    EXPECT_EQ(Tile(1, 0)->State(), WordLetterState::Default);
    Up(2, 0);
}

}  // namespace
