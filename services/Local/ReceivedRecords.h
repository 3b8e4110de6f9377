#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

// The most recent records a local stand-in received, for tests to read back. Bounded: a long
// session (an automatic player, levels in a row) would otherwise keep every event it sent; the
// full history stays in the stand-in's file. Not locked: its owner's mutex guards it.
class ReceivedRecords {
public:
    static constexpr size_t CAPACITY = 64;

    void Add(nlohmann::json record) {
        if (_records.size() == CAPACITY) _records.pop_front();
        _records.push_back(std::move(record));
    }
    std::vector<nlohmann::json> All() const { return {_records.begin(), _records.end()}; }
    void Clear() { _records.clear(); }

private:
    std::deque<nlohmann::json> _records;
};

}  // namespace services
