/*
 * Verify runs a request through a chain of gates: parse the Authorization header, look up the key,
 * match scope and date, check which headers are signed, then hash the body. Only a request that
 * passes them all has its canonical request rebuilt and its signature recomputed and compared. The
 * first failing gate ends the check through Fail, which puts an error code and message in the
 * verdict; ErrorXml can turn that verdict into a reply body. The private helpers are static and
 * keep no state, so a result depends only on the request, the time given and the three values set
 * at construction.
 */
#pragma once
// Checks an AWS Signature Version 4 request as the receiving service does: the canonical
// request is rebuilt from the request as it arrived (method, path, query, the signed headers,
// the body), the signing key derived from the secret, and the signature recomputed with
// OpenSSL's HMAC-SHA256, apart from anything the game itself links. Header-only; link
// OpenSSL::Crypto.
//
//   testsupport::SigV4Verifier verifier({{"KEY", "SECRET"}}, "us-east-1", "s3");
//   const auto verdict = verifier.Verify(request);       // request: TestHttpRequestRecord
//   verdict.ok, verdict.code ("SignatureDoesNotMatch", ...), verdict.message

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <openssl/hmac.h>
#include <openssl/sha.h>

#include "support/TestHttpServer.h"

namespace testsupport {

// Filled in as far as the check got. A refusal before the rebuild, such as an unknown key or a
// skewed date, leaves canonicalRequest, stringToSign and expectedSignature empty.
// SignatureDoesNotMatch is also used by some of those early gates, so look at the message before
// comparing these fields.
struct SigV4Verdict {
    bool ok = false;
    std::string code;  // the S3 error code when not ok
    std::string message;
    std::string method;
    std::string target;
    std::string canonicalRequest;  // as rebuilt here (empty when the header could not be read)
    std::string stringToSign;
    std::string expectedSignature;
};

class SigV4Verifier {
public:
    // A request dated further from now than this is refused, as the service does.
    static constexpr std::chrono::minutes MAX_CLOCK_SKEW{15};

    // The map goes from access key id to secret. Region and service are both plain strings, so
    // swapped arguments still compile and then show up as AuthorizationHeaderMalformed.
    SigV4Verifier(std::map<std::string, std::string> secretsByAccessKey, std::string region, std::string service)
        : _secrets(std::move(secretsByAccessKey)), _region(std::move(region)), _service(std::move(service)) {}

