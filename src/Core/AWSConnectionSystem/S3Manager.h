#pragma once
#include <cstdint>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Core/AWSConnectionSystem/S3Client.h"
#include "Core/AWSConnectionSystem/S3Config.h"
#include "Core/ScopeSystem/VorelManager.h"
#include "Core/ScopeSystem/VorelTask.h"

// The log upload and the object-storage client of one bucket. Credentials come from the
// settings "s3_access_key_id" and "s3_secret_key" (environment variables in practice), else from
// the encrypted "amz-cf.json" of the assets folder with the key and IV of the settings
// "s3_config_key" and "s3_config_iv" (hex). Nothing secret is built in: with no credentials the
// client stays absent and uploads are refused with a logged error. Main thread only.
class S3Manager final : public VorelManager {
public:
    static constexpr const char* TAG = "S3 Service";
    static constexpr const char* LOG_UPLOAD_TAG = "Log Upload";
    static constexpr const char* BUCKET_NAME = "kelvaro";
    static constexpr const char* LEVELS_FOLDER = "levels/";
    // The test levels' own folder: never the campaign's level cache, whatever the listing holds.
    static constexpr const char* TEST_LEVELS_FOLDER = "DownloadedTestLevels";
    // Keys of one listing that are downloaded at most (a listing page's usual size); the rest
    // of a longer listing is left out with a logged warning.
    static constexpr size_t MAX_LISTED_TEST_LEVELS = 1000;
    static constexpr size_t MAX_FILE_NAME_BYTES = 255;
    static constexpr const char* DEVELOPMENT_LOG_UPLOAD_PATH = "/development/v1/games/tormelin/logs";
    static constexpr const char* PRODUCTION_LOG_UPLOAD_PATH = "/production/v1/games/tormelin/logs";
    static constexpr size_t MAX_LOG_FILE_SIZE_BYTES = 1048576;
    static constexpr int LOG_UPLOAD_TIMEOUT_SECONDS = 30;
    static constexpr int LOG_UPLOAD_MAX_ATTEMPTS = 3;
    static constexpr size_t DOWNLOAD_CHUNK_BYTES = 81920;
    static constexpr double DOWNLOAD_TEST_LEVEL_REQUEST_DELAY = 0.05;
    static constexpr size_t MAX_OBJECT_KEY_BYTES = 1024;
    // The log endpoint is signed like the bucket, for its own service.
    static constexpr const char* LOG_UPLOAD_SIGV4_PROVIDER = "aws:amz:us-east-1:execute-api";

    // ---- settings ----
    static constexpr const char* ENDPOINT_SETTING = "s3_endpoint";
    // Seconds one storage request may take before it fails (default 60).
    static constexpr const char* REQUEST_TIMEOUT_SETTING = "s3_request_timeout_seconds";
    static constexpr const char* ACCESS_KEY_SETTING = "s3_access_key_id";
    static constexpr const char* SECRET_KEY_SETTING = "s3_secret_key";
    static constexpr const char* CONFIG_KEY_SETTING = "s3_config_key";
    static constexpr const char* CONFIG_IV_SETTING = "s3_config_iv";
    static constexpr const char* DEVELOPMENT_LOG_HOST_SETTING = "log_upload_development_host";
    static constexpr const char* PRODUCTION_LOG_HOST_SETTING = "log_upload_production_host";
    static constexpr const char* AWS_CONFIG_FILE = "awsconfig.json";
    static constexpr const char* AMZ_CONFIG_FILE = "amz-cf.json";

    void Initialize() override;  // starts the task that reads the credentials and builds the client
    void Reset() override;

    // ---- log upload ----
    // A started task that sends the last MiB of the open, readable stream with up to three
    // attempts. The caller keeps the stream alive and open until the task is done.
    std::shared_ptr<VorelTask> UploadLogs(std::istream& logFileStream);
    // The body of an upload; false (logged) when there is nothing to send.
    static bool TryReadLogUploadPayload(std::istream& stream, std::vector<uint8_t>& data);
    static std::string GetPlayerId();  // "PlayerIdKey"; empty when absent
    static std::string GetValidAppVersion();
    static std::string SanitizeAppVersion(std::string_view version);
    static std::string GetLogUploadPlatform();
    static std::string GetLogUploadUrl();  // empty when no host is configured

    // ---- object storage (no caller in the game) ----
    std::shared_ptr<VorelTask> UploadFile(std::filesystem::path filePath, std::string fileNameInS3);
    std::shared_ptr<VorelTask> DownloadFile(std::filesystem::path localFilePath, std::string fileNameInS3);
    std::shared_ptr<VorelTask> DownloadTestLevels();
    static std::filesystem::path TestLevelsFolder();

    // Build-time tool: encrypts the plain "awsconfig.json" of the assets folder into "amz-cf.json".
    static bool EncryptFile();

    // Keys built from outside text: relative, no "." or ".." part, no backslash, no control
    // character, at most 1024 bytes.
    static bool IsSafeObjectKey(std::string_view key);
    // The file of the test-level folder a listed key is downloaded into: the key past "levels/"
    // with "%" and "/" written as "%25" and "%2F", so that every key has a file name of its own
    // directly in the folder (no traversal, no key standing in for a folder of another). None
    // for a key outside the prefix, an unsafe key, or a name too long for a file.
    static std::optional<std::string> SafeDownloadFileName(std::string_view key);

    bool HasClient() const { return _s3Client != nullptr; }
    bool IsConnectionAttemptDone() const { return _isConnectionAttemptDone; }

    // ---- test hooks ----
    static void SetLogUploadTimeoutForTests(std::optional<double> seconds) { _logUploadTimeoutForTests = seconds; }

private:
    engine::Routine StartServerConnection();
    static std::optional<S3Config> ReadCredentials();
    static std::optional<S3Config> ReadAndDecryptConfig();
    engine::Routine UploadLogsRoutine(std::istream& stream);
    engine::Routine UploadFileRoutine(std::filesystem::path filePath, std::string fileNameInS3);
    engine::Routine DownloadFileRoutine(std::filesystem::path localFilePath, std::string fileNameInS3);
    engine::Routine DownloadTestLevelsRoutine();
    engine::Routine DownloadTestLevel(std::string key, std::string fileName, std::shared_ptr<int> running);

    static inline std::optional<double> _logUploadTimeoutForTests;
    std::unique_ptr<S3Client> _s3Client;
    std::optional<S3Config> _credentials;
    std::shared_ptr<VorelTask> _connectTask;
    bool _isConnectionAttemptDone = false;
};
