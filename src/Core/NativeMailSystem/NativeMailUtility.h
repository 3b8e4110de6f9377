#pragma once
#include <string>
#include <string_view>

// Opens the device's mail composer through a "mailto:" link. Static; main thread only.
class NativeMailUtility {
public:
    NativeMailUtility() = delete;

    // Every part escaped, so typed text can neither end the link nor add fields to it.
    static void SendMail(std::string_view to, std::string_view subject, std::string_view body);
    static std::string BuildMailLink(std::string_view to, std::string_view subject, std::string_view body);
    // Form escaping with every "+" then written "%20": blanks reach the composer as blanks, and a
    // "+" of the text (already "%2B") stays a plus.
    static std::string EscapeUrl(std::string_view text);
};
