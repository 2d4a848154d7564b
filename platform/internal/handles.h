// Kernel objects behind HANDLE values (files, mutexes, events, threads): each platform module
// derives its own kind, CloseHandle deletes any of them.
#pragma once

#include "platform/win32.h"

namespace platform::detail {

struct KernelObject {
    virtual ~KernelObject() = default;
};

// The object behind a handle, or null for null, INVALID_HANDLE_VALUE and closed handles.
KernelObject* ObjectFromHandle(HANDLE handle);
HANDLE RegisterHandle(KernelObject* object);  // takes ownership

}  // namespace platform::detail
