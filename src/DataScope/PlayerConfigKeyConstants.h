#pragma once

// Key numbers of the player settings and counters, stored under "c_" + number. Keys marked text
// hold text; the others hold integers. Grouped by the feature that owns them.
namespace PlayerConfigKeyConstants {

inline constexpr int UNDEFINED_KEY = -1;

// Data scope itself.
inline constexpr int CURRENT_LEVEL_KEY = 281;
inline constexpr int FIRST_PURCHASE_LEVEL_KEY = 216;
inline constexpr int IAP_RECEIPT_ID_KEY = 289;  // count of stored purchase records
inline constexpr int LEVEL_END_PROGRESS_KEY = 2825;
inline constexpr int LEVEL_END_PROGRESS_REWARD_COLLECTED_COUNT_KEY = 2826;
inline constexpr int PENDING_NEXT_CHAPTER_KEY = 2842;
inline constexpr int DAILY_PUZZLE_PROGRESS_KEY = 2849;
inline constexpr int DAILY_PUZZLE_PROGRESS_REWARD_COLLECTED_COUNT_KEY = 2850;
inline constexpr int DAILY_PUZZLE_COMPLETE_COUNT_KEY = 2844;
inline constexpr int DAILY_PUZZLE_DIAMOND_COUNT_KEY = 2845;
inline constexpr int DAILY_PUZZLE_CURRENT_STREAK_KEY = 2846;
inline constexpr int DAILY_PUZZLE_MAX_STREAK_KEY = 2847;
inline constexpr int DAILY_PUZZLE_LAST_COMPLETE_DATE_KEY = 2848;
inline constexpr int STATS_LAST_LEVEL_TARGET_WORDS_KEY = 2828;
inline constexpr int STATS_LAST_LEVEL_BONUS_WORDS_KEY = 2829;
inline constexpr int STATS_LAST_LEVEL_DURATION_SECONDS_KEY = 2830;
inline constexpr int STATS_LAST_LEVEL_INVALID_SELECTION_KEY = 2831;
inline constexpr int STATS_DAILY_TARGET_WORDS_KEY = 2832;
inline constexpr int STATS_DAILY_LEVELS_PLAYED_KEY = 2833;
inline constexpr int STATS_DAILY_DATE_KEY = 2834;
inline constexpr int REWARDED_BOX_DAILY_WATCH_COUNT_KEY = 2835;
inline constexpr int REWARDED_BOX_WATCH_COUNT_AFTER_PURCHASE_KEY = 217;
inline constexpr int FORTUNE_WHEEL_DATE_KEY = 2852;
inline constexpr int FORTUNE_WHEEL_SLICES_KEY = 2853;  // text
inline constexpr int FORTUNE_WHEEL_FORCE_DEFERRED_LEVEL_KEY = 2861;
// The slice drawn and not yet paid, plus one (0: none); it belongs to the day of the date key.
inline constexpr int FORTUNE_WHEEL_DRAWN_SLICE_KEY = 2860;
inline constexpr int PENDING_DICTIONARY_WORD_FEEDBACK_KEY = 2865;      // text
inline constexpr int IN_PROGRESS_DICTIONARY_WORD_FEEDBACK_KEY = 2866;  // text
inline constexpr int INTERSTITIAL_REVENUE_KEY = 2819;                  // text
inline constexpr int REWARDED_REVENUE_KEY = 2820;                      // text
inline constexpr int BANNER_REVENUE_KEY = 2821;                        // text
inline constexpr int IAP_REVENUE_KEY = 2822;                           // text

// Settings: on exactly when the stored value is 1.
inline constexpr int MUSIC_ENABLED_KEY = 282;
inline constexpr int SOUND_ENABLED_KEY = 283;      // reads 1 when absent
inline constexpr int VIBRATION_ENABLED_KEY = 284;  // reads the remote haptic default when absent

// Extra words.
inline constexpr int COLLECTED_EXTRA_WORD_COUNT_KEY = 2823;
inline constexpr int EXTRA_WORD_REWARD_COLLECTED_COUNT_KEY = 2824;

// Weekend event.
inline constexpr int WEEKEND_EVENT_START_TIME_KEY = 211;
inline constexpr int WEEKEND_EVENT_STATE_KEY = 212;
inline constexpr int WEEKEND_EVENT_STAGE_INDEX_KEY = 213;
inline constexpr int WEEKEND_EVENT_COLLECTED_COUNT_KEY = 214;
inline constexpr int WEEKEND_EVENT_INTRO_SHOWN_TIME_KEY = 215;

// Daily dash.
inline constexpr int DAILY_DASH_DATE_KEY = 220;
inline constexpr int DAILY_DASH_STATE_KEY = 221;
inline constexpr int DAILY_DASH_INTRO_SHOWN_DATE_KEY = 222;
// The reward the stored day promised when it started (0 before any promise was kept).
inline constexpr int DAILY_DASH_REWARD_ITEM_KEY = 223;
inline constexpr int DAILY_DASH_REWARD_VALUE_KEY = 224;

// Lives.
inline constexpr int NEXT_LIFE_REGEN_TIME_KEY = 285;
// Seconds the local clock was ahead of universal time when the next regeneration time was set.
inline constexpr int NEXT_LIFE_REGEN_UTC_OFFSET_KEY = 2886;
inline constexpr int REFILL_LIVES_PRICE_KEY = 286;  // unused

// Saga journey.
inline constexpr int SAGA_JOURNEY_COMPLETED_STEP_COUNT_KEY = 313;
inline constexpr int SAGA_JOURNEY_PENDING_REWARD_STEP_KEY = 315;
inline constexpr int SAGA_JOURNEY_PENDING_POSTCARD_ID_KEY = 316;
inline constexpr int SAGA_JOURNEY_COLLECTED_POSTCARD_IDS_KEY = 3111;  // text
inline constexpr int SAGA_JOURNEY_DISPLAYED_STEP_COUNT_KEY = 3112;
inline constexpr int SAGA_JOURNEY_ROAD_SNAPSHOT_KEY = 3114;  // text: road snapshot JSON
inline constexpr int SAGA_JOURNEY_NEXT_LEVEL_START_KEY = 3115;
inline constexpr int SAGA_JOURNEY_STARTED_ROAD_COUNT_KEY = 3116;

// Fortune wheel screen.
inline constexpr int FORTUNE_WHEEL_COMPLETED_SPIN_COUNT_KEY = 2854;

// Tutorials.
inline constexpr int GAMEPLAY_TUTORIAL_STEP_KEY = 2838;
inline constexpr int EXTRA_WORD_TUTORIAL_PHASE_KEY = 2839;
inline constexpr int HINT_BOOSTER_TUTORIAL_PHASE_KEY = 2840;
inline constexpr int FIREWORK_BOOSTER_TUTORIAL_PHASE_KEY = 2841;
inline constexpr int DAILY_PUZZLE_TUTORIAL_STEP_KEY = 2851;
inline constexpr int BACKWARD_WORD_TUTORIAL_PHASE_KEY = 2862;
inline constexpr int SINGLE_LETTER_TAP_TUTORIAL_PHASE_KEY = 2863;
inline constexpr int SINGLE_LETTER_TAP_COUNT_KEY = 2864;
inline constexpr int CURTAIN_OBSTACLE_TUTORIAL_PHASE_KEY = 2867;
inline constexpr int SAGA_JOURNEY_BUTTON_TUTORIAL_PHASE_KEY = 3113;
inline constexpr int GAMEPLAY_TUTORIAL_PHASE_KEY = 2837;  // unused

// Main menu.
inline constexpr int ACTIVE_BACKGROUND_INDEX_KEY = 2827;
inline constexpr int BACKGROUND_PROGRESS_INDEX_KEY = 2843;
inline constexpr int RATE_US_IS_SUBMITTED_KEY = 2812;
inline constexpr int RATE_US_LAST_SHOWN_LEVEL_KEY = 2813;
inline constexpr int NEXT_LOG_SEND_TIME_KEY = 981;

// Leaderboard and profile.
inline constexpr int LEADERBOARD_SEASON_KEY = 2870;
inline constexpr int LEADERBOARD_PLAYER_SCORE_KEY = 2871;
inline constexpr int LEADERBOARD_BOTS_KEY = 2872;  // text
inline constexpr int LEADERBOARD_LAST_RANK_KEY = 2873;
inline constexpr int LEADERBOARD_REWARD_STATE_KEY = 2874;
inline constexpr int LEADERBOARD_PLAYER_NAME_KEY = 2875;  // text
inline constexpr int LEADERBOARD_TUTORIAL_STEP_KEY = 2876;
inline constexpr int LEADERBOARD_LAST_SCORE_KEY = 2877;
inline constexpr int LEADERBOARD_REWARD_PODIUM_KEY = 2878;  // text
inline constexpr int LEADERBOARD_AWAITING_NEXT_SEASON_KEY = 2879;
inline constexpr int LEADERBOARD_SEASON_END_KEY = 2880;
inline constexpr int LEADERBOARD_FRAME_UNLOCKED_KEY = 2881;
inline constexpr int LEADERBOARD_REWARD_INCLUDES_FRAME_KEY = 2882;
inline constexpr int LEADERBOARD_WIN_COUNT_KEY = 2883;
inline constexpr int LEADERBOARD_COMPLETED_COUNT_KEY = 2884;
inline constexpr int SELECTED_AVATAR_ID_KEY = 2868;
inline constexpr int SELECTED_FRAME_ID_KEY = 2869;

// Advertising and purchases.
inline constexpr int LAST_AD_SHOWN_TIME_KEY = 288;
inline constexpr int IS_REMOVE_ADS_PLAYER_KEY = 2810;
inline constexpr int FIRST_INTERSTITIAL_SHOWN_KEY = 2811;
inline constexpr int STARTER_PACK_PURCHASED_KEY = 2814;
inline constexpr int STARTER_PACK_END_DATE_KEY = 2815;
inline constexpr int REMOVE_ADS_POPUP_FORCED_KEY = 2817;
inline constexpr int PURCHASER_REWARDED_OFF_KEY = 2818;
inline constexpr int INTERSTITIAL_REWARD_LAST_CLAIM_DATE_KEY = 2836;
inline constexpr int FREE_PACK_LAST_CLAIM_TIME_KEY = 2125;
inline constexpr int STARTER_PACK_POPUP_FORCED_KEY = 2816;  // unused

// Reminder notifications.
inline constexpr int NOTIFICATION_POOL_NEXT_INDEX_KEY = 2855;
inline constexpr int NOTIFICATION_PENDING_EVENINGS_KEY = 2859;  // text

inline constexpr int CURRENT_CROWN_JOURNEY_LEVEL_KEY = 287;  // unused

}  // namespace PlayerConfigKeyConstants
