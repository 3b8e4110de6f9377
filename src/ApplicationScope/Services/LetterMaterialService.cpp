#include "ApplicationScope/Services/LetterMaterialService.h"

#include <fmt/format.h>

#include <algorithm>

#include "Core/AssetSystem/Services/VorelFileService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"

void LetterMaterialService::Initialize() {
    _materialSets.clear();
    const ResourcesScope* resources = GetResourcesScope();
    const auto config = resources != nullptr ? resources->GetLetterMaterialSetConfig() : std::nullopt;
    if (!config.has_value()) {
        TavrixLog::ErrorLog("LetterMaterialSetConfig could not be loaded.", TAG);
        return;
    }
    const nlohmann::json* sets = config->is_object() && config->contains("MaterialSets") ? &(*config)["MaterialSets"] : &*config;
    if (!sets->is_array() || sets->empty()) {
        TavrixLog::ErrorLog("LetterMaterialSetConfig has no material sets.", TAG);
        return;
    }
    for (const auto& record : *sets) _materialSets.push_back(ParseSet(record));
}

LetterMaterialSet LetterMaterialService::ParseSet(const nlohmann::json& record) {
    LetterMaterialSet set;
    if (!record.is_object()) return set;
    auto text = [&](const char* key) { return record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : std::string(); };
    auto color = [&](const char* key, engine::ui::Color fallback) {
        std::string hex = text(key);
        if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
        return engine::ui::Color::FromHex(hex).value_or(fallback);
    };
    set.SetName = text("SetName");
    set.LetterSprite = text("LetterSprite");
    set.LetterSelectionSprite = text("LetterSelectionSprite");
    set.LetterTextColor = color("LetterTextColor", set.LetterTextColor);
    set.LetterSelectionTextColor = color("LetterSelectionTextColor", set.LetterSelectionTextColor);
    set.HorizontalLinkSprite = text("HorizontalLinkSprite");
    set.VerticalLinkSprite = text("VerticalLinkSprite");
    return set;
}

void LetterMaterialService::Reset() {
    _levelData.clear();
    _activeSetIndex = 0;
}

engine::Routine LetterMaterialService::LoadLetterVisualLevelData() {
    if (!RemoteValues::LetterVisualData.IsActive) co_return;
    const std::string fileName = fmt::format(LEVEL_DATA_FILE_FORMAT, RemoteValues::LetterVisualData.ListId);
    const std::string path = (engine::io::Files::AssetsDir() / fileName).string();
    co_await VorelFileService::ReadText(path, [this](std::string text) { OnLevelDataRead(text); });
}

void LetterMaterialService::OnLevelDataRead(const std::string& text) {
    _levelData.clear();
    // Bad data keeps the default look; it never stops start-up.
    const nlohmann::json json = engine::io::ParseJson(text, false);
    const nlohmann::json* entries = json.is_object() && json.contains("Entries") ? &json["Entries"] : &json;
    if (!entries->is_array()) {
        TavrixLog::WarningLog("Letter visual level data could not be read.", TAG);
        return;
    }
    for (const auto& entry : *entries) {
        if (!entry.is_object()) continue;
        LevelSetEntry parsed;
        parsed.setIndex = entry.value("SetIndex", 0);
        if (auto levels = entry.find("Levels"); levels != entry.end() && levels->is_array()) {
            for (const auto& level : *levels) {
                if (level.is_number_integer()) parsed.levels.push_back(level.get<int>());
            }
        }
        _levelData.push_back(std::move(parsed));
    }
}

void LetterMaterialService::SetActiveSetForLevel(int levelIndex, GameMode mode) {
    _activeSetIndex = 0;
    if (mode != GameMode::Campaign || !RemoteValues::LetterVisualData.IsActive) return;
    for (const LevelSetEntry& entry : _levelData) {
        if (std::find(entry.levels.begin(), entry.levels.end(), levelIndex) != entry.levels.end()) {
            _activeSetIndex = entry.setIndex;
            return;
        }
    }
}

const LetterMaterialSet* LetterMaterialService::GetActiveSet() const {
    if (_activeSetIndex <= 0) return nullptr;
    const size_t index = static_cast<size_t>(_activeSetIndex);
    return index < _materialSets.size() ? &_materialSets[index] : nullptr;
}
