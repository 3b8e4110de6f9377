/*
 * Writes time-stamped lines to a daily, numbered file from a background thread, and to the console
 * when that is switched on. A log call starts the log on first use, builds its text in Record and
 * pushes it to a lock-free queue. The writer loop ProcessLogMessages empties the queue, flushes
 * and moves to a new file when the day changes or the file is full. The file fields belong to the
 * writer while it runs, so SendLogs and Shutdown join it before they close the file. Flush sends a
 * marker through the same queue and waits for it.
 */
#include "TavrixSDK/Log/TavrixLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <regex>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "TavrixSDK/Core/TavrixRoutineHost.h"
#include "engine/core/EngineLog.h"
#include "engine/io/Files.h"
#include "engine/loop/Clock.h"
#include "engine/routine/Routine.h"

namespace fs = std::filesystem;

namespace {

// A marker in the queue: the writer signals it when it gets there (Flush, tests).
struct Marker {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    // Set before the push; asks the writer for a forced roll check before it signals.
    bool rollCheck = false;

    void Signal() {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        cv.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex);
        // The predicate also covers a signal that came before the wait began.
        cv.wait(lock, [&] { return done; });
    }
};

// One queue record: either a finished line, or a marker whose text is ignored.
struct Entry {
    std::string text;
    std::shared_ptr<Marker> marker;
};

// Many producers, one consumer (the writer). Push is one atomic exchange, so a producer never
// blocks; lines of one thread keep their order.
class LogQueue {
    struct Node {
        std::atomic<Node*> next{nullptr};
        Entry entry;
    };

public:
    // Both ends start on one empty node, so Push and Pop always have a node to work from. _tail is
    // read from _head, so _head must stay declared first.
    LogQueue() : _head(new Node), _tail(_head.load()) {}
    ~LogQueue() {
        Node* node = _tail;
        while (node != nullptr) {
            Node* next = node->next.load(std::memory_order_relaxed);
            // Releases a thread that still waits on a marker the writer did not reach.
            if (node->entry.marker) node->entry.marker->Signal();
            delete node;
            node = next;
        }
    }
    LogQueue(const LogQueue&) = delete;
    LogQueue& operator=(const LogQueue&) = delete;

    void Push(Entry entry) {
        Node* node = new Node;
        node->entry = std::move(entry);
        // From here the next producer links behind this node, though prev does not point to it
        // yet. Until the store below, Pop sees the list end at prev.
        Node* prev = _head.exchange(node, std::memory_order_acq_rel);
        // Release pairs with the acquire load in Pop, so the consumer sees the filled entry
        // together with the link.
        prev->next.store(node, std::memory_order_release);
    }

    // Consumer only. False when empty (or when a producer is half-way through its push; that
    // record comes on the next call).
    bool Pop(Entry& out) {
        Node* tail = _tail;
        Node* next = tail->next.load(std::memory_order_acquire);
        if (next == nullptr) return false;
        out = std::move(next->entry);
        // The node just read becomes the new sentinel, its entry moved out. The old one can be
        // deleted, because its next link is set and no producer touches it again.
        _tail = next;
        delete tail;
        return true;
    }

private:
    std::atomic<Node*> _head;  // last pushed
    Node* _tail;               // consumed sentinel
};

struct LogDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const LogDate&) const = default;
};

LogDate Today() {
    engine::DateTime now = engine::Clock::Current().LocalNow();
    return {now.year, now.month, now.day};
}

// Counts whole days since 1970-01-01, so that dates can be subtracted across month ends:
// 1970-01-02 is 86400000 ms and gives 1.
int64_t DayNumber(const LogDate& date) {
    engine::DateTime dt;
    dt.year = date.year;
    dt.month = date.month;
    dt.day = date.day;
    return engine::Clock::FloorDiv(engine::UnixMillisecondsFromDateTime(dt), 86400000);
}

// Reads errno as it stands now, so call it before anything else can change it.
std::string ErrnoText() { return std::strerror(errno); }

struct LogState {
    std::atomic<bool> includeStackTrace{false};
    std::atomic<bool> displayLoggingActive{false};
    std::atomic<bool> fileLoggingActive{true};

    // Guards the three handlers below. They are copied out and run after unlocking, so a handler
    // may take this mutex itself.
    std::mutex handlerMutex;
    TavrixLog::UploadHandler uploadHandler;
    TavrixLog::NonFatalHandler nonFatalHandler;
    TavrixLog::ConsoleSink consoleSink;

    // Start, stop, flush, upload and reset. Producers and the writer never take it.
    std::recursive_mutex lifecycleMutex;
    std::atomic<bool> started{false};
    bool shutDown = false;
    bool atExitRegistered = false;
    fs::path persistentDirOverride;
    fs::path logsDirectory;
    // Kept after Shutdown, so that late lines still queue up and a second Shutdown can write them.
    std::atomic<LogQueue*> queue{nullptr};

