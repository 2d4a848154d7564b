// Carrying a save over from an earlier chapter of the series, whose installations stand beside
// this one: where their saves are, which of them qualify, and what a carried-over party gets.
#pragma once

#include <cstdint>
#include <string>

// The save folder of chapter 1-6 ("../KestrovanNN/save/"), or this game's own save folder for -1,
// for any other number and for a chapter whose folder does not exist.
std::string GetChapterSaveFolder(int chapter);
// True when the chapter is 1-6 and the save point is of that chapter. The save's flag bytes are
// taken but not consulted.
bool CanCarryOver(int chapter, std::int32_t savePoint, const std::uint8_t* flags = nullptr);
