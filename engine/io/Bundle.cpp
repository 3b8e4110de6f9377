/*
 * Opens zip archives for reading and builds new ones in memory through libzip. Both ways of
 * opening turn their input into a zip source and hand it to one shared routine, which checks the
 * declared size of the file entries, reads them through on request and records their names. Later
 * loads find an entry by name and read it whole under the bundle's mutex, since they share one
 * archive handle. Packing needs no Bundle and returns the finished bytes. Much of the code's order
 * follows from who owns a libzip object at each early return.
 */
#include "engine/io/Bundle.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>
#include <zip.h>

#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"

namespace engine::io {
namespace {

// 2020-01-01 00:00 as MS-DOS date and time: packing the same files gives the same bytes.
constexpr zip_uint16_t FIXED_DOS_DATE = ((2020 - 1980) << 9) | (1 << 5) | 1;
constexpr zip_uint16_t FIXED_DOS_TIME = 0;

std::string ErrorText(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? std::string(text) : std::string("unknown zip error");
}

// Logs the failure and builds the null-bundle result in one step, so the log and the caller get
// the same reason.
Bundle::OpenResult Failure(std::string name, std::string error) {
    EngineError(fmt::format("Cannot open bundle {0}: {1}", name, error));
    return Bundle::OpenResult{nullptr, std::move(error)};
}

}  // namespace

// Takes the text after the last dot and lowercases ASCII letters only, so "ui/Logo.PNG" gets the
// picture limit whatever the locale. A name without a dot has an empty extension and falls through
// to the general limit.
uint64_t Bundle::MaxAssetSize(std::string_view assetName) {
    const auto dot = assetName.rfind('.');
    std::string extension(dot == std::string_view::npos ? std::string_view() : assetName.substr(dot + 1));
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (extension == "png" || extension == "jpg" || extension == "jpeg") return MAX_PICTURE_ASSET_SIZE;
    if (extension == "json" || extension == "txt") return MAX_TEXT_ASSET_SIZE;
    return MAX_OTHER_ASSET_SIZE;
}

Bundle::OpenResult Bundle::OpenFile(const std::filesystem::path& path, bool verifyEntries) {
    if (!Files::IsFile(path)) return Failure(path.string(), "file not found");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (!source) {
        // The message is copied first because zip_error_fini may free the text it points to.
        std::string text = ErrorText(&error);
        zip_error_fini(&error);
        return Failure(path.string(), text);
    }
    zip_error_fini(&error);
    return OpenSource(source, path.string(), verifyEntries);
}

Bundle::OpenResult Bundle::OpenBytes(std::vector<uint8_t> bytes, std::string name, bool verifyEntries) {
    if (bytes.empty()) return Failure(name, "no data");
    // This Bundle never gets an archive: it only holds the bytes at a fixed heap address while
    // OpenSource builds the real one.
    std::unique_ptr<Bundle> bundle(new Bundle());
    bundle->_bytes = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The bundle keeps the bytes alive for as long as the archive reads from them.
    zip_source_t* source = zip_source_buffer_create(bundle->_bytes.data(), bundle->_bytes.size(), 0, &error);
    if (!source) {
        std::string text = ErrorText(&error);
        zip_error_fini(&error);
        return Failure(name, text);
    }
    zip_error_fini(&error);
    // If this fails, OpenSource has already discarded its archive on return, while the bytes it
    // read from are still held by the local bundle.
    OpenResult opened = OpenSource(source, name, verifyEntries);
    if (!opened) return opened;
    opened.bundle->_bytes = std::move(bundle->_bytes);  // vector move keeps the buffer address
    return opened;
}

Bundle::OpenResult Bundle::OpenSource(zip_source* source, std::string name, bool verifyEntries) {
    zip_error_t error;
    zip_error_init(&error);
    // A successful open passes the source to the archive, which frees it later. After a failed
    // open the source is still ours, hence the zip_source_free below.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        std::string text = ErrorText(&error);
        zip_error_fini(&error);
        zip_source_free(source);
        return Failure(std::move(name), text);
    }
    zip_error_fini(&error);

