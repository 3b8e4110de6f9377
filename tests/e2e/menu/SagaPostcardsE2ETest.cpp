// The saga journey's postcards, played headless through the pointer path: a finished road's
// postcard is collected into the album once, whatever closes or kills the game on the way; the
// album lays its cards out collected first, then locked; a card opens enlarged and flies back;
// a city not downloaded yet shows the placeholder until it arrives.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ApplicationScope/SagaJourney/SagaJourneyService.h"
#include "ApplicationScope/UI/VorelButton.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/TimeSystem/TimeManager.h"
#include "LetterbreakPaths.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopup.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupController.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyCollectionFullScreenPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaJourneyPostcardScrollView.h"
#include "MainMenuScope/UI/SagaJourneyCollectionFullScreenPopup/SagaPostcardCellView.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardDetailPopup/SagaJourneyPostcardDetailPopupOpenData.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopup.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupController.h"
#include "MainMenuScope/UI/SagaJourneyPostcardPopup/SagaJourneyPostcardPopupOpenData.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "tests/e2e/menu/MenuTestApp.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestHttpServer.h"

namespace menutest {
namespace {

namespace Keys = PlayerConfigKeyConstants;

// Runs the built game headless on a prepared folder and checks it three ways: taps and keys go in
// through the input backend, the controllers and service tell what the screen holds, and the
// preference store tells what a restart would find. The fixture writes settings and the remote
// config before it boots, because the game starts from them; its helpers then finish a road,
// present the postcard and open the album. The kill case starts a second process with an
// environment variable set, which turns that process into a game steered by one-letter commands.
// Helpers that assert return early on failure, so their callers wrap them in
// ASSERT_NO_FATAL_FAILURE to stop as well.
constexpr const char* PLACEHOLDER = "SagaJourney/saga_road_placeholder_postcard";
constexpr const char* CITY_ONE_POSTCARD = "SagaCityPictures/1/City1Postcard";
constexpr const char* CHILD_DIR_ENV = "LETTERBREAK_SAGA_POSTCARD_CHILD_DIR";
constexpr int STEP_COUNT = 20;

// A road that began yesterday, open from level 20, of these postcards (city 1 ships with the
// game, the others are downloaded). The daily dash is off: its popup would take the taps.
void WriteSagaConfig(const std::filesystem::path& dir, const std::vector<int>& postcardIds) {
    // Just the calendar day is kept below, with the time set to midnight, so the road began
    // between 24 and 48 hours ago: at 10:00 today the start lies 34 hours back.
    const engine::DateTime yesterday = engine::DateTimeFromUnixSeconds(TimeManager::GetTimeStatic() - 86400);
    // The template goes through fmt, so doubled braces come out as single JSON braces. Month and
    // day are padded to two digits (3 becomes 03), and the ids are joined to 1,2,3,4 inside the
    // brackets.
    ASSERT_TRUE(engine::io::Files::WriteAllText(
        dir / "remote_config.json",
        fmt::format(
            R"({{"daily_dash_data":{{"is_active":false,"first_level":25,"rewards":[]}},"saga_journey_data":{{"is_active":true,"first_level":20,"level_list_id":0,"expression_active":false,)"
            R"("combo_active":false,"feature_start_date":"{0:04}-{1:02}-{2:02} 00:00:00","postcard_ids":[{3}],)"
            R"("road_step_count":{4},"road_rewards":[]}}}})",
            yesterday.year, yesterday.month, yesterday.day, fmt::join(postcardIds, ","), STEP_COUNT)));
}

// Reads the preference store directly and not the service's memory. The store can itself hold
// unsaved changes, so a case that means "on disk" also checks HasPendingChanges.
std::string StoredCollected() {
    return engine::io::Prefs::GetString("c_" + std::to_string(Keys::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY));
}
// Zero means that no postcard waits; the collect case expects that value once the card is booked.
int StoredPending() { return engine::io::Prefs::GetInt("c_" + std::to_string(Keys::SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY)); }

// The cases share this boot and these helpers. The accessors dereference what the running game
// returns, so they may be called after BootToMenu and not before.
class SagaPostcardsE2ETest : public MenuTestApp {
protected:
    // Preferences and config must be in place before Boot, as the game reads them while starting.
    // It leaves the two postcard keys alone, so a case can store an album first, or take over what
    // another process saved.
    void BootToMenu(const std::vector<int>& postcardIds = {1, 2, 3, 4}) {
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
        MarkFirstLevelPlayed();
        // Level 30 lies above the config's first_level of 20, so the saga journey is open from the
        // start.
        engine::io::Prefs::SetInt("c_" + std::to_string(Keys::CURRENT_LEVEL_KEY), 30);
        // The menu's tutorials are done: their cards would hold the keys and taps.
        for (const auto& [key, done] :
             {std::pair{Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY, 2}, std::pair{Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY, 3},
              std::pair{Keys::LEADERBOARD_TUTORIAL_STEP_KEY, 3}})
            engine::io::Prefs::SetInt("c_" + std::to_string(key), done);
        ASSERT_NO_FATAL_FAILURE(WriteSagaConfig(_dir, postcardIds));
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_TRUE(StepUntil([&] { return MenuInteractive(); }));
        // Checked here so that a popup of another feature shows up as a failed start, and not
        // later as a postcard that ignored its tap.
        ASSERT_FALSE(InputLock::GameplayInputLock().IsLocked() || InputLock::GameplayUIInputLock().IsLocked())
            << "a popup or tutorial of another feature holds the taps";
        ASSERT_TRUE(Saga().IsUnlocked()) << "the saga journey did not open; the cases need it";
    }

