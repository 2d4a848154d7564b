/*
 * Builds the error records carried by my_error and reports them through one set of settings held
 * in file-level globals. SetLogSettings fills those settings; TransactionError reads them to
 * decide whether to append to, restart or skip the log file and whether to show a message box.
 * Each reporting path catches its own failures and shows them in a message box instead of
 * throwing, so the Transaction operations can run inside catch blocks and destructors. LogOnly
 * works by clearing the show flag around a TransactionError call.
 */
#include "pro_common/code/TCommon/my_error.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"

namespace {

std::string g_defaultMessage = "エラー詳細を沿えて製作元へお問い合わせください。";
std::uint32_t g_maxLogSize = 512;
const char* g_logFileName = "ErrorLog.txt";
// 7 is kShow | kWrite | kAppend (1 + 2 + 4): by default the record is shown, written and appended.
std::uint32_t g_flags = 7;

constexpr UINT kBoxStyle = MB_ICONERROR | MB_TOPMOST;

// The name of a source file without drive, folders and extension.
std::string BaseName(const std::string& path) {
    // Example: "C:\src\TFile.cpp" gives "TFile"; a leading dot, as in ".cfg", is kept because the
    // dot must lie past position 0.
    std::size_t start = path.find_last_of("/\\:");
    start = start == std::string::npos ? 0 : start + 1;
    std::string name = path.substr(start);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

bool ModulePath(std::string& out) {
    char buffer[261];
    const DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    if (n == 0) return false;
    out = buffer;
    return true;
}

void ShowInternal(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, kBoxStyle); }

struct InternalError {
    const char* text;
};

}  // namespace

my_error::my_error(const std::string& message, const std::string& sourceFile, std::int32_t line) {
    try {
        std::string module;
        // A failure here shows its own box and leaves record_ empty, so what() then returns an
        // empty text; the constructor itself never lets an exception out.
        if (!ModulePath(module)) throw InternalError{"Failed my_error::my_error GetModuleFileName"};
        SYSTEMTIME t{};
        GetLocalTime(&t);
        char buffer[1024];
        // The date and time fields are printed without zero padding, so five past nine reads
        // "9:5".
        const int n = std::snprintf(buffer, sizeof buffer,
                                    "module : %s\r\nfile : %s\r\nline : %ld\r\ntime : %ld/%ld/%ld %ld:%ld:%ld\r\nerror : %s\r\n",
                                    module.c_str(), BaseName(sourceFile).c_str(), static_cast<long>(line),
                                    static_cast<long>(t.wYear), static_cast<long>(t.wMonth), static_cast<long>(t.wDay),
                                    static_cast<long>(t.wHour), static_cast<long>(t.wMinute),
                                    static_cast<long>(t.wSecond), message.c_str());
        if (n > 0) record_.assign(buffer);  // snprintf already cut it to 1023 characters
    } catch (const InternalError& e) {
        ShowInternal(e.text, "my_error::my_error Internal Error");
    } catch (...) {
        ShowInternal("Unknown Exception", "my_error::my_error Internal Error");
    }
}

my_error::~my_error() = default;

const char* my_error::what() const noexcept { return record_.c_str(); }

void my_error::SetLogSettings(const std::string& defaultMessage, std::uint32_t maxLogSize, const char* logFileName,
                              std::uint32_t flags) {
    g_defaultMessage = defaultMessage;
    g_maxLogSize = maxLogSize;
    // Only the pointer is stored, so the caller's name must stay alive as long as errors can be
    // logged.
    g_logFileName = logFileName;
    g_flags = flags;
}

const std::string& my_error::GetDefaultMessage() { return g_defaultMessage; }

void my_error::TransactionError(const std::exception& e) {
    const char* text = e.what();
    if (!text) text = "";
    try {
        if (g_flags & kWrite) {
            // A log that cannot be written is reported, and the record is still shown below.
            try {
                std::string module;
                if (!ModulePath(module)) throw InternalError{"Failed my_error::TransactionError GetModuleFileName"};
                const std::size_t slash = module.find_last_of("/\\");
                // The log lives beside the program: the program's folder plus the log name, or the
                // bare name when the module path has no slash.
                const std::string logPath = (slash == std::string::npos ? std::string() : module.substr(0, slash + 1)) + g_logFileName;
                TFile log;
                // Open without mustExist creates a missing log, and its write access clears a
                // read-only mark first.
                if (!log.Open(false, GENERIC_WRITE, logPath)) throw InternalError{"Failed  my_error::TransactionError LogFile Open"};
                if (g_flags & kAppend) {
                    log.Seek(0, FILE_END);
                    // A limit of 0 lets the log grow without bound. Above the limit, Create with
                    // no path reuses the log's path and CREATE_ALWAYS empties it, so the new
                    // record starts a fresh log.
                    if (g_maxLogSize != 0 && log.GetSize() > g_maxLogSize) {
                        log.Close();
                        if (!log.Create(false, GENERIC_WRITE)) throw InternalError{"Failed  my_error::TransactionError LogFile Create"};
                    }
                } else {
                    // Without appending the log holds this record alone, never the tail of an older one.
                    log.Close();
                    if (!log.Create(false, GENERIC_WRITE)) throw InternalError{"Failed  my_error::TransactionError LogFile Create"};
                }
                const std::size_t n = std::strlen(text);
                if (!log.Write(text, static_cast<std::uint32_t>(n))) throw InternalError{"Failed  my_error::TransactionError LogFile Write"};
                log.Close();
            } catch (const InternalError& ie) {
                // Only InternalError is caught here; any other exception, such as the my_error
                // that TFile::Close throws, reaches the outer handler, and the record is then not
                // shown.
                ShowInternal(ie.text, "TransactionError Internal Error");
            }
        }
        if (g_flags & kShow) MessageBoxA(nullptr, text, "TransactionError", kBoxStyle | MB_OK);
    } catch (...) {
        ShowInternal("Unknown Exception", "TransactionError Internal Error");
    }
}

void my_error::TransactionUnknownError() {
    char* buffer = nullptr;
    try {
        // The error code is read first, before any other call can replace it.
        const DWORD code = GetLastError();
        if (FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, &buffer, 0, nullptr) == 0 ||
            !buffer)
            throw InternalError{"Failed my_error::TransactionUnknownError FormatMessage"};
        TransactionError(my_error(buffer, "From TransactionUnkownError", 0));
    } catch (const InternalError& e) {
        ShowInternal(e.text, "TransactionUnkownError Internal Error");
    } catch (...) {
        ShowInternal("Unknown Exception", "TransactionUnkownError Internal Error");
    }
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, so it is freed with
    // LocalFree here on every path, including after a caught failure.
    if (buffer) LocalFree(buffer);
}

void my_error::LogOnly(const std::exception& e) {
    const std::uint32_t flags = g_flags;
    // TransactionError does not throw, so the saved flags are always restored afterwards. With
    // kWrite clear, this call does nothing.
    g_flags &= ~kShow;
    TransactionError(e);
    g_flags = flags;
}
