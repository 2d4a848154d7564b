// File handles over POSIX descriptors.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_testing.h"
#include "platform/internal/handles.h"
#include "platform/win32_file.h"

namespace {

// The kernel object behind a file HANDLE; the descriptor is closed when the object is destroyed,
// and path is kept as resolved for the write fault hook.
struct FileObject : platform::detail::KernelObject {
    int fd = -1;
    std::string path;
    ~FileObject() override {
        if (fd >= 0) ::close(fd);
    }
};

// Any errno not listed becomes ERROR_INVALID_PARAMETER; opening a folder for writing (EISDIR)
// reads as access denied.
void SetErrorFromErrno(int e) {
    switch (e) {
        case ENOENT: SetLastError(ERROR_FILE_NOT_FOUND); break;
        case ENOTDIR: SetLastError(ERROR_PATH_NOT_FOUND); break;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS: SetLastError(ERROR_ACCESS_DENIED); break;
        case EEXIST: SetLastError(ERROR_FILE_EXISTS); break;
        case ENOMEM: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
        case EBADF: SetLastError(ERROR_INVALID_HANDLE); break;
        default: SetLastError(ERROR_INVALID_PARAMETER); break;
    }
}

// A function-local static, so the hook exists however early the first file call comes; an empty
// hook leaves writes unlimited.
platform::FileWriteFault& WriteFault() {
    static platform::FileWriteFault fault;
    return fault;
}

// dynamic_cast turns an object of another kind into null, so callers treat it like a bad handle.
FileObject* FileFrom(HANDLE h) { return dynamic_cast<FileObject*>(platform::detail::ObjectFromHandle(h)); }

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& p) {
    struct stat st{};
    return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

namespace platform {

std::string ResolvePath(const char* raw) {
    std::string path = raw ? raw : "";
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.empty() || Exists(path)) return path;
    // Walk the components, fixing the case of each that does not exist as written.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Empty components are kept: "/a" gives "" and "a", and a trailing slash gives a last empty
    // part, so joining with '/' rebuilds those slashes.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        const std::string prefix = i == 0 ? std::string() : out + '/';
        std::string chosen = part;
        if (!part.empty() && part != "." && part != ".." && !Exists(prefix + part)) {
            // Only a missing real name is searched; the first one is looked up in the working
            // folder, and an empty out (after a leading slash) means the root.
            const std::string folder = i == 0 ? "." : (out.empty() ? "/" : out);
            if (DIR* d = ::opendir(folder.c_str())) {
                while (dirent* e = ::readdir(d)) {
                    // The first entry readdir yields that matches wins; with no match, or a folder
                    // that cannot be opened, the part stays as given. ".\Data\save.dat" with
                    // folder "data" holding "SAVE.DAT" becomes "./data/SAVE.DAT".
                    if (::strcasecmp(e->d_name, part.c_str()) == 0) {
                        chosen = e->d_name;
                        break;
                    }
                }
                ::closedir(d);
            }
        }
        out = prefix + chosen;
    }
    return out;
}

}  // namespace platform

