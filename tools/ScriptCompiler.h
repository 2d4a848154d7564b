// The script compiler: our readable script source (UTF-8 text, syntax in ScriptSyntax.md) to
// script packages of token lines, and the disassembler back to that text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MainCode/Script/TScriptPackage.h"
#include "tools/JsonText.h"

namespace kvtools {

struct ScriptEntry {
    std::string name;  // Shift-JIS, as the package stores it
    std::vector<TScriptLine> lines;
};

// Compiles source text into entries. False with one "name:line: message" per fault found;
// entries are then incomplete.
bool CompileScriptSource(const std::string& source, const std::string& sourceName, std::vector<ScriptEntry>& entries,
                         std::vector<std::string>& errors);
// The tokens of one source line (no statement checks). False with a message.
bool LexScriptLine(const std::string& line, TScriptLine& out, std::string& error);

// The package file image: the pack index, then each entry's statement records.
std::vector<std::uint8_t> BuildScriptPackage(const std::vector<ScriptEntry>& entries);
std::vector<std::uint8_t> EncodeScriptLines(const std::vector<TScriptLine>& lines);
// Every entry of a package file, read by the game's own reader.
bool ReadScriptPackageFile(const std::string& path, std::vector<ScriptEntry>& entries, std::string& error);

// Source text of one line (tokens only) and of whole entries; compiling it gives the same
// tokens back.
std::string DisassembleScriptLine(const TScriptLine& line);
std::string DisassembleScript(const std::vector<ScriptEntry>& entries);

// JSON of a package: every entry (or only the first named entry when it is not empty) with
// its lines, each as source and as tokens (code and text).
bool DumpScriptPackage(const std::string& path, const std::string& entry, Json& out, std::string& error);
// JSON of one entry's lines, as in that dump.
Json ScriptLinesJson(const std::vector<TScriptLine>& lines);

}  // namespace kvtools
