/*
 * Holds the built-in letter colours and lays a JSON asset over them. Defaults supplies a complete
 * look; FromJson starts from it and replaces what the asset names, passing each record through
 * ParseColorSet together with the set to fall back on. An unreadable value therefore costs one
 * colour, not the whole asset.
 */
#include "GameplayScope/Board/Data/WordLetterColors.h"

#include <string>

#include <nlohmann/json.hpp>

#include "TavrixSDK/Log/TavrixLog.h"

namespace {

engine::ui::Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return engine::ui::Color::FromBytes(r, g, b); }

// Works on a copy of the fallback, so each colour is replaced on its own: a record with just a
// TextColor keeps the other four from the fallback.
WordLetterColor ParseColorSet(const nlohmann::json& record, const WordLetterColor& fallback) {
    WordLetterColor colors = fallback;
    if (!record.is_object()) return colors;
    auto read = [&record](const char* key, engine::ui::Color& target) {
        const auto it = record.find(key);
        if (it == record.end() || !it->is_string()) return;
        std::string hex = it->get<std::string>();
        // One leading '#' is dropped before parsing. A text that FromHex cannot read leaves the
        // target as it was.
        if (!hex.empty() && hex.front() == '#') hex.erase(0, 1);
        if (auto color = engine::ui::Color::FromHex(hex)) target = *color;
    };
    read("BaseColor", colors.BaseColor);
    read("StrokeColor", colors.StrokeColor);
    read("BevelColor", colors.BevelColor);
    read("TextColor", colors.TextColor);
    read("ParticleColor", colors.ParticleColor);
    return colors;
}

}  // namespace

WordLetterColors WordLetterColors::Defaults() {
    // Cream tiles with a dark letter; warm selection sets, one per chapter background.
    WordLetterColors colors;
    // The values follow the member order of WordLetterColor: base, stroke, bevel, text, particle.
    colors.RegularColors = {Rgb(238, 228, 210), Rgb(60, 48, 40), Rgb(250, 244, 230), Rgb(60, 48, 40), Rgb(255, 255, 255)};
    colors.FailColors = {Rgb(230, 96, 96), Rgb(120, 40, 40), Rgb(240, 120, 120), Rgb(255, 255, 255), Rgb(230, 96, 96)};
    colors.FoundColors = {Rgb(120, 170, 235), Rgb(40, 70, 120), Rgb(140, 185, 240), Rgb(255, 255, 255), Rgb(120, 170, 235)};
    colors.SelectionColors = {
        {Rgb(255, 176, 48), Rgb(150, 90, 10), Rgb(255, 196, 64), Rgb(255, 255, 255), Rgb(255, 214, 110)},
        {Rgb(92, 184, 92), Rgb(40, 100, 40), Rgb(110, 205, 110), Rgb(255, 255, 255), Rgb(150, 225, 150)},
        {Rgb(96, 150, 230), Rgb(40, 70, 140), Rgb(120, 170, 235), Rgb(255, 255, 255), Rgb(160, 200, 245)},
        {Rgb(220, 100, 170), Rgb(120, 40, 90), Rgb(235, 125, 185), Rgb(255, 255, 255), Rgb(245, 170, 215)},
    };
    return colors;
}

WordLetterColors WordLetterColors::FromJson(const nlohmann::json& asset) {
    WordLetterColors colors = Defaults();
    if (!asset.is_object()) {
        TavrixLog::ErrorLog("WordLetterColors is not an object; the board keeps its default colours.", LOG_TAG);
        return colors;
    }
    // A separate copy, because SelectionColors is cleared below while its first default set is
    // still needed as a fallback.
    const WordLetterColors defaults = colors;
    if (const auto it = asset.find("RegularColors"); it != asset.end())
        colors.RegularColors = ParseColorSet(*it, defaults.RegularColors);
    if (const auto it = asset.find("FailColors"); it != asset.end()) colors.FailColors = ParseColorSet(*it, defaults.FailColors);
    if (const auto it = asset.find("FoundColors"); it != asset.end())
        colors.FoundColors = ParseColorSet(*it, defaults.FoundColors);
    const auto sets = asset.find("SelectionColors");
    if (sets != asset.end() && sets->is_array() && !sets->empty()) {
        colors.SelectionColors.clear();
        // Default set 0 is the fallback at every position. A bad record still takes a slot, so the
        // ids after it do not shift.
        for (const auto& record : *sets) colors.SelectionColors.push_back(ParseColorSet(record, defaults.GetSelectionColor(0)));
    }
    return colors;
}
