/*
 * Builds, signs and sends the object-storage requests of one bucket, and picks keys and error
 * texts out of the XML answers. The three request methods form a path-style URL with UriEncode and
 * pass the request with its payload hash to Signed, which sends it. Once the caller has waited for
 * the answer, it hands the text to ParseListedKeys or the request to ErrorText. XML is searched as
 * plain text for known tags, not parsed as a document.
 */
#include "Core/AWSConnectionSystem/S3Client.h"

#include <utility>

#include "engine/io/Crypto.h"
#include "engine/net/Http.h"

namespace {
// Decodes the five predefined XML entities in one pass, so decoded text is not decoded again:
// "&amp;lt;" becomes "&lt;", not "<". An ampersand with no semicolon after it is kept as it is.
std::string XmlUnescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(';', i);
        if (end == std::string_view::npos) {
            out += text[i];
            continue;
        }
        const std::string_view entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else {
            out += text.substr(i, end - i + 1);  // numeric and unknown entities stay as sent
        }
        // Continues after the semicolon, once the loop has added one.
        i = end;
    }
    return out;
}

// Returns the decoded text between the first open tag and the next close tag. An empty result can
// mean a missing tag or an empty element.
std::string Between(std::string_view text, std::string_view open, std::string_view close) {
    const size_t start = text.find(open);
    if (start == std::string_view::npos) return {};
    const size_t end = text.find(close, start + open.size());
    if (end == std::string_view::npos) return {};
    return XmlUnescape(text.substr(start + open.size(), end - start - open.size()));
}
}  // namespace

// A timeout of zero or less falls back to the default. Trailing slashes are dropped because the
// request methods add their own before the bucket.
S3Client::S3Client(std::string endpoint, std::string bucket, S3Config credentials, double requestTimeoutSeconds)
    : _endpoint(std::move(endpoint)),
      _bucket(std::move(bucket)),
      _credentials(std::move(credentials)),
      _requestTimeoutSeconds(requestTimeoutSeconds > 0.0 ? requestTimeoutSeconds : REQUEST_TIMEOUT_SECONDS) {
    while (!_endpoint.empty() && _endpoint.back() == '/') _endpoint.pop_back();
}

std::string S3Client::UriEncode(std::string_view text, bool keepSlash) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char raw : text) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and index outside HEX. A
        // space (0x20) becomes "%20" and the byte 0xC3 becomes "%C3".
        const auto c = static_cast<unsigned char>(raw);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '_' || c == '.' || c == '~';
        if (unreserved || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

std::unique_ptr<engine::net::HttpRequest> S3Client::Signed(std::unique_ptr<engine::net::HttpRequest> request,
                                                           std::string_view payloadHash) const {
    // The hash header and the credentials must be in place before Send, as the signature covers
    // them. The hash has to match the body exactly, or the server rejects the request.
    request->SetHeader("x-amz-content-sha256", payloadHash);
    request->SetAwsSigV4(SIGV4_PROVIDER, _credentials.S3AccessKeyId, _credentials.S3SecretKey);
    request->SetTimeout(_requestTimeoutSeconds);
    request->Send();
    return request;
}

std::unique_ptr<engine::net::HttpRequest> S3Client::PutObject(std::string_view key, std::vector<uint8_t> bytes,
                                                              std::string_view contentType) const {
    // Hashed first, because the next line moves the bytes away.
    const std::string hash = engine::io::Crypto::Sha256Hex(bytes);
    auto request = engine::net::Http::Put(_endpoint + "/" + _bucket + "/" + UriEncode(key, true), std::move(bytes), contentType);
    return Signed(std::move(request), hash);
}

std::unique_ptr<engine::net::HttpRequest> S3Client::GetObject(std::string_view key) const {
    auto request = engine::net::Http::Get(_endpoint + "/" + _bucket + "/" + UriEncode(key, true));
    // A GET carries no body, so the hash is taken over zero bytes.
    return Signed(std::move(request), engine::io::Crypto::Sha256Hex(std::string_view()));
}

std::unique_ptr<engine::net::HttpRequest> S3Client::ListObjects(std::string_view prefix) const {
    // Here the prefix is a query value, so its slashes are encoded too: "a/b" is sent as "a%2Fb".
    auto request = engine::net::Http::Get(_endpoint + "/" + _bucket + "?list-type=2&prefix=" + UriEncode(prefix, false));
    return Signed(std::move(request), engine::io::Crypto::Sha256Hex(std::string_view()));
}

std::vector<std::string> S3Client::ParseListedKeys(std::string_view xml, size_t maxKeys) {
    std::vector<std::string> keys;
    size_t position = 0;
    while (keys.size() < maxKeys) {
        const size_t start = xml.find("<Key>", position);
        if (start == std::string_view::npos) break;
        const size_t end = xml.find("</Key>", start);
        if (end == std::string_view::npos) break;
        keys.push_back(XmlUnescape(xml.substr(start + 5, end - start - 5)));
        // Steps over the 6 characters of the closing tag, as the 5 above skip the opening one. A
        // key cut off before its closing tag ends the scan and is dropped.
        position = end + 6;
    }
    return keys;
}

std::string S3Client::ErrorText(const engine::net::HttpRequest& request) {
    const std::string code = Between(request.Text(), "<Code>", "</Code>");
    const std::string message = Between(request.Text(), "<Message>", "</Message>");
    // The storage server's own code comes first, then the transport error, and last the bare
    // status, such as "HTTP status 404".
    if (!code.empty()) return message.empty() ? code : code + ": " + message;
    return request.Error().empty() ? "HTTP status " + std::to_string(request.ResponseCode()) : request.Error();
}