    std::thread thread;
    // Cleared to ask the writer to end; threadAlive turns false once it has.
    std::atomic<bool> isThreadRunning{false};
    std::atomic<bool> threadAlive{false};
    // Tells other threads whether file is open, as they must not look at file while the writer
    // runs.
    std::atomic<bool> fileOpen{false};
    std::mutex wakeMutex;
    std::condition_variable wakeCv;
    // Guarded by wakeMutex. Remembers a request made while the writer is busy, so its next wait
    // returns at once.
    bool wake = false;
    std::atomic<int> sleepMilliseconds{100};
    std::atomic<uint16_t> checkInterval{TavrixLog::FILE_SIZE_CHECK_INTERVAL};

    // Touched by the writer while it runs, by the lifecycle otherwise.
    std::FILE* file = nullptr;
    fs::path filePath;
    LogDate lastLogDate;
    int fileNumber = 1;
    bool fileLocatorInitialized = false;
    uint16_t fileSizeCheckCounter = 0;

    std::mutex pathMutex;
    fs::path publicPath;  // copy of filePath for other threads
};

// Never destroyed: producers may log from static destructors after the exit handler ran.
LogState& S() {
    static LogState* state = new LogState;
    return *state;
}

// Set by ProcessLogMessages. Flush returns at once on this thread, since the writer would
// otherwise wait for itself.
thread_local bool t_isWriterThread = false;

// The zone lookup of the system clock takes a lock in the C library; a caller asks it at most
// once a second and reuses the offset within that second.
int64_t LocalNowMilliseconds() {
    struct OffsetCache {
        // Part of the key, because another clock may have another offset.
        const engine::Clock* clock = nullptr;
        int64_t utcSecond = INT64_MIN;
        int64_t offsetSeconds = 0;
    };
    thread_local OffsetCache cache;
    const engine::Clock& clock = engine::Clock::Current();
    const int64_t utcMs = clock.UtcNowMilliseconds();
    const int64_t utcSecond = engine::Clock::FloorDiv(utcMs, 1000);
    if (cache.clock != &clock || cache.utcSecond != utcSecond) {
        cache.clock = &clock;
        cache.utcSecond = utcSecond;
        cache.offsetSeconds = clock.UtcOffsetSecondsAt(utcSecond);
    }
    // The offset is in seconds: for UTC+3 it is 10800, which adds 10800000 ms.
    return utcMs + cache.offsetSeconds * 1000;
}

// Never destroyed either: the writer may still roll while static objects go away at exit.
const std::regex& FileNumberRegex() {
    // Finds an underscore with digits after which no further digit follows:
    // "Log_2026-03-05_12.log" gives 12, not 2026.
    static const std::regex* re = new std::regex(R"(_(\d+)\D*$)");
    return *re;
}
const std::regex& FileDateRegex() {
    static const std::regex* re = new std::regex(R"(Log_(\d{4}-\d{2}-\d{2})_\d+)");
    return *re;
}

// ---- console --------------------------------------------------------------------------------

void ConsoleWrite(std::string_view line) {
    TavrixLog::ConsoleSink sink;
    {
        std::lock_guard lock(S().handlerMutex);
        sink = S().consoleSink;
    }
    if (sink) {
        sink(line);
        return;
    }
    std::string text(line);
    // Text and line break go out in one call, so lines of two threads do not mix.
    text += '\n';
    std::fputs(text.c_str(), stderr);
}

// The log's own failures are engine errors: off the writer thread they come back into the file
// through the engine hook; on the writer they only reach the console.
void ConsoleError(const std::string& text) {
    if (t_isWriterThread) {
        ConsoleWrite(text);
        return;
    }
    engine::EngineError(text);
}

void ReportNonFatal(const std::string& text) {
    TavrixLog::NonFatalHandler handler;
    {
        std::lock_guard lock(S().handlerMutex);
        handler = S().nonFatalHandler;
    }
    if (handler) handler(text);
}

// Severity decides first, and the log type colours Info lines only. An Info line of type Undefined
// gets null and is printed without tags.
const char* ColourTag(TavrixLogSeverity severity, TavrixLogType type) {
    switch (severity) {
        case TavrixLogSeverity::Warning: return "<color=#D4D223>";
        case TavrixLogSeverity::Error: return "<color=#DB161B>";
        case TavrixLogSeverity::Exception: return "<color=#FF4500>";
        case TavrixLogSeverity::Assert: return "<color=#FF69B4>";
        case TavrixLogSeverity::Info: break;
    }
    switch (type) {
        case TavrixLogType::InDevelopment: return "<color=#64DBE7>";
        case TavrixLogType::Database: return "<color=#DBB84C>";
        case TavrixLogType::Gameplay: return "<color=#FFFFFA>";
        case TavrixLogType::UI: return "<color=#BCA25D>";
        case TavrixLogType::Analytics: return "<color=#C255D4>";
        case TavrixLogType::Ads: return "<color=#5AC897>";
        case TavrixLogType::IAP: return "<color=#A6F15A>";
        case TavrixLogType::Undefined: break;
    }
    return nullptr;
}

