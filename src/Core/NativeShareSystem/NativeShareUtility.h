#pragma once
#include <string_view>

// Shares a plain text through the platform's share chooser. Static; main thread only.
class NativeShareUtility {
public:
    NativeShareUtility() = delete;

    // Nothing for an empty text, and nothing on iOS. A failing platform call reaches the caller.
    static void ShareText(std::string_view text);
};
