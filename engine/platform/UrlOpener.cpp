/*
 * Checks a requested link and passes it to the installed handler, keeping a list of all requests.
 * Handler and list are static and shared by all callers, without a lock.
 */
#include "engine/platform/UrlOpener.h"

#include <utility>

namespace engine::platform {
namespace {
UrlOpener::Handler& CurrentHandler() {
    static UrlOpener::Handler handler;
    return handler;
}
std::vector<std::string>& RequestedLinks() {
    static std::vector<std::string> links;
    return links;
}
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
}  // namespace

bool UrlOpener::IsAcceptable(std::string_view url) {
    if (!StartsWith(url, "https://") && !StartsWith(url, "http://") && !StartsWith(url, "mailto:")) return false;
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        // A raw space is refused while its escaped form %20 passes.
        if (byte <= 0x20 || byte == 0x7F || byte >= 0x80) return false;  // unescaped blank, control or non-ASCII byte
    }
    return true;
}

bool UrlOpener::Open(std::string_view url) {
    // Recorded before the check, so that refused links are listed too.
    RequestedLinks().emplace_back(url);
    if (!IsAcceptable(url)) return false;
    const Handler& handler = CurrentHandler();
    // Calling an empty std::function would throw, so having no handler counts as not opened.
    return handler ? handler(std::string(url)) : false;
}

void UrlOpener::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }
bool UrlOpener::HasHandler() { return static_cast<bool>(CurrentHandler()); }
const std::vector<std::string>& UrlOpener::Requested() { return RequestedLinks(); }
void UrlOpener::ResetForTests() {
    RequestedLinks().clear();
    CurrentHandler() = nullptr;
}

}  // namespace engine::platform
