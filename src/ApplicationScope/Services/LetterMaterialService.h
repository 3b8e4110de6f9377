#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/ScopeSystem/Data/GameMode.h"
#include "Core/ScopeSystem/VorelService.h"
#include "GameplayScope/Board/Data/LetterMaterialSet.h"
#include "engine/routine/Routine.h"

// The tile material sets and which levels use which set. Set 0 is the default look. Main
// thread only; log tag "LetterMaterialService".
class LetterMaterialService final : public VorelService {
public:
    static constexpr const char* TAG = "LetterMaterialService";
    static constexpr const char* LEVEL_DATA_FILE_FORMAT = "letter_visual_level_data_{0}.json";

    // One entry of the letter-visual level data: the levels that use a set.
    struct LevelSetEntry {
        int setIndex = 0;
        std::vector<int> levels;
    };

    void Initialize() override;  // reads the set configuration from the resources scope
    void Reset() override;

    // Ends at once while the remote letter-visual data is inactive; otherwise reads the list's
    // file from the assets folder. A missing or unreadable file leaves the data empty.
    engine::Routine LoadLetterVisualLevelData();

    void SetActiveSetForLevel(int levelIndex, GameMode mode);
    int ActiveSetIndex() const { return _activeSetIndex; }
    // The chosen set; null for set 0 or a set the configuration lacks. Valid until the next
    // Initialize.
    const LetterMaterialSet* GetActiveSet() const;

    const std::vector<LevelSetEntry>& LevelData() const { return _levelData; }
    bool HasMaterialSets() const { return !_materialSets.empty(); }
    // One set from its configuration record; colours are "RRGGBB" or "RRGGBBAA" texts.
    static LetterMaterialSet ParseSet(const nlohmann::json& record);

private:
    void OnLevelDataRead(const std::string& text);

    std::vector<LetterMaterialSet> _materialSets;
    std::vector<LevelSetEntry> _levelData;
    int _activeSetIndex = 0;
};
