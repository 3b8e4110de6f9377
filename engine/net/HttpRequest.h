#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/HttpResult.h"

namespace engine::net {

// One HTTP exchange over the shared transfer engine of `Http`. Main thread only.
//
// Configure, then Send(); the transfer advances only inside `Http::Step()` (once a frame), and
// the completion callback runs there too. The caller owns the request: destroying it cancels
// a running transfer and its callback never runs. Not copyable or movable (the engine keeps
// a pointer to it); hold it in a std::unique_ptr (see the factories on `Http`).
//
// Only http and https are accepted, also for redirects (followed, at most 5). Bodies and
// header values are never logged.
class HttpRequest {
public:
    using CompletionCallback = std::function<void(HttpRequest&)>;
    using Header = std::pair<std::string, std::string>;

    static constexpr double DEFAULT_CONNECT_TIMEOUT_SECONDS = 30.0;
    static constexpr size_t DEFAULT_MAX_BODY_BYTES = 256u * 1024u * 1024u;

    HttpRequest(HttpMethod method, std::string url);
    ~HttpRequest();  // cancels a running transfer
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // ---- set-up (before Send; ignored afterwards) ----
    // Adds a request header (an empty value is sent empty). Refused (false, nothing sent) for
    // an empty name, a name with ':' or blanks, or CR, LF or NUL anywhere, so outside text
    // cannot inject headers. POST and PUT default to "application/octet-stream".
    bool SetHeader(std::string_view name, std::string_view value);
    void SetBody(std::vector<uint8_t> body);
    void SetBody(std::string_view body);
    // Whole-exchange limit in seconds; 0 = none (a stalled transfer still fails after 60 s
    // without a byte). Fractions are honoured to the millisecond.
    void SetTimeout(double seconds);
    void SetConnectTimeout(double seconds);
    // A larger body ends the request with DataProcessingError and no body (ProtocolError when
    // the status was 400 or above). HEAD is never capped.
    void SetMaxBodyBytes(size_t bytes);
    // Marks the body as text: a body that is not valid UTF-8 ends with DataProcessingError
    // (the bytes stay readable).
    void SetExpectText(bool expectText);
    // Signs the request with AWS Signature Version 4, by libcurl itself. `provider` is curl's
    // "aws:amz:<region>:<service>". Signed headers (x-amz-content-sha256 ...) are set as usual.
    // The keys are never logged and never follow a redirect to another host.
    void SetAwsSigV4(std::string provider, std::string accessKeyId, std::string secretKey);

    // ---- running ----
    // Starts the transfer. A request is sent once; a second call is refused. `onComplete`
    // runs on the main thread inside Http::Step() after the result is final; it may destroy
    // the request. A request that cannot even start (bad set-up) completes with
    // ConnectionError at the next Step.
    void Send(CompletionCallback onComplete = {});
    // Blocks, stepping every request of the engine, until this one is done (tools and tests).
    HttpResult SendAndWait();

    // ---- queries ----
    bool IsSent() const { return _sent; }
    bool IsDone() const { return _result != HttpResult::InProgress; }
    HttpResult Result() const { return _result; }
    bool Succeeded() const { return _result == HttpResult::Success; }
    HttpMethod Method() const { return _method; }
    const std::string& Url() const { return _url; }
    // The final status of the last response; 0 when no response came.
    long ResponseCode() const { return _responseCode; }
    // Empty on success; otherwise why it failed ("Cannot connect to destination host",
    // "HTTP/1.1 404 Not Found", ...).
    const std::string& Error() const { return _error; }
    std::span<const uint8_t> Bytes() const { return _body; }
    std::string_view Text() const;
    std::vector<uint8_t> TakeBytes();  // moves the body out (large downloads)
    // Headers of the final response, names as sent by the server.
    const std::vector<Header>& ResponseHeaders() const { return _responseHeaders; }
    // First header of that name, compared without regard to ASCII case.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;

    // A predicate for routine waits, true once the request is done or destroyed (so a wait
    // never hangs on a dead request): `co_await engine::WaitUntil(request.DoneCondition());`
    // or `co_await engine::net::Wait(request);` from "engine/net/HttpWait.h".
    std::function<bool()> DoneCondition() const;

    // ---- used by Http only ----
    struct Transfer;

    // What a log line or a report may show of an address: scheme, host and path, without
    // user:password@ and without the query (either may hold tokens).
    static std::string SafeAddress(std::string_view address);

private:
    friend class Http;
    void FailBeforeStart(std::string error);  // delivered at the next Step
    void Finish(int curlCode);                // curl's result code of the finished transfer
    void ApplyDeferredFailure();
    bool StartTransfer();
    void ReleaseTransfer();
    size_t OnBodyData(const char* data, size_t size);
    void OnHeaderLine(std::string_view line);
    std::string SafeUrl() const;  // scheme, host and path only (queries may hold tokens)

    HttpMethod _method;
    std::string _url;
    std::vector<Header> _requestHeaders;
    std::vector<uint8_t> _requestBody;
    double _timeoutSeconds = 0.0;
    double _connectTimeoutSeconds = DEFAULT_CONNECT_TIMEOUT_SECONDS;
    size_t _maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
    bool _expectText = false;
    std::string _awsProvider;
    std::string _awsAccessKeyId;
    std::string _awsSecretKey;

    bool _sent = false;
    HttpResult _result = HttpResult::InProgress;
    long _responseCode = 0;
    std::string _error;
    std::string _statusLine;
    std::vector<uint8_t> _body;
    std::vector<Header> _responseHeaders;
    bool _bodyTooLarge = false;
    std::string _deferredError;
    CompletionCallback _onComplete;
    uint64_t _id = 0;
    std::unique_ptr<Transfer> _transfer;  // curl handle and header list while running
    std::shared_ptr<bool> _waitFlag;      // read by waiting routines; true once done or gone
};

}  // namespace engine::net