    // `now` (seconds since the epoch) enables the clock-skew check; the published worked
    // examples are dated 2013 and are checked without it.
    SigV4Verdict Verify(const TestHttpRequestRecord& request, std::optional<std::time_t> now = std::time(nullptr)) const {
        SigV4Verdict v;
        v.method = request.method;
        v.target = request.target;
        const std::optional<std::string> authorization = request.Header("Authorization");
        if (!authorization) return Fail(v, "AccessDenied", "the request is not signed");
        static constexpr std::string_view SCHEME = "AWS4-HMAC-SHA256 ";
        if (!authorization->starts_with(SCHEME)) return Fail(v, "AccessDenied", "not an AWS4-HMAC-SHA256 authorization");
        std::map<std::string, std::string> fields;
        // The scheme is cut off first, so the first part starts at its field name. Trim allows for
        // the blank that usually follows each comma. A field given twice keeps its last value.
        for (const std::string& part : Split(authorization->substr(SCHEME.size()), ',')) {
            const std::string item = Trim(part);
            const size_t eq = item.find('=');
            if (eq == std::string::npos) return Fail(v, "AuthorizationHeaderMalformed", "a field without '='");
            fields[item.substr(0, eq)] = item.substr(eq + 1);
        }
        // Checked before any lookup, because operator[] on the map would quietly add an empty
        // entry for a missing field.
        if (!fields.contains("Credential") || !fields.contains("SignedHeaders") || !fields.contains("Signature")) {
            return Fail(v, "AuthorizationHeaderMalformed", "Credential, SignedHeaders or Signature is missing");
        }
        // For example KEY/20240131/us-east-1/s3/aws4_request splits into five parts, indexes 0 to
        // 4. The size test comes first so that the indexing below stays in range.
        const std::vector<std::string> credential = Split(fields["Credential"], '/');
        if (credential.size() != 5 || credential[4] != "aws4_request") {
            return Fail(v, "AuthorizationHeaderMalformed", "the credential is not key/date/region/service/aws4_request");
        }
        const auto secret = _secrets.find(credential[0]);
        if (secret == _secrets.end()) {
            return Fail(v, "InvalidAccessKeyId", "The AWS Access Key Id you provided does not exist in our records.");
        }
        if (credential[2] != _region || credential[3] != _service) {
            return Fail(v, "AuthorizationHeaderMalformed",
                        "the credential names region " + credential[2] + " and service " + credential[3] + ", not " + _region +
                            " and " + _service);
        }
        const std::optional<std::string> amzDate = request.Header("x-amz-date");
        if (!amzDate || !IsAmzDate(*amzDate)) return Fail(v, "AccessDenied", "no x-amz-date of the form YYYYMMDDTHHMMSSZ");
        // The signing key is derived from the credential's date while the string to sign carries
        // x-amz-date, so the two must name the same day.
        if (amzDate->substr(0, 8) != credential[1])
            return Fail(v, "SignatureDoesNotMatch", "the credential's date is not the request's");
        if (now) {
            const std::time_t sent = ToEpoch(*amzDate);
            // The smaller time is taken from the larger, so early and late requests are treated
            // alike. Exactly 900 seconds passes and 901 is refused.
            const auto skew = std::chrono::seconds(sent > *now ? sent - *now : *now - sent);
            if (skew > MAX_CLOCK_SKEW) {
                return Fail(v, "RequestTimeTooSkewed",
                            "The difference between the request time and the current time is too large.");
            }
        }

        const std::vector<std::string> signedHeaders = Split(fields["SignedHeaders"], ';');
        // In a sorted list equal names are neighbours, so adjacent_find is enough to find
        // duplicates.
        if (!std::is_sorted(signedHeaders.begin(), signedHeaders.end()) ||
            std::adjacent_find(signedHeaders.begin(), signedHeaders.end()) != signedHeaders.end()) {
            return Fail(v, "SignatureDoesNotMatch", "SignedHeaders is not sorted and unique");
        }
        // The comparison is exact, so names in SignedHeaders must be in lower case: "Host" does
        // not count as "host".
        auto isSigned = [&](std::string_view name) {
            return std::find(signedHeaders.begin(), signedHeaders.end(), name) != signedHeaders.end();
        };
        if (!isSigned("host")) return Fail(v, "AccessDenied", "the host header is not signed");
        // Header names arrive in whatever case the client sent, so each is lowered before the
        // prefix test and the lookup. An x-amz- header left out of the signature could be changed
        // without altering it, hence the refusal.
        for (const auto& [name, value] : request.headers) {
            const std::string lower = Lower(name);
            if (lower.starts_with("x-amz-") && !isSigned(lower)) {
                return Fail(v, "AccessDenied", "There were headers present in the request which were not signed: " + lower);
            }
        }

        // The payload: what arrived, whatever the client claims it hashed.
        const std::string bodyHash = Sha256Hex(request.body);
        std::string payloadHash = bodyHash;
        if (const auto claimed = request.Header("x-amz-content-sha256")) {
            // The claim must be the lower-case hex digest of the body. A literal such as
            // UNSIGNED-PAYLOAD is refused here too.
            if (*claimed != bodyHash) {
                return Fail(v, "XAmzContentSHA256Mismatch",
                            "The provided 'x-amz-content-sha256' header does not match what was computed.");
            }
            payloadHash = *claimed;
        } else if (_service == "s3") {
            // Only s3 insists on the header; for any other service the hash computed from the body
            // goes into the canonical request.
            return Fail(v, "InvalidRequest", "Missing required header for this request: x-amz-content-sha256");
        }

        std::string canonicalHeaders;
        for (const std::string& name : signedHeaders) {
            std::vector<std::string> values;
            // A header sent several times gives one line with its values in arrival order: "a"
            // then "b" becomes name:a,b.
            for (const auto& [header, value] : request.headers) {
                if (Lower(header) == name) values.push_back(CollapseSpaces(Trim(value)));
            }
            if (values.empty()) return Fail(v, "SignatureDoesNotMatch", "a signed header is missing: " + name);
            std::string joined;
            for (const std::string& value : values) joined += (joined.empty() ? "" : ",") + value;
            canonicalHeaders += name + ":" + joined + "\n";
        }
        const size_t question = request.target.find('?');
        const std::string path = request.target.substr(0, question);
        const std::string query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
        // Each canonical header line already ends in a newline, so the extra one here makes the
        // blank line the format requires between the headers and the signed names.
        v.canonicalRequest = request.method + "\n" + CanonicalUri(path) + "\n" + CanonicalQuery(query) + "\n" + canonicalHeaders +
                             "\n" + fields["SignedHeaders"] + "\n" + payloadHash;
        const std::string scope = credential[1] + "/" + _region + "/" + _service + "/aws4_request";
        v.stringToSign = "AWS4-HMAC-SHA256\n" + *amzDate + "\n" + scope + "\n" + Sha256Hex(v.canonicalRequest);
        // The chain order is fixed: date, region, service, terminator. Each step's raw bytes are
        // the next step's key; hex text in between would give a different signature. Only the
        // final result is turned into hex.
        std::string key = Hmac("AWS4" + secret->second, credential[1]);
        key = Hmac(key, _region);
        key = Hmac(key, _service);
        key = Hmac(key, "aws4_request");
        v.expectedSignature = Hex(Hmac(key, v.stringToSign));
        if (fields["Signature"] != v.expectedSignature) {
            return Fail(v, "SignatureDoesNotMatch",
                        "The request signature we calculated does not match the signature you provided. Check your key and "
                        "signing method.");
        }
        v.ok = true;
        return v;
    }

