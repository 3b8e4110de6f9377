/*
 * Maps sprite names to their size, border, pivot, recipe and image path. An entry comes from a
 * registration or, on the first Find of an unknown name, from a PNG in the Sprites folder under
 * the assets. Resolve does the disk lookup once per entry and remembers misses too. Registering,
 * unregistering and clearing advance a generation counter, which tells Sprite::Info when its
 * cached pointer must be fetched again.
 */
#include "engine/ui/SpriteRegistry.h"

#include <algorithm>
#include <fstream>
#include <unordered_map>

#include "engine/io/Files.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

namespace {

// Together with std::equal_to<> this lets the map be searched with a string_view, without building
// a std::string for each lookup.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Entry {
    SpriteInfo info;
    bool registered = false;  // false: found only as an image file
    bool resolved = false;    // image path looked up
    // Meaningful only once resolved is true.
    bool exists = false;
};

struct Registry {
    std::unordered_map<std::string, Entry, StringHash, std::equal_to<>> entries;
    std::vector<std::string> textSprites;
};

Registry& Get() {
    static Registry registry;
    return registry;
}

// Returns an empty path when the join yields nothing or no such file exists.
std::filesystem::path ImageFileFor(std::string_view name) {
    auto path = io::Files::SafeJoin(io::Files::AssetsDir() / "Sprites", std::string(name) + ".png");
    if (!path || !io::Files::IsFile(*path)) return {};
    return *path;
}

// A registered sprite exists even without an image, and keeps its registered size when one is
// found. An unregistered one exists only if its PNG header can be read.
void Resolve(Entry& entry) {
    if (entry.resolved) return;
    entry.resolved = true;
    entry.info.imagePath = ImageFileFor(entry.info.name);
    if (!entry.info.imagePath.empty() && !entry.registered) {
        // Unregistered art needs a readable file: its size comes from it.
        if (auto size = SpriteRegistry::ReadPngSize(entry.info.imagePath))
            entry.info.size = *size;
        else
            entry.info.imagePath.clear();
    }
    entry.exists = entry.registered || !entry.info.imagePath.empty();
}

}  // namespace

const SpriteInfo* Sprite::Info() const {
    if (_name.empty()) return nullptr;
    if (!GameObject::CachesEnabled()) return SpriteRegistry::Find(_name);
    const uint64_t generation = SpriteRegistry::Generation();
    // A null result is cached as well, so a missing sprite is not searched for again until the
    // registry changes.
    if (_infoGeneration != generation) {
        _info = SpriteRegistry::Find(_name);
        _infoGeneration = generation;
    }
    return _info;
}

Vector2 Sprite::Size() const {
    const SpriteInfo* info = Info();
    return info != nullptr ? info->size : Vector2{};
}

Vector2 Sprite::Pivot() const {
    const SpriteInfo* info = Info();
    return info != nullptr ? info->pivot : Vector2{0.5f, 0.5f};
}

SpriteBorder Sprite::Border() const {
    const SpriteInfo* info = Info();
    return info != nullptr ? info->border : SpriteBorder{};
}

float Sprite::PixelsPerUnit() const {
    const SpriteInfo* info = Info();
    // A missing sprite or a non-positive setting gives 100, so callers can divide by the result.
    return info != nullptr && info->pixelsPerUnit > 0.0f ? info->pixelsPerUnit : 100.0f;
}

void SpriteRegistry::Register(SpriteInfo info) {
    auto& entries = Get().entries;
    // Copied first because info is moved into the entry before the name is used as the key.
    std::string name = info.name;
    Entry entry;
    entry.info = std::move(info);
    entry.registered = true;
    // An image file given with it wins over any under the assets folder, as with RegisterImageFile.
    if (!entry.info.imagePath.empty()) entry.resolved = entry.exists = true;
    // Replaces the whole entry. Without a given image path it is unresolved again, so the next
    // Find looks in the folder afresh.
    entries[std::move(name)] = std::move(entry);
    ++s_generation;
}

