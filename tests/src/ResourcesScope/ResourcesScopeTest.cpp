/*
 * Builds a ResourcesScope over a small root scope and checks when it is ready, how it hands out
 * panels, popups and templates, and how it reads data assets and board colours. The fixture
 * refills the static TemplateRegistry for each test, then a test calls Build, which makes the root
 * first and the resources scope as its child. Coroutines such as Initialize and Reset are driven
 * to their end by Run. Asset files and bundles go to the fixture's own folders before the getter
 * that reads them is called, and LogCount shows how often a problem was reported.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "LetterbreakPaths.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/io/Files.h"
#include "engine/ui/SpriteRegistry.h"
#include "tests/support/ContentTestSupport.h"

namespace {

// A root scope standing in for the application scope: it owns the pools the resources reach.
class RootScope final : public BaseScope {
public:
    // The pools are made here because Initialize does nothing: they must exist as soon as a
    // ResourcesScope is built on this root.
    RootScope() : BaseScope(nullptr, "RootScope") { CreateManager(_pools, Container()); }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}

private:
    ObjectPoolManager* _pools = nullptr;
};

// A panel whose one-time creation step is counted.
class CountingPanel : public engine::Component {
public:
    // Nothing in the tests calls this directly, so a count of 1 after two GetPanel calls shows
    // that the scope runs it when it creates the view and not on later requests.
    void CreateMembers() { ++created; }
    int created = 0;
};

// An empty component: its type name alone matters, as the last part of a template path.
class BoardPiece : public engine::Component {};
namespace effects {
// Sits in a namespace so that the lookup has to drop "effects::" and search for plain
// "SparkBurst".
class SparkBurst : public engine::Component {};
}  // namespace effects

class ResourcesScopeTest : public contenttest::ContentFixture {
protected:
    // The registry is static and outlives a test, so it is emptied before the three templates go
    // in. They are registered under full paths, while the tests ask for "MainPanel" or
    // "SettingsPopup": the scope itself adds the folder.
    void SetUp() override {
        ContentFixture::SetUp();
        TemplateRegistry::ClearForTests();
        TemplateRegistry::Register("Templates/UI/Panels/MainPanel", [](engine::GameObject* parent) -> engine::GameObject& {
            auto& view = engine::GameObject::Create("MainPanel", parent);
            view.AddComponent<CountingPanel>();
            return view;
        });
        TemplateRegistry::Register("Templates/UI/Popups/SettingsPopup", [](engine::GameObject* parent) -> engine::GameObject& {
            return engine::GameObject::Create("SettingsPopup", parent);
        });
        TemplateRegistry::Register("Core/UI/OverlayParent", [](engine::GameObject* parent) -> engine::GameObject& {
            return engine::GameObject::Create("OverlayParent", parent);
        });
    }
    // The resources scope was given a raw pointer to the root, so it goes first. The registry and
    // the base fixture follow once no scope is left that could use them.
    void TearDown() override {
        _resources.reset();
        _root.reset();
        TemplateRegistry::ClearForTests();
        ContentFixture::TearDown();
    }
    // Call it once per test: a second call would replace the root while the old resources scope
    // still points to it. The returned reference stays good until TearDown.
    ResourcesScope& Build() {
        _root = std::make_unique<RootScope>();
        _resources = std::make_unique<ResourcesScope>(_root.get());
        return *_resources;
    }
    // A failed ASSERT in here leaves this helper only; the calling test is marked as failed but
    // carries on.
    void WriteAsset(const std::string& relative, const std::string& text) const {
        ASSERT_TRUE(engine::io::Files::WriteAllText(AssetsDir() / relative, text));
    }

    // Declared before _resources, so the members' own destruction, which runs in reverse order,
    // would also remove the child scope first.
    std::unique_ptr<RootScope> _root;
    std::unique_ptr<ResourcesScope> _resources;
};

TEST_F(ResourcesScopeTest, IsReadyOnlyAfterTheCampaignListReadAndUntilReset) {
    ResourcesScope& resources = Build();
    int frames = 0;
    // Stands in for the real list read and takes three frames: the counter goes 0, 1, 2, 3 and the
    // loop ends. Finding 3 right after Initialize shows that the whole read was waited for, not
    // merely started.
    resources.SetCampaignLevelListRead([&frames]() -> engine::Routine {
        for (; frames < 3; ++frames) co_await engine::NextFrame();
    });
    EXPECT_FALSE(resources.AreResourcesReady());
    Run(resources.Initialize(nullptr));
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(resources.AreResourcesReady());
    Run(resources.Reset());
    EXPECT_FALSE(resources.AreResourcesReady());
}

TEST_F(ResourcesScopeTest, KeepsOneViewPerKeyAndCreatesItOnce) {
    ResourcesScope& resources = Build();
    Run(resources.Initialize(nullptr));
    UIResourcesManager& ui = resources.GetUIResourcesManager();

    CountingPanel* first = resources.GetPanel<CountingPanel>("MainPanel");
    CountingPanel* again = resources.GetPanel<CountingPanel>("MainPanel");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->created, 1);
    // A panel rests on the safe area shelf, whereas a popup rests on the screen shelf, as the next
    // test shows. Both shelves are inactive, which keeps what lies on them inactive in the scene
    // too.
    EXPECT_EQ(first->GetGameObject().Parent(), ui.SafeAreaShelf());
    EXPECT_FALSE(ui.SafeAreaShelf()->ActiveSelf()) << "resting views are neither drawn nor touched";
    EXPECT_FALSE(ui.ScreenSizeShelf()->ActiveSelf());
    // An unknown key gives null and leaves no entry behind, so HasView stays false after the
    // failed request.
    EXPECT_EQ(resources.GetPopup("NoSuchPopup"), nullptr);
    EXPECT_FALSE(ui.HasView("NoSuchPopup"));
}

TEST_F(ResourcesScopeTest, AReturnedPopupRestsOnTheScreenShelfAtZeroAndScaleOne) {
    ResourcesScope& resources = Build();
    Run(resources.Initialize(nullptr));
    engine::GameObject* popup = resources.GetPopup("SettingsPopup");
    ASSERT_NE(popup, nullptr);
    // Puts the popup in the state of one that has been shown: under another parent, moved and
    // stretched. Without these steps the zero position and unit scale checked below could simply
    // be left over from its creation.
    auto& layer = engine::GameObject::Create("LiveLayer");
    popup->GetTransform().SetParent(&layer.GetTransform(), true);
    popup->GetTransform().SetLocalPosition({40.0f, -12.0f, 0.0f});
    popup->GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});

    resources.ReturnPopup(*popup);
    EXPECT_EQ(popup->Parent(), resources.GetUIResourcesManager().ScreenSizeShelf());
    const auto position = popup->GetTransform().LocalPosition();
    const auto scale = popup->GetTransform().LocalScale();
    EXPECT_EQ(position.x, 0.0f);
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    // The returned popup is the one handed out next time, so a caller must not keep using it after
    // ReturnPopup.
    EXPECT_EQ(resources.GetPopup("SettingsPopup"), popup);
}

TEST_F(ResourcesScopeTest, FrameObjectsAreNewOnEveryCall) {
    ResourcesScope& resources = Build();
    // No Initialize has run: these objects are available from a freshly built scope. Unlike panels
    // and popups they are not kept by key, so each call in this test has to give another object.
    engine::GameObject* a = resources.GetOverlayParent();
    engine::GameObject* b = resources.GetOverlayParent();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // The fixture registers no template for the canvas, yet two calls must give two different
    // objects. Two nulls would compare equal and fail the check.
    EXPECT_NE(resources.GetParentCanvas(), resources.GetParentCanvas());
    EXPECT_EQ(resources.GetBannerBackground(), nullptr) << "no template registered";
}

TEST_F(ResourcesScopeTest, TemplatesAreLookedUpByTheTypesSimpleName) {
    ResourcesScope& resources = Build();
    // Registered after the scope was built, which works because the registry is searched when a
    // template is asked for.
    TemplateRegistry::Register("Templates/Gameplay/BoardPiece", [](engine::GameObject* parent) -> engine::GameObject& {
        return engine::GameObject::Create("BoardPiece", parent);
    });
    TemplateRegistry::Register("Templates/VisualFX/SparkBurst", [](engine::GameObject* parent) -> engine::GameObject& {
        return engine::GameObject::Create("SparkBurst", parent);
    });
    auto piece = resources.GetGameplayScopeTemplate<BoardPiece>();
    // The result is a handle that tests false when nothing is registered and otherwise carries the
    // full path, here the gameplay folder plus the type's name.
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece.Path(), "Templates/Gameplay/BoardPiece");
    EXPECT_EQ(resources.GetGameplayVisualFXTemplate<effects::SparkBurst>().Path(), "Templates/VisualFX/SparkBurst");
    EXPECT_FALSE(resources.GetMainMenuVisualFXTemplate<effects::SparkBurst>()) << "the main menu has its own folder";
    // BoardPiece is registered under the gameplay folder alone; the lookup does not fall back from
    // one folder to another.
    EXPECT_FALSE(resources.GetMenuViewTemplate<BoardPiece>());
}

TEST_F(ResourcesScopeTest, DataAssetsLoadByPathAndBadOnesGiveNone) {
    // Two readable files and one broken one, all written before the first getter call. Other
    // assets asked for below have no file at all.
    WriteAsset("Sprites/InventoryItemList.json", R"({"Coin":"coin","Hint":"bulb","Firework":"rocket"})");
    WriteAsset("Data/UI/ShopVisualsData.json", R"({"rows":3})");
    WriteAsset("Data/Board/WordLetterColors.json", "{not json");
    ResourcesScope& resources = Build();

    // Hint and Firework come from the list file. DailyDashCurrency gets a fixed name although the
    // list lacks it, while Life, None and EndGameJourneyCurrency fall back to the list's Coin
    // entry, "coin".
    const struct {
        ItemType type;
        const char* sprite;
    } sprites[] = {
        {ItemType::Hint, "bulb"}, {ItemType::Firework, "rocket"}, {ItemType::DailyDashCurrency, "icon_daily_dash_currency"},
        {ItemType::Life, "coin"}, {ItemType::None, "coin"},       {ItemType::EndGameJourneyCurrency, "coin"}};
    for (const auto& s : sprites) EXPECT_EQ(resources.GetItemSprite(s.type), s.sprite) << static_cast<int>(s.type);

    ASSERT_TRUE(resources.GetShopVisualsData().has_value());
    EXPECT_EQ(resources.GetShopVisualsData()->at("rows"), 3);
    EXPECT_EQ(resources.GetWordLetterColors(), WordLetterColors::Defaults()) << "a damaged asset gives the built-in colours";
    EXPECT_EQ(LogCount("Data asset Data/Board/WordLetterColors could not be read"), 1);
    // Both calls must return a reference to the same object. The log count stays at 1 after them,
    // so a failed read is remembered as well and not tried again.
    EXPECT_EQ(&resources.GetWordLetterColors(), &resources.GetWordLetterColors());
    EXPECT_EQ(LogCount("Data asset Data/Board/WordLetterColors could not be read"), 1) << "read once";
    // No file was written for this one, and a missing asset gives an empty optional.
    EXPECT_EQ(resources.GetAudioClipList(), std::nullopt);
    // A path that climbs out of the assets folder gives no data either.
    EXPECT_EQ(DataAssets::LoadJson("../outside"), std::nullopt);
    EXPECT_EQ(resources.GetSagaJourneyPlaceholderPostcardSprite(), std::nullopt);
    EXPECT_EQ(LogCount("Missing sprite: Sprites/SagaJourney/saga_road_placeholder_postcard"), 1);
    // Shipped, it is a sprite the screens can draw: named below the assets' sprite folder.
    std::filesystem::create_directories(AssetsDir() / "Sprites/SagaJourney");
    // copy_file creates no folders, so the target folder is made first. It throws if the picture
    // is missing from the source tree, which fails the test.
    std::filesystem::copy_file(
        std::filesystem::path(LETTERBREAK_SOURCE_DIR) / "data/Sprites/SagaJourney/saga_road_placeholder_postcard.png",
        AssetsDir() / "Sprites/SagaJourney/saga_road_placeholder_postcard.png");
    // The same getter gave nothing a moment ago, so a missing sprite is looked for again on the
    // next call, unlike the damaged colour file.
    const std::optional<std::string> placeholder = resources.GetSagaJourneyPlaceholderPostcardSprite();
    ASSERT_TRUE(placeholder.has_value());
    const engine::ui::Sprite sprite(*placeholder);
    ASSERT_NE(sprite.Info(), nullptr) << *placeholder << " is not drawable";
    EXPECT_FALSE(sprite.Info()->imagePath.empty()) << "drawn from the shipped picture";
}

TEST_F(ResourcesScopeTest, TheLetterColourAssetIsReadMemberByMemberOverTheBuiltInColours) {
    // Mixes the ways an asset can be incomplete: an unreadable colour, sets that are left out,
    // selection sets with a single member, and a number where a set should be.
    WriteAsset("Data/Board/WordLetterColors.json", R"({
        "RegularColors": {"BaseColor": "#102030", "TextColor": "not a colour"},
        "SelectionColors": [{"BaseColor": "#FF0000"}, {"BaseColor": "#00FF00"}, 5]
    })");
    // The colours are read on first request, so no Initialize is needed. The reference points into
    // the scope held by the fixture and not into a temporary.
    const WordLetterColors& colors = Build().GetWordLetterColors();
    const WordLetterColors defaults = WordLetterColors::Defaults();
    EXPECT_EQ(colors.RegularColors.BaseColor, engine::ui::Color::FromBytes(0x10, 0x20, 0x30));
    EXPECT_EQ(colors.RegularColors.TextColor, defaults.RegularColors.TextColor) << "an unreadable colour keeps its default";
    EXPECT_EQ(colors.FailColors, defaults.FailColors) << "a missing set keeps its default";
    ASSERT_EQ(colors.SelectionColors.size(), 3u);
    EXPECT_EQ(colors.SelectionColors[1].BaseColor, engine::ui::Color::FromBytes(0, 255, 0));
    // Gaps in a selection set are filled from default set 0 whatever the set's own index: entry 1
    // takes its stroke colour from defaults[0], not defaults[1].
    EXPECT_EQ(colors.SelectionColors[1].StrokeColor, defaults.SelectionColors[0].StrokeColor);
    EXPECT_EQ(colors.SelectionColors[2], defaults.SelectionColors[0]) << "a set that is not an object is the default set";

    // An array at the top level is refused as a whole, with one error in the log, and gives the
    // full defaults.
    EXPECT_EQ(WordLetterColors::FromJson(nlohmann::json::array()), defaults);
    EXPECT_EQ(LogCount("[Error][WordLetterColors]: WordLetterColors is not an object; the board keeps its default colours."), 1);
    // An empty list would leave no set to fall back on, so it counts as missing and the default
    // sets are used.
    EXPECT_EQ(WordLetterColors::FromJson(nlohmann::json::parse(R"({"SelectionColors": []})")).SelectionColors,
              defaults.SelectionColors)
        << "there is always a set 0";
}

// The chapter's background names the selection set once its definition is in memory; any id the
// asset lacks, or a background not loaded, gives set 0.
TEST_F(ResourcesScopeTest, TheActiveSelectionColourFollowsTheChapterBackground) {
    // RemoteValues::BackgroundList is static and shared with other tests, so it is put back at the
    // end. This test uses EXPECT throughout: a failed check does not return early and skip that
    // step.
    const std::vector<int> savedList = RemoteValues::BackgroundList;
    RemoteValues::BackgroundList = {4, 5, 6};
    // One usable id, one past the end of the sets and one below zero. The ids 4, 5 and 6 stand at
    // indexes 0, 1 and 2 of the list set above.
    const struct {
        int backgroundId;
        const char* definition;
    } bundles[] = {
        {4, R"({"BackgroundSprite":"a","SelectionColorId":2})"},
        {5, R"({"BackgroundSprite":"b","SelectionColorId":7})"},
        {6, R"({"BackgroundSprite":"c","SelectionColorId":-1})"},
    };
    for (const auto& b : bundles) {
        WritePackagedBundle("backgrounds/" + std::to_string(b.backgroundId) + ".abundle",
                            contenttest::PackBundle({{"BackgroundDefinitionData.json", b.definition}}));
    }
    ResourcesScope& resources = Build();
    Run(resources.Initialize(nullptr));
    const WordLetterColors& colors = resources.GetWordLetterColors();
    EXPECT_EQ(resources.GetActiveSelectionColor(0), colors.GetSelectionColor(0)) << "not loaded yet";

    // The load takes an index into the background list, not an id. The sprite handed to the
    // callback is ignored, since the definition kept in memory is what the colour lookup needs.
    for (int index = 0; index < 3; ++index) {
        Run(resources.LoadGameplayBackgroundAsync(index, [](engine::ui::Sprite) {}));
    }
    // Index 0 is background 4, which names set 2. Index 3 lies past the three entries and wraps
    // round to index 0, so it gives set 2 as well. Indexes 1 and 2 name sets 7 and -1, which do
    // not exist, and give set 0.
    const struct {
        int index;
        int set;
    } cases[] = {{0, 2}, {3, 2}, {1, 0}, {2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(resources.GetActiveSelectionColor(c.index), colors.SelectionColors[static_cast<size_t>(c.set)]) << c.index;
    }
    // Guards the table above: if sets 0 and 2 had the same colours, its cases could not tell a
    // right choice from a fallback.
    EXPECT_NE(colors.SelectionColors[2], colors.SelectionColors[0]);

    Run(resources.Reset());
    EXPECT_EQ(resources.GetActiveSelectionColor(0), colors.GetSelectionColor(0)) << "the reset unloads the backgrounds";
    RemoteValues::BackgroundList = savedList;
}

}  // namespace
