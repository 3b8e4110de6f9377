/*
 * Creates HTTP requests and drives their transfers from the frame loop through one libcurl multi
 * handle. Requests register under an id, and their transfers join the multi handle through
 * AddTransfer. Step applies failures queued earlier, advances the running transfers without
 * blocking, finishes those that are done and then calls the completion callbacks. All of it shares
 * one engine record that has no lock, so the calls must come from one thread.
 */
#include "engine/net/Http.h"

#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/core/EngineLog.h"
#include "engine/net/CurlLibrary.h"

namespace engine::net {
namespace {

struct Engine {
    const CurlLibrary* curl = nullptr;  // loaded with the first transfer
    CURLM* multi = nullptr;
    bool startFailed = false;
    // The pointers are not owned; Unregister must remove an entry before its request dies.
    std::unordered_map<uint64_t, HttpRequest*> requests;  // sent and not destroyed
    std::vector<uint64_t> queuedCompletions;              // failed before starting
    // Transfers now in the multi handle; Step and WaitAndStep leave libcurl alone while it is 0.
    size_t running = 0;
};

// Never destroyed: a request held by some static may outlive every other static.
Engine& GetEngine() {
    static Engine* engine = new Engine();
    return *engine;
}

// The transfer engine starts with the first transfer; false (logged once) when it cannot.
bool StartTransfers(Engine& e) {
    if (e.multi != nullptr) return true;
    if (e.startFailed) return false;
    e.curl = CurlLibrary::Get();
    if (e.curl != nullptr) e.multi = e.curl->multi_init();
    // Reached both when the library did not load and when multi_init failed. The flag makes later
    // transfers fail at once without another log line.
    if (e.multi == nullptr) {
        e.startFailed = true;
        EngineError("Http: the transfer engine could not start");
        return false;
    }
    return true;
}

}  // namespace

// ---- factories ----

std::unique_ptr<HttpRequest> Http::Get(std::string url) { return std::make_unique<HttpRequest>(HttpMethod::Get, std::move(url)); }

std::unique_ptr<HttpRequest> Http::GetText(std::string url) {
    auto request = Get(std::move(url));
    request->SetExpectText(true);
    return request;
}

std::unique_ptr<HttpRequest> Http::Head(std::string url) {
    return std::make_unique<HttpRequest>(HttpMethod::Head, std::move(url));
}

std::unique_ptr<HttpRequest> Http::Post(std::string url, std::vector<uint8_t> body, std::string_view contentType) {
    auto request = std::make_unique<HttpRequest>(HttpMethod::Post, std::move(url));
    request->SetBody(std::move(body));
    // An empty content type adds no header here.
    if (!contentType.empty()) request->SetHeader("Content-Type", contentType);
    return request;
}

std::unique_ptr<HttpRequest> Http::Post(std::string url, std::string_view body, std::string_view contentType) {
    return Post(std::move(url), std::vector<uint8_t>(body.begin(), body.end()), contentType);
}

std::unique_ptr<HttpRequest> Http::Put(std::string url, std::vector<uint8_t> body, std::string_view contentType) {
    auto request = std::make_unique<HttpRequest>(HttpMethod::Put, std::move(url));
    request->SetBody(std::move(body));
    if (!contentType.empty()) request->SetHeader("Content-Type", contentType);
    return request;
}

// ---- frame loop ----

void Http::Step() {
    Engine& e = GetEngine();
    std::vector<uint64_t> finished;
    // Swapping empties the queue first, so a failure queued from now on waits for the next Step.
    finished.swap(e.queuedCompletions);
    for (uint64_t id : finished) {
        // The queue holds ids, not pointers, so a request destroyed in the meantime is simply not
        // found.
        if (auto it = e.requests.find(id); it != e.requests.end()) it->second->ApplyDeferredFailure();
    }

    if (e.multi != nullptr && e.running > 0) {
        int stillRunning = 0;
        e.curl->multi_perform(e.multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = e.curl->multi_info_read(e.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            char* priv = nullptr;
            // The private pointer of the easy handle leads back to its HttpRequest; a null one is
            // skipped below.
            e.curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
            auto* request = reinterpret_cast<HttpRequest*>(priv);
            const CURLcode code = msg->data.result;  // read before the handle goes away
            if (request == nullptr) continue;
            // The id is noted now and the callback left for the last loop, so no callback runs
            // while libcurl's messages are being read.
            finished.push_back(request->_id);
            request->Finish(static_cast<int>(code));
        }
    }

    // Callbacks last: any of them may destroy or start requests, so look each one up again.
    for (uint64_t id : finished) {
        auto it = e.requests.find(id);
        if (it == e.requests.end()) continue;
        HttpRequest& request = *it->second;
        // Moved out before the call, so it runs at most once and stays alive even if it destroys
        // its own request.
        auto callback = std::move(request._onComplete);
        request._onComplete = nullptr;
        if (!callback) continue;
        // Copied beforehand because the request may be gone by the time a handler below logs the
        // exception.
        const std::string where = request.SafeUrl();
        const std::string method(ToString(request.Method()));
        try {
            callback(request);
        } catch (const std::exception& ex) {
            EngineLog(EngineLogLevel::Exception, "Http: completion callback of " + method + " " + where + " threw: " + ex.what());
        } catch (...) {
            EngineLog(EngineLogLevel::Exception,
                      "Http: completion callback of " + method + " " + where + " threw a non-standard exception");
        }
    }
}

void Http::WaitAndStep(int maxWaitMs) {
    Engine& e = GetEngine();
    // There is no wait when a queued failure is ready to report or nothing is running; otherwise
    // the poll returns early on socket activity.
    if (e.multi != nullptr && e.running > 0 && e.queuedCompletions.empty() && maxWaitMs > 0) {
        e.curl->multi_poll(e.multi, nullptr, 0, maxWaitMs, nullptr);
    }
    Step();
}

size_t Http::ActiveCount() {
    size_t count = 0;
    for (const auto& [id, request] : GetEngine().requests) count += request->IsDone() ? 0 : 1;
    return count;
}

// ---- book-keeping ----

void Http::Register(HttpRequest& request) {
    static uint64_t nextId = 1;
    // Ids start at 1, leaving 0 for a request that was never registered. They are not reused, so a
    // stale id cannot reach a newer request.
    request._id = nextId++;
    GetEngine().requests[request._id] = &request;
}

void Http::Unregister(HttpRequest& request) {
    if (request._id != 0) GetEngine().requests.erase(request._id);
}

bool Http::AddTransfer(void* easyHandle) {
    Engine& e = GetEngine();
    if (!StartTransfers(e)) return false;
    if (e.curl->multi_add_handle(e.multi, static_cast<CURL*>(easyHandle)) != CURLM_OK) return false;
    // Counted only after libcurl accepted the handle, so a failed add needs no matching
    // RemoveTransfer.
    e.running++;
    return true;
}

void Http::RemoveTransfer(void* easyHandle) {
    Engine& e = GetEngine();
    if (e.multi == nullptr) return;
    e.curl->multi_remove_handle(e.multi, static_cast<CURL*>(easyHandle));
    // The test keeps the unsigned count from wrapping below 0.
    if (e.running > 0) e.running--;
}

// Defers the report to the next Step, so the callback does not run inside the call that failed.
void Http::QueueCompletion(uint64_t requestId) { GetEngine().queuedCompletions.push_back(requestId); }

}  // namespace engine::net
