/*
 * Runs one HTTP exchange on a libcurl easy handle and turns the outcome into a result, an error
 * text, headers and a body. Send registers the request, then StartTransfer checks the URL, fills
 * the handle and passes it to Http. While the transfer runs, curl calls through Transfer into
 * OnHeaderLine and OnBodyData; Finish then reads the handle, releases it and settles the result. A
 * set-up failure is only queued by FailBeforeStart and recorded later by ApplyDeferredFailure.
 * Both endings set _waitFlag, which the predicates from DoneCondition share. The setters act only
 * before Send, since curl reads the body straight from this object.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include <curl/curl.h>
#include <fmt/format.h>

#include "engine/core/EngineLog.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/Http.h"

namespace engine::net {

std::string_view ToString(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress: return "InProgress";
        case HttpResult::Success: return "Success";
        case HttpResult::ConnectionError: return "ConnectionError";
        case HttpResult::ProtocolError: return "ProtocolError";
        case HttpResult::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value that matches no enumerator, such as a bad cast.
    return "Unknown";
}

std::string_view ToString(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Head: return "HEAD";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
    }
    return "GET";
}

namespace {

// A long, as libcurl reads numeric options as long through a variadic call, where an int would not
// be converted.
constexpr long MAX_REDIRECTS = 5;
constexpr long STALL_SECONDS = 60;  // no byte for this long ends a transfer without a time-out

// Folds only ASCII A-Z, so the result does not depend on the locale; header names need no more.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool HasLineBreakOrNul(std::string_view text) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::span<const uint8_t> bytes) {
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        // Each pass decodes one code point. E2 82 AC: the lead byte gives extra = 2 and cp = 2,
        // the next bytes make it 0x82 and then 0x20AC, and i moves on by 3.
        const uint8_t c = bytes[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte (80 to BF) in lead position, or F8 and above.
            return false;
        }
        // The last byte needed is at i + extra, so a sequence cut off by the end of the body is
        // refused before it is read.
        if (i + extra >= n) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const uint8_t cc = bytes[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs 1, 2 or 3 continuation bytes. C0 80 decodes to 0, which
        // is below 0x80, so it is refused as overlong.
        static constexpr uint32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
        if (cp < MIN_FOR_LENGTH[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

long ToMilliseconds(double seconds) {
    // Written as a negated comparison so that NaN also lands here. Zero switches the
    // whole-exchange limit off; for the connect limit, curl takes it as its built-in default.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return 0;
    // Rounds up, so a tiny limit such as 0.0004 s becomes 1 ms and not 0, which would mean no
    // limit. The cap of 2000000000 still fits a 32-bit long.
    const double ms = std::ceil(seconds * 1000.0);
    return ms > 2.0e9 ? 2000000000L : static_cast<long>(ms);
}

std::string DescribeCurlError(CURLcode code, const char* detail) {
    std::string text;
    switch (code) {
        case CURLE_COULDNT_CONNECT: text = "Cannot connect to destination host"; break;
        case CURLE_COULDNT_RESOLVE_HOST: text = "Cannot resolve destination host"; break;
        case CURLE_OPERATION_TIMEDOUT: text = "Request timeout"; break;
        case CURLE_UNSUPPORTED_PROTOCOL: text = "Unsupported protocol"; break;
        case CURLE_URL_MALFORMAT: text = "Malformed URL"; break;
        case CURLE_PARTIAL_FILE: text = "Response body ended early"; break;
        case CURLE_GOT_NOTHING: text = "Received no data in response"; break;
        case CURLE_TOO_MANY_REDIRECTS: text = "Redirect limit exceeded"; break;
        default: {
            // The library may not be loaded, in which case only the number of the code can be
            // reported.
            const CurlLibrary* curl = CurlLibrary::IfLoaded();
            text = curl != nullptr ? curl->easy_strerror(code) : fmt::format("Transfer error {0}", static_cast<int>(code));
            break;
        }
    }
    // Detail is curl's error buffer, which stays empty when curl had nothing to add; then no
    // brackets are appended.
    if (detail != nullptr && detail[0] != '\0') {
        std::string_view d = Trim(detail);
        if (!d.empty()) text += fmt::format(" ({0})", d);
    }
    return text;
}

}  // namespace

// The live libcurl transfer; exists only between StartTransfer and ReleaseTransfer.
struct HttpRequest::Transfer {
    const CurlLibrary* curl = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Curl writes here during the transfer, so the buffer must live as long as the handle. Finish
    // copies it before ReleaseTransfer destroys it.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // True once Http::AddTransfer has accepted the handle; tells ReleaseTransfer whether it must
    // be taken out again.
    bool added = false;

    static size_t OnWrite(char* data, size_t size, size_t count, void* user) {
        // The count goes back to curl unchanged: anything other than the size offered makes curl
        // abort the transfer.
        return static_cast<HttpRequest*>(user)->OnBodyData(data, size * count);
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        // Curl does not end the line with a NUL, so the length has to come from size * count.
        static_cast<HttpRequest*>(user)->OnHeaderLine(std::string_view(data, size * count));
        return size * count;
    }
};

HttpRequest::HttpRequest(HttpMethod method, std::string url)
    : _method(method), _url(std::move(url)), _waitFlag(std::make_shared<bool>(false)) {}

HttpRequest::~HttpRequest() {
    // Detaches the handle from the engine before the members go, since curl holds a pointer to
    // this object and to its body. Setting the flag at the end releases routines still waiting;
    // they share ownership of it, so it outlives the request.
    ReleaseTransfer();
    Http::Unregister(*this);
    *_waitFlag = true;
}

// ---- set-up ----

bool HttpRequest::SetHeader(std::string_view name, std::string_view value) {
    if (_sent) {
        EngineWarning("HttpRequest: SetHeader after Send is ignored");
        return false;
    }
    // A colon or blank in the name would change where the name ends on the wire.
    const bool badName = name.empty() || HasLineBreakOrNul(name) || name.find_first_of(": \t") != std::string_view::npos;
    if (badName || HasLineBreakOrNul(value)) {
        // The value is not logged: it may be a token.
        EngineWarning(fmt::format("HttpRequest: refused header \"{0}\" with a line break or bad name",
                                  HasLineBreakOrNul(name) ? std::string_view("?") : name));
        return false;
    }
    // Names are not merged: setting the same one twice stores two entries and sends two lines. A
    // value of blanks only is trimmed to empty and sent as an empty header.
    _requestHeaders.emplace_back(std::string(name), std::string(Trim(value)));
    return true;
}

void HttpRequest::SetBody(std::vector<uint8_t> body) {
    if (_sent) {
        EngineWarning("HttpRequest: SetBody after Send is ignored");
        return;
    }
    _requestBody = std::move(body);
}

void HttpRequest::SetBody(std::string_view body) { SetBody(std::vector<uint8_t>(body.begin(), body.end())); }

void HttpRequest::SetTimeout(double seconds) {
    if (!_sent) _timeoutSeconds = seconds;
}

void HttpRequest::SetConnectTimeout(double seconds) {
    if (!_sent) _connectTimeoutSeconds = seconds;
}

void HttpRequest::SetMaxBodyBytes(size_t bytes) {
    if (!_sent) _maxBodyBytes = bytes;
}

void HttpRequest::SetExpectText(bool expectText) {
    if (!_sent) _expectText = expectText;
}

// ---- running ----

void HttpRequest::Send(CompletionCallback onComplete) {
    if (_sent) {
        EngineWarning("HttpRequest: a request is sent only once; create a new one");
        return;
    }
    // Set before anything can fail, so a request that could not start counts as sent and cannot be
    // tried again.
    _sent = true;
    _onComplete = std::move(onComplete);
    // Must come before StartTransfer, whose failure path queues a completion under this request's
    // _id.
    Http::Register(*this);
    // A failed start may leave a half-built transfer, or none; ReleaseTransfer copes with both.
    if (!StartTransfer()) ReleaseTransfer();
}

HttpResult HttpRequest::SendAndWait() {
    // A request that is already running is just waited for, and keeps the callback given to Send.
    if (!_sent) Send();
    while (!IsDone()) Http::WaitAndStep(20);
    return _result;
}

void HttpRequest::SetAwsSigV4(std::string provider, std::string accessKeyId, std::string secretKey) {
    if (_sent) return;
    _awsProvider = std::move(provider);
    _awsAccessKeyId = std::move(accessKeyId);
    _awsSecretKey = std::move(secretKey);
}

std::function<bool()> HttpRequest::DoneCondition() const {
    // Captures the shared flag and not this, so the predicate may still be called after the
    // request is destroyed.
    return [flag = _waitFlag] { return *flag; };
}

bool HttpRequest::StartTransfer() {
    // The length 4 includes the NUL and the blank. A URL with a blank is refused here, not
    // escaped.
    if (_url.empty() || _url.find_first_of(std::string_view("\r\n\0 ", 4)) != std::string::npos) {
        FailBeforeStart("Malformed URL");
        return false;
    }
    const CurlLibrary* curl = CurlLibrary::Get();
    if (curl == nullptr) {
        FailBeforeStart("The transfer library could not be loaded");
        return false;
    }
    // Allocated on the heap so that the error buffer keeps its address while curl uses it.
    _transfer = std::make_unique<Transfer>();
    _transfer->curl = curl;
    CURL* easy = curl->easy_init();
    if (easy == nullptr) {
        FailBeforeStart("Could not create the transfer");
        return false;
    }
    _transfer->easy = easy;

    bool ok = true;
    // After the first option that fails, the remaining ones are skipped and ok stays false; it is
    // checked once, after all options.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl->easy_setopt(easy, option, value) == CURLE_OK; };
    set(CURLOPT_URL, _url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_NOSIGNAL, 1L);
    // Only the web: no file:, no ftp:, not even after a redirect.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // Loopback never goes through a proxy from the environment.
    set(CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    set(CURLOPT_ERRORBUFFER, _transfer->errorBuffer);
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(this));
    set(CURLOPT_TIMEOUT_MS, ToMilliseconds(_timeoutSeconds));
    set(CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(_connectTimeoutSeconds));
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, STALL_SECONDS);
    // A HEAD answer announces a length it never sends: no cap there.
    const size_t cap = _method == HttpMethod::Head ? 0 : std::min<size_t>(_maxBodyBytes, INT64_MAX);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));

    bool hasContentType = false;
    for (const auto& [name, value] : _requestHeaders) {
        // Checked in any letter case, so a caller's "content-type" replaces the default and is not
        // sent beside it.
        if (EqualsIgnoreCase(name, "Content-Type")) hasContentType = true;
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        _transfer->headers = curl->slist_append(_transfer->headers, line.c_str());
    }
    const bool hasBody = _method == HttpMethod::Post || _method == HttpMethod::Put;
    if (hasBody) {
        if (!hasContentType) {
            _transfer->headers = curl->slist_append(_transfer->headers, "Content-Type: application/octet-stream");
        }
        // No 100-continue round trip: bodies are small and some servers stall on it. Not for a
        // signed request: libcurl would list the removed header among the signed ones, and the
        // service refuses a signature over a header that never arrives.
        if (_awsProvider.empty()) _transfer->headers = curl->slist_append(_transfer->headers, "Expect:");
    }
    // Curl does not copy this list; it must stay allocated until the handle is cleaned up.
    if (_transfer->headers != nullptr) set(CURLOPT_HTTPHEADER, _transfer->headers);
    if (!_awsProvider.empty()) {
        set(CURLOPT_AWS_SIGV4, _awsProvider.c_str());
        set(CURLOPT_USERNAME, _awsAccessKeyId.c_str());
        set(CURLOPT_PASSWORD, _awsSecretKey.c_str());
    }

    switch (_method) {
        case HttpMethod::Get: set(CURLOPT_HTTPGET, 1L); break;
        case HttpMethod::Head: set(CURLOPT_NOBODY, 1L); break;
        case HttpMethod::Post:
        case HttpMethod::Put: {
            // An empty vector may return a null pointer, and with null POSTFIELDS curl would ask a
            // read callback for the body. The real body is not copied either, so _requestBody must
            // stay unchanged while the transfer runs.
            static const char EMPTY[] = "";
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_requestBody.size()));
            set(CURLOPT_POSTFIELDS, _requestBody.empty() ? EMPTY : reinterpret_cast<const char*>(_requestBody.data()));
            // Set up as a POST to send the body from memory, with only the verb replaced.
            if (_method == HttpMethod::Put) set(CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        }
    }
    if (!ok) {
        FailBeforeStart("Could not set up the transfer");
        return false;
    }
    if (!Http::AddTransfer(easy)) {
        FailBeforeStart("The transfer engine refused the request");
        return false;
    }
    // Set only after acceptance; every earlier return leaves it false, so the handle is then
    // cleaned up without being removed from the engine.
    _transfer->added = true;
    return true;
}

void HttpRequest::ReleaseTransfer() {
    if (!_transfer) return;
    if (_transfer->easy != nullptr) {
        // The order matters: the handle leaves the engine first, is cleaned up next, and only then
        // is the header list it refers to freed.
        if (_transfer->added) Http::RemoveTransfer(_transfer->easy);
        _transfer->curl->easy_cleanup(_transfer->easy);
    }
    if (_transfer->headers != nullptr) _transfer->curl->slist_free_all(_transfer->headers);
    _transfer.reset();
}

void HttpRequest::FailBeforeStart(std::string error) {
    // Leaves _result at InProgress, so IsDone is still false when Send returns and the caller sees
    // a failed start the same way as any later failure.
    _deferredError = std::move(error);
    Http::QueueCompletion(_id);
}

void HttpRequest::ApplyDeferredFailure() {
    if (IsDone()) return;
    // _responseCode stays 0, as no server was reached.
    _result = HttpResult::ConnectionError;
    _error = std::move(_deferredError);
    *_waitFlag = true;
}

void HttpRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    _transfer->curl->easy_getinfo(_transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    _responseCode = status;
    // Copied because the buffer belongs to the transfer released on the next line. The status is
    // read from the handle before that for the same reason.
    const std::string detail = _transfer->errorBuffer;
    ReleaseTransfer();

    // Two ways to hit the cap: curl refuses an announced length with FILESIZE_EXCEEDED, or
    // OnBodyData stops a body that grows past it, which curl reports as a write error.
    const bool tooLarge = _bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED;
    // Other curl errors win over the status: a 500 answer cut off midway ends as ConnectionError,
    // though ResponseCode still gives 500.
    if (status >= 400 && (code == CURLE_OK || tooLarge)) {
        // The status is the answer; a body too large to keep does not hide it.
        _result = HttpResult::ProtocolError;
        _error = _statusLine.empty() ? fmt::format("HTTP error {0}", status) : _statusLine;
        if (tooLarge) _body.clear();
    } else if (code == CURLE_OK) {
        if (_expectText && !IsValidUtf8(_body)) {
            _result = HttpResult::DataProcessingError;
            _error = "Response body is not valid UTF-8 text";
        } else {
            _result = HttpResult::Success;
        }
    } else if (tooLarge) {
        _result = HttpResult::DataProcessingError;
        _error = fmt::format("Response body is larger than {0} bytes", _maxBodyBytes);
        _body.clear();
        _body.shrink_to_fit();
    } else {
        _result = HttpResult::ConnectionError;
        _error = DescribeCurlError(code, detail.c_str());
    }
    *_waitFlag = true;
}

size_t HttpRequest::OnBodyData(const char* data, size_t size) {
    // A body of exactly _maxBodyBytes is accepted. The chunk that would pass the limit is dropped
    // whole.
    if (_body.size() + size > _maxBodyBytes) {
        _bodyTooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    _body.insert(_body.end(), reinterpret_cast<const uint8_t*>(data), reinterpret_cast<const uint8_t*>(data) + size);
    return size;
}

void HttpRequest::OnHeaderLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim 1xx): forget the previous one's headers.
        _statusLine = std::string(trimmed);
        _responseHeaders.clear();
        return;
    }
    if (trimmed.empty()) return;
    // A line starting with a blank continues the header before it: "X-A: one" followed by " two"
    // is stored as "one two".
    if ((line[0] == ' ' || line[0] == '\t') && !_responseHeaders.empty()) {
        _responseHeaders.back().second += " ";
        _responseHeaders.back().second += trimmed;
        return;
    }
    const auto colon = trimmed.find(':');
    // Lines without a colon, or with nothing before it, are dropped without failing the transfer.
    if (colon == std::string_view::npos || colon == 0) return;
    _responseHeaders.emplace_back(std::string(Trim(trimmed.substr(0, colon))), std::string(Trim(trimmed.substr(colon + 1))));
    const auto& [name, value] = _responseHeaders.back();
    if (_method != HttpMethod::Head && EqualsIgnoreCase(name, "Content-Length")) {
        // One allocation for the announced body; bounded, since the length is the server's word.
        constexpr size_t MAX_RESERVE = 64u * 1024u * 1024u;
        size_t length = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        // The whole value must be a number within the cap: "12a" stops early at the "a" and
        // reserves nothing. This is only a hint; OnBodyData enforces the limit.
        if (ec == std::errc() && end == value.data() + value.size() && length <= _maxBodyBytes) {
            _body.reserve(std::min(length, MAX_RESERVE));
        }
    }
}

// ---- queries ----

std::string_view HttpRequest::Text() const {
    // A view into _body, so it is no longer valid once the body is moved out or the request is
    // destroyed.
    std::string_view text(reinterpret_cast<const char*>(_body.data()), _body.size());
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // BOM is not part of the text
    return text;
}

// Leaves the stored body empty, so Bytes and Text return nothing afterwards.
std::vector<uint8_t> HttpRequest::TakeBytes() { return std::move(_body); }

std::optional<std::string> HttpRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : _responseHeaders) {
        if (EqualsIgnoreCase(key, name)) return value;
    }
    return std::nullopt;
}

std::string HttpRequest::SafeUrl() const { return SafeAddress(_url); }

std::string HttpRequest::SafeAddress(std::string_view address) {
    // The query and fragment go first, so a "://" or "@" inside them cannot mislead the search
    // below.
    const auto cut = address.find_first_of("?#");
    std::string url(cut == std::string_view::npos ? address : address.substr(0, cut));
    // user:password@ never reaches a log line.
    if (const auto scheme = url.find("://"); scheme != std::string::npos) {
        const auto hostStart = scheme + 3;
        const auto pathStart = url.find('/', hostStart);
        const auto at = url.find('@', hostStart);
        // Only an "@" before the first slash belongs to the host part; one in a path such as /@me
        // is kept. The erased range includes the "@" itself.
        if (at != std::string::npos && (pathStart == std::string::npos || at < pathStart)) {
            url.erase(hostStart, at + 1 - hostStart);
        }
    }
    return url;
}

}  // namespace engine::net
