/*
 * Turns the text a player typed into the parameters of one analytics event. Send cleans the text
 * once and then measures and chunks that same copy, so the reported length agrees with the chunks
 * that follow it. Limits count UTF-16 units, so the steps convert from UTF-8 and back. Nothing is
 * kept between calls.
 */
#include "MainMenuScope/UI/RateUsPopup/UserFeedbackAnalytics.h"

#include <fmt/format.h>

#include "Core/LocalizationSystem/LocalizationSystem.h"
#include "DataScope/DataScope.h"
#include "ResourcesScope/ResourcesScope.h"
#include "TavrixSDK/Analytics/TavrixAnalytics.h"
#include "engine/io/TextUtf.h"

namespace {
// The range stops at U+200A, just short of the zero-width space; HasFeedback never meets that one
// because SanitizeFeedback has already dropped it.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u3000' || (c >= u'\u2000' && c <= u'\u200A');
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
}  // namespace

std::string UserFeedbackAnalytics::SanitizeFeedback(std::string_view text) {
    if (text.empty()) return {};
    // Broken sequences come back as U+FFFD, so every chunk is valid text.
    const std::u16string units = engine::text::Utf8ToUtf16(text);
    std::u16string cleaned;
    cleaned.reserve(units.size());
    for (const char16_t c : units) {
        if (c == u'\u200B') continue;
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            cleaned.push_back(u' ');
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            continue;  // other control characters mean nothing in a message
        } else {
            cleaned.push_back(c);
        }
    }
    if (cleaned.size() > static_cast<size_t>(MAX_FEEDBACK_LENGTH)) {
        size_t cut = static_cast<size_t>(MAX_FEEDBACK_LENGTH);
        // If unit 999 is the first half of a pair, the cut moves from 1000 to 999, so no half
        // character is left at the end.
        if (IsHighSurrogate(cleaned[cut - 1])) --cut;
        cleaned.resize(cut);
    }
    return engine::text::Utf16ToUtf8(cleaned);
}

// Judges the text as it would be sent: line breaks alone become spaces and count as blank, and so
// does a letter that follows 1000 spaces, since the cut removes it.
bool UserFeedbackAnalytics::HasFeedback(std::string_view text) {
    for (const char16_t c : engine::text::Utf8ToUtf16(SanitizeFeedback(text))) {
        if (!IsBlank(c)) return true;
    }
    return false;
}

int UserFeedbackAnalytics::Utf16Length(std::string_view text) { return static_cast<int>(engine::text::Utf8ToUtf16(text).size()); }

void UserFeedbackAnalytics::AddFeedbackChunks(AnalyticsParameters& parameters, std::string_view text) {
    const std::u16string units = engine::text::Utf8ToUtf16(text);
    size_t start = 0;
    int index = 0;
    while (start < units.size()) {
        // 250 units give chunks of 100, 100 and 50. A pair on a border makes a chunk of 99, so
        // 1000 units can need 11 chunks instead of 10. Empty text adds no parameter.
        size_t length = std::min(static_cast<size_t>(FEEDBACK_CHUNK_LENGTH), units.size() - start);
        // A character of two units goes whole into the next chunk.
        if (start + length < units.size() && IsHighSurrogate(units[start + length - 1])) --length;
        parameters.emplace_back(fmt::format("feedback{0}", index++),
                                engine::text::Utf16ToUtf8(std::u16string_view(units).substr(start, length)));
        start += length;
    }
}

void UserFeedbackAnalytics::Send(const DataScope* dataScope, const ResourcesScope* resourcesScope,
                                 std::string_view feedbackStatus, int rating, std::string_view feedbackText) {
    const std::string cleaned = SanitizeFeedback(feedbackText);
    const int level = dataScope != nullptr ? dataScope->GetCurrentLevel() : 0;
    const int levelId = resourcesScope != nullptr ? resourcesScope->GetLevelIdByIndex(level) : 0;
    AnalyticsParameters parameters;
    parameters.emplace_back("level", level);
    parameters.emplace_back("level_id", std::to_string(levelId));
    parameters.emplace_back("rating", rating);
    parameters.emplace_back("language", LocalizationSystem::GetSelectedLanguageString());
    parameters.emplace_back("feedback_status", std::string(feedbackStatus));
    // Counts the cleaned text, so it is at most 1000 however much was typed.
    parameters.emplace_back("feedback_length", Utf16Length(cleaned));
    AddFeedbackChunks(parameters, cleaned);
    TavrixAnalytics::SendEvent(EVENT_NAME, std::move(parameters));
}
