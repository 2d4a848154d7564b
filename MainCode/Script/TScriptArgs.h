// Reading the argument texts of a script object's command as the C conversions do. A missing
// argument reads as an empty text.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

// The argument at index, or "" when the call brought fewer.
const std::string& GetScriptArg(const std::deque<std::string>& args, std::size_t index);
// As atoi: a text without digits is 0; the value wraps to 32 bits.
std::int32_t ScriptArgInt(const std::deque<std::string>& args, std::size_t index);
// As "%u" and "%f": false, with out unchanged, when the text does not start with a number.
bool ScanScriptUnsigned(const std::string& text, std::uint32_t& out);
bool ScanScriptFloat(const std::string& text, float& out);
