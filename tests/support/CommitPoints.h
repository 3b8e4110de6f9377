#pragma once
// The states a kill can leave the preference store in while an operation runs: its files as
// they stand before the operation and after each commit it makes (database, log and index,
// copied as they are), each reopened in turn as the next start would open it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/Prefs.h"

namespace testsupport {

class CommitPoints {
public:
    // The store must be open on a file; what is pending is committed first and kept as the
    // state before the operation.
    explicit CommitPoints(std::filesystem::path folder) : _folder(std::move(folder)) {
        engine::io::Prefs::Save();
        Copy(engine::io::Prefs::CurrentPath());
        engine::io::Prefs::SetCommitHookForTests([this](const std::filesystem::path& database) { Copy(database); });
    }
    ~CommitPoints() { engine::io::Prefs::SetCommitHookForTests({}); }
    CommitPoints(const CommitPoints&) = delete;
    CommitPoints& operator=(const CommitPoints&) = delete;

    size_t Count() const { return _points.size(); }
    // Closes the live store (saving it) and opens the state after commit i (0: before any).
    void Open(size_t i) {
        engine::io::Prefs::SetCommitHookForTests({});
        engine::io::Prefs::Close();
        ASSERT_TRUE(engine::io::Prefs::Open(_points.at(i))) << _points.at(i);
    }

private:
    void Copy(const std::filesystem::path& database) {
        const std::filesystem::path to = _folder / std::to_string(_points.size()) / database.filename();
        std::filesystem::create_directories(to.parent_path());
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::path from = database;
            from += suffix;
            std::filesystem::path copy = to;
            copy += suffix;
            std::error_code absent;
            if (std::filesystem::exists(from, absent)) std::filesystem::copy_file(from, copy);
        }
        _points.push_back(to);
    }

    std::filesystem::path _folder;
    std::vector<std::filesystem::path> _points;
};

// Runs the operation, then reopens every state a kill could have left and asks paid() and
// pending() of each (they must read the reopened store): before the operation the reward is
// pending and unpaid, after its last commit paid and cleared, and in between never both and
// never neither. The store stays open on the last state.
inline void ExpectBookedInOneCommit(const std::filesystem::path& folder, const std::function<void()>& operation,
                                    const std::function<bool()>& paid, const std::function<bool()>& pending) {
    CommitPoints points(folder);
    operation();
    ASSERT_GE(points.Count(), 2u) << "the operation committed nothing: a kill right after it loses what it paid";
    for (size_t i = 0; i < points.Count(); ++i) {
        SCOPED_TRACE(i == 0 ? std::string("before the operation") : "after commit " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(points.Open(i));
        const bool isPaid = paid();
        const bool isPending = pending();
        EXPECT_NE(isPaid, isPending) << (isPaid ? "paid and still pending" : "neither paid nor pending");
        if (i == 0) {
            EXPECT_TRUE(isPending) << "nothing to claim before the operation";
        }
        if (i + 1 == points.Count()) {
            EXPECT_TRUE(isPaid) << "not paid once the operation returned";
        }
    }
}

// The stored values of the keys as text, "<none>" for an absent key.
inline std::vector<std::string> StoredValues(const std::vector<std::string>& keys) {
    constexpr const char* NOT_TEXT = "\x01";
    std::vector<std::string> values;
    for (const std::string& key : keys) {
        if (!engine::io::Prefs::HasKey(key)) {
            values.push_back("<none>");
            continue;
        }
        const std::string text = engine::io::Prefs::GetString(key, NOT_TEXT);
        values.push_back(text != NOT_TEXT ? text : std::to_string(engine::io::Prefs::GetInt(key)));
    }
    return values;
}

// Runs the operation, then reopens every state a kill could have left: each holds the keys as
// they were before the operation or as they are after it, all of them, and the operation
// changed them. The store stays open on the last state.
inline void ExpectAllOrNothing(const std::filesystem::path& folder, const std::function<void()>& operation,
                               const std::vector<std::string>& keys) {
    CommitPoints points(folder);
    const std::vector<std::string> before = StoredValues(keys);
    operation();
    const std::vector<std::string> after = StoredValues(keys);
    ASSERT_NE(before, after) << "the operation booked nothing";
    for (size_t i = 0; i < points.Count(); ++i) {
        SCOPED_TRACE(i == 0 ? std::string("before the operation") : "after commit " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(points.Open(i));
        const std::vector<std::string> stored = StoredValues(keys);
        EXPECT_TRUE(stored == before || stored == after)
            << ::testing::PrintToString(keys) << " hold " << ::testing::PrintToString(stored) << ", before "
            << ::testing::PrintToString(before) << ", after " << ::testing::PrintToString(after);
        if (i + 1 == points.Count()) {
            EXPECT_EQ(stored, after) << "not on disk once the operation returned";
        }
    }
}

}  // namespace testsupport
