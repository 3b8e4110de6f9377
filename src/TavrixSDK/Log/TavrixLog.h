#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Routine;  // engine/routine/Routine.h
}

// Severity of a line: picks its prefix and console colour.
enum class TavrixLogSeverity : int32_t { Info = 1, Warning = 2, Error = 3, Exception = 4, Assert = 5 };

// Only picks the console colour of information lines; no effect on the file.
enum class TavrixLogType : uint8_t {
    Undefined = 0,
    InDevelopment = 1,
    Database = 2,
    Gameplay = 3,
    UI = 4,
    Analytics = 5,
    Ads = 6,
    IAP = 7,
};

// The program-wide log. Every call makes one line; lines go to a rolling file under
// <persistent>/Logs written by one background thread, and optionally to the console.
// All operations are static and may be called from any thread; a call only formats and enqueues.
class TavrixLog {
public:
    static constexpr int64_t MAX_FILE_SIZE = 1048576;
    // The whole Logs folder: past this the oldest files go, whatever their age.
    static constexpr int64_t MAX_FOLDER_SIZE = 16 * MAX_FILE_SIZE;
    static constexpr const char* DATE_TIME_FORMAT = "yyyy-MM-dd";
    static constexpr uint16_t FILE_SIZE_CHECK_INTERVAL = 300;

    // The upload routine gets the current file's path; the writer restarts when it ends.
    using UploadHandler = std::function<engine::Routine(std::string path)>;
    using NonFatalHandler = std::function<void(std::string)>;
    // Console output (the engine console; tests may capture it).
    using ConsoleSink = std::function<void(std::string_view line)>;

    // ---- logging ----
    // Dropped when the tag or the message is empty.
    static void Log(std::string_view message, std::string_view tag, TavrixLogType logType = TavrixLogType::Undefined);
    static void WarningLog(std::string_view message, std::string_view tag);
    static void ErrorLog(std::string_view message, std::string_view tag);
    static void AssertLog(std::string_view message, std::string_view tag);
    static void TestLog(std::string_view message);
    // How a log line writes a boolean: "True" or "False", never fmt's own "true".
    static constexpr const char* BoolText(bool value) { return value ? "True" : "False"; }

    // ---- flags ----
    static bool IncludeStackTrace();
    static void SetIncludeStackTrace(bool value);
    static bool DisplayLoggingActive();
    static void SetDisplayLoggingActive(bool value);
    static bool FileLoggingActive();
    static void SetFileLoggingActive(bool value);
    static void SetUploadLogsHandler(UploadHandler handler);
    static bool HasUploadLogsHandler();
    // Called on the writer thread with failures to roll files.
    static void SetNonFatalErrorHandler(NonFatalHandler handler);

    // ---- lifecycle ----
    // Starts the log if it has not started (every operation above does so on first use).
    static void EnsureStarted();
    // Hands the current file to the upload handler on the routine host, then restarts the writer.
    // Does nothing without a handler, with file logging off or with no open file.
    static void SendLogs();
    // Writes every queued line and flushes; blocks the caller until done. Any thread but the writer.
    static void Flush();
    // The quit handler: stops the writer after a last drain and closes the file. Called again (the
    // exit handler does), it writes what was logged since on the calling thread.
    static void Shutdown();

    // ---- queries ----
    static std::filesystem::path LogsDirectory();
    static std::filesystem::path CurrentFilePath();  // empty when no file is open
    static std::string FormatStackTrace();           // always empty

    // ---- test hooks ----
    // Before the first use: where "Logs" lives (defaults to the persistent data folder).
    static void SetPersistentDirForTests(const std::filesystem::path& dir);
    // Stops the log, forgets its state, and lets the next use start it anew.
    static void ResetForTests();
    // Writer cadence: sleep between cycles and cycles between roll checks.
    static void SetWriterCadenceForTests(int sleepMilliseconds, uint16_t checkInterval);
    // Replaces the console (nullptr restores the engine console / stderr).
    static void SetConsoleSinkForTests(ConsoleSink sink);
    // Writes what is queued, then runs the writer's roll check at once, whatever the counter
    // says; blocks until done. No-op while no writer runs.
    static void RollCheckNowForTests();

private:
    friend struct TavrixLogEngineHook;
    // Engine exceptions only.
    static void ExceptionLog(std::string_view message, std::string_view tag);
    // The one place that records a line: prefix, then (when hasTag) tag + "]: ", then message.
    static void Record(std::string_view prefix, std::string_view tag, std::string_view message, bool hasTag,
                       TavrixLogType logType, TavrixLogSeverity severity);
};
