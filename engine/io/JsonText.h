#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading JSON that comes from outside (downloads, bundles, remote values, stored records).
// A text nested past MAX_JSON_DEPTH is refused before it is parsed: a deep tree overflows the
// stack wherever it is later walked, copied or written out.
namespace engine::io {

inline constexpr int MAX_JSON_DEPTH = 64;

// The deepest nesting of arrays and objects in the text (brackets inside strings do not count).
// Stops counting once past `limit`, so the answer is at most limit + 1.
int JsonNestingDepth(std::string_view text, int limit = MAX_JSON_DEPTH);

// Json::parse, except that a text nested deeper than MAX_JSON_DEPTH fails as a syntax error
// does: it throws Json::parse_error, or gives a discarded value when allowExceptions is false.
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, bool allowExceptions = true) {
    // Each level takes a byte: a text no longer than the limit needs no scan.
    if (text.size() > static_cast<std::size_t>(MAX_JSON_DEPTH) && JsonNestingDepth(text) > MAX_JSON_DEPTH) {
        if (!allowExceptions) return Json(Json::value_t::discarded);
        throw Json::parse_error::create(101, 0, "syntax error: nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels",
                                        nullptr);
    }
    return Json::parse(text.begin(), text.end(), nullptr, allowExceptions);
}

// A short picture of a value for messages, never the whole of an untrusted value: scalars as
// written (cut after maxChars), arrays and objects by kind and size.
template <class Json>
std::string DescribeJson(const Json& value, std::size_t maxChars = 48) {
    if (value.is_object()) return "an object of " + std::to_string(value.size()) + " members";
    if (value.is_array()) return "an array of " + std::to_string(value.size()) + " entries";
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > maxChars) {
        std::size_t cut = maxChars;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        text.resize(cut);
        text += "...";
    }
    return text;
}

}  // namespace engine::io