    SagaJourneyService& Saga() const { return *_app->GetDependencyInjector().GetDependency<SagaJourneyService>(); }
    SagaJourneyCollectionFullScreenPopupController& Album() const {
        return *UI().GetScreen<SagaJourneyCollectionFullScreenPopupController>();
    }
    SagaJourneyPostcardPopupController& Collect() const { return *UI().GetScreen<SagaJourneyPostcardPopupController>(); }
    SagaJourneyPostcardDetailPopupController& Detail() const {
        return *UI().GetScreen<SagaJourneyPostcardDetailPopupController>();
    }

    // Every step won, as each saga win books it: the postcard waits.
    void FinishRoad() {
        while (!Saga().IsRoadCompleted()) Saga().RegisterStepWin(0, 10);
        // The last win must leave the active road's own postcard pending. PresentPendingPostcard
        // takes its id from there, so it needs a finished road.
        ASSERT_EQ(Saga().PendingPostcardId(), Saga().ActivePostcardId());
    }

    // The road panel's hand-off: the card lifts off the road's top cell (here: a card-sized
    // spot low on the screen) and flies into the album button (here: the top-left corner).
    void PresentPendingPostcard(std::vector<std::string>* calls = nullptr) {
        // The callbacks keep the raw calls pointer until the popup has finished its flight, so the
        // vector must outlive the popup. With null nothing is recorded.
        SagaJourneyPostcardPopupOpenData openData;
        openData.Source = "SagaJourneyPanelController";
        openData.PostcardId = Saga().PendingPostcardId();
        openData.HasSourcePostcardPose = true;
        openData.SourcePostcardWorldCenter = {0.0f, -3.0f, 0.0f};
        openData.SourcePostcardWorldRotation = 4.0f;
        openData.SourcePostcardWorldScale = 0.004f;
        openData.CollectionButtonWorldCenter = {-2.0f, 4.0f, 0.0f};
        openData.CollectionButtonWorldSize = {0.5f, 0.5f};
        // Looks at the service at the very moment the collect starts. A postcard booked after this
        // callback would be recorded as "started, still pending", so a plain "started" proves that
        // the booking came first.
        openData.OnCollectStarted = [calls, this] {
            if (calls != nullptr) calls->push_back(Saga().HasPendingPostcard() ? "started, still pending" : "started");
        };
        openData.OnCollectImpact = [calls] {
            if (calls != nullptr) calls->push_back("impact");
        };
        UI().ShowSagaJourneyPostcardPopup(openData);
        ASSERT_TRUE(Collect().IsOpen()) << "the postcard popup did not open";
    }

    // Opens the album as the road panel would, then waits for the grid. The list binds its cells
    // over some frames, and until then CardOf would find nothing.
    void OpenAlbum() {
        SagaJourneyCollectionFullScreenPopupOpenData openData;
        openData.Source = "SagaJourneyPanelController";
        UI().ShowSagaJourneyCollectionFullScreenPopup(openData);
        ASSERT_TRUE(Album().IsOpen()) << "the album did not open";
        ASSERT_TRUE(
            StepUntil([&] { return !Grid().GetList()->IsInitializing() && !Grid().GetList()->VisibleCells().empty(); }, 120))
            << "the album's grid shows no card";
    }
    SagaJourneyCollectionFullScreenPopup& AlbumView() const { return *Album().GetCollectionPopup(); }
    SagaJourneyPostcardScrollView& Grid() const { return *AlbumView().GetPostcardScrollView(); }
    // The grid's card showing entry index, when it is bound.
    SagaPostcardCellView* CardOf(int index) const {
        // Cells are matched by what they show, because the list hands out visible cells without
        // their entry index. The result is null for an index out of range and for a card that is
        // not bound at the moment, so callers must expect null.
        const auto& entries = Album().GetPostcardEntries();
        if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
        for (ICell* cell : Grid().GetList()->VisibleCells()) {
            // The cast skips list cells that are not postcards; the next line skips cells that are
            // switched off.
            auto* card = dynamic_cast<SagaPostcardCellView*>(cell);
            if (card == nullptr || !card->GetGameObject().ActiveInHierarchy()) continue;
            // The id must fit and so must the lean that belongs to this index. Lean alone cannot
            // tell cards apart, since index 6 leans like index 0. The tolerance of 0.01 is far
            // below the smallest gap between two leans, which is 2 degrees (3.5 and 5.5).
            const float tilt = card->GetHolderTransform()->LocalRotationZ();
            if (card->GetPostcardId() == entries[static_cast<size_t>(index)].PostcardId &&
                std::abs(tilt - SagaJourneyPostcardScrollView::TiltAngleOf(index)) < 0.01f)
                return card;
        }
        return nullptr;
    }

