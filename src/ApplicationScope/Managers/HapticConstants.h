/*
 * Picks the haptic preset of a gameplay event by platform. An event with two presets has an
 * overload without argument, which passes on the platform of the build, and one that takes the
 * platform as a flag; both end in Pick. The fixed presets are compile-time constants, while the
 * letter and booster presets are writable statics, so a change shows at the next call. None is a
 * valid result, and HapticManager plays nothing for it.
 */
#pragma once
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "engine/audio/Haptics.h"

// Haptic presets of gameplay events, per platform. The letter presets can be tuned at run time.
class HapticConstants {
public:
    using Preset = engine::HapticPattern;

    // iOS tells a win from a loss by Success and Failure; Android uses MediumImpact for both.
    static constexpr Preset LEVEL_WIN_HAPTIC_ANDROID = Preset::MediumImpact;
    static constexpr Preset LEVEL_WIN_HAPTIC_IOS = Preset::Success;
    static constexpr Preset LEVEL_LOSE_HAPTIC_ANDROID = Preset::MediumImpact;
    static constexpr Preset LEVEL_LOSE_HAPTIC_IOS = Preset::Failure;
    // None keeps Android still for this event, while iOS gives a light impact.
    static constexpr Preset CURRENCY_COLLECT_HIT_HAPTIC_ANDROID = Preset::None;
    static constexpr Preset CURRENCY_COLLECT_HIT_HAPTIC_IOS = Preset::LightImpact;
    static constexpr Preset STACK_COLLECT_END_HAPTIC_ANDROID = Preset::RigidImpact;
    static constexpr Preset STACK_COLLECT_END_HAPTIC_IOS = Preset::LightImpact;
    static constexpr Preset OBJECTIVE_COLLECT_HIT_HAPTIC_ANDROID = Preset::RigidImpact;
    static constexpr Preset OBJECTIVE_COLLECT_HIT_HAPTIC_IOS = Preset::LightImpact;
    // One preset serves both platforms, so it is read directly and has no accessor.
    static constexpr Preset BUTTON_GENERIC_HAPTIC = Preset::Selection;

    // Inline statics are one shared variable across all source files. They are not atomic, so
    // writing them on one thread while another reads needs synchronisation.
    static inline Preset LetterSelectHapticAndroid = Preset::None;
    static inline Preset LetterSelectHapticIOS = Preset::Selection;
    static inline Preset LetterReleaseHapticAndroid = Preset::LightImpact;
    static inline Preset LetterReleaseHapticIOS = Preset::LightImpact;
    static inline Preset BoosterHitHapticAndroid = Preset::None;
    static inline Preset BoosterHitHapticIOS = Preset::LightImpact;

    // The preset of this build's platform.
    static Preset LevelWinHaptic() { return LevelWinHaptic(IsAndroidBuild()); }
    static Preset LevelLoseHaptic() { return LevelLoseHaptic(IsAndroidBuild()); }
    static Preset CurrencyCollectHitHaptic() { return CurrencyCollectHitHaptic(IsAndroidBuild()); }
    static Preset StackCollectEndHaptic() { return StackCollectEndHaptic(IsAndroidBuild()); }
    static Preset ObjectiveCollectHitHaptic() { return ObjectiveCollectHitHaptic(IsAndroidBuild()); }
    static Preset LetterSelectHaptic() { return LetterSelectHaptic(IsAndroidBuild()); }
    static Preset LetterReleaseHaptic() { return LetterReleaseHaptic(IsAndroidBuild()); }
    static Preset BoosterHitHaptic() { return BoosterHitHaptic(IsAndroidBuild()); }

    // The preset of either platform, whatever this build is.
    static Preset LevelWinHaptic(bool android) { return Pick(android, LEVEL_WIN_HAPTIC_ANDROID, LEVEL_WIN_HAPTIC_IOS); }
    static Preset LevelLoseHaptic(bool android) { return Pick(android, LEVEL_LOSE_HAPTIC_ANDROID, LEVEL_LOSE_HAPTIC_IOS); }
    static Preset CurrencyCollectHitHaptic(bool android) {
        return Pick(android, CURRENCY_COLLECT_HIT_HAPTIC_ANDROID, CURRENCY_COLLECT_HIT_HAPTIC_IOS);
    }
    static Preset StackCollectEndHaptic(bool android) {
        return Pick(android, STACK_COLLECT_END_HAPTIC_ANDROID, STACK_COLLECT_END_HAPTIC_IOS);
    }
    static Preset ObjectiveCollectHitHaptic(bool android) {
        return Pick(android, OBJECTIVE_COLLECT_HIT_HAPTIC_ANDROID, OBJECTIVE_COLLECT_HIT_HAPTIC_IOS);
    }
    // With the initial values, true gives None and false gives Selection.
    static Preset LetterSelectHaptic(bool android) { return Pick(android, LetterSelectHapticAndroid, LetterSelectHapticIOS); }
    static Preset LetterReleaseHaptic(bool android) { return Pick(android, LetterReleaseHapticAndroid, LetterReleaseHapticIOS); }
    static Preset BoosterHitHaptic(bool android) { return Pick(android, BoosterHitHapticAndroid, BoosterHitHapticIOS); }

private:
    // Whatever build is not Android gets the iOS presets, since there is no third choice.
    static constexpr bool IsAndroidBuild() { return DefineSymbolUtility::IsAndroid(); }
    static Preset Pick(bool android, Preset androidPreset, Preset iosPreset) { return android ? androidPreset : iosPreset; }
};
