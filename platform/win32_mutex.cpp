#include "platform/win32_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/internal/handles.h"

namespace {

std::string g_folder;

struct MutexObject : platform::detail::KernelObject {
    int fd = -1;
    ~MutexObject() override {
        // Closing the descriptor drops its lock.
        if (fd >= 0) close(fd);
    }
};

std::string LockPath(const char* name) {
    std::string folder = g_folder;
    if (folder.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        folder = runtime && *runtime ? runtime : "/tmp";
    }
    // Names may carry a namespace ("Local\...") and any bytes: keep them to one file name.
    std::string file;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        file += (c == '/' || c == '\\' || c < 0x20) ? '_' : static_cast<char>(c);
    }
    return folder + "/kv-mutex-" + file + ".lock";
}

}  // namespace

namespace platform {
void SetMutexFolder(const std::string& folder) { g_folder = folder; }
}  // namespace platform

HANDLE CreateMutexA(void*, BOOL, const char* name) {
    auto* mutex = new MutexObject;
    if (!name || !*name) {
        // An unnamed mutex is never shared.
        SetLastError(ERROR_SUCCESS);
        return platform::detail::RegisterHandle(mutex);
    }
    mutex->fd = open(LockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (mutex->fd < 0) {
        delete mutex;
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // Locks of separate opens exclude each other also within one process, as the names do.
    const bool first = flock(mutex->fd, LOCK_EX | LOCK_NB) == 0;
    HANDLE handle = platform::detail::RegisterHandle(mutex);
    SetLastError(first ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS);
    return handle;
}
