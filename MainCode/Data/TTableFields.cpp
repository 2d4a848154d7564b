/*
 * Reads single table fields, each through its own ReadScrambled call; four-byte values are copied
 * bit for bit into the integer or float.
 */
#include "MainCode/Data/TTableFields.h"

#include <cstring>

bool ReadTableInt(TFile& file, std::int32_t& out) {
    std::uint8_t bytes[4];
    if (!ReadScrambled(file, bytes, 4, 0)) return false;
    std::memcpy(&out, bytes, 4);
    return true;
}

bool ReadTableFloat(TFile& file, float& out) {
    std::uint8_t bytes[4];
    if (!ReadScrambled(file, bytes, 4, 0)) return false;
    std::memcpy(&out, bytes, 4);
    return true;
}

bool ReadTableByte(TFile& file, std::uint8_t& out) { return ReadScrambled(file, &out, 1, 0); }