// ---- file names -----------------------------------------------------------------------------

std::string FileNameWithoutNumber(const LogDate& date) {
    // The zero padding is needed: FileDateRegex expects exactly four, two and two digits when old
    // files are looked up.
    return fmt::format("Log_{:04}-{:02}-{:02}", date.year, date.month, date.day);
}

std::string FileName(const LogDate& date, int number) { return fmt::format("{0}_{1}.log", FileNameWithoutNumber(date), number); }

int ExtractFileNumber(const std::string& fileName) {
    std::smatch match;
    if (!std::regex_search(fileName, match, FileNumberRegex())) return 0;
    const std::string digits = match[1].str();
    int value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number too large for int counts as 0, so it loses against the starting value 1 in
    // LocateFileAndExtractNumber.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return 0;
    return value;
}

bool ExtractDateFromFileName(const std::string& fileName, LogDate& out) {
    std::smatch match;
    if (!std::regex_search(fileName, match, FileDateRegex())) return false;
    const std::string text = match[1].str();  // yyyy-MM-dd
    engine::DateTime dt;
    dt.year = std::atoi(text.substr(0, 4).c_str());
    dt.month = std::atoi(text.substr(5, 2).c_str());
    dt.day = std::atoi(text.substr(8, 2).c_str());
    // Rough ranges first, so that atoi results such as month 0 or 13 do not reach the conversion
    // below.
    if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1 || dt.day > 31) return false;
    // A day past the month's end (2026-02-30) does not survive the round trip.
    if (engine::DateTimeFromUnixMilliseconds(engine::UnixMillisecondsFromDateTime(dt)) != dt) return false;
    out = {dt.year, dt.month, dt.day};
    return true;
}

// ---- writer-side file handling (writer thread, or lifecycle while it is stopped) --------------

void SetFilePathAndInfo() {
    LogState& s = S();
    s.filePath = s.logsDirectory / FileName(s.lastLogDate, s.fileNumber);
    // CurrentFilePath may read on another thread while the writer rolls, so the shared copy
    // changes under its own lock.
    std::lock_guard lock(s.pathMutex);
    s.publicPath = s.filePath;
}

bool IsFullSize(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    const auto size = fs::file_size(path, ec);
    // Any error counts as not full, so the caller stays with the file it has.
    return !ec && size >= static_cast<uintmax_t>(TavrixLog::MAX_FILE_SIZE);
}

