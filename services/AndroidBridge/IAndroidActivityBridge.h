#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace services {

// An Android intent as the game builds it: an action, a MIME type, text extras and, for a
// chooser, the intent it wraps.
struct AndroidIntent {
    std::string Action;
    std::string Type;
    std::vector<std::pair<std::string, std::string>> Extras;
    std::string ChooserTitle;
    std::shared_ptr<const AndroidIntent> Target;  // set on a chooser

    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* ACTION_CHOOSER = "android.intent.action.CHOOSER";
    static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";

    // The intent class's "createChooser".
    static AndroidIntent CreateChooser(AndroidIntent target, std::string title);
    const std::string* FindExtra(const std::string& key) const;
};

// A platform call that failed; it reaches the caller of the flow that made it.
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The current activity of the Android player, as far as the game calls it.
class IAndroidActivityBridge {
public:
    virtual ~IAndroidActivityBridge() = default;
    // Throws AndroidJavaException when the platform refuses.
    virtual void StartActivity(const AndroidIntent& intent) = 0;

    static IAndroidActivityBridge& Current();
    static void SetCurrent(IAndroidActivityBridge* bridge);  // nullptr restores the stand-in
};

}  // namespace services
