#pragma once
#include <vector>

#include "services/AndroidBridge/IAndroidActivityBridge.h"
#include "services/Local/JsonLinesFile.h"

namespace services {

// Stand-in activity: a desktop has no share sheet, so a chooser over a plain-text send opens the
// desktop's mail composer with the text as the body, through the platform's link opener. Other
// intents are only recorded. Calls go to services/android_activity.jsonl.
class LocalAndroidActivityBridge final : public IAndroidActivityBridge {
public:
    LocalAndroidActivityBridge();
    void StartActivity(const AndroidIntent& intent) override;

    // ---- test hooks ----
    void SetFails(bool fails) { _fails = fails; }
    const std::vector<AndroidIntent>& Started() const { return _started; }
    void ResetForTests() {
        _fails = false;
        _started.clear();
    }

private:
    JsonLinesFile _file;
    bool _fails = false;
    std::vector<AndroidIntent> _started;
};

}  // namespace services
