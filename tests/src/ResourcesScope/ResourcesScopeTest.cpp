#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/UIResourcesManager.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/io/Files.h"
#include "src/AssetSystem/ContentTestSupport.h"

namespace {

// A root scope standing in for the application scope: it owns the pools the resources reach.
class RootScope final : public BaseScope {
public:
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
    void CreateMembers() { ++created; }
    int created = 0;
};

class BoardPiece : public engine::Component {};
namespace effects {
class SparkBurst : public engine::Component {};
}  // namespace effects

class ResourcesScopeTest : public contenttest::ContentFixture {
protected:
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
    void TearDown() override {
        _resources.reset();
        _root.reset();
        TemplateRegistry::ClearForTests();
        ContentFixture::TearDown();
    }
    ResourcesScope& Build() {
        _root = std::make_unique<RootScope>();
        _resources = std::make_unique<ResourcesScope>(_root.get());
        return *_resources;
    }
    void WriteAsset(const std::string& relative, const std::string& text) const {
        ASSERT_TRUE(engine::io::Files::WriteAllText(AssetsDir() / relative, text));
    }

    std::unique_ptr<RootScope> _root;
    std::unique_ptr<ResourcesScope> _resources;
};

TEST_F(ResourcesScopeTest, IsReadyOnlyAfterTheCampaignListReadAndUntilReset) {
    ResourcesScope& resources = Build();
    int frames = 0;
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
    EXPECT_EQ(first->GetGameObject().Parent(), ui.SafeAreaShelf());
    EXPECT_FALSE(ui.SafeAreaShelf()->ActiveSelf()) << "resting views are neither drawn nor touched";
    EXPECT_FALSE(ui.ScreenSizeShelf()->ActiveSelf());
    EXPECT_EQ(resources.GetPopup("NoSuchPopup"), nullptr);
    EXPECT_FALSE(ui.HasView("NoSuchPopup"));
}

TEST_F(ResourcesScopeTest, AReturnedPopupRestsOnTheScreenShelfAtZeroAndScaleOne) {
    ResourcesScope& resources = Build();
    Run(resources.Initialize(nullptr));
    engine::GameObject* popup = resources.GetPopup("SettingsPopup");
    ASSERT_NE(popup, nullptr);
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
    EXPECT_EQ(resources.GetPopup("SettingsPopup"), popup);
}

TEST_F(ResourcesScopeTest, FrameObjectsAreNewOnEveryCall) {
    ResourcesScope& resources = Build();
    engine::GameObject* a = resources.GetOverlayParent();
    engine::GameObject* b = resources.GetOverlayParent();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(resources.GetParentCanvas(), resources.GetParentCanvas());
    EXPECT_EQ(resources.GetBannerBackground(), nullptr) << "no template registered";
}

TEST_F(ResourcesScopeTest, TemplatesAreLookedUpByTheTypesSimpleName) {
    ResourcesScope& resources = Build();
    TemplateRegistry::Register("Templates/Gameplay/BoardPiece", [](engine::GameObject* parent) -> engine::GameObject& {
        return engine::GameObject::Create("BoardPiece", parent);
    });
    TemplateRegistry::Register("Templates/VisualFX/SparkBurst", [](engine::GameObject* parent) -> engine::GameObject& {
        return engine::GameObject::Create("SparkBurst", parent);
    });
    auto piece = resources.GetGameplayScopeTemplate<BoardPiece>();
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece.Path(), "Templates/Gameplay/BoardPiece");
    EXPECT_EQ(resources.GetGameplayVisualFXTemplate<effects::SparkBurst>().Path(), "Templates/VisualFX/SparkBurst");
    EXPECT_FALSE(resources.GetMainMenuVisualFXTemplate<effects::SparkBurst>()) << "the main menu has its own folder";
    EXPECT_FALSE(resources.GetMenuViewTemplate<BoardPiece>());
}

TEST_F(ResourcesScopeTest, DataAssetsLoadByPathAndBadOnesGiveNone) {
    WriteAsset("Sprites/InventoryItemList.json", R"({"Coin":"coin","Hint":"bulb","Firework":"rocket"})");
    WriteAsset("Data/UI/ShopVisualsData.json", R"({"rows":3})");
    WriteAsset("Data/Board/WordLetterColors.json", "{not json");
    ResourcesScope& resources = Build();

    const struct {
        ItemType type;
        const char* sprite;
    } sprites[] = {{ItemType::Hint, "bulb"},  {ItemType::Firework, "rocket"}, {ItemType::DailyDashCurrency, "icon_daily_dash_currency"},
                   {ItemType::Life, "coin"},  {ItemType::None, "coin"},       {ItemType::EndGameJourneyCurrency, "coin"}};
    for (const auto& s : sprites) EXPECT_EQ(resources.GetItemSprite(s.type), s.sprite) << static_cast<int>(s.type);

    ASSERT_TRUE(resources.GetShopVisualsData().has_value());
    EXPECT_EQ(resources.GetShopVisualsData()->at("rows"), 3);
    EXPECT_EQ(resources.GetWordLetterColors(), std::nullopt);
    EXPECT_EQ(LogCount("Data asset Data/Board/WordLetterColors could not be read"), 1);
    EXPECT_EQ(resources.GetAudioClipList(), std::nullopt);
    EXPECT_EQ(DataAssets::LoadJson("../outside"), std::nullopt);
    EXPECT_EQ(resources.GetSagaJourneyPlaceholderPostcardSprite(), std::nullopt);
    EXPECT_EQ(LogCount("Missing sprite: Sprites/SagaJourney/saga_road_placeholder_postcard"), 1);
}

}  // namespace
