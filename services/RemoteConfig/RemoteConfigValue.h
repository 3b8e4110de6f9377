#pragma once
#include <cstdint>
#include <memory>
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
    explicit RemoteConfigValue(std::string text) : _text(std::make_shared<const std::string>(std::move(text))) {}
    // Shares the text: a value handed out many times (every read of a key) is never copied.
    explicit RemoteConfigValue(std::shared_ptr<const std::string> text) : _text(std::move(text)) {}

    const std::string& StringValue() const {
        static const std::string empty;
        return _text != nullptr ? *_text : empty;
    }
    // Invariant-culture integer: optional sign, digits, surrounding white space allowed.
    int64_t LongValue() const;
    // "1", "true", "t", "yes", "y", "on" and "0", "false", "f", "no", "n", "off", "" (any case).
    bool BooleanValue() const;
    // Invariant-culture number with optional exponent; surrounding white space allowed.
    double DoubleValue() const;

private:
    std::shared_ptr<const std::string> _text;
};

}  // namespace services
