/*
 * Wraps a Win32 file handle and its path. Open and Create both pass through Prepare, which keeps
 * or replaces the path and drops any earlier handle, then take the handle from CreateFileA. Read
 * and Write succeed only for the full byte count, and Remaining bounds the lengths that ReadString
 * takes from the data. Close is the one member that throws; the destructor catches that and hands
 * it to the my_error reporting.
 */
#include "pro_common/code/TCommon/TFile.h"

#include <array>
#include <vector>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/my_error.h"

TFile::TFile(const std::string& path) : handle_(INVALID_HANDLE_VALUE), path_(path) {}

// A destructor must not let the exception from Close escape, so each kind is reported here and the
// object goes away regardless.
TFile::~TFile() {
    try {
        Close();
    } catch (const std::exception& e) {
        my_error::TransactionError(e);
    } catch (const char* text) {
        MessageBoxA(nullptr, text, "char* CatchHandler", MB_ICONERROR | MB_TOPMOST);
    } catch (...) {
        my_error::TransactionUnknownError();
    }
}

bool TFile::IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

void TFile::Prepare(DWORD access, const std::string& path) {
    // An empty path keeps the one given earlier, so a reopen, or the Create after a Close, reuses
    // it.
    if (!path.empty()) path_ = path;
    // A second open would otherwise lose the first handle for good.
    if (IsOpen()) {
        CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }
    // Opening to write clears the read-only mark, as the data tools expect; a file opened
    // only to be read is never touched, since the data may be installed read-only.
    if (access & GENERIC_WRITE) {
        const DWORD attributes = GetFileAttributesA(path_.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

bool TFile::Open(bool mustExist, DWORD access, const std::string& path) {
    Prepare(access, path);
    // Only a pure read lets other readers in; any write access, including read plus write, opens
    // the file unshared. A false mustExist uses OPEN_ALWAYS, which creates a missing file.
    const DWORD share = access == GENERIC_READ ? FILE_SHARE_READ : 0;
    handle_ = CreateFileA(path_.c_str(), access, share, nullptr, mustExist ? OPEN_EXISTING : OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    return IsOpen();
}

bool TFile::Create(bool newOnly, DWORD access, const std::string& path) {
    Prepare(access, path);
    // A true newOnly fails on an existing file; otherwise CREATE_ALWAYS empties it.
    handle_ = CreateFileA(path_.c_str(), access, 0, nullptr, newOnly ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                          nullptr);
    return IsOpen();
}

void TFile::Close() {
    if (!IsOpen()) return;
    // On failure the handle stays set, so IsOpen still reports true.
    if (!CloseHandle(handle_)) throw my_error(my_error::GetDefaultMessage(), "pro_common/code/TCommon/TFile", 115);
    handle_ = INVALID_HANDLE_VALUE;
}

bool TFile::Read(void* buffer, std::uint32_t count) {
    DWORD read = 0;
    // A short read at the end of the file counts as failure, even though ReadFile itself
    // succeeded.
    return ReadFile(handle_, buffer, count, &read, nullptr) && read == count;
}

bool TFile::Write(const void* buffer, std::uint32_t count) {
    DWORD written = 0;
    return WriteFile(handle_, buffer, count, &written, nullptr) && written == count;
}

std::uint32_t TFile::GetSize() { return GetFileSize(handle_, nullptr); }

bool TFile::Seek(std::int32_t distance, DWORD method) {
    return SetFilePointer(handle_, distance, nullptr, method) != INVALID_SET_FILE_POINTER;
}

bool TFile::SeekFromBegin(std::int32_t distance) { return Seek(distance, FILE_BEGIN); }
bool TFile::SeekFromCurrent(std::int32_t distance) { return Seek(distance, FILE_CURRENT); }

std::uint32_t TFile::Tell() {
    const DWORD pos = SetFilePointer(handle_, 0, nullptr, FILE_CURRENT);
    // A failed query reads as position 0.
    return pos == INVALID_SET_FILE_POINTER ? 0 : pos;
}

std::uint32_t TFile::Remaining() {
    if (!IsOpen()) return 0;
    const std::uint32_t size = GetSize();
    const std::uint32_t pos = Tell();
    // Example: a size of 100 with the position at 120 after a seek past the end gives 0, not a
    // wrapped count.
    return size > pos ? size - pos : 0;
}

bool TFile::ReadString(std::string& out) {
    std::uint32_t n = 0;
    // A count beyond the bytes left can only come from a damaged file: refuse it before
    // allocating anything.
    if (!Read(&n, 4) || n > Remaining()) {
        out.clear();
        return false;
    }
    std::vector<char> bytes(n);
    if (n && !Read(bytes.data(), n)) {
        out.clear();
        return false;
    }
    // The count n includes the terminating zero and the text stops at the first zero byte, so a
    // count of 3 with the bytes 'a', 'b', 0 gives "ab", and a count of 0 gives an empty string
    // with success.
    std::size_t len = 0;
    while (len < n && bytes[len] != 0) ++len;
    out.assign(bytes.data(), len);
    return true;
}

std::uint32_t Crc32(const void* data, std::int32_t length) {
    // The table is built once, on the first call: each entry is its index shifted right eight
    // times, with the polynomial xored in whenever a one bit drops out.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // A null pointer or a length of zero or less gives 0 rather than the checksum of empty data.
    if (length <= 0 || !data) return 0;
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::int32_t i = 0; i < length; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