    // Taps a screen point, whatever lies there. The backend plays a tap over several frames, so
    // this steps until none is left; on return the press and the release have both been delivered.
    void TapAt(engine::Vector2 point) {
        _backend->Tap(point);
        ASSERT_TRUE(StepUntil([&] { return _backend->PendingFrames() == 0; }, 10));
    }
    engine::Vector2 ScreenMiddle() const {
        return {static_cast<float>(_backendConfig.screenWidth) / 2.0f, static_cast<float>(_backendConfig.screenHeight) / 2.0f};
    }
};

// ---- the album's layout ----

TEST_F(SagaPostcardsE2ETest, TheAlbumShowsCollectedCardsFirstThenAsManyLockedOnesAsTheProgressWarrants) {
    // One boot serves the whole table; the loop swaps roads and album under the running game.
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    struct Case {
        const char* name;
        std::vector<int> roads;  // the configured postcards, in road order
        std::string collected;   // the stored album, in the order of collection
        std::vector<int> cards;  // the card ids in grid order
        int collectedCards;      // the first n are collected
        const char* counter;
        int scrolledTo;  // -1: no scrolling
    };
    std::vector<int> twenty;
    for (int id = 1; id <= 20; ++id) twenty.push_back(id);
    // Collected cards lead in order of collection and locked ones follow in road order: with "3"
    // stored, the roads 1 to 5 become 3, 1, 2, 4, 5. The counter's second number is the cards
    // shown, not the roads configured, so eight of twenty reads 8/12. Postcard 99 is on no road,
    // yet it keeps its place and is counted. Where something is collected, the expected scroll
    // target is the last collected index.
    const Case cases[] = {
        {"nothing collected of five roads", {1, 2, 3, 4, 5}, "", {1, 2, 3, 4, 5}, 0, "0/5", -1},
        {"one collected of five", {1, 2, 3, 4, 5}, "3", {3, 1, 2, 4, 5}, 1, "1/5", 0},
        {"eight collected of twenty", twenty, "8,2,7,1,6,3,5,4", {8, 2, 7, 1, 6, 3, 5, 4, 9, 10, 11, 12}, 8, "8/12", 7},
        {"a collected postcard no road has any more", {1, 2}, "99,1", {99, 1, 2}, 2, "2/3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the parsed config in memory. The service has to refresh its road afterwards,
        // and both this and the stored album must be set before the album opens on them.
        RemoteValues::SagaJourneyData.PostcardIds = std::vector<int32_t>(c.roads.begin(), c.roads.end());
        Saga().RefreshActiveRoad();
        Data().UpdatePlayerConfig(Keys::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY, c.collected);
        ASSERT_NO_FATAL_FAILURE(OpenAlbum());
        Steps(40);  // the scroll to the last collected card

        std::vector<int> ids;
        for (const SagaJourneyPostcardEntry& entry : Album().GetPostcardEntries()) ids.push_back(entry.PostcardId);
        EXPECT_EQ(ids, c.cards);
        EXPECT_EQ(AlbumView().GetCounterText(), c.counter);
        EXPECT_EQ(AlbumView().GetHeaderText(), LocalizationSystem::Localize("id_saga_collection_header"));
        for (size_t i = 0; i < Album().GetPostcardEntries().size(); ++i) {
            const SagaJourneyPostcardEntry& entry = Album().GetPostcardEntries()[i];
            const bool collected = static_cast<int>(i) < c.collectedCards;
            EXPECT_EQ(entry.IsCollected, collected) << "card " << i;
            // The name is empty exactly when the card is locked, so a locked card does not give
            // its city away.
            EXPECT_EQ(entry.PostcardName.empty(), !collected) << "card " << i << ": only a collected card has a name";
            // This holds even for city 1, whose picture ships with the game: in the first case it
            // is locked and must still show the placeholder.
            if (!collected) {
                EXPECT_EQ(entry.PostcardSprite.Name(), PLACEHOLDER) << "card " << i;
            }
        }
        // The card's middle must lie inside the grid's rectangle. Being bound is not enough, as a
        // list may bind cells beyond its visible edge.
        if (c.scrolledTo >= 0) {
            SagaPostcardCellView* last = CardOf(c.scrolledTo);
            ASSERT_NE(last, nullptr) << "the last collected card is not on the grid";
            const engine::Vector3 middle = last->GetHolderWorldCenter();
            EXPECT_TRUE(engine::ui::RectTransform::Of(Grid().GetGameObject())->WorldRect().Contains({middle.x, middle.y}))
                << "the grid did not bring the last collected card into view";
        }
        // A leftover index would mean that a scroll is still waiting. This also covers the case
        // with nothing collected, where none is expected.
        EXPECT_EQ(Grid().PendingScrollIndex(), SagaJourneyPostcardScrollView::NO_SCROLL_INDEX);
        // A locked card takes no tap: its button is off.
        for (int i = c.collectedCards; i < static_cast<int>(c.cards.size()); ++i) {
            // Locked cards further down may not be bound, and those are skipped here; their
            // entries were checked above.
            if (SagaPostcardCellView* card = CardOf(i)) {
                EXPECT_FALSE(card->GetPostcardButton()->IsInteractable()) << "locked card " << i;
                EXPECT_TRUE(card->GetPostcardName().empty()) << "locked card " << i;
            }
        }
        // The album is closed through its own button so that the next case opens it afresh, with
        // the menu's lock given back.
        Tap(AlbumView().GetBackButton()->GetGameObject());
        ASSERT_TRUE(StepUntil([&] { return !Album().IsOpen(); }, 30)) << "the back button did not close the album";
        EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << "the album kept the menu locked";
    }
}

// Needs no game, since both rules are static functions. The row-wise count is 9 up to seven
// collected, then 9 + 3 * ((collected - 8) / 3 + 1) in whole numbers, capped at the number of
// cards. Eight gives 12, ten still 12, eleven 15; with 13 cards in total, eleven gives 13.
TEST(SagaAlbumRulesTest, TheGridShowsNineCardsAndThreeMoreForEveryThreeCollectedFromEightOnAndLeansRowsInTurn) {
    struct Case {
        int entries, collected, visible;
    };
    const Case cases[] = {{5, 0, 5}, {20, 0, 9}, {20, 7, 9}, {20, 8, 12}, {20, 10, 12}, {20, 11, 15}, {13, 11, 13}, {30, 29, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(SagaJourneyCollectionFullScreenPopupController::VisiblePostcardCount(c.entries, c.collected), c.visible)
            << c.entries << " cards, " << c.collected << " collected";
    }
    // Rows are three cards wide. An even row leans 5.5, 0, -3.5 and an odd row -5.5, 0, 3.5, so
    // card 6, the first of the third row, starts the pattern again.
    const float tilts[][2] = {{0, 5.5f}, {1, 0.0f}, {2, -3.5f}, {3, -5.5f}, {4, 0.0f}, {5, 3.5f}, {6, 5.5f}};
    // The table holds floats, so the index comes out as a float and is cast back.
    for (const auto& [index, tilt] : tilts) {
        EXPECT_FLOAT_EQ(SagaJourneyPostcardScrollView::TiltAngleOf(static_cast<int>(index)), tilt) << "card " << index;
    }
}

// ---- collecting, then the album and the detail ----

TEST_F(SagaPostcardsE2ETest, AFinishedRoadsPostcardIsBookedOnTheTapFliesIntoTheAlbumAndOpensEnlarged) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(FinishRoad());
    // Filled by the popup's callbacks; the order of its entries is what the checks below compare.
    std::vector<std::string> calls;
    ASSERT_NO_FATAL_FAILURE(PresentPendingPostcard(&calls));
    SagaJourneyPostcardPopup& popup = *Collect().GetPostcardPopup();
    EXPECT_EQ(popup.GetCollectedText(), "Lisbon postcard collected <sprite=3>");
    EXPECT_EQ(popup.GetPostcardView()->GetPostcardSprite().Name(), CITY_ONE_POSTCARD) << "the city ships: its picture at once";
    EXPECT_EQ(popup.GetPostcardView()->GetPostcardName(), "Lisbon");

    // The fly-in takes no tap.
    ASSERT_NO_FATAL_FAILURE(TapAt(ScreenMiddle()));
    EXPECT_FALSE(Collect().IsPostcardCollected()) << "a tap during the fly-in collected";
    // The ignored tap must leave the booking untouched too, so postcard 1 still waits.
    EXPECT_EQ(Saga().PendingPostcardId(), 1);
    ASSERT_TRUE(StepUntil([&] { return !Collect().IsShowAnimationRunning(); }, 120));
    EXPECT_TRUE(popup.GetPostcardEffect()->IsPlaying()) << "the card's sparkle did not start";

    ASSERT_NO_FATAL_FAILURE(TapAt(ScreenMiddle()));
    ASSERT_TRUE(Collect().IsPostcardCollected()) << "the tap after the fly-in did not collect";
    // Booked before the flight, and on disk.
    EXPECT_EQ(calls, (std::vector<std::string>{"started"}));
    // Checked before the stored values are read, because those could otherwise come from changes
    // not yet written.
    EXPECT_FALSE(engine::io::Prefs::HasPendingChanges()) << "the collect waits in memory for a later save";
    EXPECT_EQ(StoredCollected(), "1");
    EXPECT_EQ(StoredPending(), 0);
    EXPECT_TRUE(InputLock::GameplayUIInputLock().IsLocked()) << "the flight lets taps through";
    // A second tap while the card flies. It must not start another collect, which the list of
    // calls and the single collected id below confirm.
    ASSERT_NO_FATAL_FAILURE(TapAt(ScreenMiddle()));
    ASSERT_TRUE(StepUntil([&] { return !Collect().IsOpen(); }, 180)) << "the popup never closed";
    // The impact comes once and after the start, when the card reaches the album button.
    EXPECT_EQ(calls, (std::vector<std::string>{"started", "impact"}));
    EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked());
    EXPECT_EQ(Saga().CollectedPostcardIds(), (std::vector<int>{1}));

    // The album: the new card first, with its city's picture; a tap opens it enlarged.
    ASSERT_NO_FATAL_FAILURE(OpenAlbum());
    EXPECT_EQ(AlbumView().GetCounterText(), "1/4");
    // The pointer is used again after the detail has closed. That works because the album stays
    // open underneath and the grid is not scrolled in between.
    SagaPostcardCellView* card = CardOf(0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetPostcardSprite().Name(), CITY_ONE_POSTCARD);
    EXPECT_EQ(card->GetPostcardName(), "Lisbon");
    // Lets the album's opening scroll settle, so that the tap lands where the card comes to rest.
    Steps(40);
    Tap(card->GetPostcardButton()->GetGameObject());
    ASSERT_TRUE(Detail().IsOpen()) << "the card's tap opened no detail";
    // The enlarged card stands in for the grid's card, which is hidden meanwhile and must be
    // visible again once the detail has flown back.
    EXPECT_FALSE(card->IsPostcardVisible()) << "the grid card stays in place under the enlarged one";
    SagaJourneyPostcardDetailPopup& detail = *Detail().GetDetailPopup();
    EXPECT_EQ(detail.GetPostcardView()->GetPostcardSprite().Name(), CITY_ONE_POSTCARD);
    ASSERT_NO_FATAL_FAILURE(TapAt(ScreenMiddle()));
    EXPECT_TRUE(Detail().IsOpen()) << "a tap during the fly-in closed the detail";
    ASSERT_TRUE(StepUntil([&] { return !Detail().IsShowAnimationRunning(); }, 120));
    EXPECT_FLOAT_EQ(detail.GetTapToContinueAlpha(), 1.0f);
    // The back key flies it back like a tap (a second after the last press, which it would ignore).
    Steps(61);
    _backend->KeyPress(engine::KeyCode::Escape);
    // Either state counts, as the key is handled some frames after it is queued and the fly-back
    // may be running or already over.
    ASSERT_TRUE(StepUntil([&] { return Detail().IsClosing() || !Detail().IsOpen(); }, 10)) << "the back key did not close";
    ASSERT_TRUE(StepUntil([&] { return !Detail().IsOpen(); }, 120));
    EXPECT_TRUE(card->IsPostcardVisible()) << "the grid card did not come back";
    EXPECT_TRUE(Album().IsOpen()) << "the back key closed the album with the detail";
}

// The popup closed mid-flight (the panel hidden, the scene reset): the postcard stays collected,
// once, and the lock of the flight is given back.
TEST_F(SagaPostcardsE2ETest, ClosingThePopupMidFlightKeepsThePostcardCollectedOnceAndFreesTheTaps) {
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    ASSERT_NO_FATAL_FAILURE(FinishRoad());
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    // The lambdas look the popup up when they run, which is mid-flight, and not when the table is
    // built.
    const Case cases[] = {
        {"hidden", [&] { Collect().Hide(nullptr, nullptr); }},
        {"reset", [&] { Collect().Reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pass uses the postcard of FinishRoad. By the second it is collected, so
        // another win makes the same id pending again; the album must then still read {1} and not
        // hold it twice.
        if (!Saga().HasPendingPostcard()) Saga().RegisterStepWin(0, 10);  // the last step again, as the debug options do
        ASSERT_NO_FATAL_FAILURE(PresentPendingPostcard());
        ASSERT_TRUE(StepUntil([&] { return !Collect().IsShowAnimationRunning(); }, 120));
        ASSERT_NO_FATAL_FAILURE(TapAt(ScreenMiddle()));
        // Proves that the flight is under way, so that the close below really interrupts it and
        // does not hit a popup at rest.
        ASSERT_TRUE(Collect().IsCollectAnimationRunning());
        Steps(10);
        c.close();
        // Gives any callback left over from the flight time to fire, so that a late second booking
        // or a lock taken again would show in the checks.
        Steps(60);
        EXPECT_FALSE(InputLock::GameplayUIInputLock().IsLocked()) << "the flight's lock stayed held";
        EXPECT_EQ(Saga().CollectedPostcardIds(), (std::vector<int>{1}));
        EXPECT_FALSE(Saga().HasPendingPostcard());
        EXPECT_EQ(StoredCollected(), "1");
        if (!Collect().HasView()) {
            Collect().Initialize();  // the reset popup comes back as a new start would build it
        }
    }
}

// ---- a kill between the road's end and the collect ----

// The child: the whole game on the given folder. 'f' finishes the road, 'c' opens the road, which
// presents the postcard, and collects it, stopping mid-flight; each reports the pending postcard id and the
// number of collected postcards.
[[noreturn]] void RunChild(const std::filesystem::path& dir) {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    // Release hands the printer over to the caller, hence the delete. The child then prints no
    // test results of its own.
    delete listeners.Release(listeners.default_result_printer());
    // Derives from the fixture to reuse its boot and helpers without being run as a test. TestBody
    // is overridden because it is pure virtual, and Run prepares the folder itself since no test
    // runner calls SetUp here.
    struct Child : SagaPostcardsE2ETest {
        void TestBody() override {}
        void Run(const std::filesystem::path& folder) {
            _dir = folder;
            if (!testsupport::PrepareHeadlessDevice(_dir)) ::_exit(3);
            // A failed assertion inside BootToMenu just returns, so the MenuReady check after it
            // decides whether the child may go on.
            BootToMenu();
            if (!MenuReady()) ::_exit(4);
            // The parent reads two numbers per report in this order, pending first and collected
            // count second; both sides must change together.
            const auto report = [this] {
                ChildProcess::Report(Saga().PendingPostcardId());
                ChildProcess::Report(Saga().CollectedPostcardCount());
            };
            // The first report goes out before any command and tells the parent that the game has
            // started.
            report();
            for (char command; (command = ChildProcess::NextCommand()) != '\0';) {
                if (command == 'f') FinishRoad();
                if (command == 'c') {
                    // The road presents the waiting postcard as it opens.
                    UI().ShowSagaJourneyPanel("MainPanelController");
                    // The outcome is not checked here: if the popup never came, the report would
                    // still show the postcard pending and the parent would fail.
                    StepUntil([&] { return Collect().IsOpen() && !Collect().IsShowAnimationRunning(); }, 600);
                    TapAt(ScreenMiddle());
                    Steps(10);  // the card is halfway to the album
                }
                // One report per command keeps the parent's reads in step, and the parent may kill
                // as soon as it has read it, knowing that the command is done.
                report();
            }
            ::_exit(0);
        }
    };
    Child child;
    child.Run(dir);
    ::_exit(0);
}

// Environments are set up before the first test, and RunChild never returns. A process started
// with the variable therefore becomes the child game and runs no tests, while without the variable
// this does nothing.
class ChildEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* dir = std::getenv(CHILD_DIR_ENV)) RunChild(dir);
    }
};
// The initializer registers the environment before main runs. GoogleTest takes ownership of the
// object and deletes it.
const auto* const g_childEnvironment = ::testing::AddGlobalTestEnvironment(new ChildEnvironment);

TEST_F(SagaPostcardsE2ETest, AGameKilledBetweenTheRoadsEndAndTheCollectFindsThePostcardCollectedOnce) {
    // The defaults of -1 stand for a report that did not arrive, so it cannot pass for a real 0.
    struct Report {
        int pending = -1;
        int collected = -1;
    };
    // Both values must arrive. With one missing, the report stays at -1 and -1, and the
    // comparisons below fail.
    auto read = [](ChildProcess& child) {
        Report r;
        const std::optional<int> pending = child.Read();
        const std::optional<int> collected = child.Read();
        if (pending && collected) r = {*pending, *collected};
        return r;
    };
    engine::io::Prefs::Close();  // the child owns the folder's store while it runs
    {
        // Killed before the collect: the postcard waits.
        ChildProcess child({{CHILD_DIR_ENV, _dir.string()}});
        ASSERT_TRUE(child.IsRunning());
        const Report started = read(child);
        ASSERT_EQ(started.pending, 0) << "the child did not start";
        ASSERT_TRUE(child.Send('f'));
        // Waiting for this report puts the kill after the road's end was booked and before any
        // collect.
        const Report finished = read(child);
        EXPECT_EQ(finished.pending, 1);
        EXPECT_EQ(finished.collected, 0);
        ASSERT_TRUE(child.KillNow());
    }
    {
        // The next start still has it pending; collected, and killed mid-flight.
        ChildProcess child({{CHILD_DIR_ENV, _dir.string()}});
        // A new process on the same folder, so these numbers can come from nothing but what the
        // killed game had saved.
        const Report restarted = read(child);
        EXPECT_EQ(restarted.pending, 1) << "the finished road's postcard was lost with the kill";
        EXPECT_EQ(restarted.collected, 0);
        ASSERT_TRUE(child.Send('c'));
        const Report collecting = read(child);
        // The report is sent while the card is still flying, so the collect must already count at
        // this point and survive the kill.
        EXPECT_EQ(collecting.pending, 0);
        EXPECT_EQ(collecting.collected, 1);
        ASSERT_TRUE(child.KillNow());
    }
    // The start after that: in the album once, nothing pending to present again.
    ASSERT_TRUE(testsupport::PrepareHeadlessDevice(_dir));
    // The boot rewrites the config, the level and the tutorial steps but not the postcard keys, so
    // the state checked next is the one the second child left behind.
    ASSERT_NO_FATAL_FAILURE(BootToMenu());
    EXPECT_EQ(Saga().CollectedPostcardIds(), (std::vector<int>{1}));
    EXPECT_FALSE(Saga().HasPendingPostcard()) << "the postcard would be presented a second time";
    // Opening the road is what presents a waiting postcard. The 120 further steps give it time to
    // appear, if it were going to.
    UI().ShowSagaJourneyPanel("MainPanelController");
    ASSERT_TRUE(StepUntil([&] { return UI().IsSagaJourneyPanelOpen(); }, 120));
    Steps(120);
    EXPECT_FALSE(Collect().IsOpen()) << "the road presented the collected postcard again";
    ASSERT_NO_FATAL_FAILURE(OpenAlbum());
    EXPECT_EQ(AlbumView().GetCounterText(), "1/4");
}

// ---- a city not downloaded yet ----

TEST_F(SagaPostcardsE2ETest, ACollectedPostcardWhoseCityIsNotDownloadedShowsThePlaceholderUntilItArrives) {
    testsupport::TestHttpServer host;
    const std::filesystem::path bundle =
        std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "content/remote/development/android/sagacities/sagacity_3.abundle";
    const std::optional<std::string> bytes = engine::io::Files::ReadAllText(bundle);
    ASSERT_TRUE(bytes.has_value()) << bundle;
    // The route is the path under which the game asks for the city's bundle; the body is the file
    // from the source tree, read as raw bytes.
    host.Route("/development/android/sagacities/sagacity_3.abundle", testsupport::TestHttpResponse(200, *bytes));
    // Both hosts point to the local server, so a fallback request ends there as well. The settings
    // must be reloaded to pick up the variables, and this has to happen before the boot.
    for (const char* key : {"primary_content_host", "fallback_content_host"})
        ::setenv(engine::io::Settings::EnvironmentName(key).c_str(), host.BaseUrl().c_str(), 1);
    engine::io::Settings::Reload();
    // City 3 is no road's next one, so nothing fetches it before the album asks.
    engine::io::Prefs::SetString("c_" + std::to_string(Keys::SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY), "3,1");
    ASSERT_NO_FATAL_FAILURE(BootToMenu());

    SagaJourneyCollectionFullScreenPopupOpenData openData;
    // Opened without the OpenAlbum helper, which steps frames while it waits; the city could
    // arrive in that time and the placeholder would be missed.
    UI().ShowSagaJourneyCollectionFullScreenPopup(openData);
    ASSERT_EQ(Album().GetPostcardEntries().at(0).PostcardId, 3);
    EXPECT_EQ(Album().GetPostcardEntries()[0].PostcardSprite.Name(), PLACEHOLDER) << "city 3 cannot be here yet";
    EXPECT_EQ(Album().GetPostcardEntries()[0].PostcardName, "Marrakesh") << "a collected card has its name at once";
    EXPECT_EQ(Album().GetPostcardEntries()[1].PostcardSprite.Name(), CITY_ONE_POSTCARD);
    // The card is looked up afresh on every step, since it may not be bound yet on the first ones.
    ASSERT_TRUE(StepUntil([&] { return CardOf(0) != nullptr && CardOf(0)->GetPostcardSprite().Name() != PLACEHOLDER; }, 1200))
        << "the album never showed the city once it arrived";
    EXPECT_EQ(CardOf(0)->GetPostcardSprite().Name(), "SagaCityPictures/3/City3Postcard");
    EXPECT_EQ(Album().GetPostcardEntries().size(), 4u) << "the same cards";
    // Cities 3 and 1 are collected and 2 and 4 locked; the arriving picture changes neither the
    // number of cards nor the count.
    EXPECT_EQ(AlbumView().GetCounterText(), "2/4");

    // Environment variables last for the whole process, so they are removed and the settings
    // reloaded before other cases boot.
    for (const char* key : {"primary_content_host", "fallback_content_host"})
        ::unsetenv(engine::io::Settings::EnvironmentName(key).c_str());
    engine::io::Settings::Reload();
}

// The postcard popups load a missing city too, and put its picture only on the card it was
// asked for.
TEST_F(SagaPostcardsE2ETest, ThePostcardPopupsShowThePlaceholderAndThenTheCityOnceItArrives) {
    testsupport::TestHttpServer host;
    // City 3 is for the collect popup and city 2 for the detail, each served by its own route.
    for (int id : {2, 3}) {
        const std::filesystem::path bundle =
            std::filesystem::path(LETTERBREAK_SOURCE_DIR) /
            fmt::format("content/remote/development/android/sagacities/sagacity_{0}.abundle", id);
        const std::optional<std::string> bytes = engine::io::Files::ReadAllText(bundle);
        ASSERT_TRUE(bytes.has_value()) << bundle;
        host.Route(fmt::format("/development/android/sagacities/sagacity_{0}.abundle", id),
                   testsupport::TestHttpResponse(200, *bytes));
    }
    for (const char* key : {"primary_content_host", "fallback_content_host"})
        ::setenv(engine::io::Settings::EnvironmentName(key).c_str(), host.BaseUrl().c_str(), 1);
    engine::io::Settings::Reload();
    ASSERT_NO_FATAL_FAILURE(BootToMenu({3, 4}));  // road 1's city is number 3
    ASSERT_NO_FATAL_FAILURE(FinishRoad());
    ASSERT_NO_FATAL_FAILURE(PresentPendingPostcard());
    SagaPostcardCellView& card = *Collect().GetPostcardPopup()->GetPostcardView();
    EXPECT_EQ(card.GetPostcardName(), "Marrakesh");
    if (card.GetPostcardSprite().Name() == PLACEHOLDER) {  // the start-up may have loaded the road's city already
        ASSERT_TRUE(StepUntil([&] { return card.GetPostcardSprite().Name() != PLACEHOLDER; }, 1200))
            << "the collect popup never showed the city";
    }
    EXPECT_EQ(card.GetPostcardSprite().Name(), "SagaCityPictures/3/City3Postcard");

    // The detail of a card whose city nothing has asked for: city 2, on no road.
    ASSERT_TRUE(StepUntil([&] { return !Collect().IsShowAnimationRunning(); }, 120));
    // Closed without a tap, so the postcard is not collected; the detail that follows does not
    // depend on it.
    Collect().Hide(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !Collect().IsOpen(); }, 30));
    SagaJourneyPostcardDetailPopupOpenData detailData;
    // Just the id is given, with no album behind it. City 2 is not among the roads 3 and 4, so the
    // popup has to ask for the bundle itself.
    detailData.PostcardId = 2;
    UI().ShowSagaJourneyPostcardDetailPopup(detailData);
    ASSERT_TRUE(Detail().IsOpen());
    SagaPostcardCellView& enlarged = *Detail().GetDetailPopup()->GetPostcardView();
    // Read right after opening, with no frame stepped in between, so the placeholder is seen
    // before a download can finish. The name is there at once.
    EXPECT_EQ(enlarged.GetPostcardSprite().Name(), PLACEHOLDER);
    EXPECT_EQ(enlarged.GetPostcardName(), "Kyoto");
    ASSERT_TRUE(StepUntil([&] { return enlarged.GetPostcardSprite().Name() != PLACEHOLDER; }, 1200))
        << "the detail never showed the city";
    EXPECT_EQ(enlarged.GetPostcardSprite().Name(), "SagaCityPictures/2/City2Postcard");

    for (const char* key : {"primary_content_host", "fallback_content_host"})
        ::unsetenv(engine::io::Settings::EnvironmentName(key).c_str());
    engine::io::Settings::Reload();
}

}  // namespace
}  // namespace menutest
