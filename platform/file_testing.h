// A hook that lets crash-safety tests cut a file write short. Production code never sets it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win32.h"

namespace platform {

// The exit code of a process that a write fault ended.
constexpr int kKilledByFileFault = 86;

// Asked before every WriteFile with the file's path (as opened), the position of the write and
// its length; answers how many of the bytes reach the file. An answer below the length writes
// that many and then ends the process at once, without unwinding or closing anything, as a kill
// or a crash in the middle of the write would. Empty: nothing is cut.
using FileWriteFault = std::function<DWORD(const std::string& path, std::uint64_t position, DWORD count)>;
void SetFileWriteFault(FileWriteFault fault);

}  // namespace platform
