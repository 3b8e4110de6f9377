#pragma once

// Keys of the interface texts the code asks for by name. Feature code adds its keys here; every
// one of them needs a line in each language file under data/Localization.
class LocalizationKeys {
public:
    LocalizationKeys() = delete;

    static constexpr const char* LOADING = "id_loading";
    static constexpr const char* LOADING_TEXT = "id_loading_text";
    static constexpr const char* DAY_SHORT = "id_day_short";
    static constexpr const char* HOUR_SHORT = "id_hour_short";
    static constexpr const char* MINUTE_SHORT = "id_minute_short";
    static constexpr const char* SECOND_SHORT = "id_second_short";
    static constexpr const char* SAGA_GOALS = "id_saga_goals";
    static constexpr const char* INTRO_SWIPE = "id_intro_swipe";
    static constexpr const char* PERFECT_LEVEL = "id_perfect_level";
    static constexpr const char* CELEBRATION_GENERIC_NO_MATCH = "id_celebration_generic_no_match";
    // Shown while the preference store takes no saves (the menu's notice, the board's notice).
    static constexpr const char* PROGRESS_NOT_SAVED = "id_progress_not_saved";
    // {0}: the letter count of the words in the group (2 to 12 are shipped).
    static constexpr const char* SAGA_LETTER_FOUND_FORMAT = "id_saga_{0}_letter_found";
};
