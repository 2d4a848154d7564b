// The private-profile (INI file) calls the game reads its settings with, over our own reader
// of the Windows INI rules:
// - lines are trimmed of spaces and tabs; empty lines and lines starting with ';' are skipped;
// - "[name]" starts a section (the name between '[' and the last ']', trimmed); a repeated
//   header starts another section of the same name, and both are listed;
// - "key=value" adds a key to the current section (key and value trimmed; a value enclosed in
//   matching single or double quotes loses them when read); lines before the first section
//   are ignored; a line without '=' lists as a key whose value is the caller's default;
// - section and key lookups ignore ASCII case (Shift-JIS double-byte characters compare
//   exactly); the first section of a name, and the first key of a name in it, answer.
// Paths are taken as the file layer takes them (backslashes, case-insensitive lookup),
// relative to the working folder.
#pragma once

#include "platform/win32.h"

// Every section name as a list of zero-terminated names ending in an empty one. Returns the
// characters written without the final zero; a list cut short by the buffer returns size - 2.
DWORD GetPrivateProfileSectionNamesA(char* buffer, DWORD size, const char* fileName);

// section null: the section names, as above. key null: the key names of the section as such a
// list (0 for a missing section or one without keys). Otherwise the value, or the default
// (trailing spaces removed) when the key is missing; a value cut short by the buffer returns
// size - 1.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                               DWORD size, const char* fileName);