// Finds the highest number used for lastLogDate, so that a new session goes on with the last file:
// with _1, _2 and _10 present it gives 10, with none it gives 1.
void LocateFileAndExtractNumber() {
    LogState& s = S();
    const std::string prefix = FileNameWithoutNumber(s.lastLogDate);
    int number = 1;
    std::error_code ec;
    for (fs::directory_iterator it(s.logsDirectory, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().filename().string();
        // True when the name does not begin with the prefix.
        if (name.rfind(prefix, 0) != 0) continue;
        number = std::max(number, ExtractFileNumber(name));
    }
    s.fileNumber = number;
}

void SetFilePath() {
    LogState& s = S();
    // The folder is searched on the first start only; a restart after an upload keeps the date and
    // number the writer had.
    if (!s.fileLocatorInitialized) {
        s.fileLocatorInitialized = true;
        s.lastLogDate = Today();
        LocateFileAndExtractNumber();
    }
    SetFilePathAndInfo();
    if (IsFullSize(s.filePath)) {
        // One step is enough after a search, as the number found is the highest in the folder.
        s.fileNumber++;
        SetFilePathAndInfo();
    }
}

// Opens filePath for appending; a new (empty) file begins with the UTF-8 mark.
bool OpenFile(std::string& error) {
    LogState& s = S();
    // Append mode creates a missing file and puts each write at the end, so earlier lines of the
    // day survive a restart.
    std::FILE* file = std::fopen(s.filePath.c_str(), "ab");
    if (file == nullptr) {
        error = ErrnoText();
        return false;
    }
    std::error_code ec;
    const auto size = fs::file_size(s.filePath, ec);
    if (!ec && size == 0) {
        static const unsigned char bom[] = {0xEF, 0xBB, 0xBF};
        std::fwrite(bom, 1, sizeof bom, file);
    }
    s.file = file;
    s.fileOpen = true;
    return true;
}

// Leaves file null and fileOpen false whether or not a file was open, so callers need not check
// first.
void CloseFile() {
    LogState& s = S();
    if (s.file != nullptr) {
        std::fflush(s.file);
        std::fclose(s.file);
    }
    s.file = nullptr;
    s.fileOpen = false;
}

void OpenNextFileAfterRoll() {
    std::string error;
    if (!OpenFile(error)) ReportNonFatal("Failed to open new log file at " + S().filePath.string() + ": " + error);
}

void TrimLogFolder();

// The writer calls this after each pass without force, and a marker with rollCheck calls it with
// force. It reopens a missing file, moves to a new day or moves to the next number, in that order,
// and does at most one of these per call.
void CheckAndMoveToNewFileIfNeeded(bool force) {
    LogState& s = S();
    if (!force) {
        s.fileSizeCheckCounter++;
        // Limits how often the file system is asked: with an interval of 3, two calls return here
        // and the third does the check.
        if (s.fileSizeCheckCounter < s.checkInterval.load()) return;
    }
    s.fileSizeCheckCounter = 0;
    if (s.file == nullptr) {
        // A failed open is retried here, quietly, so one bad moment does not end file logging
        // for the whole session.
        s.lastLogDate = Today();
        LocateFileAndExtractNumber();
        SetFilePath();
        std::string ignored;
        OpenFile(ignored);
        return;
    }
    const LogDate today = Today();
    if (!(today == s.lastLogDate)) {
        CloseFile();
        s.lastLogDate = today;
        // The new day may already have files, for example after the clock was set back, so the
        // number is looked up and not simply set to 1.
        LocateFileAndExtractNumber();
        SetFilePathAndInfo();
        OpenNextFileAfterRoll();
        return;
    }
    std::error_code ec;
    const bool exists = fs::exists(s.filePath, ec);
    uintmax_t size = 0;
    // A file removed from outside keeps size 0 and causes no roll.
    if (!ec && exists) size = fs::file_size(s.filePath, ec);
    if (ec) {
        ReportNonFatal("Failed to check log file size at " + s.filePath.string() + ": " + ec.message());
        return;
    }
    if (exists && size >= static_cast<uintmax_t>(TavrixLog::MAX_FILE_SIZE)) {
        CloseFile();
        s.fileNumber++;
        SetFilePathAndInfo();
        OpenNextFileAfterRoll();
        // Runs after the new path is set, because the trim leaves out whatever filePath names.
        TrimLogFolder();
    }
}

// Empties the queue into the file. The writer calls it on each pass, and Shutdown calls it
// directly once the writer is gone; there must be one caller at a time, since Pop allows a single
// consumer.
void WriteLogsToFile() {
    LogState& s = S();
    LogQueue* queue = s.queue.load();
    if (queue == nullptr) return;
    Entry entry;
    while (queue->Pop(entry)) {
        if (entry.marker) {
            // Lines ahead of the marker have been handled by now; flushing before the signal means
            // the waiter finds them in the file.
            if (s.file != nullptr) std::fflush(s.file);
            if (entry.marker->rollCheck) CheckAndMoveToNewFileIfNeeded(true);
            entry.marker->Signal();
            continue;
        }
        if (s.file == nullptr) continue;  // no file: the record is dropped
        entry.text += '\n';
        if (std::fwrite(entry.text.data(), 1, entry.text.size(), s.file) != entry.text.size()) {
            ConsoleError("Error writing to log file: " + ErrnoText());
            std::clearerr(s.file);
            // The failed line is not tried again; the rest stay queued for the next pass.
            break;
        }
    }
    // One flush for the whole batch instead of one per line.
    if (s.file != nullptr && std::fflush(s.file) != 0) {
        ConsoleError("Error writing to log file: " + ErrnoText());
        std::clearerr(s.file);
    }
}

void ProcessLogMessages() {
    LogState& s = S();
    t_isWriterThread = true;
    for (;;) {
        // Read before the queue is emptied: lines pushed before the stop request are then picked
        // up by the last pass. Read afterwards, a line arriving in between could be left behind.
        const bool running = s.isThreadRunning.load();
        WriteLogsToFile();
        if (!running) break;
        CheckAndMoveToNewFileIfNeeded(false);
        std::unique_lock lock(s.wakeMutex);
        // Ordinary lines do not wake the writer, so they may wait for the sleep time, 100 ms by
        // default. Flush and stop cut the wait short through WakeWriter.
        s.wakeCv.wait_for(lock, std::chrono::milliseconds(s.sleepMilliseconds.load()), [&] { return s.wake; });
        s.wake = false;
    }
    s.threadAlive = false;
}

void WakeWriter() {
    LogState& s = S();
    {
        std::lock_guard lock(s.wakeMutex);
        s.wake = true;
    }
    s.wakeCv.notify_all();
}

// ---- lifecycle (under lifecycleMutex) --------------------------------------------------------

void StartLogThread() {
    LogState& s = S();
    // A running writer is left as it is. Otherwise the former thread must have been joined, since
    // assigning to a joinable std::thread ends the program.
    if (s.threadAlive) return;
    SetFilePath();
    if (s.queue.load() == nullptr) s.queue = new LogQueue;
    std::string error;
    if (!OpenFile(error)) {
        // The writer starts even without a file. It drops records until a roll check manages to
        // open one.
        CloseFile();
        ConsoleError("TavrixLog: Failed to open log file at " + s.filePath.string() + ": " + error);
    }
    // Set before the thread exists; if the loop read false first, it would end after a single
    // pass.
    s.isThreadRunning = true;
    s.threadAlive = true;
    s.thread = std::thread(ProcessLogMessages);
}

void StopLogThread() {
    LogState& s = S();
    s.isThreadRunning = false;
    WakeWriter();
    // The caller holds lifecycleMutex while it waits here, so code on the writer thread must not
    // take that mutex. On return the file fields belong to the caller.
    if (s.thread.joinable()) s.thread.join();
    s.threadAlive = false;
}

void DeleteFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        ConsoleError("Error deleting file " + path.string() + ": " + ec.message());
        return;
    }
    ConsoleWrite("File deleted successfully: " + path.string());
}

