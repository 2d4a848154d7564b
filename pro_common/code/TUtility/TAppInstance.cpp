#include "pro_common/code/TUtility/TAppInstance.h"

#include "platform/win32_file.h"
#include "platform/win32_mutex.h"

TAppInstance::TAppInstance(const std::string& mutexName, const std::string& windowTitle,
                           const std::string& windowClass)
    : mutexName_(mutexName), windowTitle_(windowTitle), windowClass_(windowClass) {}

TAppInstance::~TAppInstance() {
    // The mutex goes with its last handle, so a later copy may start.
    if (mutex_) CloseHandle(mutex_);
}

bool TAppInstance::Acquire() {
    if (FindWindowA(windowClass_.c_str(), windowTitle_.c_str())) return false;
    // The handle is kept even when the mutex already existed: it is closed with this object.
    mutex_ = CreateMutexA(nullptr, FALSE, mutexName_.c_str());
    // A creation that fails for any other reason lets the game start.
    return GetLastError() != ERROR_ALREADY_EXISTS;
}
