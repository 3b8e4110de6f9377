/*
 * Wraps a text in an Android send intent and starts it through a chooser; empty text or another
 * platform returns before the activity bridge is fetched.
 */
#include "Core/NativeShareSystem/NativeShareUtility.h"

#include <string>
#include <utility>

#include "engine/platform/Application.h"
#include "services/AndroidBridge/IAndroidActivityBridge.h"

void NativeShareUtility::ShareText(std::string_view text) {
    if (text.empty()) return;
    if (engine::Application::Platform() != engine::RuntimePlatform::Android) return;
    services::IAndroidActivityBridge& activity = services::IAndroidActivityBridge::Current();
    services::AndroidIntent intent;
    intent.Action = services::AndroidIntent::ACTION_SEND;
    intent.Type = "text/plain";
    // Copies the viewed text, so the intent does not depend on the caller's buffer.
    intent.Extras.emplace_back(services::AndroidIntent::EXTRA_TEXT, std::string(text));
    // The intents are values: nothing is left held when startActivity throws.
    activity.StartActivity(services::AndroidIntent::CreateChooser(std::move(intent), ""));
}
