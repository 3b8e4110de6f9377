#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApplicationScope/Managers/BackgroundManager.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ApplicationScope/UI/MainMenuBackgroundView.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "src/AssetSystem/ContentTestSupport.h"

namespace {

// The application scope's part in the chapter background: the UI layers, the background
// manager, the data scope and the resources scope with its background service.
class BackgroundScope final : public BaseScope {
public:
    BackgroundScope() : BaseScope(nullptr, "BackgroundScope") {
        CreateManager(_pools, Container());
        CreateService(_safeArea);
        CreateManager(_layers, Container());
        CreateManager(_backgrounds, Container());
        _data = std::make_unique<DataScope>(this);
        _resources = std::make_unique<ResourcesScope>(this);
        SetDependencies(_data.get(), _resources.get());
        GetDependencyInjector().InjectDependencies(this);
        _layers->Initialize();
    }
    ~BackgroundScope() override { SetDependencies(nullptr, nullptr); }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    void DeclareMembers(InjectionMembers& members) override {
        members.Of<BackgroundScope, BaseScope>().Walk(_pools).Walk(_safeArea).Walk(_layers).Walk(_backgrounds);
    }

    ObjectPoolManager* _pools = nullptr;
    SafeAreaService* _safeArea = nullptr;
    UILayerManager* _layers = nullptr;
    BackgroundManager* _backgrounds = nullptr;
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<ResourcesScope> _resources;
};

class BackgroundManagerTest : public contenttest::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        ASSERT_TRUE(engine::io::Prefs::Open(_prefs.Path() / "prefs.db"));
        _savedList = RemoteValues::BackgroundList;
        RemoteValues::BackgroundList = {1, 2, 3};
        TemplateRegistry::ClearForTests();
        MainMenuBackgroundView::RegisterTemplates();
        engine::ui::SpriteRegistry::Register("chapter_two", {117.0f, 253.2f}, {});
    }
    void TearDown() override {
        _scope.reset();
        TemplateRegistry::ClearForTests();
        RemoteValues::BackgroundList = _savedList;
        engine::io::Prefs::Close();
        ContentFixture::TearDown();
    }
    BackgroundManager& Build(int activeBackgroundIndex) {
        _scope = std::make_unique<BackgroundScope>();
        _scope->_data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, activeBackgroundIndex);
        _scope->_backgrounds->Initialize();
        return *_scope->_backgrounds;
    }
    void PackageBackground(int id, const std::string& sprite) const {
        WritePackagedBundle("backgrounds/" + std::to_string(id) + ".abundle",
                            contenttest::PackBundle({{"BackgroundDefinitionData.json",
                                                      R"({"BackgroundSprite":")" + sprite + R"(","SelectionColorId":1})"}}));
    }
    std::string ShownSprite() const {
        engine::GameObject* parent = _scope->_backgrounds->BackgroundParent();
        auto* image = parent != nullptr ? parent->GetComponent<engine::ui::Image>() : nullptr;
        return image != nullptr ? image->GetSprite().Name() : "(no image)";
    }

    contenttest::ScratchDir _prefs;
    std::unique_ptr<BackgroundScope> _scope;
    std::vector<int> _savedList;
};

TEST_F(BackgroundManagerTest, TheGameplayBackgroundIsTheActiveChaptersPicture) {
    PackageBackground(2, "chapter_two");
    BackgroundManager& backgrounds = Build(1);
    ASSERT_NE(backgrounds.BackgroundParent(), nullptr);
    EXPECT_EQ(backgrounds.FallbackSprite(), MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE);
    backgrounds.BackgroundParent()->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});

    Run(backgrounds.PrepareGameplayBackground());
    EXPECT_EQ(ShownSprite(), "chapter_two");
    EXPECT_EQ(backgrounds.CachedSprite(2).Name(), "chapter_two");
    EXPECT_EQ(backgrounds.BackgroundParent()->GetTransform().LocalScale().x, 1.0f) << "the visual state is reset";
    EXPECT_EQ(_scope->_resources->GetActiveSelectionColor(1), _scope->_resources->GetWordLetterColors().GetSelectionColor(1));
}

// No bundle, or one whose picture cannot be drawn: the built-in chapter picture stays.
TEST_F(BackgroundManagerTest, WithoutAUsablePictureTheFallbackIsShown) {
    const struct {
        const char* bundleSprite;  // nullptr: no bundle
        const char* warning;
    } cases[] = {
        {nullptr, "Failed to load background bundle for id: 2"},
        {"never_drawn", ""},
    };
    for (const auto& c : cases) {
        if (c.bundleSprite != nullptr) PackageBackground(2, c.bundleSprite);
        BackgroundManager& backgrounds = Build(1);
        Run(backgrounds.PrepareGameplayBackground());
        EXPECT_EQ(ShownSprite(), MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE) << (c.bundleSprite ? c.bundleSprite : "none");
        EXPECT_FALSE(backgrounds.CachedSprite(2).IsValid());
        if (*c.warning != '\0') {
            EXPECT_EQ(LogCount(c.warning), 1);
        }
        _scope.reset();
    }
}

TEST_F(BackgroundManagerTest, ResetEmptiesTheSpriteCacheAndWithoutAParentNothingChanges) {
    PackageBackground(2, "chapter_two");
    BackgroundManager& backgrounds = Build(1);
    Run(backgrounds.PrepareGameplayBackground());
    ASSERT_TRUE(backgrounds.CachedSprite(2).IsValid());
    backgrounds.Reset();
    EXPECT_FALSE(backgrounds.CachedSprite(2).IsValid());
    EXPECT_EQ(backgrounds.BackgroundParent(), nullptr);
    Run(backgrounds.PrepareGameplayBackground());  // ends at once without a parent
    EXPECT_FALSE(backgrounds.CachedSprite(2).IsValid());
}

}  // namespace
