#include "MainCode/Script/TScriptPackage.h"

#include <cstdio>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"

bool TScriptPackage::ReadLines(TFile& file, std::uint32_t offset, std::vector<TScriptLine>& lines) {
    lines.clear();
    if (!file.SeekFromBegin(static_cast<std::int32_t>(offset))) return false;
    std::uint32_t count = 0;
    if (!file.Read(&count, 4)) return false;
    // Each record takes at least its 4-byte token count.
    if (count > file.Remaining() / 4) return false;
    lines.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t n = 0;
        if (!file.Read(&n, 4)) return false;
        // Each token takes at least its code and its text's byte count.
        if (n > file.Remaining() / 8) return false;
        TScriptLine line;
        line.codes.resize(n);
        if (n && !file.Read(line.codes.data(), n * 4)) return false;
        line.texts.reserve(n);
        std::string bytes;
        for (std::uint32_t t = 0; t < n; ++t) {
            std::uint32_t size = 0;
            if (!file.Read(&size, 4) || size > file.Remaining()) return false;
            bytes.resize(size);
            if (size && !file.Read(bytes.data(), size)) return false;
            std::string text;
            for (char c : bytes) {
                const std::uint8_t b = Unscramble(static_cast<std::uint8_t>(c));
                if (b == 0) break;
                text.push_back(static_cast<char>(b));
            }
            line.texts.push_back(std::move(text));
        }
        lines.push_back(std::move(line));
    }
    return true;
}

bool TScriptPackage::ReadEntry(const std::string& filePath, const std::string& entry, std::vector<TScriptLine>& lines,
                               std::string& error) {
    lines.clear();
    TFile file;
    if (!file.Open(true, GENERIC_READ, filePath)) {
        error = "cannot open " + filePath;
        return false;
    }
    std::uint32_t offset = 0;
    if (!FindPackEntry(file, entry, offset)) {
        error = "no entry " + entry + " in " + filePath;
        return false;
    }
    if (!ReadLines(file, offset, lines)) {
        lines.clear();
        error = "entry " + entry + " of " + filePath + " runs past the end of the file";
        return false;
    }
    return true;
}

namespace {

std::int32_t ReadNumber(const std::string& text, bool hex) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (hex && (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0)) i += 2;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        std::uint32_t digit;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') digit = static_cast<std::uint32_t>(c - 'A' + 10);
        else break;
        value = value * (hex ? 16u : 10u) + digit;
    }
    if (negative) value = 0u - value;
    return static_cast<std::int32_t>(value);
}

std::function<void(const std::string&)>& FaultSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}

}  // namespace

std::int32_t ReadScriptDecimal(const std::string& text) { return ReadNumber(text, false); }
std::int32_t ReadScriptHex(const std::string& text) { return ReadNumber(text, true); }

void ReportScriptFault(const std::string& line) {
    if (FaultSink())
        FaultSink()(line);
    else
        std::fprintf(stderr, "script: %s\n", line.c_str());
}

void SetScriptFaultSink(std::function<void(const std::string&)> sink) { FaultSink() = std::move(sink); }
