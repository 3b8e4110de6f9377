/*
 * Turns the notice's JSON tuning into a struct, all or nothing. FromJson starts from the member
 * defaults and goes key by key: an absent key keeps its default, while a bad value throws. The
 * catch in FromJson turns a throw into a logged reason and an empty result, dropping whatever was
 * read before it. Load sits on top and falls back to a default-built struct, so its caller gets a
 * filled one either way.
 */
#include "GameplayScope/UI/InGamePanel/NoThreeLetterNotificationAnimationData.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "Core/UISystem/Data/AnimationCurves.h"
#include "ResourcesScope/Utility/DataAssets.h"
#include "TavrixSDK/Log/TavrixLog.h"

namespace {

constexpr const char* LOG_TAG = "InGamePanel";

// Zero is accepted, so a step may start at once. A key that is present with a null value does not
// count as absent: get throws for it.
void ReadTime(const nlohmann::json& json, const char* key, float& field) {
    if (!json.contains(key)) return;
    const float value = json.at(key).get<float>();
    if (!std::isfinite(value) || value < 0.0f) throw std::invalid_argument(std::string(key) + " is not a time");
    field = value;
}

void ReadEase(const nlohmann::json& json, const char* key, engine::Ease& field) {
    if (!json.contains(key)) return;
    const std::string name = json.at(key).get<std::string>();
    if (!engine::Easing::TryParse(name.c_str(), field)) throw std::invalid_argument(std::string(key) + " names no ease");
}

void ReadCurve(const nlohmann::json& json, const char* key, engine::AnimationCurve& field) {
    if (!json.contains(key)) return;
    engine::AnimationCurve curve = AnimationCurves::CurveFromJson(json.at(key));
    if (curve.Length() == 0) throw std::invalid_argument(std::string(key) + " has no keys");
    field = std::move(curve);
}

}  // namespace

std::optional<NoThreeLetterNotificationAnimationData> NoThreeLetterNotificationAnimationData::FromJson(
    const nlohmann::json& json) {
    if (!json.is_object()) {
        TavrixLog::ErrorLog("The notice animation data is not an object.", LOG_TAG);
        return std::nullopt;
    }
    NoThreeLetterNotificationAnimationData data;
    try {
        ReadTime(json, "GameStartDelay", data.GameStartDelay);
        ReadTime(json, "ScaleUpStartTime", data.ScaleUpStartTime);
        ReadTime(json, "ScaleUpDuration", data.ScaleUpDuration);
        ReadCurve(json, "ScaleUpCurve", data.ScaleUpCurve);
        ReadTime(json, "FadeOutStartTime", data.FadeOutStartTime);
        ReadTime(json, "FadeOutDuration", data.FadeOutDuration);
        ReadEase(json, "FadeOutEase", data.FadeOutEase);
        ReadTime(json, "MoveUpStartTime", data.MoveUpStartTime);
        // A distance rather than a time, so it does not go through ReadTime, which refuses
        // negative values: -50 passes here, infinity does not.
        if (json.contains("MoveUpAmount")) {
            data.MoveUpAmount = json.at("MoveUpAmount").get<float>();
            if (!std::isfinite(data.MoveUpAmount)) throw std::invalid_argument("MoveUpAmount is not a number");
        }
        ReadTime(json, "MoveUpDuration", data.MoveUpDuration);
        ReadCurve(json, "MoveUpCurve", data.MoveUpCurve);
    } catch (const std::exception& error) {
        TavrixLog::ErrorLog(std::string("The notice animation data is damaged: ") + error.what(), LOG_TAG);
        return std::nullopt;
    }
    return data;
}

NoThreeLetterNotificationAnimationData NoThreeLetterNotificationAnimationData::Load() {
    const std::optional<nlohmann::json> json = DataAssets::LoadJson(RESOURCE_PATH);
    std::optional<NoThreeLetterNotificationAnimationData> data = json ? FromJson(*json) : std::nullopt;
    if (data) return *data;
    // With json present, FromJson has already logged what is wrong, so the second message names
    // just the consequence.
    if (!json)
        TavrixLog::ErrorLog("The notice animation data is missing or unreadable; using the defaults.", LOG_TAG);
    else
        TavrixLog::ErrorLog("Using the default notice animation data.", LOG_TAG);
    return {};
}
