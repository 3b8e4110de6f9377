#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/tween/AnimationCurve.h"

enum class AnimationCurveType : int32_t {
    SlowStartStop = 1,
    UCurve = 2,
    InSine = 3,
    InBack = 4,
    InQuad = 5,
    UIButtonBounce = 6,
    OutQuad = 7,
    BounceSingle = 8,
    OutBack = 9,
    LetterScaleCurve = 10,
    DefaultUIOpen = 11,
    DefaultUIClose = 12,
    DefaultUIFade = 13,
};

// The program's table of named ease curves, loaded from the asset "Core/Data/AnimationCurves".
// One static instance; until an asset is installed every lookup finds nothing. Main thread only.
class AnimationCurves {
public:
    struct Entry {
        AnimationCurveType Type = AnimationCurveType::SlowStartStop;
        engine::AnimationCurve Curve;
    };

    AnimationCurves() = default;
    explicit AnimationCurves(std::vector<Entry> entries) : _animationCurvesData(std::move(entries)) {}

    // The asset's form: {"AnimationCurvesData":[{"AnimationCurveType":6,"AnimationCurve":
    // {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":0},...]}},...]}. Damaged entries are
    // skipped with a logged error; none when the document is not that shape.
    static std::optional<AnimationCurves> FromJson(const nlohmann::json& json);
    // One curve in the asset's form ({"keys":[...]}); throws nlohmann::json::exception when damaged.
    static engine::AnimationCurve CurveFromJson(const nlohmann::json& json);

    // Makes `curves` the program-wide table (the visual-effects resources service does it).
    static void Initialize(AnimationCurves curves);
    static void ClearForTests();

    // The curve of the first entry of that type; none when the table has none.
    static std::optional<engine::AnimationCurve> GetAnimationCurve(AnimationCurveType type);

    const std::vector<Entry>& Entries() const { return _animationCurvesData; }

private:
    std::vector<Entry> _animationCurvesData;
};
