/*
 * Converts text between UTF-8 and UTF-16, checks UTF-8, and changes case by locale, with ICU doing
 * the work except for a hand-written encoder for UTF-16 without surrogates. Case mapping runs on
 * UTF-16, so the UTF-8 overloads convert, map and convert back. Malformed input to a conversion
 * becomes U+FFFD instead of failing the call.
 */
#include "engine/io/TextUtf.h"

#include <algorithm>
#include <climits>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace engine::text {
namespace {

constexpr UChar32 REPLACEMENT = 0xFFFD;

// ICU takes int32_t lengths; longer texts are not something the game ever cases.
int32_t Length(size_t size) { return size > INT32_MAX / 4 ? INT32_MAX / 4 : static_cast<int32_t>(size); }

const UChar* AsUChar(const char16_t* p) { return reinterpret_cast<const UChar*>(p); }
UChar* AsUChar(char16_t* p) { return reinterpret_cast<UChar*>(p); }

using CaseFn = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Runs one ICU case mapping, at most twice: once into a guessed buffer and, if that is too small,
// again at the exact size ICU reported. If ICU fails, the text comes back unchanged.
std::u16string ApplyCase(CaseFn fn, std::u16string_view text, std::string_view localeId) {
    if (text.empty()) return {};
    // ICU needs a null-terminated locale name, which a string_view does not promise.
    std::string locale(localeId);
    const int32_t inLength = Length(text.size());
    // Case mapping can lengthen text, as German sharp s becomes "SS". The 8 spare units usually
    // absorb that; ten of them need 20 units, overflow the 18 here and take the second call.
    std::u16string out(text.size() + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t needed =
        fn(AsUChar(out.data()), static_cast<int32_t>(out.size()), AsUChar(text.data()), inLength, locale.c_str(), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(needed), u'\0');
        // ICU functions return at once when handed a failure status, so it must be cleared before
        // the retry.
        status = U_ZERO_ERROR;
        needed = fn(AsUChar(out.data()), needed, AsUChar(text.data()), inLength, locale.c_str(), &status);
    }
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<size_t>(needed));
    return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int32_t inLength = Length(utf8.size());
    // UTF-16 never needs more units than UTF-8 has bytes.
    std::u16string out(static_cast<size_t>(inLength), u'\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(AsUChar(out.data()), static_cast<int32_t>(out.size()), &written, utf8.data(), inLength, REPLACEMENT,
                         nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<size_t>(written));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    if (utf16.empty()) return {};
    // Text without surrogates (nearly all of it: a board's letters, a word) is encoded here, one
    // unit at a time, as ICU would; pairs and lone surrogates go to ICU.
    if (std::none_of(utf16.begin(), utf16.end(), [](char16_t c) { return c >= 0xD800 && c <= 0xDFFF; })) {
        std::string out;
        out.reserve(utf16.size() * 3);
        for (const char16_t c : utf16) {
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }
    const int32_t inLength = Length(utf16.size());
    // Three bytes per unit covers every case, including U+FFFD for a lone surrogate.
    std::string out(static_cast<size_t>(inLength) * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, AsUChar(utf16.data()), inLength, REPLACEMENT,
                       nullptr, &status);
    if (U_FAILURE(status)) return {};
    // The buffer was sized for the worst case, so cut it to the bytes written.
    out.resize(static_cast<size_t>(written));
    return out;
}

bool IsValidUtf8(std::string_view utf8) {
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = Length(utf8.size());
    // A length that had to be clamped counts as invalid, since the tail would go unchecked.
    if (static_cast<size_t>(length) != utf8.size()) return false;
    int32_t i = 0;
    while (i < length) {
        UChar32 c;
        // U8_NEXT advances i past the sequence and sets c negative when it is ill-formed, which
        // includes overlong forms and encoded surrogates.
        U8_NEXT(s, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

std::u16string ToUpper(std::u16string_view text, std::string_view localeId) { return ApplyCase(&u_strToUpper, text, localeId); }

std::u16string ToLower(std::u16string_view text, std::string_view localeId) { return ApplyCase(&u_strToLower, text, localeId); }

std::string ToUpper(std::string_view utf8, std::string_view localeId) {
    // The temporary UTF-16 string lives until the end of the full expression, so the view into it
    // stays valid during the call.
    return Utf16ToUtf8(ToUpper(std::u16string_view(Utf8ToUtf16(utf8)), localeId));
}

std::string ToLower(std::string_view utf8, std::string_view localeId) {
    return Utf16ToUtf8(ToLower(std::u16string_view(Utf8ToUtf16(utf8)), localeId));
}

}  // namespace engine::text
