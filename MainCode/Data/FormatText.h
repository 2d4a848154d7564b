// The texts the menus and the item presentation print into their rows and windows.
#pragma once

#include <cstdio>
#include <string>

// A text of at most 255 bytes from a printf format.
template <class... Args>
std::string Format(const char* format, Args... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}
