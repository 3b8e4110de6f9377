/*
 * Joins report lines into one text and writes the stored settings of a player who has finished the
 * first tutorials, under keys built by the game's own DataScope::ConfigKey, so the seeding has to
 * run before anything reads them.
 */
#pragma once

#include <string>
#include <vector>

#include "ApplicationScope/Managers/DailyPuzzleTutorialStep.h"
#include "ApplicationScope/Managers/TutorialPhaseEnum.h"
#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "DataScope/DataScope.h"
#include "DataScope/PlayerConfigKeyConstants.h"
#include "engine/io/Prefs.h"

namespace autoplaytest {

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    // The last line gets its newline too: {"a", "b"} becomes a, newline, b, newline, and an empty
    // list gives an empty text.
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// An English player at `level` whose first tutorials (gameplay, daily puzzle, saga button) are
// behind them; written before the game boots.
inline void SeedPastTheFirstTutorials(int level) {
    namespace Keys = PlayerConfigKeyConstants;
    LocalizationSystem::SetSelectedLanguage(SystemLanguage::English);
    engine::io::Prefs::SetInt(DataScope::ConfigKey(Keys::GAMEPLAY_TUTORIAL_STEP_KEY), 3);
    engine::io::Prefs::SetInt(DataScope::ConfigKey(Keys::CURRENT_LEVEL_KEY), level);
    // The enum is stored as its plain number, so renumbering its values changes what is seeded
    // here.
    engine::io::Prefs::SetInt(DataScope::ConfigKey(Keys::DAILY_PUZZLE_TUTORIAL_STEP_KEY),
                              static_cast<int>(DailyPuzzleTutorialStep::Completed));
    engine::io::Prefs::SetInt(DataScope::ConfigKey(Keys::SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY),
                              static_cast<int>(TutorialPhaseEnum::Completed));
}

}  // namespace autoplaytest
