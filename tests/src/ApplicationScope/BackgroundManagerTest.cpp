/*
 * Runs the background manager against a real data scope and resources scope, and checks the
 * picture shown, the sprites cached and the two chapter counters stored. A test packages the
 * bundles it needs, calls Build to make a scope with given counters, then drives the manager's
 * routines with Run or by stepping frames. The counters are indices into
 * RemoteValues::BackgroundList, while bundles and cached sprites go by the ids found there, so
 * index 1 of {1, 2, 3} means id 2. The list, the template registry and the prefs are shared by the
 * whole process, so the fixture sets them before each test and puts the list back afterwards.
 */
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/BackgroundManager.h"
#include "ApplicationScope/UI/MainMenuBackgroundView.h"
#include "Core/DependencyInjectionSystem/InjectionMembers.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "Core/ScopeSystem/BaseScope.h"
#include "Core/ScopeSystem/Utility/InputLock.h"
#include "Core/UISystem/Managers/UILayerManager.h"
#include "Core/UISystem/Services/SafeAreaService.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/TemplateRegistry.h"
#include "engine/io/Prefs.h"
#include "engine/loop/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRegistry.h"
#include "src/AssetSystem/ContentTestSupport.h"
#include "support/TestHttpServer.h"

namespace {

// The application scope's part in the chapter background: the UI layers, the background
// manager, the data scope and the resources scope with its background service.
class BackgroundScope final : public BaseScope {
public:
    // The managers and both child scopes must exist before InjectDependencies runs, because
    // injection hands them to each other. The layers are initialized last, once they are wired.
    // The background manager is left uninitialized here, so that Build can write the stored
    // indices first.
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
    // The body runs before the members are destroyed and the base class goes after them, so
    // clearing the raw pointers here keeps the base from holding scopes that _data and _resources
    // have already deleted.
    ~BackgroundScope() override { SetDependencies(nullptr, nullptr); }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}
    void DeclareMembers(InjectionMembers& members) override {
        // A manager or service added to this scope has to be listed here too. The data and
        // resources scopes are not, as they are passed on through SetDependencies.
        members.Of<BackgroundScope, BaseScope>().Walk(_pools).Walk(_safeArea).Walk(_layers).Walk(_backgrounds);
    }

    // These four start as null and are filled by the Create calls in the constructor; this class
    // never deletes them itself.
    ObjectPoolManager* _pools = nullptr;
    SafeAreaService* _safeArea = nullptr;
    UILayerManager* _layers = nullptr;
    BackgroundManager* _backgrounds = nullptr;
    // Members are destroyed in reverse order, so _resources goes before _data, and both go while
    // the base part of their parent scope still exists.
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<ResourcesScope> _resources;
};

// Owns at most one scope at a time and offers the helpers that read the manager's results back
// from the stored config and from the scene.
class BackgroundManagerTest : public contenttest::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        ASSERT_TRUE(engine::io::Prefs::Open(_prefs.Path() / "prefs.db"));
        // The list is a global that other tests read too, so its value is kept here for TearDown
        // to restore.
        _savedList = RemoteValues::BackgroundList;
        RemoteValues::BackgroundList = {1, 2, 3};
        TemplateRegistry::ClearForTests();
        MainMenuBackgroundView::RegisterTemplates();
        // The chapter picture that can be drawn in these tests. A bundle may name a sprite that is
        // not registered, as never_drawn does, and then the fallback is expected.
        engine::ui::SpriteRegistry::Register("chapter_two", {117.0f, 253.2f}, {});
    }
    void TearDown() override {
        // The scope goes first, while the templates, the list and the open prefs it was built on
        // are still in place.
        _scope.reset();
        TemplateRegistry::ClearForTests();
        RemoteValues::BackgroundList = _savedList;
        engine::io::Prefs::Close();
        ContentFixture::TearDown();
    }
    // Takes the displayed index first and the progress index second. The new scope is fully built
    // before the assignment destroys an old one, so a test that builds twice resets _scope in
    // between. The returned reference is valid only as long as that scope.
    BackgroundManager& Build(int activeBackgroundIndex, int progressIndex = 0) {
        _scope = std::make_unique<BackgroundScope>();
        _scope->_data->UpdatePlayerConfig(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY, activeBackgroundIndex);
        _scope->_data->UpdatePlayerConfig(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY, progressIndex);
        // Comes after both config writes, so that the manager starts from the given indices.
        _scope->_backgrounds->Initialize();
        return *_scope->_backgrounds;
    }
    // The result arrives through a callback. The starting value {-1, -1} matches no expected
    // advance, so a callback that never comes fails the comparison.
    BackgroundAdvanceData Resolve(BackgroundManager& backgrounds) {
        BackgroundAdvanceData advance{-1, -1};
        Run(backgrounds.ResolveNextBackgroundAdvanceAsync([&advance](BackgroundAdvanceData resolved) { advance = resolved; }));
        return advance;
    }
    int Stored(int key) const { return _scope->_data->GetPlayerConfig(key); }
    // Takes an id, not an index. The sprite name goes into the JSON unescaped, so it must hold no
    // quotes or backslashes.
    void PackageBackground(int id, const std::string& sprite) const {
        WritePackagedBundle("backgrounds/" + std::to_string(id) + ".abundle",
                            contenttest::PackBundle({{"BackgroundDefinitionData.json",
                                                      R"({"BackgroundSprite":")" + sprite + R"(","SelectionColorId":1})"}}));
    }
    // Reads the picture from the image component on the parent object, so it reports what is on
    // screen and not what the manager has cached. A missing parent or image gives a text of its
    // own instead of a crash.
    std::string ShownSprite() const {
        engine::GameObject* parent = _scope->_backgrounds->BackgroundParent();
        auto* image = parent != nullptr ? parent->GetComponent<engine::ui::Image>() : nullptr;
        return image != nullptr ? image->GetSprite().Name() : "(no image)";
    }

    contenttest::ScratchDir _prefs;
    std::unique_ptr<BackgroundScope> _scope;
    std::vector<int> _savedList;
};

