/*
 * Records each requested activity start and, for a chooser wrapping a plain-text send, opens a
 * mail link with the text as its body. StartActivity writes the file line first, then either
 * throws or adds the intent to memory, and only then looks at what to open. Current() yields the
 * installed bridge, or a local one built on first use.
 */
#include "services/AndroidBridge/LocalAndroidActivityBridge.h"

#include <atomic>

#include "engine/net/UrlEscape.h"
#include "engine/platform/UrlOpener.h"

namespace services {
namespace {
std::atomic<IAndroidActivityBridge*> g_current{nullptr};

LocalAndroidActivityBridge& StandIn() {
    static LocalAndroidActivityBridge standIn;
    return standIn;
}

// A mail link's part: blanks as "%20", as a composer expects them.
std::string EscapeMailPart(const std::string& text) {
    // Each '+' of the escaped text is taken as a blank, so "a+b" leaves as "a%20b".
    std::string escaped = engine::net::EscapeUrl(text);
    std::string out;
    for (const char c : escaped) {
        if (c == '+') {
            out += "%20";
        } else {
            out.push_back(c);
        }
    }
    return out;
}
}  // namespace

AndroidIntent AndroidIntent::CreateChooser(AndroidIntent target, std::string title) {
    AndroidIntent chooser;
    chooser.Action = ACTION_CHOOSER;
    chooser.ChooserTitle = std::move(title);
    // Copies of a chooser share this one const target.
    chooser.Target = std::make_shared<const AndroidIntent>(std::move(target));
    return chooser;
}

const std::string* AndroidIntent::FindExtra(const std::string& key) const {
    for (const auto& [name, value] : Extras) {
        // The first match wins; the pointer is good only while Extras stays unchanged.
        if (name == key) return &value;
    }
    return nullptr;
}

IAndroidActivityBridge& IAndroidActivityBridge::Current() {
    IAndroidActivityBridge* bridge = g_current.load();
    return bridge != nullptr ? *bridge : StandIn();
}

void IAndroidActivityBridge::SetCurrent(IAndroidActivityBridge* bridge) { g_current = bridge; }

LocalAndroidActivityBridge::LocalAndroidActivityBridge() : _file("android_activity.jsonl") {}

void LocalAndroidActivityBridge::StartActivity(const AndroidIntent& intent) {
    const AndroidIntent* target = intent.Target.get();
    _file.Append({{"call", "start_activity"}, {"action", intent.Action}, {"target_action", target ? target->Action : ""}});
    if (_fails) throw AndroidJavaException("startActivity failed: no activity found");
    _started.push_back(intent);
    if (intent.Action != AndroidIntent::ACTION_CHOOSER || target == nullptr) return;
    if (target->Action != AndroidIntent::ACTION_SEND || target->Type != "text/plain") return;
    const std::string* text = target->FindExtra(AndroidIntent::EXTRA_TEXT);
    // An extra that is present but empty still opens the link; a missing one opens nothing.
    if (text != nullptr) engine::platform::UrlOpener::Open("mailto:?body=" + EscapeMailPart(*text));
}

}  // namespace services
