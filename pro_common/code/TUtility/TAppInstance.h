// Keeps a second copy of the program from running: a window of the same class and title, or
// the named mutex of the first copy, refuses it.
#pragma once

#include <string>

#include "platform/win32.h"

class TAppInstance {
public:
    TAppInstance(const std::string& mutexName, const std::string& windowTitle, const std::string& windowClass);
    virtual ~TAppInstance();

    TAppInstance(const TAppInstance&) = delete;
    TAppInstance& operator=(const TAppInstance&) = delete;

    // True when this is the only running copy.
    bool Acquire();

    HANDLE GetMutex() const { return mutex_; }

private:
    HANDLE mutex_ = nullptr;
    std::string mutexName_;
    std::string windowTitle_;
    std::string windowClass_;
};