void DeleteOldLogFiles() {
    LogState& s = S();
    std::error_code ec;
    if (!fs::is_directory(s.logsDirectory, ec)) return;
    const int64_t cutoff = DayNumber(Today()) - 7;
    int attempted = 0;
    // Paths are gathered first and deleted afterwards, so the folder does not change while it is
    // being listed.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(s.logsDirectory, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path());
    }
    if (ec) {
        ConsoleError("Failed to clean up old log files: " + ec.message());
        return;
    }
    for (const fs::path& path : files) {
        LogDate date;
        // Files without a valid date in their name are not touched here, whatever their age.
        if (!ExtractDateFromFileName(path.filename().string(), date)) continue;
        // A file dated exactly seven days back stays: on the 15th, the one of the 8th is kept and
        // the one of the 7th goes.
        if (DayNumber(date) >= cutoff) continue;
        ConsoleWrite("Deleting old log file: " + path.string());
        DeleteFile(path);
        attempted++;
    }
    if (attempted > 0) ConsoleWrite(fmt::format("Deleted {0} old log file(s).", attempted));
}

// Deletes the oldest log files (by write time) until the others leave room for the file being
// written to grow to its full size within MAX_FOLDER_SIZE: age alone does not bound a folder
// that fills in one day.
void TrimLogFolder() {
    LogState& s = S();
    std::error_code ec;
    if (!fs::is_directory(s.logsDirectory, ec)) return;
    struct File {
        fs::path path;
        fs::file_time_type written;
        uintmax_t size;
    };
    std::vector<File> files;
    uintmax_t total = 0;
    for (fs::directory_iterator it(s.logsDirectory, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileError;
        // The current file is left out of both the list and the total, since the budget below
        // already reserves its full size.
        if (!it->is_regular_file(fileError) || it->path() == s.filePath) continue;
        const uintmax_t size = it->file_size(fileError);
        if (fileError) continue;
        files.push_back({it->path(), it->last_write_time(fileError), size});
        total += size;
    }
    // If the folder could hold 100 units and one file 10, the other files may take 90. Files of
    // 40, 30 and 30 exceed that, so the oldest, 40, goes and the remaining 60 fit.
    const auto budget = static_cast<uintmax_t>(TavrixLog::MAX_FOLDER_SIZE - TavrixLog::MAX_FILE_SIZE);
    if (ec || total <= budget) return;
    // Equal write times are settled by path, which keeps the order definite.
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.written != b.written ? a.written < b.written : a.path < b.path; });
    for (const File& file : files) {
        if (total <= budget) break;
        DeleteFile(file.path);
        total -= file.size;
    }
}

fs::path PersistentDir() {
    LogState& s = S();
    if (!s.persistentDirOverride.empty()) return s.persistentDirOverride;
    return engine::io::Files::PersistentDir();
}

void OnEngineLog(engine::EngineLogLevel level, std::string_view message);

}  // namespace

// Copies the engine's errors and exceptions into the file; warnings and plain messages stay out.
struct TavrixLogEngineHook {
    static void OnEngineMessage(engine::EngineLogLevel level, std::string_view message) {
        // The engine gives no stack trace; its place after the line break stays empty.
        const std::string text = std::string(message) + "\n";
        if (level == engine::EngineLogLevel::Exception) {
            TavrixLog::ExceptionLog(text, "EngineLog");
        } else if (level == engine::EngineLogLevel::Error) {
            TavrixLog::ErrorLog(text, "EngineLog");
        }
    }
};

