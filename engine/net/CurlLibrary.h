#pragma once
#include <curl/curl.h>

namespace engine::net {

// libcurl and the TLS, resolver and compression stacks behind it are loaded on the first
// transfer, not at process start: most runs (tests, tools, a start without network) never send
// one, and loading them costs a fresh process a good part of its start-up.
struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

    // Loads and initialises libcurl once; nullptr (logged once) when it cannot be loaded.
    static const CurlLibrary* Get();
    // Whether Get has loaded it already (never loads it).
    static const CurlLibrary* IfLoaded();
};

}  // namespace engine::net
