// Named mutexes shaped like the Windows calls, over an advisory lock on a lock file: the
// first handle of a name takes the lock, and every later one (in this process or another)
// is told that the mutex already exists. The lock goes with the handle that holds it.
#pragma once

#include <string>

#include "platform/win32.h"

// Close with CloseHandle (platform/win32_file.h). GetLastError is ERROR_ALREADY_EXISTS when
// another handle of the name holds the mutex, ERROR_SUCCESS when this one does. Null (with
// the last error set) only when no lock file can be made.
HANDLE CreateMutexA(void* security, BOOL initialOwner, const char* name);

namespace platform {
// Where the lock files lie; empty: $XDG_RUNTIME_DIR, else /tmp.
void SetMutexFolder(const std::string& folder);
}  // namespace platform
