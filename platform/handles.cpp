/*
 * Keeps the set of live kernel objects behind handles: RegisterHandle adds one and returns it as
 * its handle, ObjectFromHandle turns a handle back into an object only while it is registered, and
 * CloseHandle removes and deletes it. One mutex guards the set.
 */
#include <mutex>
#include <set>

#include "platform/internal/handles.h"
#include "platform/win32_file.h"

namespace {
// Handles are used from the game thread and the sound decoder threads.
std::mutex g_lock;
std::set<platform::detail::KernelObject*> g_objects;
}  // namespace

namespace platform::detail {

KernelObject* ObjectFromHandle(HANDLE handle) {
    // Both null and INVALID_HANDLE_VALUE give null without taking the lock.
    if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
    auto* object = static_cast<KernelObject*>(handle);
    std::lock_guard<std::mutex> lock(g_lock);
    return g_objects.count(object) ? object : nullptr;
}

HANDLE RegisterHandle(KernelObject* object) {
    std::lock_guard<std::mutex> lock(g_lock);
    g_objects.insert(object);
    return object;
}

}  // namespace platform::detail

BOOL CloseHandle(HANDLE handle) {
    platform::detail::KernelObject* object = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto it = g_objects.find(static_cast<platform::detail::KernelObject*>(handle));
        if (handle == INVALID_HANDLE_VALUE || it == g_objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        object = *it;
        // Erasing under the lock makes a second CloseHandle of the same handle fail with
        // ERROR_INVALID_HANDLE; the delete then runs outside the lock.
        g_objects.erase(it);
    }
    delete object;
    return TRUE;
}
