#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Data/AnimationCurveType.h"
#include "engine/tween/AnimationCurve.h"

// The table of named animation curves, a data asset ("Core/Data/AnimationCurves") that the
// visual-effects resources load at start-up and make the program-wide instance. Main thread only.
class AnimationCurves {
public:
    static constexpr const char* RESOURCE_PATH = "Core/Data/AnimationCurves";

    struct Entry {
        AnimationCurveType Type = AnimationCurveType::SlowStartStop;
        engine::AnimationCurve Curve;
    };
    std::vector<Entry> AnimationCurvesData;

    // The curve of the first entry of that type; null when the table has none.
    const engine::AnimationCurve* GetAnimationCurve(AnimationCurveType type) const;

    // Makes this table the program-wide instance (a copy of it).
    void Initialize() const;
    // The program-wide instance; null until one was initialised.
    static const AnimationCurves* Instance();
    static void ResetForTests();

    // Reads the asset's JSON: {"AnimationCurvesData": [{"AnimationCurveType": n, "AnimationCurve":
    // {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}}, ...]}. A malformed entry is
    // skipped; none when the text is not such an object. errors (if given) collects what was skipped.
    static std::optional<AnimationCurves> FromJson(const nlohmann::json& json, std::vector<std::string>* errors = nullptr);
};
