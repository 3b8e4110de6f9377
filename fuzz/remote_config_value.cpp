// Feeds arbitrary text to the remote value conversions, directly and through the remote config
// service's getters. A conversion either gives a value that its own text form converts back to,
// or throws the format error; the getters never throw and fall back to their defaults.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include <fmt/format.h>

#include "Core/RemoteConfigSystem/RemoteConfigService.h"
#include "FuzzQuiet.h"
#include "services/RemoteConfig/LocalRemoteConfig.h"
#include "services/RemoteConfig/RemoteConfigValue.h"

using services::RemoteConfigFormatError;
using services::RemoteConfigValue;

namespace {

void CheckConversions(const RemoteConfigValue& value) {
    try {
        const int64_t n = value.LongValue();
        if (RemoteConfigValue(std::to_string(n)).LongValue() != n) std::abort();
        if (n >= 0 && RemoteConfigValue(" +" + std::to_string(n) + "\t").LongValue() != n) std::abort();
    } catch (const RemoteConfigFormatError&) {
    }
    try {
        const bool b = value.BooleanValue();
        if (RemoteConfigValue(b ? "True" : "FALSE").BooleanValue() != b) std::abort();
    } catch (const RemoteConfigFormatError&) {
    }
    try {
        const double d = value.DoubleValue();
        if (!std::isfinite(d) || RemoteConfigValue(fmt::format("{}", d)).DoubleValue() != d) std::abort();
    } catch (const RemoteConfigFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("remote-config-value");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const RemoteConfigValue value(text);
    if (value.StringValue() != text) std::abort();
    CheckConversions(value);

    static services::LocalRemoteConfig remote;
    static RemoteConfigService service;
    remote.Start();
    remote.SetActivatedValues({{"value", text}});
    service.SetRemoteConfig(&remote);

    // Where the conversion succeeds the getter gives its result, else the default.
    auto expect = [&](auto convert, auto fallback) {
        try {
            return convert();
        } catch (const RemoteConfigFormatError&) {
            return fallback;
        }
    };
    if (service.GetInt("value", -7) != expect([&] { return static_cast<int>(value.LongValue()); }, -7)) std::abort();
    if (service.GetBool("value", true) != expect([&] { return value.BooleanValue(); }, true)) std::abort();
    const double d = service.GetDouble("value", 0.25);
    if (d != expect([&] { return value.DoubleValue(); }, 0.25)) std::abort();
    if (service.GetString("value", "fallback") != (text.empty() ? "fallback" : text)) std::abort();
    if (service.HasValue("value") == text.empty()) std::abort();
    (void)service.GetIntArray("value", "1,2");
    (void)service.GetInterstitialLevelIntervalData("value", "1-22=3,23-10000=3");
    return 0;
}
