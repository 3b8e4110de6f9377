#include "engine/io/JsonText.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace engine::io {

namespace {

enum : uint8_t { OTHER = 0, QUOTE = 1, OPEN = 2, CLOSE = 3 };

constexpr std::array<uint8_t, 256> CLASSES = [] {
    std::array<uint8_t, 256> classes{};
    classes['"'] = QUOTE;
    classes['['] = OPEN;
    classes['{'] = OPEN;
    classes[']'] = CLOSE;
    classes['}'] = CLOSE;
    return classes;
}();

// Just past the quote that closes the string whose text starts at `at`; `end` when it never closes.
const char* SkipString(const char* at, const char* end) {
    while (at < end) {
        const auto* quote = static_cast<const char*>(std::memchr(at, '"', static_cast<size_t>(end - at)));
        if (quote == nullptr) return end;
        // Escaped when an odd number of backslashes stands right before it.
        size_t backslashes = 0;
        for (const char* p = quote; p > at && p[-1] == '\\'; --p) ++backslashes;
        at = quote + 1;
        if (backslashes % 2 == 0) return at;
    }
    return end;
}

}  // namespace

// A table look-up a byte and the strings skipped whole: large texts from outside are scanned
// before every parse.
int JsonNestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        switch (CLASSES[static_cast<uint8_t>(*at++)]) {
            case QUOTE: at = SkipString(at, end); break;
            case OPEN:
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case CLOSE:
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

}  // namespace engine::io
