/*
 * Appends named records through one JsonLinesFile while the file beneath it is deleted, replaced
 * or left behind by a new data folder, and reads the files back after each change.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "services/Local/JsonLinesFile.h"
#include "support/TempDir.h"

namespace {

// Reads straight after an append, so a line still sitting in a buffer would be missed. A malformed
// line throws and fails the test; a missing file gives an empty list.
std::vector<std::string> Names(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    return names;
}

// The file stays open between lines, yet every line lands where the name points when it is
// written: after the file is deleted or replaced, and in a new data folder.
TEST(JsonLinesFile, EachLineGoesToTheFileTheDataFolderNamesNow) {
    TempDir first;
    TempDir second;
    engine::io::Files::SetPersistentDir(first.Path());
    services::JsonLinesFile file("calls.jsonl");
    const auto path = first / "services/calls.jsonl";

    file.Append({{"name", "a"}});
    file.Append({{"name", "b"}});
    EXPECT_EQ(Names(path), (std::vector<std::string>{"a", "b"}));

    std::filesystem::remove(path);
    file.Append({{"name", "after delete"}});
    EXPECT_EQ(Names(path), (std::vector<std::string>{"after delete"}));

    std::filesystem::rename(path, first / "services/old.jsonl");
    { std::ofstream(path) << nlohmann::json{{"name", "replacement"}}.dump() << "\n"; }
    // The renamed file is still the one opened earlier. A writer that trusted its open handle
    // would put this line into old.jsonl.
    file.Append({{"name", "after replace"}});
    EXPECT_EQ(Names(path), (std::vector<std::string>{"replacement", "after replace"}));
    EXPECT_EQ(Names(first / "services/old.jsonl"), (std::vector<std::string>{"after delete"}));

    engine::io::Files::SetPersistentDir(second.Path());
    file.Append({{"name", "moved"}});
    EXPECT_EQ(Names(second / "services/calls.jsonl"), (std::vector<std::string>{"moved"}));
    // Still the two lines from before, so "moved" went to the new folder alone.
    EXPECT_EQ(Names(path).size(), 2u);
    engine::io::Files::SetPersistentDir({});
}

}  // namespace
