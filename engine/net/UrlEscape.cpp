/*
 * Escapes text byte by byte for use in a form-encoded link.
 */
#include "engine/net/UrlEscape.h"

namespace engine::net {

std::string EscapeUrl(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Worst case, every byte becomes three characters, so the string does not grow again.
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Unsigned, so bytes from 0x80 up index HEX correctly: C3 gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                           byte == '-' || byte == '_' || byte == '.' || byte == '*';
        if (plain) {
            out.push_back(c);
        } else if (byte == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0x0F]);
        }
    }
    return out;
}

}  // namespace engine::net