    // S3's error document for a refused request.
    static std::string ErrorXml(const SigV4Verdict& verdict) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>" + verdict.code + "</Code><Message>" + verdict.message +
               "</Message></Error>";
    }

    static std::string Sha256Hex(std::string_view data) {
        unsigned char digest[SHA256_DIGEST_LENGTH];
        SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
        return Hex(std::string(reinterpret_cast<const char*>(digest), sizeof(digest)));
    }

private:
    // Changes v in place and returns a copy, so whatever was filled in before the failure reaches
    // the caller.
    static SigV4Verdict Fail(SigV4Verdict& v, std::string code, std::string message) {
        v.ok = false;
        v.code = std::move(code);
        v.message = std::move(message);
        return v;
    }

    // Returns the raw digest, 32 bytes for SHA-256, which may contain zero bytes; the explicit
    // length keeps them.
    static std::string Hmac(std::string_view key, std::string_view data) {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
             data.size(), out, &length);
        return std::string(reinterpret_cast<const char*>(out), length);
    }

    static std::string Hex(std::string_view bytes) {
        static constexpr char DIGITS[] = "0123456789abcdef";
        std::string out;
        for (const char c : bytes) {
            // The cast matters where char is signed: a byte of 0x80 or more would otherwise give a
            // negative index. 0xAF becomes "af".
            out += DIGITS[static_cast<unsigned char>(c) >> 4];
            out += DIGITS[static_cast<unsigned char>(c) & 0x0F];
        }
        return out;
    }

    // Empty parts are kept and the result has at least one element: "a,,b" gives "a", "", "b", and
    // empty text gives one empty string.
    static std::vector<std::string> Split(std::string_view text, char separator) {
        std::vector<std::string> parts;
        size_t start = 0;
        while (true) {
            const size_t end = text.find(separator, start);
            parts.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
            if (end == std::string_view::npos) return parts;
            start = end + 1;
        }
    }

    static std::string Trim(std::string_view s) {
        const auto a = s.find_first_not_of(" \t");
        if (a == std::string_view::npos) return {};
        const auto b = s.find_last_not_of(" \t");
        return std::string(s.substr(a, b - a + 1));
    }

    static std::string CollapseSpaces(std::string_view s) {
        std::string out;
        for (const char c : s) {
            // Shortens runs of spaces only; a tab inside the value stays.
            if (c == ' ' && !out.empty() && out.back() == ' ') continue;
            out += c;
        }
        return out;
    }

    static std::string Lower(std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }

    // Checks the shape only: digits everywhere but the T at index 8 and the Z at index 15. ToEpoch
    // relies on this, since std::stoi throws on text that is not a number.
    static bool IsAmzDate(std::string_view d) {
        if (d.size() != 16 || d[8] != 'T' || d[15] != 'Z') return false;
        for (size_t i = 0; i < 15; ++i) {
            if (i != 8 && (d[i] < '0' || d[i] > '9')) return false;
        }
        return true;
    }

    static std::time_t ToEpoch(std::string_view d) {
        std::tm tm{};
        auto number = [&](size_t at, size_t length) { return std::stoi(std::string(d.substr(at, length))); };
        // tm counts years from 1900 and months from 0, so 20240131T120500Z gives year 124, month
        // 0, day 31, 12:05:00.
        tm.tm_year = number(0, 4) - 1900;
        tm.tm_mon = number(4, 2) - 1;
        tm.tm_mday = number(6, 2);
        tm.tm_hour = number(9, 2);
        tm.tm_min = number(11, 2);
        tm.tm_sec = number(13, 2);
        // timegm reads the fields as UTC; mktime would shift the result by the machine's time
        // zone.
        return ::timegm(&tm);
    }

    static std::string PercentDecode(std::string_view s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            // An incomplete or non-hex escape is kept as it stands, so "%4" and "%zz" come out
            // unchanged. A plus sign is not turned into a space.
            if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    }

    // RFC 3986 unreserved characters stay, everything else is %XX in upper case.
    static std::string Encode(std::string_view s, bool keepSlash) {
        // Upper case here, unlike in Hex, since the canonical form needs "%2F" and not "%2f".
        static constexpr char DIGITS[] = "0123456789ABCDEF";
        std::string out;
        for (const char raw : s) {
            const auto c = static_cast<unsigned char>(raw);
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/')) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += DIGITS[c >> 4];
                out += DIGITS[c & 0x0F];
            }
        }
        return out;
    }

    // S3 signs the path encoded once and not normalised; other services alike for these requests.
    static std::string CanonicalUri(std::string_view path) { return path.empty() ? "/" : Encode(PercentDecode(path), true); }

    // Decoding before encoding gives one spelling however the client escaped it. "b=2&a=1&c"
    // becomes "a=1&b=2&c=", with an equals sign even where there was no value.
    static std::string CanonicalQuery(std::string_view query) {
        if (query.empty()) return {};
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const std::string& item : Split(query, '&')) {
            if (item.empty()) continue;
            // Only the first equals sign divides name from value; later ones belong to the value,
            // so "a=b=c" gives "a=b%3Dc".
            const size_t eq = item.find('=');
            pairs.emplace_back(Encode(PercentDecode(item.substr(0, eq)), false),
                               eq == std::string::npos ? std::string() : Encode(PercentDecode(item.substr(eq + 1)), false));
        }
        // Sorted after encoding, as the order is defined on the encoded text; pairs with the same
        // name are then ordered by value.
        std::sort(pairs.begin(), pairs.end());
        std::string out;
        for (const auto& [name, value] : pairs) out += (out.empty() ? "" : "&") + name + "=" + value;
        return out;
    }

    std::map<std::string, std::string> _secrets;
    std::string _region;
    std::string _service;
};

}  // namespace testsupport
