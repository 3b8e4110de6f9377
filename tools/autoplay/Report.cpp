/*
 * Builds JSON text by appending; the list writer escapes each item before quoting it.
 */
#include "Report.h"

namespace autoplay {

std::string JsonEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{0:04x}", static_cast<int>(c));
            continue;
        }
        out += c;
    }
    return out;
}

std::string JsonList(const std::vector<std::string>& list) {
    std::string out = "[";
    for (const std::string& item : list) out += fmt::format("{}\"{}\"", out.size() > 1 ? "," : "", JsonEscape(item));
    return out + "]";
}

}  // namespace autoplay
