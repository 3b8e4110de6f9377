/*
 * Gives the named popups ranks from 20 to 60, all ahead of the default 500, so a leaderboard
 * reward precedes a weekend one.
 */
#pragma once

// Queue priorities: a lower number shows first.
struct PopupQueueConstants {
    static constexpr int DEFAULT_POPUP_PRIORITY = 500;
    static constexpr int LEADERBOARD_REWARD_POPUP_PRIORITY = 20;
    static constexpr int WEEKEND_EVENT_REWARD_POPUP_PRIORITY = 30;
    static constexpr int DAILY_DASH_REWARD_POPUP_PRIORITY = 40;
    static constexpr int RATE_US_POPUP_PRIORITY = 50;
    static constexpr int REMOVE_ADS_POPUP_PRIORITY = 60;
};
