// The texts the game prints from a printf format: the rows and windows of the menus, the item
// presentation and the save slots, and the save files' names.
#pragma once

#include <cstdio>
#include <string>

// The whole text, however long: a save file's name holds its folder's whole path.
template <class... Args>
std::string Format(const char* format, Args... args) {
    const int n = std::snprintf(nullptr, 0, format, args...);
    if (n <= 0) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    std::snprintf(out.data(), out.size() + 1, format, args...);
    return out;
}
