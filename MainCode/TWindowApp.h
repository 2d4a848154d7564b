// An application whose window is created from stored creation values.
#pragma once

#include <string>

#include "MainCode/TApplication.h"

// Keeps the eleven creation values given at construction, unchanged, until Create passes them to
// CreateWindowExA with the object itself as creation parameter; they are protected so derived
// windows can read them.
class TWindowApp : public TApplication {
public:
    TWindowApp(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x, int y,
               int width, int height, HWND parent, HMENU menu, HINSTANCE instance);

    void Create() override;

protected:
    HINSTANCE instance_;
    HMENU menu_;
    HWND parent_;
    int height_;
    int width_;
    int y_;
    int x_;
    DWORD style_;
    DWORD exStyle_;
    std::string className_;
    std::string title_;
};
