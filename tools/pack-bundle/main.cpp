// pack-bundle <folder> <out.abundle>: packs every file below folder into one content bundle.
// Asset names are the paths relative to folder with '/', in byte order, so the same folder always
// gives the same bundle.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/io/Bundle.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "pack-bundle: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pack-bundle <folder> <out.abundle>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path out = argv[2];
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail("not a folder: " + folder.string());

    const fs::path outAbsolute = fs::weakly_canonical(out, ec);
    std::vector<std::string> names;
    fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
    if (ec) return Fail("cannot list " + folder.string() + ": " + ec.message());
    for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return Fail("cannot list " + folder.string() + ": " + ec.message());
        if (!it->is_regular_file(ec)) continue;
        // The output may be written inside the folder; never pack it into itself.
        std::error_code same;
        if (!outAbsolute.empty() && fs::weakly_canonical(it->path(), same) == outAbsolute) continue;
        names.push_back(it->path().lexically_relative(folder).generic_string());
    }
    if (ec) return Fail("cannot list " + folder.string() + ": " + ec.message());
    std::sort(names.begin(), names.end());

    std::vector<engine::io::Bundle::Asset> assets;
    assets.reserve(names.size());
    for (const auto& name : names) {
        auto bytes = engine::io::Files::ReadAllBytes(folder / name);
        if (!bytes) return Fail("cannot read " + (folder / name).string());
        assets.emplace_back(name, std::move(*bytes));
    }
    std::string error;
    if (!engine::io::Bundle::PackToFile(out, assets, &error)) return Fail(error);
    std::printf("pack-bundle: %zu assets -> %s\n", assets.size(), out.string().c_str());
    return 0;
}
