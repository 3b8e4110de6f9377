/*
 * Holds the fixed numbers behind the season's length, the bot plan and the frame choice. Some are
 * fallbacks for remote values of 0 or less, such as the minute-0 bot limits, while others, such as
 * the timeline length and the roster size, are used directly by the service. Several values depend
 * on each other and have to be changed together.
 */
#pragma once
#include <array>
#include <cstdint>

// Fixed numbers of the tournament and of its bot planning.
namespace LeaderboardConstants {
// One more than BOT_COUNT, which leaves a place for the player.
inline constexpr int ENTRY_COUNT = 50;
inline constexpr int BOT_COUNT = 49;
inline constexpr int TOP_THREE_COUNT = 3;
inline constexpr int ZERO_SCORE = 0;
inline constexpr int TOURNAMENT_DURATION_HOURS = 24;
// 24 hours of 3600 seconds. It must agree with the hours above and with the 1440 minutes below.
inline constexpr int64_t TOURNAMENT_DURATION_SECONDS = 86400;
inline constexpr int TIMELINE_MINUTES = 1440;
inline constexpr int MIN_INCREASE_GAP_MINUTES = 3;
// Lies below every minute of a season, so the search for the latest increase can start from it and
// a test for less than 0 recognises it.
inline constexpr int NO_INCREASE_MINUTE = -1;
inline constexpr int ZERO_MINUTE_BOT_MIN = 4;
inline constexpr int ZERO_MINUTE_BOT_MAX = 7;
inline constexpr int SHADOW_ROSTER_SIZE = 6;
inline constexpr int SHADOW_BOT_SCORE_STEP = 25;
inline constexpr int DEFAULT_BASE_TARGET_MIN = 80;
inline constexpr int DEFAULT_BASE_TARGET_MAX = 150;
inline constexpr float DEFAULT_RAND_POWER = 1.6f;
inline constexpr int DEFAULT_HARD_CAP = 380;
// Together with the maximum below, this gives 5 to 7 frame bots out of 49.
inline constexpr float LEADERBOARD_FRAME_BOT_RATIO_MIN = 0.10f;
inline constexpr float LEADERBOARD_FRAME_BOT_RATIO_MAX = 0.15f;
inline constexpr int LEADERBOARD_FRAME_TOP_RANK_COUNT = 10;
inline constexpr float LEADERBOARD_FRAME_TOP_RANK_RATIO = 0.7f;
inline constexpr int LEADERBOARD_FRAME_BOT_WIN_COUNT_MIN = 1;
// Inclusive; the service adds 1 for the exclusive upper bound of its draw.
inline constexpr int LEADERBOARD_FRAME_BOT_WIN_COUNT_MAX = 3;
inline constexpr int MINIMUM_LEVEL_TILE_COUNT = 8;
inline constexpr float DIFF_RATE_RANK_ONE = 0.08f;
inline constexpr float DIFF_RATE_RANK_TWO_TO_TEN = 0.03f;
inline constexpr float DIFF_RATE_RANK_ELEVEN_TO_THIRTY = -0.10f;
inline constexpr float DIFF_RATE_RANK_THIRTY_ONE_PLUS = -0.20f;
inline constexpr const char* SEASON_TIMER_ID = "LeaderboardSeasonTimer";
inline constexpr const char* PLAYER_NAME = "Player";
inline constexpr const char* REWARD_SOURCE = "leaderboard_reward";
inline constexpr const char* RACE_RESULT_EVENT_NAME = "tile_race_result";
inline constexpr const char* BOT_NAMES_FOLDER_NAME = "LeaderboardBotNames";
inline constexpr const char* BOT_NAMES_FILE_EXTENSION = ".txt";
inline constexpr char BOT_NAMES_SEPARATOR = ',';
inline constexpr float LANGUAGE_BOT_NAME_RATIO = 0.4f;
// Six gaps, as many as SHADOW_ROSTER_SIZE, so each possible place in the chase order has one.
inline constexpr std::array<int, 6> DEFAULT_SHADOW_GAPS{8, 9, 6, 12, 15, 21};
inline constexpr int LEADERBOARD_FRAME_ID = 100;
}  // namespace LeaderboardConstants
