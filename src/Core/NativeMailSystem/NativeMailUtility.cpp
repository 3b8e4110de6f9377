/*
 * Builds a "mailto:" link from escaped parts and hands it to the platform's URL opener.
 */
#include "Core/NativeMailSystem/NativeMailUtility.h"

#include "engine/net/UrlEscape.h"
#include "engine/platform/UrlOpener.h"

std::string NativeMailUtility::EscapeUrl(std::string_view text) {
    const std::string escaped = engine::net::EscapeUrl(text);
    std::string out;
    out.reserve(escaped.size());
    for (const char c : escaped) {
        // For "a b+c" the form escaping gives "a+b%2Bc", and this step makes it "a%20b%2Bc"; a "+"
        // found here therefore stands for a blank.
        if (c == '+') {
            out += "%20";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string NativeMailUtility::BuildMailLink(std::string_view to, std::string_view subject, std::string_view body) {
    return "mailto:" + EscapeUrl(to) + "?subject=" + EscapeUrl(subject) + "&body=" + EscapeUrl(body);
}

void NativeMailUtility::SendMail(std::string_view to, std::string_view subject, std::string_view body) {
    engine::platform::UrlOpener::Open(BuildMailLink(to, subject, body));
}
