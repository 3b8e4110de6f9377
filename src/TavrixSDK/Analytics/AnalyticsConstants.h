/*
 * Gives the relay and its senders one spelling for each shared name. The senders compare these
 * texts by content, so changing one here changes both what is sent and what is recognised.
 */
#pragma once

// Event and parameter names of the analytics relay.
struct AnalyticsConstants {
    static constexpr const char* LEVEL_PARAMETER = "level";
    static constexpr const char* LEVEL_STARTED = "level_started";
    static constexpr const char* LEVEL_FAILED = "level_failed";
    static constexpr const char* LEVEL_COMPLETED = "level_completed";
    static constexpr const char* APP_OPEN = "app_open";
    // The mediation tracker's own spellings: "level_started" leaves as "level_start" and
    // "level_completed" as "level_complete".
    static constexpr const char* APPLOVIN_LEVEL_STARTED = "level_start";
    static constexpr const char* APPLOVIN_LEVEL_COMPLETED = "level_complete";
    static constexpr const char* TUTORIAL_COMPLETE = "tutorial_complete";
    static constexpr const char* CURRENCY_CHANGED = "currency_change";
    static constexpr const char* VIRTUAL_RESOURCE_TRANSACTION = "virtual_resource_transaction";
    static constexpr const char* USE_PROP = "use_prop";
    // The mediation tracker receives this one as "login".
    static constexpr const char* USER_SIGNIN = "user_signin";
    static constexpr const char* LOGIN = "login";
    static constexpr const char* REWARDED_AD_OPPORTUNITY = "rewarded_ad_opportunity";
    static constexpr const char* AD_VIEW = "ad_view";
    static constexpr const char* AD_CLICKED = "ad_clicked";
    static constexpr const char* SUBSCRIBE = "subscribe";
    static constexpr const char* START_TRIAL = "start_trial";
};