    std::unique_ptr<Bundle> bundle(new Bundle());
    // From here the bundle owns the archive, so the early returns below need no cleanup of their
    // own: the destructor discards it.
    bundle->_archive = archive;
    bundle->_name = std::move(name);
    zip_int64_t count = zip_get_num_entries(archive, 0);
    uint64_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* entry = zip_get_name(archive, index, 0);
        if (!entry) continue;
        std::string entryName(entry);
        if (entryName.empty() || entryName.back() == '/') continue;  // folder entries
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid flags tell which fields libzip filled in; without the size bit, st.size means
        // nothing and no limit could be applied.
        if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            return Failure(bundle->_name, fmt::format("entry {0} has no readable size", entryName));
        }
        if (st.size > MaxAssetSize(entryName)) {
            return Failure(bundle->_name, fmt::format("entry {0} is too large ({1} bytes, at most {2} for its kind)", entryName,
                                                      st.size, MaxAssetSize(entryName)));
        }
        // The per-entry check comes first, so one step adds at most 16 MiB to a total that is at
        // most 64 MiB, and the sum cannot overflow.
        total += st.size;
        if (total > MAX_BUNDLE_CONTENT_SIZE) {
            return Failure(bundle->_name, fmt::format("the entries hold more than {0} bytes", MAX_BUNDLE_CONTENT_SIZE));
        }
        if (verifyEntries) {
            // VerifyEntry locks the mutex itself, and std::mutex is not recursive, so this routine
            // must not hold it here.
            if (auto damage = bundle->VerifyEntry(index)) {
                return Failure(bundle->_name, fmt::format("entry {0} is damaged: {1}", entryName, *damage));
            }
        }
        bundle->_assetNames.push_back(std::move(entryName));
    }
    return OpenResult{std::move(bundle), {}};
}

// Decompresses the entry into a 64 KiB scratch buffer that each read overwrites, so memory use
// doesn't grow with the entry. An empty optional means the entry is sound.
std::optional<std::string> Bundle::VerifyEntry(uint64_t index) const {
    std::lock_guard lock(_mutex);
    zip_file_t* file = zip_fopen_index(_archive, index, 0);
    if (!file) return std::string(zip_strerror(_archive));
    // Read in small pieces to the end of the entry, where libzip checks the checksum.
    std::vector<uint8_t> buffer(64 * 1024);
    std::optional<std::string> damage;
    while (true) {
        const zip_int64_t n = zip_fread(file, buffer.data(), buffer.size());
        if (n < 0) {
            damage = zip_file_strerror(file);
            break;
        }
        if (n == 0) break;
    }
    zip_fclose(file);
    return damage;
}

Bundle::~Bundle() {
    // Closes without writing anything back. The pointer is null in the bundle that OpenBytes uses
    // only to hold its bytes.
    if (_archive) zip_discard(_archive);
}

// A linear, case-sensitive search of the names recorded at opening. That list isn't changed
// afterwards, so no lock is taken.
bool Bundle::Contains(std::string_view assetName) const {
    return std::find(_assetNames.begin(), _assetNames.end(), assetName) != _assetNames.end();
}

