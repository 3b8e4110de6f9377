#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"

// Asks an IP-geolocation service for the player's country: one GET of "/api/v1/country" on the
// "ip_lookup_host" setting, answered with JSON whose "countryCode" holds two letters ("XX" for
// unknown). Static; main thread only.
class IpApiCountryCodeProvider {
public:
    IpApiCountryCodeProvider() = delete;

    struct CountryApiResponse {
        std::string countryCode;
    };

    static constexpr const char* UNKNOWN_COUNTRY_CODE = "XX";
    static constexpr double REQUEST_TIMEOUT_SECONDS = 5.0;
    static constexpr const char* COUNTRY_PATH = "/api/v1/country";
    static constexpr const char* HOST_SETTING = "ip_lookup_host";

    // The host setting without its trailing "/" plus the path; "" when no host is configured.
    static std::string COUNTRY_URL();

    // Reports the country or none, exactly once, whatever the service answers; never throws.
    static engine::Routine GetCountryCode(std::function<void(std::optional<std::string>)> onComplete);
    // The country in the service's answer, or none (logged) for a blank, non-JSON or
    // undetermined answer.
    static std::optional<std::string> ReadCountryAnswer(std::string_view body);
    // As the device provider's, and "XX" gives none too.
    static std::optional<std::string> NormalizeCountryCode(std::string_view text);
};
