/*
 * Implements the checked reads. ReadBytes and ReadCount test each size against the bytes left
 * before reading. Every failure goes through Fail, which throws my_error with the file name
 * prefixed and the source and line given when the file was opened.
 */
#include "MainCode/Character/Subset/TMotionFile.h"

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/my_error.h"

TMotionFile::TMotionFile(const std::string& folder, const std::string& fileName, const char* source,
                         std::int32_t line)
    : fileName_(fileName), source_(source), line_(line) {
    if (!file_.Open(true, GENERIC_READ, folder + fileName)) throw my_error(fileName, source, line);
}

void TMotionFile::Fail(const std::string& what) const { throw my_error(fileName_ + ": " + what, source_, line_); }

void TMotionFile::ReadBytes(void* out, std::uint64_t n, const char* what) {
    if (n > file_.Remaining() || !file_.Read(out, static_cast<std::uint32_t>(n)))
        Fail(std::string("the file ends inside the ") + what);
}

std::uint32_t TMotionFile::ReadU32(const char* what) {
    std::uint32_t v = 0;
    ReadBytes(&v, 4, what);
    return v;
}

// The product is taken in 64 bits, so for example 100000 items of 28 bytes (2800000) is compared
// whole against Remaining.
std::uint32_t TMotionFile::ReadCount(std::uint64_t itemBytes, const char* what) {
    const std::uint32_t n = ReadU32(what);
    if (n * itemBytes > file_.Remaining())
        Fail(std::string(what) + " " + std::to_string(n) + " exceeds the " + std::to_string(file_.Remaining()) +
             " bytes left");
    return n;
}
