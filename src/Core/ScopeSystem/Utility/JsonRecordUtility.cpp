/*
 * Converts between JSON values and the plain types of a record. The Read overloads look a member
 * up, pass it to the matching To converter and assign the result, so a conversion that throws
 * leaves a simple target as it was. Range and type checks sit in the converters, which all end in
 * Fail when nothing fits. The From functions build the values that these readers accept back.
 */
#include "Core/ScopeSystem/Utility/JsonRecordUtility.h"

#include <cmath>
#include <limits>

#include "engine/io/TextUtf.h"

namespace JsonRecordUtility {

namespace {

// Marked noreturn so that a converter may end with this call instead of a return value.
[[noreturn]] void Fail(std::string_view name, std::string_view expected) {
    throw RecordFormatError("Member '" + std::string(name) + "' is not " + std::string(expected) + ".");
}

int64_t ToInt64(const RecordJson& value, std::string_view name) {
    // Unsigned values have to be tested first, because is_number_integer is also true for them and
    // a value above the signed maximum would then wrap to a negative number.
    if (value.is_number_unsigned()) {
        auto raw = value.get<uint64_t>();
        if (raw > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail(name, "a 64-bit integer");
        return static_cast<int64_t>(raw);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        // 3.0 is accepted as 3, as a lenient JSON reader would; 3.5 is not.
        double raw = value.get<double>();
        // The bound lies just under 2^63, about 9.22e18, so the cast cannot overflow.
        if (std::isfinite(raw) && std::trunc(raw) == raw && std::fabs(raw) < 9.2e18) return static_cast<int64_t>(raw);
    }
    Fail(name, "an integer");
}

}  // namespace

// Returns a pointer into json, valid only while that object lives unchanged. A JSON null counts as
// absent.
const RecordJson* Find(const RecordJson& json, std::string_view name) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return nullptr;
    return &*it;
}

void RequireObject(const RecordJson& json, std::string_view recordName) {
    if (!json.is_object()) throw RecordFormatError("A " + std::string(recordName) + " must be a JSON object.");
}

// Checks the range on the wide value before narrowing: 3000000000 passes ToInt64 but throws here
// instead of turning negative.
int32_t ToInt(const RecordJson& value, std::string_view name) {
    int64_t raw = ToInt64(value, name);
    if (raw < std::numeric_limits<int32_t>::min() || raw > std::numeric_limits<int32_t>::max()) {
        Fail(name, "a 32-bit integer");
    }
    return static_cast<int32_t>(raw);
}

bool ToBool(const RecordJson& value, std::string_view name) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0.0;
    Fail(name, "a boolean");
}

double ToDouble(const RecordJson& value, std::string_view name) {
    if (value.is_number()) return value.get<double>();
    Fail(name, "a number");
}

float ToFloat(const RecordJson& value, std::string_view name) {
    double raw = ToDouble(value, name);
    // A float member must stay finite, or it would be written back as null.
    if (std::fabs(raw) > std::numeric_limits<float>::max()) Fail(name, "a number in the range of a float");
    return static_cast<float>(raw);
}

std::string ToText(const RecordJson& value, std::string_view name) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    Fail(name, "a text");
}

// Counts UTF-16 units, not visible characters: "A" is accepted, while an empty text or an emoji
// stored as a surrogate pair throws.
char16_t ToChar(const RecordJson& value, std::string_view name) {
    if (value.is_string()) {
        std::u16string units = engine::text::Utf8ToUtf16(value.get_ref<const std::string&>());
        if (units.size() == 1) return units[0];
    }
    Fail(name, "a one-character text");
}

void Read(const RecordJson& json, std::string_view name, int32_t& out) {
    if (const auto* v = Find(json, name)) out = ToInt(*v, name);
}

void Read(const RecordJson& json, std::string_view name, int64_t& out) {
    if (const auto* v = Find(json, name)) out = ToInt64(*v, name);
}

void Read(const RecordJson& json, std::string_view name, bool& out) {
    if (const auto* v = Find(json, name)) out = ToBool(*v, name);
}

void Read(const RecordJson& json, std::string_view name, float& out) {
    if (const auto* v = Find(json, name)) out = ToFloat(*v, name);
}

void Read(const RecordJson& json, std::string_view name, double& out) {
    if (const auto* v = Find(json, name)) out = ToDouble(*v, name);
}

// Skips Find on purpose of its null rule: a null member must reach ToText and empty the target,
// while an absent one keeps it.
void Read(const RecordJson& json, std::string_view name, std::string& out) {
    auto it = json.find(name);
    if (it != json.end()) out = ToText(*it, name);
}

void Read(const RecordJson& json, std::string_view name, char16_t& out) {
    if (const auto* v = Find(json, name)) out = ToChar(*v, name);
}

// Each coordinate is read on its own, so {"X": 3} changes X and keeps the old Y. If Y has the
// wrong type, X has already been assigned when the exception leaves.
void Read(const RecordJson& json, std::string_view name, Vorel2Int& out) {
    const auto* v = Find(json, name);
    if (!v) return;
    if (!v->is_object()) Fail(name, "an object with X and Y");
    Read(*v, "X", out.X);
    Read(*v, "Y", out.Y);
}

RecordJson FromCell(const Vorel2Int& cell) {
    RecordJson json = RecordJson::object();
    json["X"] = cell.X;
    json["Y"] = cell.Y;
    return json;
}

// An empty text becomes JSON null, which the string reader turns back into an empty text.
RecordJson FromText(const std::string& text) {
    if (text.empty()) return nullptr;
    return text;
}

RecordJson FromChar(char16_t letter) { return engine::text::Utf16ToUtf8(std::u16string_view(&letter, 1)); }

}  // namespace JsonRecordUtility
