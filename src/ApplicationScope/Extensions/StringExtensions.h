#pragma once
#include <string_view>

class StringExtensions {
public:
    StringExtensions() = delete;

    // The integer, or -1 with the error "Wrong Integer Value : <value>" (tag "RemoteConfig").
    static int ValidateInteger(std::string_view value);
    // Negative, 0 or positive; throws std::invalid_argument when either text is not an integer.
    static int CompareAsNumbers(std::string_view a, std::string_view b);
    // Dotted versions of two to four parts ("1.2", "1.2.3.4"); a missing part sorts before 0.
    // Throws std::invalid_argument for an invalid text.
    static int CompareVersions(std::string_view a, std::string_view b);
};