namespace {

void Start() {
    LogState& s = S();
    std::lock_guard lock(s.lifecycleMutex);
    // Second test, now under the lock: two threads may both find the log not started in
    // EnsureStarted, and the later one leaves here.
    if (s.started) return;
    // Must exist before started is set, because other threads go straight on to Record from then
    // on.
    if (s.queue.load() == nullptr) s.queue = new LogQueue;
    s.logsDirectory = PersistentDir() / "Logs";
    s.fileNumber = 1;
    s.displayLoggingActive = false;
    s.fileLoggingActive = true;
    s.includeStackTrace = false;
    s.shutDown = false;
    s.started = true;  // first: what follows may log
    DeleteOldLogFiles();
    TrimLogFolder();
    engine::SetEngineLogSink(OnEngineLog);
    // An exit handler cannot be taken back, so a start after ResetForTests must not register a
    // second one.
    if (!s.atExitRegistered) {
        s.atExitRegistered = true;
        std::atexit([] { TavrixLog::Shutdown(); });
    }
    if (s.fileLoggingActive) {
        std::error_code ec;
        fs::create_directories(s.logsDirectory, ec);
        StartLogThread();
    }
}

// Keeps the writer's restart with the upload routine's frame: whether the upload ends, throws or
// is stopped, file logging comes back.
class UploadRestart {
public:
    UploadRestart() = default;
    // Disarms the source, so moving the object into the routine's frame does not restart the
    // writer early or twice.
    UploadRestart(UploadRestart&& other) noexcept : _armed(std::exchange(other._armed, false)) {}
    UploadRestart& operator=(UploadRestart&&) = delete;
    ~UploadRestart() { Run(); }

    static UploadRestart Arm() {
        UploadRestart r;
        r._armed = true;
        return r;
    }
    void Run() {
        // The first call disarms, so the destructor does nothing after an explicit Run.
        if (!std::exchange(_armed, false)) return;
        LogState& s = S();
        std::lock_guard lock(s.lifecycleMutex);
        // An upload that ends after Shutdown must not bring the writer back.
        if (!s.started || s.shutDown) return;
        StartLogThread();
    }

private:
    bool _armed = false;
};

// Takes its parameters by value, because the routine's frame outlives the SendLogs call that made
// them.
engine::Routine SendLogsRoutine(TavrixLog::UploadHandler handler, std::string path, UploadRestart restart) {
    engine::Routine upload;
    try {
        upload = handler(path);
    } catch (const std::exception& e) {
        // The writer is stopped at this point, so the line waits in the queue until logging
        // restarts.
        TavrixLog::ErrorLog(std::string("Log upload failed to start: ") + e.what(), "TavrixLog");
    }
    co_await std::move(upload);
    // Restarts as soon as the upload is over. If the frame is destroyed earlier, the destructor of
    // restart does it instead.
    restart.Run();
}

void OnEngineLog(engine::EngineLogLevel level, std::string_view message) {
    // The engine console still shows its own warnings and errors.
    if (level != engine::EngineLogLevel::Info) ConsoleWrite(message);
    TavrixLogEngineHook::OnEngineMessage(level, message);
}

}  // namespace

// ---- public ---------------------------------------------------------------------------------

void TavrixLog::EnsureStarted() {
    // The usual path costs one atomic load. Acquire makes the queue and the settings written by
    // Start visible here.
    if (!S().started.load(std::memory_order_acquire)) Start();
}

namespace {

// Fills from the right and pads with zeros: 7 in width 2 gives "07". Higher digits that do not fit
// are cut off, and the value must not be negative.
void PutDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// "[dd-MM-yyyy HH:mm:ss:fff] ", 26 characters.
constexpr size_t STAMP_LENGTH = 26;
void PutStamp(char* out, const engine::DateTime& t) {
    // The pattern supplies the brackets and separators; the calls below overwrite digits at fixed
    // places, such as the year at 7 to 10 and the milliseconds at 21 to 23.
    std::memcpy(out, "[00-00-0000 00:00:00:000] ", STAMP_LENGTH);
    PutDigits(out + 1, t.day, 2);
    PutDigits(out + 4, t.month, 2);
    // Keeps the year within its four places.
    PutDigits(out + 7, std::clamp(t.year, 0, 9999), 4);
    PutDigits(out + 12, t.hour, 2);
    PutDigits(out + 15, t.minute, 2);
    PutDigits(out + 18, t.second, 2);
    PutDigits(out + 21, t.millisecond, 3);
}

}  // namespace