// Active index 1 in {1, 2, 3} is id 2, so bundle 2 has to supply the picture in place of the
// fallback.
TEST_F(BackgroundManagerTest, TheGameplayBackgroundIsTheActiveChaptersPicture) {
    PackageBackground(2, "chapter_two");
    BackgroundManager& backgrounds = Build(1);
    ASSERT_NE(backgrounds.BackgroundParent(), nullptr);
    EXPECT_EQ(backgrounds.FallbackSprite(), MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE);
    // Moves the scale away from 1, as otherwise the check for the reset below would pass without
    // any reset.
    backgrounds.BackgroundParent()->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});

    Run(backgrounds.PrepareGameplayBackground());
    EXPECT_EQ(ShownSprite(), "chapter_two");
    EXPECT_EQ(backgrounds.CachedSprite(2).Name(), "chapter_two");
    EXPECT_EQ(backgrounds.BackgroundParent()->GetTransform().LocalScale().x, 1.0f) << "the visual state is reset";
    // PackageBackground writes SelectionColorId 1 into the bundle, so the color in force must be
    // selection color 1 of the word letter colors.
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
    // The order of the cases matters: the bundle written for the second one stays on disk, so the
    // case without a bundle has to run first.
    for (const auto& c : cases) {
        if (c.bundleSprite != nullptr) PackageBackground(2, c.bundleSprite);
        BackgroundManager& backgrounds = Build(1);
        Run(backgrounds.PrepareGameplayBackground());
        EXPECT_EQ(ShownSprite(), MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE)
            << (c.bundleSprite ? c.bundleSprite : "none");
        // The fallback is shown but not cached under id 2, so a valid cached sprite means that a
        // real chapter picture was loaded.
        EXPECT_FALSE(backgrounds.CachedSprite(2).IsValid());
        // An empty warning text means that the log is not checked for that case.
        if (*c.warning != '\0') {
            EXPECT_EQ(LogCount(c.warning), 1);
        }
        _scope.reset();
    }
}

// Reset drops the cached sprites and the parent object together, and preparing a background needs
// that parent.
TEST_F(BackgroundManagerTest, ResetEmptiesTheSpriteCacheAndWithoutAParentNothingChanges) {
    PackageBackground(2, "chapter_two");
    BackgroundManager& backgrounds = Build(1);
    Run(backgrounds.PrepareGameplayBackground());
    ASSERT_TRUE(backgrounds.CachedSprite(2).IsValid());
    backgrounds.Reset();
    EXPECT_FALSE(backgrounds.CachedSprite(2).IsValid());
    EXPECT_EQ(backgrounds.BackgroundParent(), nullptr);
    Run(backgrounds.PrepareGameplayBackground());  // ends at once without a parent
    // Bundle 2 is still on disk and could be loaded, so an empty cache shows that the call stopped
    // before loading anything.
    EXPECT_FALSE(backgrounds.CachedSprite(2).IsValid());
}

