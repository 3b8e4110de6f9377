#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One inventory change as the data scope keeps it in the store's journal: the "currency_change"
// event's fields, numbered from the first change of the install, and for an unlimited item the
// end time it set. Stored as one line of JSON.
struct InventoryJournalRecord {
    int64_t Seq = 0;
    int Item = 0;
    std::string Currency;  // the event's name for it: "coin", "unlimited_life"
    int64_t InitialAmount = 0;
    int64_t Amount = 0;  // the signed change
    std::string Source;
    int LevelId = 0;
    std::optional<int64_t> UnlimitedEnd;  // seconds; unlimited items only

    bool IsUnlimited() const { return UnlimitedEnd.has_value(); }
    std::string ToText() const;
    static std::optional<InventoryJournalRecord> FromText(std::string_view text);  // none when damaged

    bool operator==(const InventoryJournalRecord&) const = default;
};
