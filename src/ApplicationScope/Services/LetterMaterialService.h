#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Board/Data/LetterMaterialSet.h"
#include "engine/routine/Routine.h"

// The tile material sets and which campaign levels use which. The active index is a
// LetterVisualType: 0 is the default look, n uses material set n - 1. Main thread only; log tag
// "LetterMaterialService".
class LetterMaterialService final : public VorelService {
public:
    static constexpr const char* TAG = "LetterMaterialService";
    static constexpr const char* LEVEL_DATA_FILE_FORMAT = "letter_visual_level_data_{0}.json";

    // One entry of the letter-visual level data: the campaign indexes that take a material.
    struct LevelSetEntry {
        int setIndex = 0;  // the LetterVisualType value
        std::vector<int> levels;
    };

    void Initialize() override;  // reads the set configuration from the resources scope
    void Reset() override;

    // Ends at once while the remote letter-visual data is inactive; otherwise reads the list's
    // file from the assets folder. A missing or unreadable file leaves the data empty.
    engine::Routine LoadLetterVisualLevelData();

    // The level file's text: an array of {"letter_visual_type", "level_indexes"}. Bad JSON
    // empties the table with a logged error.
    void SetLevelData(const std::string& json);
    void SetActiveSetForLevel(int levelIndex, GameMode mode);
    // Clamped to 0..set count; ignored while no material asset is loaded.
    void SetActiveSetIndex(int index);
    int ActiveSetIndex() const { return _activeSetIndex; }
    // The chosen set: none for the default look, else set index - 1 (clamped). Valid until the
    // next Initialize.
    const LetterMaterialSet* GetActiveSet() const;

    const std::vector<LevelSetEntry>& LevelData() const { return _levelData; }
    bool HasMaterialSets() const { return !_materialSets.empty(); }
    // One set from its configuration record; colours are "RRGGBB" or "RRGGBBAA" texts.
    static LetterMaterialSet ParseSet(const nlohmann::json& record);
    // The asset's "Sprites": shape recipes for the sets' sprite names. A name already registered
    // (or drawn from an image file) keeps its picture.
    static void RegisterSprites(const nlohmann::json& config);

    // Tests: the set list as if the asset held it.
    void SetMaterialSetsForTests(std::vector<LetterMaterialSet> sets) { _materialSets = std::move(sets); }

private:
    std::vector<LetterMaterialSet> _materialSets;
    std::vector<LevelSetEntry> _levelData;
    int _activeSetIndex = 0;
};
