#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"

// Reads the small data files shipped in the read-only assets folder. Paths are full paths (the
// caller joins the assets folder with its relative path). On Android the packaged folder is
// reached by a request (an http(s) address goes through the HTTP client; a plain path is read as
// the package would serve it, a missing file answering like an error status); elsewhere the file
// system is used directly. Every operation but the listing is a routine reporting through its
// callback; none throws. Stateless; main thread only. Log tag "FileOperations".
class VorelFileService {
public:
    VorelFileService() = delete;

    static constexpr const char* LOG_TAG = "FileOperations";

    using TextCallback = std::function<void(std::string text)>;
    using BytesCallback = std::function<void(std::optional<std::vector<uint8_t>> bytes)>;
    using BoolCallback = std::function<void(bool)>;
    using DoneCallback = std::function<void()>;

    // Calls back only with a text that was read: a caller sees a failure as the routine ending
    // without its callback having run.
    static engine::Routine ReadText(std::string sourceFilePath, TextCallback onReadComplete);
    // Calls back with none on failure.
    static engine::Routine ReadFile(std::string sourceFilePath, BytesCallback onReadComplete);
    static engine::Routine IsFileExist(std::string path, BoolCallback onComplete);
    // Calls back only when written.
    static engine::Routine WriteFile(std::string filePath, std::vector<uint8_t> bytes, DoneCallback onWriteComplete);
    static engine::Routine DeleteFile(std::string filePath, BoolCallback onDeleteComplete);
    // File names directly in the folder, ".meta" files left out; none for a missing folder and
    // always none on Android (a packaged folder cannot be listed).
    static std::optional<std::vector<std::string>> GetFilesOnDirectory(const std::string& folderPath, bool withoutExtension);

    // ---- platform variants (public so both can be exercised on any build) ----
    static engine::Routine ReadTextAndroid(std::string sourceFilePath, TextCallback onReadComplete);
    static engine::Routine ReadTextIOS(std::string sourceFilePath, TextCallback onReadComplete);
    static engine::Routine ReadFileAndroid(std::string sourceFilePath, BytesCallback onReadComplete);
    static engine::Routine ReadFileIOS(std::string sourceFilePath, BytesCallback onReadComplete);
    static engine::Routine IsFileExistAndroid(std::string path, BoolCallback onComplete);
    static engine::Routine IsFileExistIOS(std::string path, BoolCallback onComplete);
    static engine::Routine WriteFileAndroid(std::string filePath, std::vector<uint8_t> bytes, DoneCallback onWriteComplete);
    static engine::Routine WriteFileIOS(std::string filePath, std::vector<uint8_t> bytes, DoneCallback onWriteComplete);
    static engine::Routine DeleteFileIOS(std::string filePath, BoolCallback onDeleteComplete);
    static std::optional<std::vector<std::string>> GetFilesOnDirectoryIOS(const std::string& folderPath, bool withoutExtension);

    // Whether the Android variants run: the platform the game was built for, unless a test says
    // otherwise (nullopt returns to the build's answer).
    static bool UsesAndroidVariants();
    static void SetAndroidVariantsForTests(std::optional<bool> android);
};
