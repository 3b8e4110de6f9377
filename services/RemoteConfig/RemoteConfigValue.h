#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace services {

// A text that does not convert to the asked kind.
class RemoteConfigFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One activated remote value: its text, and conversions that throw RemoteConfigFormatError
// when the text does not convert (as the real service's value does).
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(std::string text) : _text(std::move(text)) {}

    const std::string& StringValue() const { return _text; }
    // Invariant-culture integer: optional sign, digits, surrounding white space allowed.
    int64_t LongValue() const;
    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n", "off", "" (any case).
    bool BooleanValue() const;
    // Invariant-culture number with optional exponent; surrounding white space allowed.
    double DoubleValue() const;

private:
    std::string _text;
};

}  // namespace services
