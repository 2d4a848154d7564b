// Conversion of the game's Shift-JIS (code page 932) texts, done only where text meets the
// host: window titles, message boxes, glyph lookup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Whole text to UTF-8; bytes that do not decode become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);
// UTF-8 to Shift-JIS; characters without a code become '?'.
std::string Utf8ToSjis(std::string_view utf8);
// One character: its Unicode code point from one or two Shift-JIS bytes (0 when invalid).
std::uint32_t SjisCharToCodePoint(unsigned char lead, unsigned char trail = 0);
// Whether a byte starts a two-byte Shift-JIS character.
bool IsSjisLeadByte(unsigned char byte);

}  // namespace platform