// The chapter counter always moves on; the display follows it when the picture can be had and
// otherwise replays the chapters already seen. Past the end of the list every chapter counts as
// available and shows the list's pictures again from its start.
TEST_F(BackgroundManagerTest, TheNextAdvanceCountsOnAndReplaysWhileTheNextPictureIsMissing) {
    // Long enough that the next indices 6 and 7 lie inside the list, where a missing bundle counts
    // as a missing picture.
    const std::vector<int> defaultList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const struct {
        std::vector<int> list;
        int progress, displayed;
        int packagedId;  // 0: none
        // Progress comes first, display second. With progress 5, display 2 and no bundle the
        // result is {6, 3}: both move on by one. With display 5 there is no seen chapter left to
        // replay, so the display returns to 0 and the result is {6, 0}.
        BackgroundAdvanceData expected;
    } cases[] = {
        {{1, 2, 3}, 1, 1, 3, {2, 2}},  // the next picture is packaged
        {{1, 2, 3}, 1, 1, 0, {2, 0}},  // missing, nothing behind the display: replay from the first
        {defaultList, 5, 5, 0, {6, 0}}, {defaultList, 5, 2, 0, {6, 3}},  // the replay moves one chapter on
        {defaultList, 5, 6, 0, {7, 0}},                                  // a larger displayed index is the current one
        {{1, 2, 3}, 2, 2, 0, {3, 3}},                                    // past the list: no check, no download
        {{}, 4, 4, 0, {5, 5}},                                           // no list at all
    };
    for (const auto& c : cases) {
        RemoteValues::BackgroundList = c.list;
        if (c.packagedId > 0) PackageBackground(c.packagedId, "chapter_two");
        // Build wants the displayed index first, the opposite of the order in the table.
        BackgroundManager& backgrounds = Build(c.displayed, c.progress);
        EXPECT_EQ(Resolve(backgrounds), c.expected) << "progress " << c.progress << " displayed " << c.displayed;
        _scope.reset();
        // The next case expects the same id 3 to be missing, so a packaged bundle must not outlive
        // its own case.
        if (c.packagedId > 0)
            std::filesystem::remove(AssetsDir() / "AssetResources" / "backgrounds" / (std::to_string(c.packagedId) + ".abundle"));
    }
    // Index 3 of a three-picture list reads the first entry again, never past the list.
    RemoteValues::BackgroundList = {1, 2, 3};
    PackageBackground(1, "chapter_two");
    BackgroundManager& backgrounds = Build(3, 3);
    Run(backgrounds.PrepareGameplayBackground());
    EXPECT_EQ(ShownSprite(), "chapter_two");
    // The cache goes by id: index 3 wraps to entry 0, which is id 1, and the sprite is found under
    // 1 and not under 4.
    EXPECT_TRUE(backgrounds.CachedSprite(1).IsValid());
}

// Both cases start with index 4 on display and progress 5. Advancing to display 6 passes index 4,
// so its id 5 is dropped. Advancing to display 3 goes back behind it, so index 4 is still to come
// and its picture is kept.
TEST_F(BackgroundManagerTest, ApplyingAnAdvanceStoresItShowsThePictureAndForgetsOnlyAPassedChapter) {
    RemoteValues::BackgroundList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const struct {
        BackgroundAdvanceData advance;
        bool forgetsIndexFour;
    } cases[] = {{{6, 6}, true}, {{6, 3}, false}};
    for (const auto& c : cases) {
        PackageBackground(5, "chapter_two");  // index 4
        BackgroundManager& backgrounds = Build(4, 5);
        Run(backgrounds.PrepareGameplayBackground());
        ASSERT_TRUE(backgrounds.CachedSprite(5).IsValid());
        // Set by hand so that the check below can show that applying an advance clears it.
        _scope->_data->SetPendingNextChapter(true);

        // The sprite is handed in ready to show. No bundle is packaged for the new display ids 7
        // and 4, so nothing here depends on a load.
        backgrounds.ApplyNextChapterBackground(c.advance, engine::ui::Sprite("chapter_two"));
        EXPECT_EQ(ShownSprite(), "chapter_two");
        EXPECT_EQ(Stored(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY), c.advance.DisplayIndex);
        EXPECT_EQ(Stored(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY), c.advance.ProgressIndex);
        EXPECT_FALSE(_scope->_data->IsPendingNextChapter());
        // Holds only because this list counts up from 1 without gaps, which makes each id its
        // index plus one.
        const int displayId = c.advance.DisplayIndex + 1;
        EXPECT_EQ(backgrounds.CachedSprite(displayId).Name(), "chapter_two");
        EXPECT_EQ(!backgrounds.CachedSprite(5).IsValid(), c.forgetsIndexFour) << "display " << c.advance.DisplayIndex;
        // The loaded definition in the resources scope must be dropped or kept together with the
        // sprite.
        EXPECT_EQ(!_scope->_resources->GetBackgroundResourcesService().IsDefinitionCached(5), c.forgetsIndexFour);

        // No incoming picture: the fallback shows.
        backgrounds.ApplyNextChapterBackground({7, 7}, {});
        EXPECT_EQ(ShownSprite(), MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE);
        _scope.reset();
    }

    // A two-picture list: index 2 shows id 1 again, the same id as the passed index 0.
    RemoteValues::BackgroundList = {1, 2};
    PackageBackground(1, "chapter_two");
    BackgroundManager& backgrounds = Build(0, 0);
    Run(backgrounds.PrepareGameplayBackground());
    ASSERT_TRUE(backgrounds.CachedSprite(1).IsValid());
    // Display 2 wraps to entry 0 of the two, so the new and the passed index share id 1. Dropping
    // by index alone would throw away the sprite that has just been put on screen.
    backgrounds.ApplyNextChapterBackground({2, 2}, backgrounds.CachedSprite(1));
    EXPECT_TRUE(backgrounds.CachedSprite(1).IsValid()) << "the picture shown now is not a passed one";
    EXPECT_TRUE(_scope->_resources->GetBackgroundResourcesService().IsDefinitionCached(1));
}

