/*
 * Loads the storage credentials, builds the S3Client from them, and runs log uploads, single-file
 * transfers and the download of test levels as tasks. Initialize starts the connection routine,
 * which fills _credentials and then _s3Client; the file and level routines refuse to work without
 * the client, while log upload needs just the credentials, because it posts to a separate host
 * with its own signed request. Failures are logged and end the routine, so a finished task does
 * not by itself mean success. Routines wait on a request's done condition and hold the request
 * until its answer has been read.
 */
#include "Core/AWSConnectionSystem/S3Manager.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "Core/ScopeSystem/BaseScope.h"
#include "DataScope/DataScope.h"
#include "TavrixSDK/Core/DefineSymbolUtility.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/io/TextUtf.h"
#include "engine/loop/Time.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"

namespace {
using engine::net::HttpRequest;
using engine::net::HttpResult;

// Reads a hex setting and insists on the exact byte count, so a key or IV of the wrong length
// counts as not configured: a 16-byte value needs 32 hex digits.
std::optional<std::vector<uint8_t>> SettingBytes(const char* key, size_t size) {
    const std::string hex = engine::io::Settings::Get(key);
    if (hex.empty()) return std::nullopt;
    auto bytes = engine::io::Crypto::FromHex(hex);
    if (!bytes || bytes->size() != size) return std::nullopt;
    return bytes;
}

// Lost connections, throttling (429) and server errors may pass with time. Other answers, such as
// 403, are final, since the same request would meet the same refusal.
bool IsRetryable(const HttpRequest& request) {
    const long status = request.ResponseCode();
    return request.Result() == HttpResult::ConnectionError || status == 429 || status >= 500;
}

bool HasControlCharacter(std::string_view text) {
    // The cast keeps UTF-8 bytes from 0x80 up from comparing as negative numbers, which would make
    // every non-ASCII key count as holding control characters.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}
}  // namespace

// ---- lifecycle ----

void S3Manager::Initialize() {
    VorelManager::Initialize();
    // An earlier connection task is stopped first, so that a repeated Initialize does not leave
    // two of them writing the credentials and the client.
    if (_connectTask != nullptr) _connectTask->Stop();
    _connectTask = GetNewTask([this] { return StartServerConnection(); });
    _connectTask->Start();
}

void S3Manager::Reset() {
    VorelManager::Reset();
    if (_connectTask != nullptr) _connectTask->Stop();
    _connectTask.reset();
}

// Contains no wait, so once its body begins it runs to the end in one step.
engine::Routine S3Manager::StartServerConnection() {
    _credentials = ReadCredentials();
    // Set whether or not credentials were found: it says that the attempt was made, not that a
    // client exists.
    _isConnectionAttemptDone = true;
    if (!_credentials) co_return;
    const std::string endpoint = engine::io::Settings::Get(ENDPOINT_SETTING);
    if (endpoint.empty()) {
        TavrixLog::WarningLog("No object-storage endpoint is configured; the storage client is not built.", TAG);
        co_return;
    }
    _s3Client =
        std::make_unique<S3Client>(endpoint, BUCKET_NAME, *_credentials,
                                   engine::io::Settings::GetSeconds(REQUEST_TIMEOUT_SETTING, S3Client::REQUEST_TIMEOUT_SECONDS));
}

// Settings win over the encrypted file, but only as a complete pair; with one of the two keys
// missing, the settings are ignored and the file is tried. A result with a value therefore has
// both keys.
std::optional<S3Config> S3Manager::ReadCredentials() {
    S3Config fromSettings;
    fromSettings.S3AccessKeyId = engine::io::Settings::Get(ACCESS_KEY_SETTING);
    fromSettings.S3SecretKey = engine::io::Settings::Get(SECRET_KEY_SETTING);
    if (fromSettings.HasKeys()) return fromSettings;
    // A missing file is told apart from an unreadable one here: this case is a warning, while
    // ReadAndDecryptConfig logs errors.
    if (!engine::io::Files::IsFile(engine::io::Files::AssetsDir() / AMZ_CONFIG_FILE)) {
        // A build without object storage is normal; what needs the keys refuses with an error.
        TavrixLog::WarningLog("Object storage credentials are not configured.", TAG);
        return std::nullopt;
    }
    std::optional<S3Config> decrypted = ReadAndDecryptConfig();
    if (decrypted && !decrypted->HasKeys()) {
        TavrixLog::ErrorLog("The credentials file holds no access key.", TAG);
        return std::nullopt;
    }
    return decrypted;
}

// Goes from file to bytes, through AES decryption, to JSON. Each stage logs its own error and
// returns nothing, so the log shows which one stopped it.
std::optional<S3Config> S3Manager::ReadAndDecryptConfig() {
    const std::filesystem::path path = engine::io::Files::AssetsDir() / AMZ_CONFIG_FILE;
    const auto bytes = engine::io::Files::ReadAllBytes(path);
    if (!bytes) {
        TavrixLog::ErrorLog(fmt::format("Failed to read config file: {0}", path.filename().string()), TAG);
        return std::nullopt;
    }
    const auto key = SettingBytes(CONFIG_KEY_SETTING, engine::io::Crypto::AES_KEY_SIZE);
    const auto iv = SettingBytes(CONFIG_IV_SETTING, engine::io::Crypto::AES_IV_SIZE);
    if (!key || !iv) {
        TavrixLog::ErrorLog("The credentials file cannot be read: no decryption key is configured.", TAG);
        return std::nullopt;
    }
    const auto plain = engine::io::Crypto::AesDecrypt(*bytes, *key, *iv);
    if (!plain) {
        TavrixLog::ErrorLog("The credentials file could not be decrypted.", TAG);
        return std::nullopt;
    }
    TavrixLog::Log("File decrypted successfully.", TAG);
    // The view points into plain, which stays alive through the call; the parsed config holds
    // strings of its own.
    auto config = S3Config::FromJson(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
    if (!config) TavrixLog::ErrorLog("The credentials file is not a JSON object.", TAG);
    return config;
}

// The counterpart of ReadAndDecryptConfig: it encrypts the plain JSON with the same key and IV
// settings and writes the file that method reads. The content is not checked to be JSON here, so a
// malformed source shows up when it is read back.
bool S3Manager::EncryptFile() {
    const std::filesystem::path folder = engine::io::Files::AssetsDir();
    const auto plain = engine::io::Files::ReadAllBytes(folder / AWS_CONFIG_FILE);
    const auto key = SettingBytes(CONFIG_KEY_SETTING, engine::io::Crypto::AES_KEY_SIZE);
    const auto iv = SettingBytes(CONFIG_IV_SETTING, engine::io::Crypto::AES_IV_SIZE);
    if (!plain || !key || !iv) {
        TavrixLog::ErrorLog("Encryption needs awsconfig.json and the configured key and IV.", TAG);
        return false;
    }
    const auto cipher = engine::io::Crypto::AesEncrypt(*plain, *key, *iv);
    // The write is attempted only if encryption gave a result, and it replaces the file that the
    // next connection attempt will read.
    if (!cipher || !engine::io::Files::WriteAllBytes(folder / AMZ_CONFIG_FILE, *cipher)) {
        TavrixLog::ErrorLog("The credentials file could not be written.", TAG);
        return false;
    }
    TavrixLog::Log("File encrypted successfully.", TAG);
    return true;
}

// ---- log upload ----

std::shared_ptr<VorelTask> S3Manager::UploadLogs(std::istream& logFileStream) {
    // The stream is borrowed, not copied. The caller must keep it alive until the routine has read
    // it, which happens before the routine's first wait.
    std::istream* stream = &logFileStream;
    auto task = GetNewTask([this, stream] { return UploadLogsRoutine(*stream); });
    task->Start();
    return task;
}

bool S3Manager::TryReadLogUploadPayload(std::istream& stream, std::vector<uint8_t>& data) {
    // Fills data with the end of the stream, up to the size limit, where the newest log lines are.
    // On failure data is left empty, so that a partial log is not taken for a whole one.
    data.clear();
    // A stream left in a failed state would refuse to seek, so its flags are cleared first.
    stream.clear();
    stream.seekg(0, std::ios::end);
    const std::streamoff length = stream.tellg();
    // A failed position query gives -1 and ends here too, before the cast to an unsigned size
    // could turn it into a huge number.
    if (length <= 0) {
        TavrixLog::ErrorLog("Log file is empty.", LOG_UPLOAD_TAG);
        return false;
    }
    const size_t n = std::min(static_cast<size_t>(length), MAX_LOG_FILE_SIZE_BYTES);
    if (static_cast<size_t>(length) > n) {
        TavrixLog::WarningLog(fmt::format("Log file is {0} bytes. Uploading the last {1} bytes.", length, n), LOG_UPLOAD_TAG);
    }
    // Skips the oldest part. With a length of 10 and a limit of 4, reading starts at offset 6 and
    // takes the last 4 bytes.
    stream.seekg(length - static_cast<std::streamoff>(n), std::ios::beg);
    data.resize(n);
    size_t received = 0;
    // A short read is continued from where it stopped. Clearing the flags allows another try, and
    // a read that brings nothing ends the loop, so a file that has shrunk meanwhile cannot keep it
    // spinning.
    while (received < n) {
        stream.read(reinterpret_cast<char*>(data.data() + received), static_cast<std::streamsize>(n - received));
        const std::streamsize got = stream.gcount();
        if (got <= 0) break;
        received += static_cast<size_t>(got);
        if (!stream) stream.clear();
    }
    if (received < n) {
        TavrixLog::ErrorLog("Log file could not be read completely.", LOG_UPLOAD_TAG);
        data.clear();
        return false;
    }
    return true;
}

std::string S3Manager::GetPlayerId() { return engine::io::Prefs::GetString(DataScope::PLAYER_ID_KEY); }

// Makes the version fit for a request header. Every byte outside the allowed set turns into a
// hyphen, so "1.2 (beta)" becomes "1.2--beta-". The result has 1 to 32 characters, and as all of
// them are ASCII by then, the cut cannot split a character.
std::string S3Manager::SanitizeAppVersion(std::string_view version) {
    std::string out(version);
    for (char& c : out) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                             c == '+' || c == '-';
        if (!allowed) c = '-';
    }
    if (out.empty()) out = "0";
    if (out.size() > 32) out.resize(32);
    return out;
}

std::string S3Manager::GetValidAppVersion() { return SanitizeAppVersion(engine::Application::Version()); }

std::string S3Manager::GetLogUploadPlatform() {
    if (DefineSymbolUtility::IsAndroid()) return "android";
    if (DefineSymbolUtility::IsIOS()) return "ios";
    return "editor";
}

// Host and path are chosen together, so a development host is not paired with the production path.
// An empty result means that no host is configured, and the upload routine refuses it.
std::string S3Manager::GetLogUploadUrl() {
    const bool development = DefineSymbolUtility::IsDevelopmentMode() || DefineSymbolUtility::IsEditor();
    std::string host = engine::io::Settings::Get(development ? DEVELOPMENT_LOG_HOST_SETTING : PRODUCTION_LOG_HOST_SETTING);
    if (host.empty()) return {};
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + (development ? DEVELOPMENT_LOG_UPLOAD_PATH : PRODUCTION_LOG_UPLOAD_PATH);
}

// Everything that can refuse the upload is checked before the first request. The log is read into
// memory once, so later attempts send the same bytes even if the log has grown since.
engine::Routine S3Manager::UploadLogsRoutine(std::istream& stream) {
    std::vector<uint8_t> payload;
    if (!TryReadLogUploadPayload(stream, payload)) co_return;
    const std::string playerId = GetPlayerId();
    if (playerId.empty()) {
        TavrixLog::ErrorLog("Log upload failed. Player ID is missing.", LOG_UPLOAD_TAG);
        co_return;
    }
    if (!_credentials || !_credentials->HasKeys()) {
        TavrixLog::ErrorLog("Log upload refused: no access key is configured.", LOG_UPLOAD_TAG);
        co_return;
    }
    const std::string url = GetLogUploadUrl();
    if (url.empty()) {
        TavrixLog::ErrorLog("Log upload refused: no log-upload host is configured.", LOG_UPLOAD_TAG);
        co_return;
    }
    // Created once, outside the loop, so that every attempt carries the same ID and a repeat can
    // be recognised as the same upload.
    const std::string uploadId = DataScope::NewGuid();
    const std::string version = GetValidAppVersion();
    const std::string platform = GetLogUploadPlatform();
    const double timeout = _logUploadTimeoutForTests.value_or(LOG_UPLOAD_TIMEOUT_SECONDS);
    for (int attempt = 1; attempt <= LOG_UPLOAD_MAX_ATTEMPTS; ++attempt) {
        // The payload is passed without a move because the hash below and any later attempt still
        // need it.
        std::unique_ptr<HttpRequest> request = engine::net::Http::Post(url, payload, "application/octet-stream");
        request->SetHeader("X-Player-Id", playerId);
        request->SetHeader("X-Upload-Id", uploadId);
        request->SetHeader("X-App-Version", version);
        request->SetHeader("X-Platform", platform);
        request->SetHeader("x-amz-content-sha256", engine::io::Crypto::Sha256Hex(payload));
        request->SetAwsSigV4(LOG_UPLOAD_SIGV4_PROVIDER, _credentials->S3AccessKeyId, _credentials->S3SecretKey);
        request->SetTimeout(timeout);
        request->Send();
        const std::function<bool()> done = request->DoneCondition();
        co_await engine::WaitUntil(done);
        const long status = request->ResponseCode();
        if (status == 200 || status == 201) {
            TavrixLog::Log("Logs successfully uploaded.", LOG_UPLOAD_TAG);
            co_return;
        }
        // On the last attempt even a retryable failure falls through to the error below, so each
        // upload ends with one final message.
        if (IsRetryable(*request) && attempt < LOG_UPLOAD_MAX_ATTEMPTS) {
            TavrixLog::WarningLog(fmt::format("Log upload attempt {0} failed. Retrying with the same upload ID.", attempt),
                                  LOG_UPLOAD_TAG);
            request.reset();
            // The pause grows with the attempt number: one second after the first failure, two
            // after the second. It runs on real time, not on scaled game time.
            co_await engine::WaitForSecondsRealtime(static_cast<double>(attempt));
            continue;
        }
        TavrixLog::ErrorLog(fmt::format("Log upload failed. HTTP status: {0}, error: {1}", status, request->Error()),
                            LOG_UPLOAD_TAG);
        co_return;
    }
}

// ---- object storage ----

bool S3Manager::IsSafeObjectKey(std::string_view key) {
    // Accepts relative keys with forward slashes. Empty or overlong keys, a leading slash,
    // backslashes and control characters are turned down before the parts are looked at.
    if (key.empty() || key.size() > MAX_OBJECT_KEY_BYTES || key.front() == '/') return false;
    if (key.find('\\') != std::string_view::npos || HasControlCharacter(key)) return false;
    size_t start = 0;
    while (start <= key.size()) {
        const size_t end = std::min(key.find('/', start), key.size());
        const std::string_view part = key.substr(start, end - start);
        // An empty part is allowed only at the very end, so "a/b/" passes as a folder marker while
        // "a//b" is refused. Dot parts are refused wherever they stand, but a name like "a..b" is
        // fine.
        if (part == "." || part == ".." || (part.empty() && end < key.size())) return false;
        start = end + 1;
    }
    return true;
}

// Turns a listed key into a single flat file name, with nothing for keys outside the level folder.
std::optional<std::string> S3Manager::SafeDownloadFileName(std::string_view key) {
    if (!key.starts_with(LEVELS_FOLDER) || !IsSafeObjectKey(key)) return std::nullopt;
    const std::string_view rest = key.substr(std::string_view(LEVELS_FOLDER).size());
    if (rest.empty() || rest.back() == '/') return std::nullopt;  // the folder itself, or a folder marker
    std::string name;
    // Escaping the percent sign as well keeps different keys on different names: "a/b" becomes
    // "a%2Fb", while a key that already reads "a%2Fb" becomes "a%252Fb".
    for (const char c : rest) {
        if (c == '%') {
            name += "%25";
        } else if (c == '/') {
            name += "%2F";
        } else {
            name += c;
        }
    }
    // Measured after escaping, since each slash or percent sign grows from one byte to three.
    if (name.size() > MAX_FILE_NAME_BYTES) return std::nullopt;
    return name;
}

std::filesystem::path S3Manager::TestLevelsFolder() { return engine::io::Files::PersistentDir() / TEST_LEVELS_FOLDER; }

std::shared_ptr<VorelTask> S3Manager::UploadFile(std::filesystem::path filePath, std::string fileNameInS3) {
    // Path and key are captured by value, because the routine may still be waiting on the network
    // after the caller's own copies are gone.
    auto task = GetNewTask([this, filePath, fileNameInS3] { return UploadFileRoutine(filePath, fileNameInS3); });
    task->Start();
    return task;
}

std::shared_ptr<VorelTask> S3Manager::DownloadFile(std::filesystem::path localFilePath, std::string fileNameInS3) {
    auto task = GetNewTask([this, localFilePath, fileNameInS3] { return DownloadFileRoutine(localFilePath, fileNameInS3); });
    task->Start();
    return task;
}

std::shared_ptr<VorelTask> S3Manager::DownloadTestLevels() {
    auto task = GetNewTask([this] { return DownloadTestLevelsRoutine(); });
    task->Start();
    return task;
}

engine::Routine S3Manager::UploadFileRoutine(std::filesystem::path filePath, std::string fileNameInS3) {
    if (_s3Client == nullptr) {
        TavrixLog::ErrorLog("Error: the storage client is not available (no credentials or endpoint).", "Server");
        co_return;
    }
    if (!IsSafeObjectKey(fileNameInS3)) {
        TavrixLog::ErrorLog("Error: the object key is not allowed.", "Server");
        co_return;
    }
    auto bytes = engine::io::Files::ReadAllBytes(filePath);
    if (!bytes) {
        TavrixLog::ErrorLog("Error: the file could not be read: " + filePath.filename().string(), "Server");
        co_return;
    }
    // The bytes are moved into the request, so the whole file is held in memory for the length of
    // the upload.
    std::unique_ptr<HttpRequest> request = _s3Client->PutObject(fileNameInS3, std::move(*bytes), "application/octet-stream");
    const std::function<bool()> done = request->DoneCondition();
    co_await engine::WaitUntil(done);
    if (!request->Succeeded()) {
        TavrixLog::ErrorLog(fmt::format("Error: {0}", S3Client::ErrorText(*request)), "Server");
        co_return;
    }
    TavrixLog::Log("File successfully uploaded", "Server");
}

engine::Routine S3Manager::DownloadFileRoutine(std::filesystem::path localFilePath, std::string fileNameInS3) {
    if (_s3Client == nullptr) {
        TavrixLog::ErrorLog("Error: the storage client is not available (no credentials or endpoint).", TAG);
        co_return;
    }
    if (!IsSafeObjectKey(fileNameInS3)) {
        TavrixLog::ErrorLog("Error: the object key is not allowed.", TAG);
        co_return;
    }
    std::unique_ptr<HttpRequest> request = _s3Client->GetObject(fileNameInS3);
    const std::function<bool()> done = request->DoneCondition();
    co_await engine::WaitUntil(done);
    if (!request->Succeeded()) {
        TavrixLog::ErrorLog(fmt::format("Error: {0}", S3Client::ErrorText(*request)), TAG);
        co_return;
    }
    // The local file is touched only after a successful answer, so a failed request leaves an
    // existing file as it was.
    if (!engine::io::Files::WriteAllBytes(localFilePath, request->Bytes())) {
        TavrixLog::ErrorLog("Error: the file could not be written: " + localFilePath.filename().string(), TAG);
        co_return;
    }
    TavrixLog::Log("File successfully downloaded", TAG);
}

// Lists the level folder, starts one DownloadTestLevel routine per accepted key, and ends when all
// of them have. Single failures are logged by those routines and do not stop the others.
engine::Routine S3Manager::DownloadTestLevelsRoutine() {
    TavrixLog::Log("Starting download test levels...", TAG);
    if (_s3Client == nullptr) {
        TavrixLog::ErrorLog("List test levels failed: the storage client is not available (no credentials or endpoint).", TAG);
        co_return;
    }
    std::unique_ptr<HttpRequest> listing = _s3Client->ListObjects(LEVELS_FOLDER);
    const std::function<bool()> listed = listing->DoneCondition();
    co_await engine::WaitUntil(listed);
    // One key more than the limit is asked for, which is how the check below can tell a full list
    // from one that was cut. A failed listing gives an empty list and shares the error branch.
    std::vector<std::string> keys = listing->Succeeded() ? S3Client::ParseListedKeys(listing->Text(), MAX_LISTED_TEST_LEVELS + 1)
                                                         : std::vector<std::string>{};
    if (keys.empty()) {
        TavrixLog::ErrorLog("List test levels failed: " +
                                (listing->Succeeded() ? std::string("no test level listed") : S3Client::ErrorText(*listing)),
                            TAG);
        co_return;
    }
    if (keys.size() > MAX_LISTED_TEST_LEVELS) {
        keys.resize(MAX_LISTED_TEST_LEVELS);
        TavrixLog::WarningLog(fmt::format("The listing holds more than {0} test levels; only the first {0} are downloaded.",
                                          MAX_LISTED_TEST_LEVELS),
                              TAG);
    }
    const std::filesystem::path folder = TestLevelsFolder();
    engine::io::Files::CreateDirectories(folder);
    // Shared with the download routines, so the counter stays valid for whichever of them ends
    // last.
    auto running = std::make_shared<int>(0);
    // Names already taken, compared as a case-blind file system compares them.
    std::set<std::string> taken;
    for (const std::string& key : keys) {
        // A listing is outside text: only keys under the prefix, each to a file name of its own.
        const std::optional<std::string> fileName = SafeDownloadFileName(key);
        if (!fileName) {
            // The folder's own entry is an expected part of a listing and is passed over without a
            // warning.
            if (!key.empty() && key != LEVELS_FOLDER)
                TavrixLog::WarningLog("Listed key skipped: not a file of the level folder.", TAG);
            continue;
        }
        // The first key keeps the name. If both "Boss.json" and "boss.json" are listed, the second
        // is skipped, as it could overwrite the first on some file systems.
        if (!taken.insert(engine::text::ToLower(*fileName, "")).second) {
            TavrixLog::WarningLog("Listed key skipped: its file name is taken by another key.", TAG);
            continue;
        }
        // Counted before the start, because the routine takes one off when it ends, and that must
        // not come before the addition.
        ++*running;
        StartRoutine(DownloadTestLevel(key, *fileName, running));
        // Spaces out the starts without waiting for the downloads themselves, so several may be
        // running at once.
        co_await engine::WaitForSecondsRealtime(DOWNLOAD_TEST_LEVEL_REQUEST_DELAY);
    }
    const std::function<bool()> allEnded = [running] { return *running == 0; };
    co_await engine::WaitUntil(allEnded);
    TavrixLog::Log("Download test levels operation is completed.", TAG);
}

// The strings are taken by value because the loop that starts this routine moves on to other keys
// while it waits.
engine::Routine S3Manager::DownloadTestLevel(std::string key, std::string fileName, std::shared_ptr<int> running) {
    // Counted down however the routine ends, so the waiting listing never hangs on it.
    struct Done {
        std::shared_ptr<int> counter;
        ~Done() { --*counter; }
    } done{running};
    std::unique_ptr<HttpRequest> request = _s3Client->GetObject(key);
    const std::function<bool()> finished = request->DoneCondition();
    co_await engine::WaitUntil(finished);
    if (!request->Succeeded()) {
        TavrixLog::ErrorLog("Download failed for " + fileName + ": " + S3Client::ErrorText(*request), TAG);
        co_return;
    }
    const std::filesystem::path path = TestLevelsFolder() / fileName;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        TavrixLog::ErrorLog("Download failed for " + fileName + ": the file could not be created", TAG);
        co_return;
    }
    // A view into the request's own buffer, so the request must stay alive until the last chunk is
    // written.
    const std::span<const uint8_t> body = request->Bytes();
    for (size_t offset = 0; offset < body.size(); offset += DOWNLOAD_CHUNK_BYTES) {
        const size_t size = std::min(DOWNLOAD_CHUNK_BYTES, body.size() - offset);
        file.write(reinterpret_cast<const char*>(body.data() + offset), static_cast<std::streamsize>(size));
        // Gives up the frame between chunks so that a large level does not stall the game. A body
        // of two and a half chunks takes three writes and two waits, with none after the last.
        if (offset + size < body.size()) co_await engine::NextFrame();
    }
    file.close();
    TavrixLog::Log("Downloaded file saved to " + path.string(), TAG);
}
