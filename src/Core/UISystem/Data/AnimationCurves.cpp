/*
 * Reads animation curves from JSON and serves them by type from one table shared by the whole
 * program. FromJson builds a table without installing it; Initialize installs it, replacing any
 * earlier one. Until then GetAnimationCurve finds nothing, so callers must handle an empty result.
 * The table has no lock.
 */
#include "Core/UISystem/Data/AnimationCurves.h"

#include <exception>
#include <string>

#include "TavrixSDK/Log/TavrixLog.h"

namespace {

constexpr const char* CURVES_TAG = "AnimationCurves";

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other globals.
std::optional<AnimationCurves>& Instance() {
    static std::optional<AnimationCurves> instance;
    return instance;
}

// Time and value are required, and a missing one throws; tangents default to 0.
engine::Keyframe ReadKey(const nlohmann::json& key) {
    engine::Keyframe frame(key.at("time").get<float>(), key.at("value").get<float>(), key.value("inTangent", 0.0f),
                           key.value("outTangent", 0.0f));
    // One weight is enough to make the key weighted on both sides: inWeight 0.5 alone gives
    // outWeight 1/3.
    if (key.contains("inWeight") || key.contains("outWeight")) {
        frame.inWeight = key.value("inWeight", 1.0f / 3.0f);
        frame.outWeight = key.value("outWeight", 1.0f / 3.0f);
        frame.weightedMode = engine::WeightedMode::Both;
    }
    return frame;
}

}  // namespace

std::optional<AnimationCurves> AnimationCurves::FromJson(const nlohmann::json& json) {
    // The order matters: operator[] on a const json needs the key to exist, so contains is checked
    // first.
    if (!json.is_object() || !json.contains("AnimationCurvesData") || !json["AnimationCurvesData"].is_array()) {
        TavrixLog::ErrorLog("The animation curve asset has no curve list.", CURVES_TAG);
        return std::nullopt;
    }
    std::vector<Entry> entries;
    for (const nlohmann::json& item : json["AnimationCurvesData"]) {
        // The try is inside the loop, so a bad entry costs only itself. One bad key drops its
        // whole curve, because the entry is added last. If every entry fails, the result is an
        // empty table, not nullopt.
        try {
            Entry entry;
            entry.Type = static_cast<AnimationCurveType>(item.at("AnimationCurveType").get<int32_t>());
            entry.Curve = CurveFromJson(item.at("AnimationCurve"));
            entries.push_back(std::move(entry));
        } catch (const std::exception& error) {
            TavrixLog::ErrorLog(std::string("Skipping a damaged animation curve: ") + error.what(), CURVES_TAG);
        }
    }
    return AnimationCurves(std::move(entries));
}

engine::AnimationCurve AnimationCurves::CurveFromJson(const nlohmann::json& json) {
    std::vector<engine::Keyframe> keys;
    for (const nlohmann::json& key : json.at("keys")) keys.push_back(ReadKey(key));
    return engine::AnimationCurve(std::move(keys));
}

void AnimationCurves::Initialize(AnimationCurves curves) { Instance() = std::move(curves); }

void AnimationCurves::ClearForTests() { Instance().reset(); }

// Searches in file order, so the first of two entries with the same type wins. The caller gets its
// own copy, which stays valid when the table is replaced.
std::optional<engine::AnimationCurve> AnimationCurves::GetAnimationCurve(AnimationCurveType type) {
    const std::optional<AnimationCurves>& table = Instance();
    if (!table) return std::nullopt;
    for (const Entry& entry : table->_animationCurvesData) {
        if (entry.Type == type) return entry.Curve;
    }
    return std::nullopt;
}
