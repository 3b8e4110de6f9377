/*
 * Holds the shared table of named curves: parses it from JSON, looks curves up by type and keeps
 * one program-wide copy. FromJson builds a table, Initialize copies it into the static behind
 * TheInstance, and Instance hands out that copy for GetAnimationCurve to search.
 */
#include "Core/Data/AnimationCurves.h"

#include <fmt/format.h>

namespace {

std::unique_ptr<AnimationCurves>& TheInstance() {
    static std::unique_ptr<AnimationCurves> instance;
    return instance;
}

// Falls back when the key is missing or holds something other than a number, so a "value" of "x"
// reads as 0.0 instead of throwing.
float Number(const nlohmann::json& key, const char* name, float fallback) {
    auto it = key.find(name);
    return it != key.end() && it->is_number() ? it->get<float>() : fallback;
}

}  // namespace

const engine::AnimationCurve* AnimationCurves::GetAnimationCurve(AnimationCurveType type) const {
    for (const Entry& entry : AnimationCurvesData) {
        if (entry.Type == type) return &entry.Curve;
    }
    return nullptr;
}

// Replacing the table frees the former one, so pointers got earlier from Instance or its
// GetAnimationCurve dangle after a second call.
void AnimationCurves::Initialize() const { TheInstance() = std::make_unique<AnimationCurves>(*this); }

const AnimationCurves* AnimationCurves::Instance() { return TheInstance().get(); }

void AnimationCurves::ResetForTests() { TheInstance().reset(); }

// An empty array still gives a table, with no entries; nullopt means the outer shape was wrong.
std::optional<AnimationCurves> AnimationCurves::FromJson(const nlohmann::json& json, std::vector<std::string>* errors) {
    if (!json.is_object()) return std::nullopt;
    auto list = json.find("AnimationCurvesData");
    if (list == json.end() || !list->is_array()) return std::nullopt;
    const auto skip = [errors](size_t index, const char* why) {
        if (errors) errors->push_back(fmt::format("entry {0}: {1}", index, why));
    };
    AnimationCurves curves;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& element = (*list)[i];
        if (!element.is_object()) {
            skip(i, "not an object");
            continue;
        }
        auto type = element.find("AnimationCurveType");
        auto curve = element.find("AnimationCurve");
        if (type == element.end() || !type->is_number_integer()) {
            skip(i, "no curve type");
            continue;
        }
        if (curve == element.end() || !curve->is_object() || !curve->contains("keys") || !(*curve)["keys"].is_array()) {
            skip(i, "no keys");
            continue;
        }
        std::vector<engine::Keyframe> keys;
        bool valid = true;
        for (const auto& key : (*curve)["keys"]) {
            if (!key.is_object() || !key.contains("time") || !key.contains("value")) {
                valid = false;
                break;
            }
            keys.emplace_back(Number(key, "time", 0.0f), Number(key, "value", 0.0f), Number(key, "inTangent", 0.0f),
                              Number(key, "outTangent", 0.0f));
        }
        // One bad key drops the whole curve, since the keys read before it would give a different
        // shape.
        if (!valid || keys.empty()) {
            skip(i, "a key without time or value");
            continue;
        }
        curves.AnimationCurvesData.push_back({static_cast<AnimationCurveType>(type->get<int32_t>()),
                                              engine::AnimationCurve(std::move(keys))});
    }
    return curves;
}