// Share mode, security, attributes and template are ignored; access with neither read nor write
// opens read-only, and new files get 0644 narrowed by the umask.
HANDLE CreateFileA(const char* path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const std::string p = platform::ResolvePath(path);
    int flags = 0;
    const bool rd = (access & GENERIC_READ) != 0;
    const bool wr = (access & GENERIC_WRITE) != 0;
    flags = rd && wr ? O_RDWR : (wr ? O_WRONLY : O_RDONLY);
    switch (disposition) {
        case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: flags |= O_CREAT; break;
        case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    const int fd = ::open(p.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st{};
    // A read-only open of a folder succeeds, so folders are turned away here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto* f = new FileObject;
    f->fd = fd;
    f->path = p;
    SetLastError(ERROR_SUCCESS);
    return platform::detail::RegisterHandle(f);
}

BOOL ReadFile(HANDLE h, void* buffer, DWORD count, DWORD* read, void*) {
    if (read) *read = 0;
    FileObject* f = FileFrom(h);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    auto* out = static_cast<char*>(buffer);
    // read may return fewer bytes than asked, hence the loop; EINTR retries, and on another error
    // *read still counts the bytes already stored.
    while (total < count) {
        const ssize_t n = ::read(f->fd, out + total, count - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetErrorFromErrno(errno);
            if (read) *read = total;
            return FALSE;
        }
        if (n == 0) break;  // end of file: success with fewer bytes
        total += static_cast<DWORD>(n);
    }
    if (read) *read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE h, const void* buffer, DWORD count, DWORD* written, void*) {
    if (written) *written = 0;
    FileObject* f = FileFrom(h);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD limit = count;
    // The hook gets the resolved path, the current offset (0 if unreadable) and count, and returns
    // how many bytes may land: count 100 with answer 40 writes 40 bytes, then the process ends.
    if (WriteFault()) {
        const off_t at = ::lseek(f->fd, 0, SEEK_CUR);
        limit = std::min(count, WriteFault()(f->path, at < 0 ? 0 : static_cast<std::uint64_t>(at), count));
    }
    DWORD total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < limit) {
        const ssize_t n = ::write(f->fd, in + total, limit - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            SetErrorFromErrno(errno);
            if (written) *written = total;
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    // _exit ends at once without flushing stdio or running exit handlers, leaving exactly the
    // allowed prefix in the file.
    if (limit < count) ::_exit(platform::kKilledByFileFault);
    if (written) *written = total;
    return TRUE;
}

void platform::SetFileWriteFault(FileWriteFault fault) { WriteFault() = std::move(fault); }

DWORD SetFilePointer(HANDLE h, LONG distance, LONG* high, DWORD method) {
    FileObject* f = FileFrom(h);
    if (!f) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    off_t dist = distance;
    // With high, the distance is the 64-bit value high:low, so *high = 1 and distance = 0 give
    // 4294967296; without it the LONG is sign-extended, so -10 moves back ten bytes.
    if (high) dist = static_cast<off_t>((static_cast<std::uint64_t>(static_cast<DWORD>(*high)) << 32) | static_cast<DWORD>(distance));
    const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t pos = ::lseek(f->fd, dist, whence);
    if (pos < 0) {
        SetErrorFromErrno(errno == EINVAL ? EINVAL : errno);
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // Setting ERROR_SUCCESS lets a caller tell a real position whose low bits are 0xFFFFFFFF from
    // INVALID_SET_FILE_POINTER.
    if (high) *high = static_cast<LONG>(static_cast<std::uint64_t>(pos) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(pos);
}

DWORD GetFileSize(HANDLE h, DWORD* high) {
    FileObject* f = FileFrom(h);
    struct stat st{};
    if (!f || ::fstat(f->fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    // Only the low 32 bits are returned: a 4294967297-byte file gives 1 with *high = 1.
    if (high) *high = static_cast<DWORD>(static_cast<std::uint64_t>(st.st_size) >> 32);
    return static_cast<DWORD>(st.st_size);
}

DWORD GetFileAttributesA(const char* path) {
    const std::string p = platform::ResolvePath(path);
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0) {
        SetErrorFromErrno(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD a = 0;
    if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit decides read-only; NORMAL is reported only when no other bit is
    // set, so a writable folder gives 0x10 alone.
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    return a ? a : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributesA(const char* path, DWORD attributes) {
    const std::string p = platform::ResolvePath(path);
    struct stat st{};
    if (::stat(p.c_str(), &st) != 0) {
        SetErrorFromErrno(errno);
        return FALSE;
    }
    mode_t mode = st.st_mode & 07777;
    // Read-only clears all three write bits, clearing it restores only the owner's, so 0664
    // becomes 0444 and then 0644; chmod runs only on a change.
    if (attributes & FILE_ATTRIBUTE_READONLY) mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && ::chmod(p.c_str(), mode) != 0) {
        SetErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL CreateDirectoryA(const char* path, void*) {
    const std::string p = platform::ResolvePath(path);
    if (::mkdir(p.c_str(), 0755) != 0) {
        // Any failure other than an existing entry is reported as a missing path.
        SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(const char* path) {
    const std::string p = platform::ResolvePath(path);
    if (::unlink(p.c_str()) != 0) {
        SetErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileExA(const char* from, const char* to, DWORD flags) {
    const std::string source = platform::ResolvePath(from);
    const std::string target = platform::ResolvePath(to);
    struct stat st{};
    // Without MOVEFILE_REPLACE_EXISTING an existing target fails the call; with it, rename
    // replaces the target in one step.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::stat(target.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    const auto syncPath = [](const std::string& path, int mode) {
        const int fd = ::open(path.c_str(), mode);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    };
    // Syncing the source first puts its data on disk before the rename; a source that cannot be
    // opened is simply not synced.
    if (flags & MOVEFILE_WRITE_THROUGH) syncPath(source, O_RDONLY);
    if (::rename(source.c_str(), target.c_str()) != 0) {
        SetErrorFromErrno(errno);
        return FALSE;
    }
    if (flags & MOVEFILE_WRITE_THROUGH) {
        const std::size_t slash = target.find_last_of('/');
        // Syncing the target's folder makes the new name durable: "saves/a.dat" syncs "saves/", a
        // bare name syncs ".".
        syncPath(slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1), O_RDONLY | O_DIRECTORY);
    }
    return TRUE;
}
