/*
 * Chooses the look of the letter tiles for a level. Initialize loads the material sets and
 * registers their sprite recipes, LoadLetterVisualLevelData fills the table of levels, and
 * SetActiveSetForLevel searches that table and keeps a one-based index, which GetActiveSet turns
 * into a set. The table has to be filled before a level is looked up, while the sets are needed
 * only when GetActiveSet is called. Reset drops the table and the choice but keeps the sets.
 */
#include "ApplicationScope/Services/LetterMaterialService.h"

#include <algorithm>

#include <fmt/format.h>

#include "Core/AssetSystem/Services/VorelFileService.h"
#include "Core/RemoteConfigSystem/RemoteValues.h"
#include "ResourcesScope/LevelConstants.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"

void LetterMaterialService::Initialize() {
    // Cleared before loading, so a failed load leaves no sets and GetActiveSet returns null
    // instead of an outdated set.
    _materialSets.clear();
    const ResourcesScope* resources = GetResourcesScope();
    const auto config = resources != nullptr ? resources->GetLetterMaterialSetConfig() : std::nullopt;
    if (!config.has_value()) {
        TavrixLog::ErrorLog("LetterMaterialSetConfig could not be loaded.", TAG);
        return;
    }
    const nlohmann::json* sets = config->is_object() && config->contains("Sets") ? &(*config)["Sets"] : nullptr;
    if (sets == nullptr || !sets->is_array() || sets->empty()) {
        TavrixLog::ErrorLog("LetterMaterialSetConfig has no material sets.", TAG);
        return;
    }
    RegisterSprites(*config);
    // A record that is not an object still adds a default set. Skipping it would shift the later
    // sets, and the numbers in the level data would point at the wrong ones.
    for (const auto& record : *sets) _materialSets.push_back(ParseSet(record));
}

void LetterMaterialService::RegisterSprites(const nlohmann::json& config) {
    const auto sprites = config.find("Sprites");
    if (sprites == config.end() || !sprites->is_array()) return;
    using engine::ui::SpriteShape;
    for (const auto& record : *sprites) {
        if (!record.is_object() || !record.contains("Name") || !record["Name"].is_string()) continue;
        const std::string name = record["Name"].get<std::string>();
        // The first registration of a name wins, so a second Initialize does not register the same
        // sprites again.
        if (name.empty() || engine::ui::SpriteRegistry::Has(name)) continue;
        auto color = [&](const char* key, engine::ui::Color fallback) {
            // `contains` has to come first: reading a missing key with operator[] on a const json
            // is undefined behaviour. "#FF8800" and "FF8800" read alike, and a text that is no
            // colour gives the fallback.
            std::string hex = record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : std::string();
            if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
            return engine::ui::Color::FromHex(hex).value_or(fallback);
        };
        auto number = [&](const char* key, float fallback) {
            return record.contains(key) && record[key].is_number() ? record[key].get<float>() : fallback;
        };
        const std::string shape = record.value("Shape", std::string("RoundedRect"));
        engine::ui::SpriteRecipe recipe;
        // An unknown shape name falls back to RoundedRect, the same as a missing one.
        recipe.shape = shape == "Solid"      ? SpriteShape::Solid
                       : shape == "Gradient" ? SpriteShape::Gradient
                                             : SpriteShape::RoundedRect;
        recipe.fill = color("Fill", engine::ui::Color::White());
        recipe.secondary = color("Secondary", engine::ui::Color::Black());
        recipe.radius = number("Radius", 0.0f);
        recipe.outline = number("Outline", 0.0f);
        recipe.angle = number("Angle", 0.0f);
        engine::ui::SpriteRegistry::Register(name, {number("Width", 100.0f), number("Height", 100.0f)}, recipe);
    }
}

LetterMaterialSet LetterMaterialService::ParseSet(const nlohmann::json& record) {
    LetterMaterialSet set;
    if (!record.is_object()) return set;
    auto text = [&](const char* key) {
        return record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : std::string();
    };
    auto color = [&](const char* key, engine::ui::Color fallback) {
        std::string hex = text(key);
        if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
        return engine::ui::Color::FromHex(hex).value_or(fallback);
    };
    set.SetName = text("SetName");
    set.LetterSprite = text("LetterSprite");
    set.LetterSelectionSprite = text("LetterSelectionSprite");
    // The struct's own initial colour is the fallback, so a missing or unreadable colour leaves
    // the default in place.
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
    // The callback holds `this`, so the service must outlive the read.
    co_await VorelFileService::ReadText(path, [this](std::string text) { SetLevelData(text); });
}

void LetterMaterialService::SetLevelData(const std::string& json) {
    _levelData.clear();
    // Bad data keeps the default look; it never stops start-up.
    nlohmann::json parsed;
    try {
        parsed = engine::io::ParseJson(json);
    } catch (const nlohmann::json::exception& e) {
        TavrixLog::ErrorLog(std::string("Letter visual level data could not be parsed: ") + e.what(), TAG);
        return;
    }
    // Valid JSON of another kind leaves the table empty without a log entry.
    if (!parsed.is_array()) return;
    for (const auto& entry : parsed) {
        if (!entry.is_object()) continue;
        LevelSetEntry record;
        // Without a whole number here setIndex stays 0, so the entry's levels get the default
        // look.
        if (auto type = entry.find("letter_visual_type"); type != entry.end() && type->is_number_integer()) {
            record.setIndex = type->get<int>();
        }
        if (auto levels = entry.find("level_indexes"); levels != entry.end() && levels->is_array()) {
            for (const auto& level : *levels) {
                if (level.is_number_integer()) record.levels.push_back(level.get<int>());
            }
        }
        _levelData.push_back(std::move(record));
    }
}

void LetterMaterialService::SetActiveSetForLevel(int levelIndex, GameMode mode) {
    // Set first, so that each early return, and a level found in no entry, ends with the default
    // look.
    _activeSetIndex = 0;
    if (mode != GameMode::Campaign || !RemoteValues::LetterVisualData.IsActive) return;
    const ResourcesScope* resources = GetResourcesScope();
    const int listLength = resources != nullptr ? resources->GetLevelListLength() : 0;
    // The table is searched with the index resolved for the current level list; without a list the
    // level index is used as it is.
    const int mapped = listLength > 0 ? LevelConstants::ResolveLevelListIndex(levelIndex, listLength) : levelIndex;
    for (const LevelSetEntry& entry : _levelData) {
        // When several entries name the same level, the first one decides.
        if (std::find(entry.levels.begin(), entry.levels.end(), mapped) != entry.levels.end()) {
            _activeSetIndex = entry.setIndex;
            return;
        }
    }
}

void LetterMaterialService::SetActiveSetIndex(int index) {
    if (_materialSets.empty()) return;
    // The upper bound is the size itself, not size - 1, because the index is one-based: 3 sets
    // allow 0 to 3.
    _activeSetIndex = std::clamp(index, 0, static_cast<int>(_materialSets.size()));
}

const LetterMaterialSet* LetterMaterialService::GetActiveSet() const {
    if (_activeSetIndex <= 0 || _materialSets.empty()) return nullptr;
    // SetActiveSetForLevel stores the data's number unclamped, so it is limited here: with 3 sets,
    // index 2 gives set 1 and index 7 gives set 2. Values of 0 and below are turned away above, as
    // -1 would become a huge size_t.
    const size_t index = std::min(static_cast<size_t>(_activeSetIndex - 1), _materialSets.size() - 1);
    return &_materialSets[index];
}