void SpriteRegistry::Register(std::string name, Vector2 size, SpriteRecipe recipe, SpriteBorder border, Vector2 pivot) {
    SpriteInfo info;
    info.name = std::move(name);
    info.size = size;
    info.recipe = std::move(recipe);
    info.border = border;
    info.pivot = pivot;
    Register(std::move(info));
}

bool SpriteRegistry::RegisterImageFile(std::string name, const std::filesystem::path& path) {
    const std::optional<Vector2> size = ReadPngSize(path);
    // Checked before anything is stored, so a failed call leaves an earlier entry of that name
    // untouched.
    if (!size || name.empty()) return false;
    Entry entry;
    entry.info.name = name;
    entry.info.size = *size;
    entry.info.imagePath = path;
    entry.registered = true;
    entry.resolved = true;  // the file given wins over any under the assets folder
    entry.exists = true;
    Get().entries[std::move(name)] = std::move(entry);
    ++s_generation;
    return true;
}

bool SpriteRegistry::RegisterRoundedImage(std::string_view name, float radius) {
    const SpriteInfo* found = Find(name);
    if (found == nullptr || found->imagePath.empty()) return false;
    // Works on a copy because Register overwrites the entry that found points into. The image path
    // is kept, so the new entry counts as resolved at once.
    SpriteInfo info = *found;
    info.recipe.shape = SpriteShape::RoundedRect;
    // A negative radius means half the shorter side: 20 for an 80 by 40 image.
    info.recipe.radius = radius >= 0.0f ? radius : std::min(info.size.x, info.size.y) / 2.0f;
    Register(std::move(info));
    return true;
}

// Removes only the entry. A later Find can still bring the name back from an image in the Sprites
// folder.
void SpriteRegistry::Unregister(std::string_view name) {
    auto& entries = Get().entries;
    if (auto it = entries.find(name); it != entries.end()) entries.erase(it);
    ++s_generation;
}

bool SpriteRegistry::Has(std::string_view name) { return Find(name) != nullptr; }

// The returned pointer stays valid while other names are added, since unordered_map does not move
// its elements, but not after the entry is erased. Adding an entry here leaves the generation
// alone, because no earlier answer changes.
const SpriteInfo* SpriteRegistry::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    auto& entries = Get().entries;
    auto it = entries.find(name);
    if (it == entries.end()) {
        Entry entry;
        entry.info.name = std::string(name);
        it = entries.emplace(std::string(name), std::move(entry)).first;
    }
    Resolve(it->second);
    return it->second.exists ? &it->second.info : nullptr;
}

std::vector<std::string> SpriteRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, entry] : Get().entries) {
        // Skips entries that Find created, including remembered misses. Sorting hides the map's
        // unspecified order.
        if (entry.registered) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void SpriteRegistry::Clear() {
    Get().entries.clear();
    Get().textSprites.clear();
    ++s_generation;
}

void SpriteRegistry::SetTextSpriteAsset(std::vector<std::string> spriteNames) {
    Get().textSprites = std::move(spriteNames);
    ++s_generation;  // texts drawn with the old asset draw again
}

const std::vector<std::string>& SpriteRegistry::TextSpriteAsset() { return Get().textSprites; }

// Reads just the first 24 bytes: the signature, then the IHDR chunk with its type at 12, width at
// 16 and height at 20. The pixel data is not checked.
std::optional<Vector2> SpriteRegistry::ReadPngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), header)) return std::nullopt;
    if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return std::nullopt;
    // PNG stores integers high byte first, so 00 00 01 00 reads as 256. Widening to uint32_t
    // before the shift keeps a high top byte from overflowing a signed int.
    auto be32 = [&](int at) {
        return (uint32_t{header[at]} << 24) | (uint32_t{header[at + 1]} << 16) | (uint32_t{header[at + 2]} << 8) | header[at + 3];
    };
    const uint32_t w = be32(16), h = be32(20);
    // Sides from 1 to 16384 are accepted; anything else is treated as unreadable.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return std::nullopt;
    return Vector2{static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace engine::ui
