/*
 * Opens libcurl at run time and fills a table of function pointers that callers use in place of
 * linked symbols. Get does the work on its first call and keeps the outcome, good or bad. IfLoaded
 * reads a separately published pointer, so asking never triggers the load.
 */
#include "engine/net/CurlLibrary.h"

#include <atomic>
#include <string>

#include <dlfcn.h>

#include "engine/core/EngineLog.h"

namespace engine::net {
namespace {

// The soname of the libcurl the build was made against (the development package's link).
constexpr const char* CURL_SONAME = "libcurl.so.4";

// Kept apart from the static inside Get, which cannot be read without running its initialiser.
std::atomic<const CurlLibrary*> loaded{nullptr};

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& slot, std::string& missing) {
    slot = reinterpret_cast<Fn>(dlsym(handle, name));
    // Only the first missing name is kept for the log.
    if (slot == nullptr && missing.empty()) missing = name;
    return slot != nullptr;
}

// Never unloaded: transfers and libcurl's own global state live until the process ends.
const CurlLibrary* Load() {
    // RTLD_NOW resolves undefined functions here, so a broken dependency fails at this point and
    // not in the middle of a transfer. RTLD_LOCAL keeps the symbols from serving libraries loaded
    // later.
    void* handle = dlopen(CURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        EngineError(std::string("Http: cannot load ") + CURL_SONAME + ": " + (why ? why : "unknown error") + "; requests fail");
        return nullptr;
    }
    auto* api = new CurlLibrary();
    std::string missing;
    bool ok = true;
    // Bind stands left of && so that each symbol is still looked up after an earlier one failed.
    ok = Bind(handle, "curl_global_init", api->global_init, missing) && ok;
    ok = Bind(handle, "curl_easy_init", api->easy_init, missing) && ok;
    ok = Bind(handle, "curl_easy_setopt", api->easy_setopt, missing) && ok;
    ok = Bind(handle, "curl_easy_getinfo", api->easy_getinfo, missing) && ok;
    ok = Bind(handle, "curl_easy_cleanup", api->easy_cleanup, missing) && ok;
    ok = Bind(handle, "curl_easy_strerror", api->easy_strerror, missing) && ok;
    ok = Bind(handle, "curl_multi_init", api->multi_init, missing) && ok;
    ok = Bind(handle, "curl_multi_add_handle", api->multi_add_handle, missing) && ok;
    ok = Bind(handle, "curl_multi_remove_handle", api->multi_remove_handle, missing) && ok;
    ok = Bind(handle, "curl_multi_perform", api->multi_perform, missing) && ok;
    ok = Bind(handle, "curl_multi_info_read", api->multi_info_read, missing) && ok;
    ok = Bind(handle, "curl_multi_poll", api->multi_poll, missing) && ok;
    ok = Bind(handle, "curl_slist_append", api->slist_append, missing) && ok;
    ok = Bind(handle, "curl_slist_free_all", api->slist_free_all, missing) && ok;
    if (!ok) {
        EngineError(std::string("Http: ") + CURL_SONAME + " lacks " + missing + "; requests fail");
        delete api;
        return nullptr;
    }
    // Must succeed before the table is handed out, since the other libcurl calls rely on this
    // global state.
    if (api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        EngineError("Http: libcurl did not initialise; requests fail");
        delete api;
        return nullptr;
    }
    return api;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // The language runs this initialiser once even when threads race, and the others wait. A null
    // result is kept too, so a failed load is not retried.
    static const CurlLibrary* api = [] {
        const CurlLibrary* result = Load();
        // The release store pairs with the acquire in IfLoaded: whoever sees the pointer also sees
        // the filled table.
        loaded.store(result, std::memory_order_release);
        return result;
    }();
    return api;
}

const CurlLibrary* CurlLibrary::IfLoaded() { return loaded.load(std::memory_order_acquire); }

}  // namespace engine::net
