/*
 * Reads, checks, writes, deletes and lists files, with reading, checking and writing split into a
 * packaged-file variant and a file-system variant. The public routines ask UsesAndroidVariants
 * which one to await. The packaged variants share RequestPackageFile, which fills a
 * PackageResponse that they turn into a log line and a callback. The other variants work on the
 * disk directly. The only state kept between calls is the test override of the platform choice.
 */
#include "Core/AssetSystem/Services/VorelFileService.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "Core/AssetSystem/Managers/AssetBundleManager.h"
#include "TavrixSDK/Log/TavrixLog.h"
#include "engine/io/Files.h"
#include "engine/net/Http.h"
#include "engine/net/HttpWait.h"
#include "engine/platform/Application.h"

namespace {

namespace fs = std::filesystem;
using engine::io::Files;
using engine::net::HttpResult;

// Returned by reference so that the setter and UsesAndroidVariants share one value. It starts as
// nullopt, which leaves the choice to the build's platform.
std::optional<bool>& AndroidOverride() {
    static std::optional<bool> value;
    return value;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsWebAddress(std::string_view path) {
    return StartsWithIgnoreCase(path, "http://") || StartsWithIgnoreCase(path, "https://");
}

// What a request for a packaged file ended with.
struct PackageResponse {
    // InProgress counts neither as Success nor as a failure, so RequestPackageFile has to set a
    // result on every way out.
    HttpResult result = HttpResult::InProgress;
    std::string text;
    std::vector<uint8_t> bytes;
    std::string error;
};

// InProgress gives false here, so ask this only after RequestPackageFile has been awaited.
bool Failed(HttpResult result) { return result == HttpResult::ConnectionError || result == HttpResult::ProtocolError; }

// The package is reached by address when it is one; a plain path stands in for the packaged folder
// and answers as the package would: a missing file is an error status.
engine::Routine RequestPackageFile(std::string path, bool asText, std::optional<std::vector<uint8_t>> putBody,
                                   PackageResponse* out) {
    // The out pointer must stay valid across the suspension below. Callers ensure this by keeping
    // the response in their own frame while they await this routine.
    if (IsWebAddress(path)) {
        // A body makes this a PUT whatever asText says; asText only chooses between the two kinds
        // of GET.
        std::unique_ptr<engine::net::HttpRequest> request =
            putBody ? engine::net::Http::Put(path, std::move(*putBody))
                    : (asText ? engine::net::Http::GetText(path) : engine::net::Http::Get(path));
        // Uses the same time limit as the bundle downloads, so changing that setting also changes
        // how long a packaged file may take.
        request->SetTimeout(AssetBundleManager::RequestTimeoutSeconds());
        request->Send();
        co_await engine::net::Wait(*request);
        // If the wait ends with the request still unfinished, it is reported as a connection
        // error, which keeps InProgress from reaching the callers.
        out->result = request->IsDone() ? request->Result() : HttpResult::ConnectionError;
        out->error = request->Error();
        out->text = std::string(request->Text());
        out->bytes = request->TakeBytes();
        co_return;  // the request is released with this frame
    }
    // Only nullopt means a read. An empty vector is still a body and goes through the write
    // branch. The plain-path branches finish without suspending.
    if (putBody) {
        if (Files::WriteAllBytes(path, *putBody)) {
            out->result = HttpResult::Success;
        } else {
            out->result = HttpResult::ConnectionError;
            out->error = "Cannot write " + path;
        }
        co_return;
    }
    // A missing file gives ProtocolError and an unreadable one ConnectionError. Failed treats both
    // alike, so callers tell them apart only by the error text.
    if (!Files::IsFile(path)) {
        out->result = HttpResult::ProtocolError;
        out->error = "HTTP/1.1 404 Not Found";
        co_return;
    }
    auto bytes = Files::ReadAllBytes(path);
    if (!bytes) {
        out->result = HttpResult::ConnectionError;
        out->error = "Cannot read " + path;
        co_return;
    }
    out->result = HttpResult::Success;
    // The text must be filled before the bytes are moved out on the next line. It is a
    // byte-for-byte copy with no decoding, made whether or not asText was set.
    out->text.assign(bytes->begin(), bytes->end());
    out->bytes = std::move(*bytes);
}

}  // namespace

bool VorelFileService::UsesAndroidVariants() {
    // A set override wins even when it holds false, so the file-system variants can be forced on
    // an Android build.
    if (AndroidOverride()) return *AndroidOverride();
    return engine::Application::Platform() == engine::RuntimePlatform::Android;
}

void VorelFileService::SetAndroidVariantsForTests(std::optional<bool> android) { AndroidOverride() = android; }

// ---- ReadText ----

engine::Routine VorelFileService::ReadText(std::string sourceFilePath, TextCallback onReadComplete) {
    // The choice is made anew on each call. Awaiting the variant means this routine ends only
    // after the callback has run or the failure was logged.
    if (UsesAndroidVariants()) {
        co_await ReadTextAndroid(std::move(sourceFilePath), std::move(onReadComplete));
    } else {
        co_await ReadTextIOS(std::move(sourceFilePath), std::move(onReadComplete));
    }
}

engine::Routine VorelFileService::ReadTextAndroid(std::string sourceFilePath, TextCallback onReadComplete) {
    PackageResponse response;
    // The path is copied rather than moved because the log line below still needs it.
    co_await RequestPackageFile(sourceFilePath, true, std::nullopt, &response);
    if (Failed(response.result)) {
        TavrixLog::ErrorLog("Streaming Assets Message: " + response.error, LOG_TAG);
        co_return;
    }
    TavrixLog::Log("File read is completed: " + sourceFilePath, LOG_TAG);
    if (onReadComplete) onReadComplete(std::move(response.text));
}

engine::Routine VorelFileService::ReadTextIOS(std::string sourceFilePath, TextCallback onReadComplete) {
    if (!Files::IsFile(sourceFilePath)) {
        TavrixLog::ErrorLog("File not exist", LOG_TAG);
        co_return;
    }
    // A file that exists but is empty is expected to be a successful read, so emptiness is not
    // tested here; only a missing result counts as failure.
    auto text = Files::ReadAllText(sourceFilePath);
    if (!text) {
        // Present but unreadable: a failure, reported as one (no callback).
        TavrixLog::ErrorLog("File could not be read: " + sourceFilePath, LOG_TAG);
        co_return;
    }
    TavrixLog::Log("File read is completed: " + sourceFilePath, LOG_TAG);
    if (onReadComplete) onReadComplete(std::move(*text));
}

// ---- ReadFile ----

engine::Routine VorelFileService::ReadFile(std::string sourceFilePath, BytesCallback onReadComplete) {
    if (UsesAndroidVariants()) {
        co_await ReadFileAndroid(std::move(sourceFilePath), std::move(onReadComplete));
    } else {
        co_await ReadFileIOS(std::move(sourceFilePath), std::move(onReadComplete));
    }
}

engine::Routine VorelFileService::ReadFileAndroid(std::string sourceFilePath, BytesCallback onReadComplete) {
    TavrixLog::Log("Trying to read " + sourceFilePath + "...", LOG_TAG);
    PackageResponse response;
    co_await RequestPackageFile(sourceFilePath, false, std::nullopt, &response);
    if (Failed(response.result)) {
        TavrixLog::ErrorLog("Streaming Assets Message: " + response.error, LOG_TAG);
        // Nullopt marks the failure, which keeps it distinct from an empty file, whose bytes
        // arrive as an empty vector.
        if (onReadComplete) onReadComplete(std::nullopt);
        co_return;
    }
    TavrixLog::Log("Streaming Assets Read Ok", LOG_TAG);
    if (onReadComplete) onReadComplete(std::move(response.bytes));
}

engine::Routine VorelFileService::ReadFileIOS(std::string sourceFilePath, BytesCallback onReadComplete) {
    if (!Files::IsFile(sourceFilePath)) {
        TavrixLog::ErrorLog("File not exist: " + sourceFilePath, LOG_TAG);
        if (onReadComplete) onReadComplete(std::nullopt);
        co_return;
    }
    auto bytes = Files::ReadAllBytes(sourceFilePath);
    if (!bytes) TavrixLog::ErrorLog("File could not be read: " + sourceFilePath, LOG_TAG);
    // One call serves both outcomes: after a failed read the value passed on is already none.
    if (onReadComplete) onReadComplete(std::move(bytes));
}

// ---- IsFileExist ----

engine::Routine VorelFileService::IsFileExist(std::string path, BoolCallback onComplete) {
    if (UsesAndroidVariants()) {
        co_await IsFileExistAndroid(std::move(path), std::move(onComplete));
    } else {
        co_await IsFileExistIOS(std::move(path), std::move(onComplete));
    }
}

engine::Routine VorelFileService::IsFileExistAndroid(std::string path, BoolCallback onComplete) {
    PackageResponse response;
    // Existence is found by fetching the whole content and dropping it, so a check costs as much
    // as a read.
    co_await RequestPackageFile(path, false, std::nullopt, &response);
    // Tests for Success itself rather than for the absence of a failure, so no other result can
    // count as existing.
    const bool exists = response.result == HttpResult::Success;
    if (exists) {
        TavrixLog::Log("File Exist", LOG_TAG);
    } else {
        TavrixLog::ErrorLog("File Not Exist: " + response.error, LOG_TAG);
    }
    if (onComplete) onComplete(exists);
}

engine::Routine VorelFileService::IsFileExistIOS(std::string path, BoolCallback onComplete) {
    // Waits a frame before looking, so the answer reflects the disk at that later moment and the
    // callback does not run during the frame that started the routine.
    co_await engine::NextFrame();
    const bool exists = Files::IsFile(path);
    if (onComplete) onComplete(exists);
}

// ---- WriteFile ----

engine::Routine VorelFileService::WriteFile(std::string filePath, std::vector<uint8_t> bytes, DoneCallback onWriteComplete) {
    if (UsesAndroidVariants()) {
        co_await WriteFileAndroid(std::move(filePath), std::move(bytes), std::move(onWriteComplete));
    } else {
        co_await WriteFileIOS(std::move(filePath), std::move(bytes), std::move(onWriteComplete));
    }
}

engine::Routine VorelFileService::WriteFileAndroid(std::string filePath, std::vector<uint8_t> bytes,
                                                   DoneCallback onWriteComplete) {
    TavrixLog::Log("Trying to write " + filePath + "...", LOG_TAG);
    PackageResponse response;
    // The bytes are moved into the optional body, which stays engaged even when they are empty, so
    // an empty file is written rather than read.
    co_await RequestPackageFile(filePath, false, std::move(bytes), &response);
    if (Failed(response.result)) {
        TavrixLog::ErrorLog("Streaming Assets Message: " + response.error, LOG_TAG);
        co_return;
    }
    TavrixLog::Log("File Write Ok " + filePath, LOG_TAG);
    if (onWriteComplete) onWriteComplete();
}

engine::Routine VorelFileService::WriteFileIOS(std::string filePath, std::vector<uint8_t> bytes, DoneCallback onWriteComplete) {
    // A failed write is logged and not called back, so the caller never takes it for done.
    if (!Files::WriteAllBytes(filePath, bytes)) {
        TavrixLog::ErrorLog("File could not be written: " + filePath + "; the write is not reported as done.", LOG_TAG);
        co_return;
    }
    if (onWriteComplete) onWriteComplete();
}

// ---- DeleteFile ----

engine::Routine VorelFileService::DeleteFile(std::string filePath, BoolCallback onDeleteComplete) {
    // Deletion has a single variant, so the platform and the test override make no difference
    // here.
    co_await DeleteFileIOS(std::move(filePath), std::move(onDeleteComplete));
}

engine::Routine VorelFileService::DeleteFileIOS(std::string filePath, BoolCallback onDeleteComplete) {
    co_await engine::NextFrame();
    if (!Files::IsFile(filePath)) {
        TavrixLog::ErrorLog("File does not exist: " + filePath, LOG_TAG);
        if (onDeleteComplete) onDeleteComplete(false);
        co_return;
    }
    std::error_code ec;
    // This overload reports through ec instead of throwing. It returns false with no error when
    // the file is already gone, for example removed after the check above, so both values are
    // tested.
    const bool removed = fs::remove(filePath, ec);
    if (ec || !removed) {
        TavrixLog::ErrorLog("Failed to delete file: " + (ec ? ec.message() : std::string("not removed")), LOG_TAG);
        if (onDeleteComplete) onDeleteComplete(false);
        co_return;
    }
    TavrixLog::Log("File deleted: " + filePath, LOG_TAG);
    if (onDeleteComplete) onDeleteComplete(true);
}

// ---- GetFilesOnDirectory ----

std::optional<std::vector<std::string>> VorelFileService::GetFilesOnDirectory(const std::string& folderPath,
                                                                              bool withoutExtension) {
    // Answers before the folder is looked at, so none here says nothing about whether it exists.
    if (UsesAndroidVariants()) return std::nullopt;
    return GetFilesOnDirectoryIOS(folderPath, withoutExtension);
}

std::optional<std::vector<std::string>> VorelFileService::GetFilesOnDirectoryIOS(const std::string& folderPath,
                                                                                 bool withoutExtension) {
    std::error_code ec;
    // A missing folder, a path that is not a folder and a failed lookup all give none, without a
    // log line.
    if (!fs::is_directory(folderPath, ec)) return std::nullopt;
    std::vector<std::string> names;
    // Opening can still fail for a folder that exists, for instance when permission is denied.
    fs::directory_iterator it(folderPath, ec);
    if (ec) {
        TavrixLog::ErrorLog("An error occurred: " + ec.message(), LOG_TAG);
        return std::nullopt;
    }
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        // Kept apart from ec so that one entry whose type cannot be read is skipped without
        // failing the whole listing. Subfolders are skipped by the same test.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const fs::path& file = it->path();
        // Only the last extension counts and case matters: "a.png.meta" is left out, "a.META" is
        // kept.
        if (file.extension() == ".meta") continue;
        // The stem drops only the last extension, so "level.v2.json" becomes "level.v2". "a.json"
        // and "a.txt" both become "a", and both are kept. Names come in the order the file system
        // gives them.
        names.push_back(withoutExtension ? file.stem().string() : file.filename().string());
    }
    // Checked after the loop because a failed step may end it through the break or by reaching the
    // end. The names gathered so far are dropped, so a caller does not mistake a partial list for
    // a full one.
    if (ec) {
        TavrixLog::ErrorLog("An error occurred: " + ec.message(), LOG_TAG);
        return std::nullopt;
    }
    // A folder with no matching files gives an empty list, not none.
    return names;
}
