#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/ScopeSystem/Utility/Vorel2Int.h"
#include "engine/io/JsonText.h"

// Saved and remote records are written with members in declaration order.
using RecordJson = nlohmann::ordered_json;

// A member of a record that has the wrong JSON type or range. Thrown while reading a record and
// caught by whoever parses it (the record then counts as unreadable).
class RecordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Member readers and writers shared by every record. Readers leave the target untouched when the
// member is absent or null, so a record keeps its constructor value; a present member of the
// wrong kind throws RecordFormatError.
namespace JsonRecordUtility {

// Parses text into a record; throws nlohmann::json::exception or RecordFormatError.
template <class T>
T Parse(std::string_view text) {
    RecordJson json = engine::io::ParseJson<RecordJson>(text);
    T record{};
    from_json(json, record);
    return record;
}

// Parses text into a record, or none with the reason in errorMessage.
template <class T>
std::optional<T> TryParse(std::string_view text, std::string* errorMessage = nullptr) {
    try {
        return Parse<T>(text);
    } catch (const nlohmann::json::exception& e) {
        if (errorMessage) *errorMessage = e.what();
    } catch (const RecordFormatError& e) {
        if (errorMessage) *errorMessage = e.what();
    }
    return std::nullopt;
}

template <class T>
std::string Serialize(const T& record) {
    RecordJson json;
    to_json(json, record);
    return json.dump();
}

const RecordJson* Find(const RecordJson& json, std::string_view name);
void RequireObject(const RecordJson& json, std::string_view recordName);

void Read(const RecordJson& json, std::string_view name, int32_t& out);
void Read(const RecordJson& json, std::string_view name, int64_t& out);
void Read(const RecordJson& json, std::string_view name, bool& out);  // numbers too: not 0 is true
void Read(const RecordJson& json, std::string_view name, float& out);
void Read(const RecordJson& json, std::string_view name, double& out);
void Read(const RecordJson& json, std::string_view name, std::string& out);  // null reads ""
void Read(const RecordJson& json, std::string_view name, char16_t& out);     // one-character string
void Read(const RecordJson& json, std::string_view name, Vorel2Int& out);    // {"X": int, "Y": int}

// Enumerations are stored as their integer values.
template <class E>
requires std::is_enum_v<E>
void Read(const RecordJson& json, std::string_view name, E& out) {
    using Underlying = std::underlying_type_t<E>;
    int64_t value = static_cast<int64_t>(out);
    Read(json, name, value);
    if (value < static_cast<int64_t>(std::numeric_limits<Underlying>::min()) ||
        value > static_cast<int64_t>(std::numeric_limits<Underlying>::max())) {
        throw RecordFormatError("Member '" + std::string(name) + "' is out of range.");
    }
    out = static_cast<E>(value);
}

int32_t ToInt(const RecordJson& value, std::string_view name);
bool ToBool(const RecordJson& value, std::string_view name);
double ToDouble(const RecordJson& value, std::string_view name);
float ToFloat(const RecordJson& value, std::string_view name);
std::string ToText(const RecordJson& value, std::string_view name);
char16_t ToChar(const RecordJson& value, std::string_view name);

template <class T>
T ToElement(const RecordJson& value, std::string_view name) {
    if constexpr (std::is_same_v<T, int32_t>) {
        return ToInt(value, name);
    } else if constexpr (std::is_same_v<T, bool>) {
        return ToBool(value, name);
    } else if constexpr (std::is_same_v<T, float>) {
        return ToFloat(value, name);
    } else if constexpr (std::is_same_v<T, double>) {
        return ToDouble(value, name);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ToText(value, name);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        return ToChar(value, name);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(ToInt(value, name));
    } else {
        T element{};
        if (!value.is_null()) from_json(value, element);
        return element;
    }
}

// An array member; null reads as no array.
template <class T>
void Read(const RecordJson& json, std::string_view name, std::optional<std::vector<T>>& out) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (it->is_null()) {
        out.reset();
        return;
    }
    if (!it->is_array()) throw RecordFormatError("Member '" + std::string(name) + "' is not an array.");
    std::vector<T> items;
    items.reserve(it->size());
    for (const auto& element : *it) items.push_back(ToElement<T>(element, name));
    out = std::move(items);
}

// A nested record member; null reads as no record.
template <class T>
void Read(const RecordJson& json, std::string_view name, std::optional<T>& out) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (it->is_null()) {
        out.reset();
        return;
    }
    T record{};
    from_json(*it, record);
    out = std::move(record);
}

RecordJson FromText(const std::string& text);  // an empty text is written as null
RecordJson FromChar(char16_t letter);
RecordJson FromCell(const Vorel2Int& cell);

template <class T>
RecordJson FromElement(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return FromText(value);
    } else if constexpr (std::is_same_v<T, char16_t>) {
        return FromChar(value);
    } else if constexpr (std::is_same_v<T, Vorel2Int>) {
        return FromCell(value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int64_t>(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return value;
    } else {
        RecordJson json;
        to_json(json, value);
        return json;
    }
}

template <class T>
RecordJson FromArray(const std::optional<std::vector<T>>& items) {
    if (!items) return nullptr;
    RecordJson array = RecordJson::array();
    for (const auto& item : *items) array.push_back(FromElement(item));
    return array;
}

template <class T>
RecordJson FromRecord(const std::optional<T>& record) {
    if (!record) return nullptr;
    return FromElement(*record);
}

}  // namespace JsonRecordUtility
