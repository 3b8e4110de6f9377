#pragma once
#include <cstdint>
#include <string_view>

namespace engine::net {

// How a request ended. Callers that only care about "did the server answer" treat
// ConnectionError and ProtocolError as failures; DataProcessingError means the exchange
// happened but the body could not be taken as asked (not UTF-8, over the size cap).
enum class HttpResult : uint8_t {
    InProgress = 0,           // not sent yet, or still running
    Success = 1,              // the server answered with a status below 400
    ConnectionError = 2,      // refused, unreachable, time-out, TLS failure, body cut off, bad URL
    ProtocolError = 3,        // the server answered with status 400 or above
    DataProcessingError = 4,  // the body was received but could not be processed
};

enum class HttpMethod : uint8_t { Get, Head, Post, Put };

std::string_view ToString(HttpResult result);
std::string_view ToString(HttpMethod method);  // "GET", "HEAD", "POST", "PUT"

}  // namespace engine::net
