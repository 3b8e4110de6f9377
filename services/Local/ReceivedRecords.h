#pragma once
#include <cstddef>
#include <deque>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// The latest records a local stand-in received, for tests to read back. The process-wide
// stand-ins keep a few: a long session (an automatic player, levels in a row) would otherwise
// hold every event it sent, and the full history is in the stand-in's file. Not locked: its
// owner's mutex guards it.
class ReceivedRecords {
public:
    static constexpr size_t ALL = std::numeric_limits<size_t>::max();
    static constexpr size_t STAND_IN = 64;

    explicit ReceivedRecords(size_t capacity = ALL) : _capacity(capacity) {}

    void Add(nlohmann::json record) {
        if (_capacity == 0) return;
        if (_records.size() == _capacity) _records.pop_front();
        _records.push_back(std::move(record));
    }
    std::vector<nlohmann::json> All() const { return {_records.begin(), _records.end()}; }
    void Clear() { _records.clear(); }

private:
    size_t _capacity;
    std::deque<nlohmann::json> _records;
};

}  // namespace services
