#pragma once
#include <string>
#include <string_view>

// UTF-8 / UTF-16 conversion and culture-aware casing over ICU. Invalid input never throws:
// broken UTF-8 sequences and lone surrogates become U+FFFD.
// Locale ids are short language codes: "en", "es", "de", "fr", "pt", "tr", "ru" (others that
// ICU knows work too); an empty id means the root locale.
namespace engine::text {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
bool IsValidUtf8(std::string_view utf8);

// Full-string casing by the language's own rules ("tr": i -> İ, ı -> I, I -> ı, İ -> i).
// The result may differ in length from the input (German ß -> SS).
std::u16string ToUpper(std::u16string_view text, std::string_view localeId);
std::u16string ToLower(std::u16string_view text, std::string_view localeId);
std::string ToUpper(std::string_view utf8, std::string_view localeId);
std::string ToLower(std::string_view utf8, std::string_view localeId);

}  // namespace engine::text
