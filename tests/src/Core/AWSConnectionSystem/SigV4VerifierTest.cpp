// The storage tests trust the signature checker in front of their store, so it is held to the
// worked examples that AWS publishes for Signature Version 4 (S3, header-based authentication,
// 24 May 2013, their example key pair), and to altered copies of them that must fail.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/SigV4Verifier.h"

namespace {

using testsupport::SigV4Verifier;
using testsupport::TestHttpRequestRecord;

constexpr const char* EXAMPLE_KEY = "AKIAIOSFODNN7EXAMPLE";
constexpr const char* EXAMPLE_SECRET = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
constexpr const char* EMPTY_HASH = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

struct Example {
    const char* name;
    TestHttpRequestRecord request;
    const char* canonicalRequestHash;  // the last line of the published string to sign
    const char* signature;
};

TestHttpRequestRecord Request(std::string method, std::string target, testsupport::TestHttpHeaders headers,
                              std::string signedHeaders, std::string signature, std::string body = {}) {
    TestHttpRequestRecord r;
    r.method = std::move(method);
    r.target = std::move(target);
    r.path = r.target.substr(0, r.target.find('?'));
    r.headers = std::move(headers);
    r.headers.emplace_back("Authorization", std::string("AWS4-HMAC-SHA256 Credential=") + EXAMPLE_KEY +
                                                "/20130524/us-east-1/s3/aws4_request,SignedHeaders=" + signedHeaders +
                                                ",Signature=" + signature);
    r.body = std::move(body);
    return r;
}

std::vector<Example> PublishedExamples() {
    const testsupport::TestHttpHeaders common = {
        {"Host", "examplebucket.s3.amazonaws.com"}, {"x-amz-date", "20130524T000000Z"}, {"x-amz-content-sha256", EMPTY_HASH}};
    testsupport::TestHttpHeaders getObject = common;
    getObject.emplace_back("Range", "bytes=0-9");
    testsupport::TestHttpHeaders putObject = {
        {"Host", "examplebucket.s3.amazonaws.com"},
        {"Date", "Fri, 24 May 2013 00:00:00 GMT"},
        {"x-amz-date", "20130524T000000Z"},
        {"x-amz-storage-class", "REDUCED_REDUNDANCY"},
        {"x-amz-content-sha256", "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072"}};
    return {
        {"GetObject",
         Request("GET", "/test.txt", getObject, "host;range;x-amz-content-sha256;x-amz-date",
                 "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"),
         "7344ae5b7ee6c3e7e6b0fe0640412a37625d1fbfff95c48bbb2dc43964946972",
         "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"},
        {"PutObject",
         Request("PUT", "/test%24file.text", putObject, "date;host;x-amz-content-sha256;x-amz-date;x-amz-storage-class",
                 "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd", "Welcome to Amazon S3."),
         "9e0e90d9c76de8fa5b200d8c849cd5b8dc7a3be3951ddb7f6a76b4158342019d",
         "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd"},
        {"GetBucketLifecycle",
         Request("GET", "/?lifecycle", common, "host;x-amz-content-sha256;x-amz-date",
                 "fea454ca298b7da1c68078a5d1bdbfbbe0d65c699e0f91ac7a200a0136783543"),
         "9766c798316ff2757b517bc739a67f6213b4ab36dd5da2f94eaebf79c77395ca",
         "fea454ca298b7da1c68078a5d1bdbfbbe0d65c699e0f91ac7a200a0136783543"},
        {"ListObjects",
         Request("GET", "/?max-keys=2&prefix=J", common, "host;x-amz-content-sha256;x-amz-date",
                 "34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7"),
         "df57d21db20da04d7fa30298dd4488ba3a2b47ca3a489c74750e0f1e7df1b9b7",
         "34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7"},
    };
}

const SigV4Verifier EXAMPLE_VERIFIER({{EXAMPLE_KEY, EXAMPLE_SECRET}}, "us-east-1", "s3");

TEST(SigV4VerifierTest, ThePublishedExamplesCheckOutStepByStep) {
    for (const Example& example : PublishedExamples()) {
        SCOPED_TRACE(example.name);
        const auto verdict = EXAMPLE_VERIFIER.Verify(example.request, std::nullopt);
        EXPECT_TRUE(verdict.ok) << verdict.code << ": " << verdict.message << "\n" << verdict.canonicalRequest;
        EXPECT_EQ(SigV4Verifier::Sha256Hex(verdict.canonicalRequest), example.canonicalRequestHash) << verdict.canonicalRequest;
        EXPECT_EQ(verdict.expectedSignature, example.signature);
    }
    // The query's order as sent does not matter: the canonical form sorts it.
    Example reordered = PublishedExamples()[3];
    reordered.request.target = "/?prefix=J&max-keys=2";
    EXPECT_TRUE(EXAMPLE_VERIFIER.Verify(reordered.request, std::nullopt).ok);
}

// Every part that the signature covers, changed on its own, breaks it; so do the wrong secret,
// an unknown key, a body that is not the one hashed, an unsigned amz header and a stale date.
TEST(SigV4VerifierTest, AnyChangeToASignedPartOrTheKeysIsRefused) {
    auto header = [](TestHttpRequestRecord& r, std::string_view name) -> std::string& {
        for (auto& [key, value] : r.headers) {
            if (key == name) return value;
        }
        throw std::runtime_error("no header " + std::string(name));
    };
    struct Case {
        const char* name;
        size_t example;
        std::function<void(TestHttpRequestRecord&)> change;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"method", 0, [](auto& r) { r.method = "HEAD"; }, "SignatureDoesNotMatch"},
        {"path", 0, [](auto& r) { r.target = "/test.txT"; }, "SignatureDoesNotMatch"},
        {"query value", 3, [](auto& r) { r.target = "/?max-keys=3&prefix=J"; }, "SignatureDoesNotMatch"},
        {"query added", 0, [](auto& r) { r.target = "/test.txt?versionId=1"; }, "SignatureDoesNotMatch"},
        {"signed header value", 0, [&](auto& r) { header(r, "Range") = "bytes=0-99"; }, "SignatureDoesNotMatch"},
        {"host", 0, [&](auto& r) { header(r, "Host") = "otherbucket.s3.amazonaws.com"; }, "SignatureDoesNotMatch"},
        {"body with its hash", 1,
         [&](auto& r) {
             r.body = "Welcome to Amazon S4.";
             header(r, "x-amz-content-sha256") = SigV4Verifier::Sha256Hex(r.body);
         },
         "SignatureDoesNotMatch"},
        {"body alone", 1, [](auto& r) { r.body = "Welcome to Amazon S4."; }, "XAmzContentSHA256Mismatch"},
        {"unsigned amz header", 0, [](auto& r) { r.headers.emplace_back("x-amz-acl", "public-read"); }, "AccessDenied"},
        {"no authorization", 0,
         [](auto& r) { std::erase_if(r.headers, [](const auto& h) { return h.first == "Authorization"; }); }, "AccessDenied"},
        {"signature", 0,
         [&](auto& r) {
             std::string& value = header(r, "Authorization");
             value.back() = value.back() == '1' ? '2' : '1';
         },
         "SignatureDoesNotMatch"},
        {"unknown key", 0,
         [&](auto& r) {
             std::string& value = header(r, "Authorization");
             value.replace(value.find(EXAMPLE_KEY), 4, "XKIA");
         },
         "InvalidAccessKeyId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpRequestRecord request = PublishedExamples()[c.example].request;
        c.change(request);
        const auto verdict = EXAMPLE_VERIFIER.Verify(request, std::nullopt);
        EXPECT_FALSE(verdict.ok);
        EXPECT_EQ(verdict.code, c.code) << verdict.message;
    }
    const SigV4Verifier wrongSecret({{EXAMPLE_KEY, "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEZ"}}, "us-east-1", "s3");
    EXPECT_EQ(wrongSecret.Verify(PublishedExamples()[0].request, std::nullopt).code, "SignatureDoesNotMatch");
    const SigV4Verifier otherService({{EXAMPLE_KEY, EXAMPLE_SECRET}}, "us-east-1", "execute-api");
    EXPECT_EQ(otherService.Verify(PublishedExamples()[0].request, std::nullopt).code, "AuthorizationHeaderMalformed");
    // Dated 2013: far outside the allowed skew of a request checked against today's clock.
    EXPECT_EQ(EXAMPLE_VERIFIER.Verify(PublishedExamples()[0].request).code, "RequestTimeTooSkewed");
}

}  // namespace
