// Script packages: a pack index whose entries each hold the token lines of one script. Every
// line is a list of tokens, a code and a text each; the texts are stored scrambled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TFile;

// Token codes.
enum : std::int32_t {
    kScriptWord = 1,         // RETURN, GOTO, IF, ... (upper case)
    kScriptDecimal = 2,      // read as "%d"
    kScriptHex = 3,          // read as "%x"
    kScriptString = 4,       // a text, for CALL arguments only
    kScriptOperator = 5,     // operators, "=", "(" and ")"
    kScriptSystemName = 6,   // "@@SendMsg" and its kin
    kScriptScriptName = 7,   // one leading character, then "pack/entry"
    kScriptUnused = 8,       // read like any token; no rule accepts it
    kScriptVarSecond = 9,    // the manager's second store
    kScriptVarFirst = 10,    // the manager's first store ("$_" lives there)
    kScriptVarLocal = 11,    // the program's own store ("$0", "$1", ... of a CALL)
    kScriptVarFirstAlt = 12, // as 10
    kScriptVarLocalAlt = 13, // as 11
    kScriptLabel = 14,
};

inline bool IsScriptVariableCode(std::int32_t code) { return code >= kScriptVarSecond && code <= kScriptVarLocalAlt; }

// One statement record: the tokens' texts and their codes, one each.
struct TScriptLine {
    std::vector<std::string> texts;
    std::vector<std::int32_t> codes;
};

class TScriptPackage {
public:
    // A stored text byte becomes NOT s rotated left by 3; the writer stores NOT t rotated right by 3.
    static std::uint8_t Unscramble(std::uint8_t stored) {
        const std::uint8_t v = static_cast<std::uint8_t>(~stored);
        return static_cast<std::uint8_t>((v << 3) | (v >> 5));
    }
    static std::uint8_t Scramble(std::uint8_t text) {
        return static_cast<std::uint8_t>(~static_cast<std::uint8_t>((text >> 3) | (text << 5)));
    }

    // Reads the statement records of the entry whose body starts at offset. False when a count
    // runs past the end of the file (nothing is allocated for counts the file cannot hold).
    // With end, also the offset just past the last record.
    static bool ReadLines(TFile& file, std::uint32_t offset, std::vector<TScriptLine>& lines,
                          std::uint32_t* end = nullptr);
    // Opens the package file, finds the entry (the first of that exact name) and reads its
    // lines. False with a short reason when the file, the entry or its records are missing.
    static bool ReadEntry(const std::string& filePath, const std::string& entry, std::vector<TScriptLine>& lines,
                          std::string& error);
};

// Number texts as the C conversions read them: optional spaces and sign, then digits (and for
// hexadecimal an optional "0x"), stopping at the first other character; the value wraps to
// 32 bits, and a text without digits reads 0.
std::int32_t ReadScriptDecimal(const std::string& text);
std::int32_t ReadScriptHex(const std::string& text);

// Faults met while loading scripts (a missing entry, a refused line) go here: to standard error
// unless a sink is set.
void ReportScriptFault(const std::string& line);
void SetScriptFaultSink(std::function<void(const std::string&)> sink);
