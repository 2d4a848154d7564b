// The directory at the head of every pack file (textures, sounds, map packs, script
// packages): a 32-bit entry count, then per entry an engine file string (the name) and the
// 32-bit absolute offset of its data. An item is named "pack/entry", split at the first slash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TFile;

struct TPackEntry {
    std::string name;
    std::uint32_t offset = 0;
};

// Splits a full name at its first slash: the pack part is what stands before the slash, the
// entry part what follows it. A name without a slash, or with the slash first (no pack),
// gives two empty parts.
void SplitPackName(const std::string& fullName, std::string& pack, std::string& entry);

// Reads the whole index from the start of an open pack file. False when the file is too short
// for the counts it states (a damaged file never causes a huge allocation).
bool ReadPackIndex(TFile& file, std::vector<TPackEntry>& entries);

// Scans the index from the start of the file for the first entry named exactly entryName.
// True with its offset; false when it is missing or the index is damaged. An offset past the
// end of the file counts as missing.
bool FindPackEntry(TFile& file, const std::string& entryName, std::uint32_t& offset);
