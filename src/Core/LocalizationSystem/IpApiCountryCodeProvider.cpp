/*
 * Looks up the country over HTTP and reduces the reply to a normalised code or none.
 * GetCountryCode is a coroutine: it checks reachability and the configured host, sends the
 * request, waits for it and hands the body to ReadCountryAnswer. Each return path reports through
 * onComplete once, with none for a failure, so a caller waiting for the callback can go on.
 */
#include "Core/LocalizationSystem/IpApiCountryCodeProvider.h"

#include <nlohmann/json.hpp>

#include "Core/LocalizationSystem/DeviceCountryCodeProvider.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/JsonText.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"
#include "engine/net/HttpWait.h"
#include "engine/net/NetworkStatus.h"

namespace {
constexpr const char* TAG = "Localization";

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }
}  // namespace

std::string IpApiCountryCodeProvider::COUNTRY_URL() {
    std::string host = engine::io::Settings::Get(HOST_SETTING);
    while (!host.empty() && host.back() == '/') host.pop_back();
    // A host made only of slashes ends up empty here as well; the empty URL tells GetCountryCode
    // that no host is configured.
    if (host.empty()) return {};
    return host + COUNTRY_PATH;
}

std::optional<std::string> IpApiCountryCodeProvider::NormalizeCountryCode(std::string_view text) {
    auto code = DeviceCountryCodeProvider::NormalizeCountryCode(text);
    // The comparison uses the trimmed, upper-case form, so stray spaces around the marker do not
    // hide it.
    if (code && *code == UNKNOWN_COUNTRY_CODE) return std::nullopt;
    return code;
}

std::optional<std::string> IpApiCountryCodeProvider::ReadCountryAnswer(std::string_view body) {
    if (IsBlank(body)) {
        TavrixLog::WarningLog("IP API country response was empty.", TAG);
        return std::nullopt;
    }
    // Any answer that is not the expected JSON counts as undetermined: start-up must go on.
    CountryApiResponse response;
    const auto json = engine::io::ParseJson(body, false);
    if (json.is_object()) {
        // The type is tested first because get would throw on a number or null.
        if (auto it = json.find("countryCode"); it != json.end() && it->is_string()) {
            response.countryCode = it->get<std::string>();
        }
    }
    auto code = NormalizeCountryCode(response.countryCode);
    if (!code) TavrixLog::WarningLog("IP API returned undetermined country code: " + std::string(body), TAG);
    return code;
}

engine::Routine IpApiCountryCodeProvider::GetCountryCode(std::function<void(std::optional<std::string>)> onComplete) {
    // Capturing by reference holds across the co_await because the parameter lives in the
    // coroutine's frame.
    auto report = [&onComplete](std::optional<std::string> code) {
        if (onComplete) onComplete(std::move(code));
    };
    if (!engine::net::NetworkStatus::IsReachable()) {
        report(std::nullopt);
        co_return;
    }
    const std::string url = COUNTRY_URL();
    if (url.empty()) {
        TavrixLog::WarningLog("IP API country request failed: no lookup host is configured", TAG);
        report(std::nullopt);
        co_return;
    }
    auto request = engine::net::Http::GetText(url);
    request->SetTimeout(REQUEST_TIMEOUT_SECONDS);
    request->Send();
    co_await engine::net::Wait(*request);
    if (!request->Succeeded()) {
        TavrixLog::WarningLog("IP API country request failed: " + request->Error(), TAG);
        report(std::nullopt);
        co_return;
    }
    // The body is copied before the request is released, so parsing does not depend on the
    // request's buffer.
    const std::string body(request->Text());
    request.reset();
    report(ReadCountryAnswer(body));
}