// The record is built in one allocation on the caller's thread; the console line, when wanted,
// is the same text without its time stamp.
void TavrixLog::Record(std::string_view prefix, std::string_view tag, std::string_view message, bool hasTag,
                       TavrixLogType logType, TavrixLogSeverity severity) {
    LogState& s = S();
    const bool toFile = s.fileLoggingActive.load(std::memory_order_relaxed);
    const bool toConsole = s.displayLoggingActive.load(std::memory_order_relaxed);
    // With both outputs off, the call ends before any text is built.
    if (!toFile && !toConsole) return;
    const bool withTrace = toFile && s.includeStackTrace.load(std::memory_order_relaxed);
    const std::string trace = withTrace ? FormatStackTrace() : std::string();

    std::string text;
    // The 3 is for "]: " after the tag and the 1 for the line break before the trace.
    text.reserve(STAMP_LENGTH + prefix.size() + tag.size() + 3 + message.size() + (withTrace ? 1 + trace.size() : 0));
    text.resize(STAMP_LENGTH);
    // Taken on the caller's thread, so the stamp tells when the line was logged and not when it
    // was written.
    PutStamp(text.data(), engine::DateTimeFromUnixMilliseconds(LocalNowMilliseconds()));
    text += prefix;
    if (hasTag) {
        // The prefix ends with an open bracket that is closed here: "[Info][" and the tag Ads give
        // "[Info][Ads]: ".
        text += tag;
        text += "]: ";
    }
    text += message;
    const size_t lineEnd = text.size();

    if (toConsole) {
        const std::string_view line = std::string_view(text).substr(STAMP_LENGTH, lineEnd - STAMP_LENGTH);
        if (const char* colour = ColourTag(severity, logType)) {
            ConsoleWrite(std::string(colour) + std::string(line) + "</color>");
        } else {
            ConsoleWrite(line);
        }
    }
    if (!toFile) return;
    LogQueue* queue = s.queue.load(std::memory_order_acquire);
    if (queue == nullptr) return;
    if (withTrace) {
        text += '\n';
        text += trace;
    }
    queue->Push(Entry{std::move(text), nullptr});
}

void TavrixLog::Log(std::string_view message, std::string_view tag, TavrixLogType logType) {
    // An Info line with an empty message or tag is dropped without even starting the log. The
    // other severities make no such test.
    if (message.empty() || tag.empty()) return;
    EnsureStarted();
    Record("[Info][", tag, message, true, logType, TavrixLogSeverity::Info);
}

void TavrixLog::WarningLog(std::string_view message, std::string_view tag) {
    EnsureStarted();
    Record("[Warning][", tag, message, true, TavrixLogType::Undefined, TavrixLogSeverity::Warning);
}

void TavrixLog::ErrorLog(std::string_view message, std::string_view tag) {
    EnsureStarted();
    Record("[Error][", tag, message, true, TavrixLogType::Undefined, TavrixLogSeverity::Error);
}

void TavrixLog::ExceptionLog(std::string_view message, std::string_view tag) {
    EnsureStarted();
    Record("[Exception][", tag, message, true, TavrixLogType::Undefined, TavrixLogSeverity::Exception);
}

void TavrixLog::AssertLog(std::string_view message, std::string_view tag) {
    EnsureStarted();
    Record("[Assert][", tag, message, true, TavrixLogType::Undefined, TavrixLogSeverity::Assert);
}

void TavrixLog::TestLog(std::string_view message) {
    EnsureStarted();
    // Without a tag the prefix has to bring its own colon.
    Record("[Test]: ", {}, message, false, TavrixLogType::InDevelopment, TavrixLogSeverity::Info);
}

bool TavrixLog::IncludeStackTrace() {
    EnsureStarted();
    return S().includeStackTrace;
}
void TavrixLog::SetIncludeStackTrace(bool value) {
    // Start sets the switches to their defaults, so it has to run before the value is stored, or
    // the value would be lost. The same holds for the two setters below.
    EnsureStarted();
    S().includeStackTrace = value;
}
bool TavrixLog::DisplayLoggingActive() {
    EnsureStarted();
    return S().displayLoggingActive;
}
void TavrixLog::SetDisplayLoggingActive(bool value) {
    EnsureStarted();
    S().displayLoggingActive = value;
}
bool TavrixLog::FileLoggingActive() {
    EnsureStarted();
    return S().fileLoggingActive;
}
void TavrixLog::SetFileLoggingActive(bool value) {
    EnsureStarted();
    S().fileLoggingActive = value;
}

void TavrixLog::SetUploadLogsHandler(UploadHandler handler) {
    EnsureStarted();
    std::lock_guard lock(S().handlerMutex);
    S().uploadHandler = std::move(handler);
}

bool TavrixLog::HasUploadLogsHandler() {
    std::lock_guard lock(S().handlerMutex);
    return static_cast<bool>(S().uploadHandler);
}

void TavrixLog::SetNonFatalErrorHandler(NonFatalHandler handler) {
    EnsureStarted();
    std::lock_guard lock(S().handlerMutex);
    S().nonFatalHandler = std::move(handler);
}

