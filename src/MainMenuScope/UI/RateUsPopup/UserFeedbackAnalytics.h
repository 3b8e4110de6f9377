#pragma once
#include <string>
#include <string_view>

#include "TavrixSDK/Analytics/AnalyticsParameters.h"

class DataScope;
class ResourcesScope;

// The one "user_feedback" event of the rating and feedback popups, with the typed text cleaned
// and cut into parameter-sized chunks.
class UserFeedbackAnalytics {
public:
    static constexpr const char* EVENT_NAME = "user_feedback";
    static constexpr const char* STATUS_DISMISSED = "dismissed";
    static constexpr const char* STATUS_NATIVE = "native";
    static constexpr const char* STATUS_CANCELLED = "cancelled";
    static constexpr const char* STATUS_GIVEN = "given";
    static constexpr int FEEDBACK_CHUNK_LENGTH = 100;  // UTF-16 units, an analytics value's limit
    // The longest text sent, in UTF-16 units: with the six fixed parameters the event stays under
    // the 25 parameters an analytics event may carry.
    static constexpr int MAX_FEEDBACK_LENGTH = 1000;
    static constexpr const char* ZERO_WIDTH_SPACE = "\u200B";

    UserFeedbackAnalytics() = delete;

    static void Send(const DataScope* dataScope, const ResourcesScope* resourcesScope, std::string_view feedbackStatus,
                     int rating, std::string_view feedbackText);
    // The cleaned text is not blank.
    static bool HasFeedback(std::string_view text);
    // Valid UTF-8 without zero-width spaces or control characters (line breaks become blanks),
    // cut to MAX_FEEDBACK_LENGTH without splitting a character.
    static std::string SanitizeFeedback(std::string_view text);
    // "feedback0", "feedback1", ... of at most 100 UTF-16 units each, never splitting a character.
    static void AddFeedbackChunks(AnalyticsParameters& parameters, std::string_view text);
    static int Utf16Length(std::string_view text);
};
