/*
 * Holds the table that maps each praise type to its sprites and text key, either parsed from JSON
 * or built in. FromJson tolerates bad entries but rejects a document without the list, so a caller
 * can tell the two apart and turn to Default. The ribbon view looks its sprites up here by type.
 */
#include "GameplayScope/UI/Expressions/ExpressionVisualData.h"

#include <utility>

namespace {

// A missing member and one of another type both give an empty string, so a faulty field does not
// drop its entry.
std::string ReadString(const nlohmann::json& object, const char* member) {
    const auto it = object.find(member);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ExpressionVisualEntry MakeEntry(ExpressionType type, const char* name, const char* key) {
    ExpressionVisualEntry entry;
    entry.ExpressionType = type;
    entry.RibbonBodySprite = std::string("expression_ribbon_body_") + name;
    entry.RibbonEndSprite = std::string("expression_ribbon_end_") + name;
    entry.LocalizationKey = key;
    return entry;
}

}  // namespace

// The first match wins when a type is listed twice. The pointer refers into this object's list and
// must not outlive it.
const ExpressionVisualEntry* ExpressionVisualData::GetExpressionVisualByType(ExpressionType type) const {
    for (const ExpressionVisualEntry& entry : Expressions) {
        if (entry.ExpressionType == type) return &entry;
    }
    return nullptr;
}

// An empty list, or one whose items are all skipped, still returns data, just with no entries.
std::optional<ExpressionVisualData> ExpressionVisualData::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto list = json.find("Expressions");
    if (list == json.end() || !list->is_array()) return std::nullopt;
    ExpressionVisualData data;
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) continue;
        ExpressionVisualEntry entry;
        const auto type = item.find("ExpressionType");
        if (type == item.end() || !type->is_number_integer()) continue;  // an entry without a type serves nothing
        entry.ExpressionType = static_cast<ExpressionType>(type->get<int32_t>());
        entry.RibbonBodySprite = ReadString(item, "RibbonBodySprite");
        entry.RibbonEndSprite = ReadString(item, "RibbonEndSprite");
        entry.LocalizationKey = ReadString(item, "LocalizationKey");
        data.Expressions.push_back(std::move(entry));
    }
    return data;
}

// Covers all six types, so a lookup of a named type succeeds on this table.
ExpressionVisualData ExpressionVisualData::Default() {
    ExpressionVisualData data;
    data.Expressions = {
        MakeEntry(ExpressionType::Nice, "nice", "id_expression_nice"),
        MakeEntry(ExpressionType::Great, "great", "id_expression_great"),
        MakeEntry(ExpressionType::Perfect, "perfect", "id_expression_perfect"),
        MakeEntry(ExpressionType::Fantastic, "fantastic", "id_expression_fantastic"),
        MakeEntry(ExpressionType::Incredible, "incredible", "id_expression_incredible"),
        MakeEntry(ExpressionType::WellDone, "well_done", "id_expression_well_done"),
    };
    return data;
}
