#pragma once

// Build-flag queries, fixed when the program is built (LETTERBREAK_PLATFORM, LETTERBREAK_RELEASE).
class DefineSymbolUtility {
public:
    static constexpr bool IsAndroid() {
#if defined(LETTERBREAK_PLATFORM_ANDROID)
        return true;
#else
        return false;
#endif
    }
    static constexpr bool IsIOS() {
#if defined(LETTERBREAK_PLATFORM_IOS)
        return true;
#else
        return false;
#endif
    }
    static constexpr bool IsReleaseMode() {
#if defined(LETTERBREAK_RELEASE)
        return true;
#else
        return false;
#endif
    }
    // Development builds add the debug options.
    static constexpr bool IsDevelopmentMode() { return !IsReleaseMode(); }
    // The game never runs inside an editor here.
    static constexpr bool IsEditor() { return false; }
    static constexpr bool IsLevelEditor() {
#if defined(LETTERBREAK_LEVEL_EDITOR)
        return true;
#else
        return false;
#endif
    }
};
