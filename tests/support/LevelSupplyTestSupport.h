#pragma once
// The level supply as the game builds it: a root scope with the pools, the data scope and the
// resources scope (which owns the list reads and the downloads), over throw-away assets and
// persistent folders, a headless frame loop and the selected language "english".
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ApplicationScope/Managers/LevelManager.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "Core/PoolingSystem/ObjectPoolManager.h"
#include "DataScope/DataScope.h"
#include "ResourcesScope/LevelConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "ResourcesScope/Utility/LevelCompressionUtility.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "tests/support/ContentTestSupport.h"

namespace levelsupplytest {

class RootScope final : public BaseScope {
public:
    RootScope() : BaseScope(nullptr, "RootScope") { CreateManager(_pools, Container()); }
    engine::Routine Initialize(std::shared_ptr<ScopeTransferData>) override { co_return; }
    engine::Routine Reset() override { co_return; }
    void OnApplicationPause(bool) override {}

    LevelManager& AddLevelManager() {
        LevelManager* manager = nullptr;
        CreateManager(manager, Container());
        return *manager;
    }

private:
    ObjectPoolManager* _pools = nullptr;
};

// A 3 x 2 board: CAT on the bottom row, O above the A. `id` goes into the file's "id" member.
inline LevelData SmallLevel(int id = 0) {
    LevelData level;
    level.Id = id;
    level.Width = 3;
    level.Height = 2;
    level.TargetWords = std::vector<WordEntry>{{u"CAT", WordType::Normal}, {u"TO", WordType::Rare}};
    level.ExtraWords = std::vector<WordEntry>{{u"AT", WordType::Normal}};
    level.Letters = u"CAT,-O-";
    return level;
}

inline std::vector<uint8_t> LevelBytes(int id = 0) { return LevelCompressionUtility::CompressLevelData(SmallLevel(id)); }
inline std::string LevelBody(int id = 0) {
    const auto bytes = LevelBytes(id);
    return {bytes.begin(), bytes.end()};
}

class LevelSupplyFixture : public contenttest::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        engine::io::Prefs::Close();
        engine::io::Prefs::DeleteAll();
        LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    }
    void TearDown() override {
        _resources.reset();
        _data.reset();
        _root.reset();
        engine::io::Prefs::DeleteAll();
        ::unsetenv(engine::io::Settings::EnvironmentName(LevelDownloadService::TIMEOUT_SETTING).c_str());
        ContentFixture::TearDown();
    }

    // Builds the scopes; with initialize, runs the resources scope's start-up (list reads).
    ResourcesScope& Build(bool initialize = true) {
        _root = std::make_unique<RootScope>();
        _data = std::make_unique<DataScope>(_root.get());
        _data->SetSelectedLanguageProvider([] { return std::string("english"); });
        _data->InitializeManagers();
        _resources = std::make_unique<ResourcesScope>(_root.get());
        _root->SetDependencies(_data.get(), _resources.get());
        _resources->SetDependencies(_data.get(), _resources.get());
        if (initialize) Run(_resources->Initialize(nullptr));
        return *_resources;
    }
    LevelResourcesManager& Levels() { return _resources->GetLevelResourcesManager(); }

    void WriteAsset(const std::string& relative, const std::string& text) const {
        ASSERT_TRUE(engine::io::Files::WriteAllText(AssetsDir() / relative, text));
    }
    void WriteList(const std::string& fileName, const std::string& text, const std::string& language = "english") const {
        WriteAsset("LevelLists/" + language + "/" + fileName, text);
    }
    void WritePackagedLevel(int levelId, const std::vector<uint8_t>& bytes, const std::string& folder = "Levels") const {
        ASSERT_TRUE(engine::io::Files::WriteAllBytes(AssetsDir() / folder / "english" / LevelConstants::GetLevelFileName(levelId),
                                                     bytes));
    }
    static std::filesystem::path DownloadedPath(int levelId) {
        return LevelConstants::GetDownloadedLevelPath("english", levelId);
    }
    static void WriteDownloadedLevel(int levelId, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(engine::io::Files::WriteAllBytes(DownloadedPath(levelId), bytes));
    }

    // Runs one load and returns what its callback got (the callback must run exactly once).
    template <class Start>
    std::unique_ptr<LevelData> Load(Start start) {
        int answers = 0;
        std::unique_ptr<LevelData> result;
        Run(start([&answers, &result](std::unique_ptr<LevelData> level) {
            ++answers;
            result = std::move(level);
        }));
        EXPECT_EQ(answers, 1);
        return result;
    }

    std::unique_ptr<RootScope> _root;
    std::unique_ptr<DataScope> _data;
    std::unique_ptr<ResourcesScope> _resources;
};

}  // namespace levelsupplytest
