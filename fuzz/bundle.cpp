// Feeds arbitrary bytes to the content bundle reader as a download would arrive: opening must
// refuse with a reason or give a bundle whose every listed asset loads or is refused, and what
// loads packs into a new bundle that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "FuzzQuiet.h"
#include "engine/io/Bundle.h"

using engine::io::Bundle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Quiet("bundle");
    Bundle::OpenResult opened = Bundle::OpenBytes(std::vector<uint8_t>(data, data + size), "fuzz");
    if (!opened) {
        if (opened.error.empty()) std::abort();
        return 0;
    }
    const Bundle& bundle = *opened.bundle;

    std::vector<Bundle::Asset> loaded;
    for (const std::string& name : bundle.AssetNames()) {
        if (name.empty() || name.back() == '/' || !bundle.Contains(name)) std::abort();
        auto bytes = bundle.LoadBytes(name);
        auto text = bundle.LoadText(name);
        if (bytes.has_value() != text.has_value()) std::abort();
        if (bytes) loaded.emplace_back(name, std::move(*bytes));
    }
    // Names a caller may ask for that no listing gives.
    for (const char* name : {"", "/", "missing", "a/"}) {
        if (!bundle.Contains(name)) (void)bundle.LoadBytes(name);
    }

    // Pack refuses unsafe and repeated names; whatever it takes must come back unchanged.
    auto packed = Bundle::Pack(loaded);
    if (!packed) return 0;
    Bundle::OpenResult again = Bundle::OpenBytes(std::move(*packed), "fuzz-repacked");
    if (!again || again.bundle->AssetNames().size() != loaded.size()) std::abort();
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (again.bundle->AssetNames()[i] != loaded[i].first) std::abort();
        auto bytes = again.bundle->LoadBytes(loaded[i].first);
        if (!bytes || *bytes != loaded[i].second) std::abort();
    }
    return 0;
}
