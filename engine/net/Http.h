#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResult.h"

namespace engine::net {

// The shared transfer engine (libcurl's multi interface) behind every HttpRequest, and
// factories for the usual requests. Main thread only: transfers advance and callbacks run
// only inside Step(), so the game stays single-threaded.
class Http {
public:
    // ---- factories (the request is not sent yet: add headers, then Send) ----
    static std::unique_ptr<HttpRequest> Get(std::string url);
    // A GET whose body must be UTF-8 text (DataProcessingError otherwise).
    static std::unique_ptr<HttpRequest> GetText(std::string url);
    static std::unique_ptr<HttpRequest> Head(std::string url);
    // Raw body; `contentType` becomes the Content-Type header ("application/octet-stream"
    // when empty).
    static std::unique_ptr<HttpRequest> Post(std::string url, std::vector<uint8_t> body, std::string_view contentType = {});
    static std::unique_ptr<HttpRequest> Post(std::string url, std::string_view body, std::string_view contentType = {});
    static std::unique_ptr<HttpRequest> Put(std::string url, std::vector<uint8_t> body, std::string_view contentType = {});

    // ---- frame loop ----
    // Advances every running transfer without blocking, then runs the completion callbacks
    // of the requests that finished, in the order they finished. Called once a frame by the
    // frame loop; a callback that throws is logged and does not stop the others.
    static void Step();
    // Blocks up to `maxWaitMs` for socket activity, then steps (tools and tests only).
    static void WaitAndStep(int maxWaitMs);

    // ---- queries ----
    static size_t ActiveCount();  // requests sent and not yet done

private:
    friend class HttpRequest;
    // Book-keeping for HttpRequest: every sent request is registered until destroyed.
    static void Register(HttpRequest& request);
    static void Unregister(HttpRequest& request);
    static bool AddTransfer(void* easyHandle);  // false when the engine refused it
    static void RemoveTransfer(void* easyHandle);
    static void QueueCompletion(uint64_t requestId);  // delivered at the next Step
};

}  // namespace engine::net