// Holds the lock from the lookup to the last read, because the file handle and the error texts
// belong to the shared archive. Folder names, ending in '/', count as absent, just as they are
// left out of the asset names.
std::optional<std::vector<uint8_t>> Bundle::LoadBytes(std::string_view assetName) const {
    std::lock_guard lock(_mutex);
    std::string name(assetName);
    zip_int64_t index = _archive ? zip_name_locate(_archive, name.c_str(), 0) : -1;
    if (index < 0 || name.empty() || name.back() == '/') {
        EngineWarning(fmt::format("Bundle {0} has no asset {1}", _name, name));
        return std::nullopt;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(_archive, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        EngineError(fmt::format("Bundle {0}: cannot read asset {1}: {2}", _name, name, zip_strerror(_archive)));
        return std::nullopt;
    }
    if (st.size > MaxAssetSize(name)) {
        EngineError(fmt::format("Bundle {0}: asset {1} is too large ({2} bytes)", _name, name, st.size));
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(_archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        EngineError(fmt::format("Bundle {0}: cannot read asset {1}: {2}", _name, name, zip_strerror(_archive)));
        return std::nullopt;
    }
    // The size limit was checked above, so this allocation is bounded before any data is
    // decompressed.
    std::vector<uint8_t> out(static_cast<size_t>(st.size));
    zip_int64_t total = 0;
    bool failed = false;
    while (static_cast<zip_uint64_t>(total) < st.size) {
        // A read may return fewer bytes than asked for, so the loop continues from where the last
        // one stopped. An empty entry skips it and goes straight to the probe.
        zip_int64_t n = zip_fread(file, out.data() + total, st.size - static_cast<zip_uint64_t>(total));
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0) break;
        total += n;
    }
    // One more read reaches the end of the entry, where the checksum is verified.
    uint8_t probe;
    // Only 0 is good here: a negative result is a read or checksum error, and 1 means the entry
    // holds more than its declared size.
    if (!failed && zip_fread(file, &probe, 1) != 0) failed = true;
    // Must be copied before zip_fclose, which frees the handle that owns the text.
    std::string fileError = failed ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (failed || static_cast<zip_uint64_t>(total) != st.size) {
        EngineError(
            fmt::format("Bundle {0}: asset {1} is damaged: {2}", _name, name, fileError.empty() ? "short read" : fileError));
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> Bundle::LoadText(std::string_view assetName) const {
    auto bytes = LoadBytes(assetName);
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);  // editors like to add a BOM
    return text;
}

std::optional<std::vector<uint8_t>> Bundle::Pack(const std::vector<Asset>& assets, std::string* error) {
    auto fail = [&](std::string text) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = text;
        EngineError("Cannot pack bundle: " + text);
        return std::nullopt;
    };
    // Names are checked before any libzip object exists, so a refusal here has nothing to release.
    for (const auto& [name, bytes] : assets) {
        if (!Files::IsSafeRelativeName(name)) return fail(fmt::format("unsafe asset name \"{0}\"", name));
    }
    if (assets.empty()) {
        // libzip writes nothing for an empty archive; an empty bundle is still a valid zip.
        return std::vector<uint8_t>{0x50, 0x4b, 0x05, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }

    zip_error_t zerror;
    zip_error_init(&zerror);
    // With no initial data, this is a growable memory buffer that zip_close writes the archive
    // into.
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!target) {
        std::string text = ErrorText(&zerror);
        zip_error_fini(&zerror);
        return fail(text);
    }
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &zerror);
    if (!archive) {
        std::string text = ErrorText(&zerror);
        zip_error_fini(&zerror);
        zip_source_free(target);
        return fail(text);
    }
    zip_error_fini(&zerror);
    // There are now two references: the archive's, dropped when it is closed or discarded, and
    // ours, which each exit below must free.
    zip_source_keep(target);  // survives zip_close so that we can read the archive back

    // Takes the text by value, so a message owned by the archive is copied before zip_discard
    // frees it.
    auto abandon = [&](std::string text) {
        zip_discard(archive);
        zip_source_free(target);
        return fail(std::move(text));
    };
    for (const auto& [name, bytes] : assets) {
        // The final 0 means libzip only borrows the bytes. They are read during zip_close, so the
        // assets must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!data) return abandon(zip_strerror(archive));
        zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // No overwrite flag is passed, so a duplicate name fails here. The archive takes over the
        // data source only on success, so it is freed by hand on failure.
        if (index < 0) {
            zip_source_free(data);
            return abandon(fmt::format("asset \"{0}\": {1}", name, zip_strerror(archive)));
        }
        auto i = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_dostime(archive, i, FIXED_DOS_TIME, FIXED_DOS_DATE, 0) != 0)
            return abandon(zip_strerror(archive));
    }
    // Compression and writing happen here, not when the files are added. A failed close leaves the
    // archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        std::string text = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(target);
        return fail(text);
    }

    std::vector<uint8_t> out;
    bool ok = zip_source_open(target) == 0;
    if (ok) {
        // The position at the end gives the size; the second seek goes back so that the read
        // covers the whole archive.
        ok = zip_source_seek(target, 0, SEEK_END) == 0;
        zip_int64_t size = ok ? zip_source_tell(target) : -1;
        ok = ok && size >= 0 && zip_source_seek(target, 0, SEEK_SET) == 0;
        if (ok) {
            out.resize(static_cast<size_t>(size));
            ok = zip_source_read(target, out.data(), out.size()) == size;
        }
        zip_source_close(target);
    }
    zip_source_free(target);
    if (!ok) return fail("cannot read the packed archive back");
    return out;
}

bool Bundle::PackToFile(const std::filesystem::path& path, const std::vector<Asset>& assets, std::string* error) {
    // Pack fills in the error itself, and nothing is written to path when it fails.
    auto bytes = Pack(assets, error);
    if (!bytes) return false;
    if (!Files::WriteAllBytes(path, *bytes)) {
        if (error) *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace engine::io
