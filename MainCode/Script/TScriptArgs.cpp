/*
 * Turns a command's argument texts into numbers; a missing argument is read as an empty text.
 */
#include "MainCode/Script/TScriptArgs.h"

#include <cstdlib>

#include "MainCode/Script/TScriptPackage.h"

const std::string& GetScriptArg(const std::deque<std::string>& args, std::size_t index) {
    static const std::string empty;
    return index < args.size() ? args[index] : empty;
}

std::int32_t ScriptArgInt(const std::deque<std::string>& args, std::size_t index) {
    return ReadScriptDecimal(GetScriptArg(args, index));
}

bool ScanScriptUnsigned(const std::string& text, std::uint32_t& out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    // A negative text wraps, as the conversion gives it.
    out = static_cast<std::uint32_t>(ReadScriptDecimal(text));
    return true;
}

bool ScanScriptFloat(const std::string& text, float& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // strtof converted nothing, for example on an empty text.
    if (end == begin) return false;
    out = value;
    return true;
}