// At menu entry an earned chapter is counted (its bar reward collected first) with no picture change.
TEST_F(BackgroundManagerTest, APendingChapterIsCountedAtMenuEntryWithoutAPictureChange) {
    PackageBackground(2, "chapter_two");
    BackgroundManager& backgrounds = Build(0, 0);
    Run(backgrounds.ResolvePendingNextChapterIfNeeded());
    EXPECT_EQ(Stored(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY), 0) << "nothing was pending";

    DataScope& data = *_scope->_data;
    // Fills the progress bar to its total, which is what makes the next chapter due.
    data.UpdatePlayerConfig(PlayerConfigKeyConstants::LEVEL_END_PROGRESS_KEY, data.GetLevelEndProgressTotal());
    ASSERT_TRUE(data.ShouldShowNextChapter());
    // Taken before the call, so that the check below shows the reward is added exactly once.
    const int coins = data.GetInventoryItemAmount(1);
    const std::string shown = ShownSprite();
    Run(backgrounds.ResolvePendingNextChapterIfNeeded());
    EXPECT_EQ(Stored(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY), 1);
    // The display may follow the progress to index 1 because its bundle, id 2, is packaged.
    EXPECT_EQ(Stored(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY), 1);
    EXPECT_EQ(data.GetLevelEndProgress(), 0);
    EXPECT_EQ(data.GetInventoryItemAmount(1), coins + data.GetLevelEndProgressReward());
    EXPECT_FALSE(data.ShouldShowNextChapter());
    // The stored display index has moved to 1, yet the picture on screen is still the one from
    // before the call.
    EXPECT_EQ(ShownSprite(), shown);
}