void TavrixLog::SendLogs() {
    EnsureStarted();
    LogState& s = S();
    std::lock_guard lock(s.lifecycleMutex);
    UploadHandler handler;
    {
        std::lock_guard handlerLock(s.handlerMutex);
        handler = s.uploadHandler;
    }
    // Without an open file or a handler there is nothing to upload, and the writer is left
    // running.
    if (!s.fileLoggingActive || !s.fileOpen || !handler) return;
    // Stopping writes out the queued lines and closing flushes them, so the handler is given a
    // file that no longer changes. New lines wait in the queue meanwhile.
    StopLogThread();
    CloseFile();
    // The first step runs inside this call and may reach UploadRestart::Run, which locks
    // lifecycleMutex again; this is why the mutex is recursive. If no owner takes the routine,
    // dropping it restarts the writer.
    TavrixRoutineHost::StartRoutine(SendLogsRoutine(std::move(handler), s.filePath.string(), UploadRestart::Arm()));
}

void TavrixLog::Flush() {
    if (t_isWriterThread) return;
    LogState& s = S();
    std::lock_guard lock(s.lifecycleMutex);
    LogQueue* queue = s.queue.load();
    // While an upload has the writer stopped there is nobody to answer a marker, so the call
    // returns instead of hanging.
    if (!s.started || !s.threadAlive || queue == nullptr) return;
    auto marker = std::make_shared<Marker>();
    queue->Push(Entry{std::string(), marker});
    WakeWriter();
    // lifecycleMutex is still held, so no other thread can stop the writer before it reaches the
    // marker.
    marker->Wait();
}

void TavrixLog::RollCheckNowForTests() {
    if (t_isWriterThread) return;
    LogState& s = S();
    std::lock_guard lock(s.lifecycleMutex);
    LogQueue* queue = s.queue.load();
    if (!s.started || !s.threadAlive || queue == nullptr) return;
    auto marker = std::make_shared<Marker>();
    // Set before the push, as the writer may read it right afterwards.
    marker->rollCheck = true;
    queue->Push(Entry{std::string(), marker});
    WakeWriter();
    marker->Wait();
}

// The first call ends the writer and closes the file. Both quit handlers and the exit handler may
// call it, so later calls take the other branch and append what has been queued since.
void TavrixLog::Shutdown() {
    LogState& s = S();
    std::lock_guard lock(s.lifecycleMutex);
    if (!s.started) return;
    if (s.shutDown) {
        // Lines logged after the quit event (saving on the way out) still reach the file: the
        // exit handler writes them here, on the calling thread, with the writer gone.
        if (!s.fileLoggingActive || s.filePath.empty()) return;
        std::string ignored;
        if (!OpenFile(ignored)) return;
        WriteLogsToFile();
        CloseFile();
        return;
    }
    s.shutDown = true;
    // Removed first, so that engine messages no longer enter the queue while the writer finishes.
    engine::SetEngineLogSink(nullptr);
    StopLogThread();
    CloseFile();
}

fs::path TavrixLog::LogsDirectory() {
    EnsureStarted();
    return S().logsDirectory;
}

fs::path TavrixLog::CurrentFilePath() {
    EnsureStarted();
    LogState& s = S();
    // Gives an empty path while no file is open, as during an upload or after Shutdown.
    if (!s.fileOpen) return {};
    std::lock_guard lock(s.pathMutex);
    return s.publicPath;
}

std::string TavrixLog::FormatStackTrace() { return std::string(); }

void TavrixLog::SetPersistentDirForTests(const fs::path& dir) {
    std::lock_guard lock(S().lifecycleMutex);
    // Takes effect at the next Start, which derives the log folder from it.
    S().persistentDirOverride = dir;
}

void TavrixLog::ResetForTests() {
    LogState& s = S();
    std::lock_guard lock(s.lifecycleMutex);
    if (s.started) {
        engine::SetEngineLogSink(nullptr);
        StopLogThread();
        CloseFile();
    }
    // The writer is gone by now, but no other thread may be logging, since a producer could still
    // hold the old queue.
    delete s.queue.exchange(nullptr);
    s.started = false;
    s.shutDown = false;
    // Makes the next start search its folder again instead of going on with the old date and
    // number.
    s.fileLocatorInitialized = false;
    s.fileNumber = 1;
    s.fileSizeCheckCounter = 0;
    s.filePath.clear();
    std::lock_guard handlerLock(s.handlerMutex);
    // Both handlers are forgotten; the console sink and the directory override stay as they were
    // set.
    s.uploadHandler = nullptr;
    s.nonFatalHandler = nullptr;
}

void TavrixLog::SetWriterCadenceForTests(int sleepMilliseconds, uint16_t checkInterval) {
    S().sleepMilliseconds = sleepMilliseconds;
    S().checkInterval = checkInterval;
}

void TavrixLog::SetConsoleSinkForTests(ConsoleSink sink) {
    std::lock_guard lock(S().handlerMutex);
    // An empty sink sends console lines back to stderr.
    S().consoleSink = std::move(sink);
}
