#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// Hands a web page or a "mailto:" link to the platform's browser or mail composer. Every link
// asked for is recorded, whether it opened or not (tests read the record). The window backend
// installs the desktop's opener; without one (headless, tests) nothing opens. Only http, https
// and mailto links are handed on, and only when escaped: a link holding a blank or a control
// character is refused, so typed text can never reach the opener unescaped. Main thread only.
class UrlOpener {
public:
    // Returns whether the link opened. The opener receives the link as one argument, never
    // through a shell.
    using Handler = std::function<bool(const std::string& url)>;

    UrlOpener() = delete;

    static bool Open(std::string_view url);
    static bool IsAcceptable(std::string_view url);

    // Installed by the window backend, cleared when it closes (nullptr clears).
    static void SetHandler(Handler handler);
    static bool HasHandler();

    // Every link asked for since the start (or the last ResetForTests), refused ones included.
    static const std::vector<std::string>& Requested();
    static void ResetForTests();
};

}  // namespace engine::platform