TEST_F(BackgroundManagerTest, TheInPlaceSlideHoldsTheMenuForItsLengthAndAResetLeavesTheCountersAlone) {
    PackageBackground(2, "chapter_two");
    BackgroundManager& backgrounds = Build(0, 0);
    // Kept only to compare addresses: the slide ends with a different parent object in place, so
    // this pointer must not be used after it.
    engine::GameObject* oldParent = backgrounds.BackgroundParent();
    bool completed = false;
    backgrounds.StartNextChapterAnimation([&completed] { completed = true; });
    // The lock is taken inside the call itself, before a single frame has run.
    EXPECT_TRUE(InputLock::MainMenuInputLock().IsLocked());
    // At 60 frames a second this is 4 s, half a second short of the end.
    Frames(4 * 60);
    EXPECT_FALSE(completed) << "the slide lasts 4.5 s";
    EXPECT_TRUE(InputLock::MainMenuInputLock().IsLocked());
    FramesUntil([&completed] { return completed; });
    ASSERT_TRUE(completed);
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked());
    ASSERT_NE(backgrounds.BackgroundParent(), nullptr);
    EXPECT_NE(backgrounds.BackgroundParent(), oldParent);
    EXPECT_EQ(ShownSprite(), "chapter_two");
    EXPECT_EQ(backgrounds.BackgroundParent()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(Stored(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY), 1);

    completed = false;
    backgrounds.StartNextChapterAnimation([&completed] { completed = true; });
    // 90 frames are 1.5 s, so Reset strikes in the middle of the second slide.
    Frames(90);
    backgrounds.Reset();
    // 5 s is longer than a whole slide, so a slide that was still running would have called back
    // by now.
    Frames(5 * 60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(InputLock::MainMenuInputLock().IsLocked()) << "the lock is released when the slide is stopped";
    // Still the 1 left by the first slide; the one that was stopped counts nothing.
    EXPECT_EQ(Stored(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY), 1);
}

// The daily puzzle is played over the menu's backdrop frozen where it stood; back in the menu it
// goes on from there. A level of the other modes hides it.
TEST_F(BackgroundManagerTest, TheMenuBackdropFreezesForTheDailyPuzzleAndGoesOnInTheMenu) {
    BackgroundManager& backgrounds = Build(0);
    engine::GameObject* backdrop = backgrounds.MainMenuBackground();
    ASSERT_NE(backdrop, nullptr);
    auto* view = backdrop->GetComponent<MainMenuBackgroundView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(backdrop->ActiveSelf()) << "hidden until the menu shows";

    backgrounds.KeepMainMenuBackgroundForDailyPuzzle();
    EXPECT_TRUE(backdrop->ActiveSelf());
    EXPECT_TRUE(view->IsPaused());
    // The last sibling is drawn on top, so the backdrop has to be the parent's last child to cover
    // the chapter picture.
    EXPECT_EQ(backdrop->GetTransform().GetSiblingIndex(), backdrop->GetTransform().Parent()->ChildCount() - 1)
        << "in front of the chapter picture";
    backgrounds.ShowMainMenuBackground();
    EXPECT_TRUE(backdrop->ActiveSelf());
    EXPECT_FALSE(view->IsPaused());

    // Freezes it again so that hiding is tested from the paused state. Hiding must lift the pause
    // as well, or the backdrop would come back frozen at the next show.
    backgrounds.KeepMainMenuBackgroundForDailyPuzzle();
    backgrounds.HideMainMenuBackground();
    EXPECT_FALSE(backdrop->ActiveSelf());
    EXPECT_FALSE(view->IsPaused());
    backgrounds.ShowMainMenuBackground();
    EXPECT_TRUE(backdrop->ActiveSelf());
    EXPECT_FALSE(view->IsPaused());
}

// A content host that takes the request and never answers: the level starts a few seconds later
// on the built-in picture, and a menu entry with an earned chapter counts it as a replay, both
// a few seconds later, not after the download time-outs.
TEST_F(BackgroundManagerTest, ALevelAndAMenuEntryWaitOnlyAFewSecondsForAHostThatNeverAnswers) {
    testsupport::TestHttpServer host;
    host.Route("/development/android/backgrounds/2.abundle",
               testsupport::TestHttpResponse(200, "late").WithDelay(std::chrono::minutes(10)));
    // Has to be set before Build, so that the scope's downloads go to this host.
    SetSetting("primary_content_host", host.BaseUrl());
    BackgroundManager& backgrounds = Build(1);
    const double startedAt = engine::Time::UnscaledTime();
    Run(backgrounds.PrepareGameplayBackground());
    const double waited = engine::Time::UnscaledTime() - startedAt;
    // The lower bound shows that the manager really waited for the download instead of giving up
    // at once; the upper one leaves a second for the frames around it.
    EXPECT_GE(waited, BackgroundManager::GAMEPLAY_BACKGROUND_WAIT_LIMIT - 0.1);
    EXPECT_LT(waited, BackgroundManager::GAMEPLAY_BACKGROUND_WAIT_LIMIT + 1.0);
    EXPECT_EQ(ShownSprite(), MainMenuBackgroundView::FALLBACK_BACKGROUND_SPRITE);

    _scope.reset();
    // With display and progress at 0 the next picture is index 1, again id 2, so this wait meets
    // the same silent route.
    BackgroundManager& menu = Build(0, 0);
    _scope->_data->SetPendingNextChapter(true);
    const double enteredAt = engine::Time::UnscaledTime();
    Run(menu.ResolvePendingNextChapterIfNeeded());
    EXPECT_LT(engine::Time::UnscaledTime() - enteredAt, BackgroundManager::NEXT_CHAPTER_WAIT_LIMIT + 1.0);
    EXPECT_EQ(Stored(PlayerConfigKeyConstants::BACKGROUND_PROGRESS_INDEX_KEY), 1);
    EXPECT_EQ(Stored(PlayerConfigKeyConstants::ACTIVE_BACKGROUND_INDEX_KEY), 0) << "no answer: the first chapter again";
    EXPECT_FALSE(_scope->_data->IsPendingNextChapter());
}

}  // namespace
