// Events, waits and threads, shaped like the kernel calls the sound streams make, over the
// standard library. Event and thread handles are kernel handles: CloseHandle closes them.
#pragma once

#include <cstdint>

#include "platform/win32.h"

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
constexpr DWORD WAIT_TIMEOUT = 0x00000102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Events: a manual-reset event stays set until ResetEvent; an auto-reset one is cleared by
// the one wait it releases. Names are not supported (a named event is refused).
HANDLE CreateEventA(void* security, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Waits on events and threads (a thread is signalled once it has ended). With several
// handles and waitAll false, the result is WAIT_OBJECT_0 + the lowest signalled index.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL waitAll, DWORD milliseconds);

// Starts a thread running start(argument) at once (only initFlag 0); the handle is a kernel
// handle, 0 on failure. Security and stack size are ignored.
using ThreadStartRoutine = unsigned (*)(void* argument);
std::uintptr_t _beginthreadex(void* security, unsigned stackSize, ThreadStartRoutine start, void* argument,
                              unsigned initFlag, unsigned* threadId);
