// The checked reading shared by the per-model motion files (event patterns and weapon poses):
// every count and length read from the file is held against the bytes left in it, so that a
// damaged file is reported with its name instead of being read past its end.
#pragma once

#include <cstdint>
#include <string>

#include "pro_common/code/TCommon/TFile.h"

class TMotionFile {
public:
    // Opens folder + fileName for reading; a missing file throws my_error with fileName alone
    // as the message and the given source and line.
    TMotionFile(const std::string& folder, const std::string& fileName, const char* source, std::int32_t line);

    std::uint32_t ReadU32(const char* what);
    void ReadBytes(void* out, std::uint64_t n, const char* what);
    // A count of items of itemBytes each that must fit in what is left of the file.
    std::uint32_t ReadCount(std::uint64_t itemBytes, const char* what);

    [[noreturn]] void Fail(const std::string& what) const;

private:
    TFile file_;
    std::string fileName_;
    const char* source_;
    std::int32_t line_;
};
