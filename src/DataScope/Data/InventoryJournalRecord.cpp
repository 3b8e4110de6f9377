/*
 * Turns an inventory journal record into one line of JSON and back. ToText and FromText share the
 * field names, so a name must change in both. FromText accepts a record only when the required
 * fields are present with the right type.
 */
#include "DataScope/Data/InventoryJournalRecord.h"

#include <nlohmann/json.hpp>

std::string InventoryJournalRecord::ToText() const {
    nlohmann::json record = {{"seq", Seq},       {"item", Item},     {"currency", Currency}, {"initial_amount", InitialAmount},
                             {"amount", Amount}, {"source", Source}, {"level_id", LevelId}};
    // Written for unlimited items only; its presence is what makes the record unlimited again when
    // read.
    if (UnlimitedEnd) record["end"] = *UnlimitedEnd;
    // Invalid UTF-8 in a text field is replaced, where the default handler would throw.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<InventoryJournalRecord> InventoryJournalRecord::FromText(std::string_view text) {
    // With exceptions off, broken text yields a discarded value, which is not an object.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    auto integer = [&](const char* name) -> std::optional<int64_t> {
        auto it = record.find(name);
        if (it == record.end() || !it->is_number_integer()) return std::nullopt;
        return it->get<int64_t>();
    };
    auto textField = [&](const char* name) -> std::optional<std::string> {
        auto it = record.find(name);
        if (it == record.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    const auto seq = integer("seq"), item = integer("item"), initial = integer("initial_amount"), amount = integer("amount"),
               levelId = integer("level_id");
    const auto currency = textField("currency"), source = textField("source");
    if (!seq || !item || !initial || !amount || !levelId || !currency || !source) return std::nullopt;
    InventoryJournalRecord parsed{*seq,    static_cast<int>(*item),    *currency,   *initial, *amount,
                                  *source, static_cast<int>(*levelId), std::nullopt};
    if (record.contains("end")) {
        // An "end" that is not an integer rejects the record instead of turning it into a counted
        // item.
        parsed.UnlimitedEnd = integer("end");
        if (!parsed.UnlimitedEnd) return std::nullopt;
    }
    return parsed;
}
