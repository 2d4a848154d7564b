/*
 * Reads the pieces of a table file. It reads scrambled fields byte by byte, builds 32-bit values
 * little-endian from four such bytes, reads length-counted strings, and reads the header, whose
 * numbers and names are plain or scrambled according to its flag byte. TTable::Load drives these
 * functions: it reads the header first, then each record through ReadTableRecord, which uses
 * ScrambledDword for plain 32-bit rows.
 */
#include "pro_common/code/TUtility/TTableFile.h"

#include "pro_common/code/TCommon/TDebugLog.h"

bool ReadScrambled(TFile& file, void* buffer, std::uint32_t length, std::uint8_t seed) {
    if (!file.Read(buffer, length)) return false;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    // The count restarts from the seed on each call, so byte i of a field uses (seed + i) & 7; for
    // example, seed 4 at byte 5 gives count 1.
    for (std::uint32_t i = 0; i < length; ++i) bytes[i] = UnscrambleByte(bytes[i], (seed + i) & 7);
    return true;
}

bool ScrambledDword::Read(TFile& file) {
    std::uint8_t b[4];
    if (!ReadScrambled(file, b, 4, 0)) return false;
    // Byte 0 is the lowest, so the stored order is little-endian whatever the host.
    value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
}

bool ReadTableString(TFile& file, std::string& out) {
    ScrambledDword count;
    // A count beyond what is left can only come from a damaged file: refuse it before
    // allocating anything.
    if (!count.Read(file) || count.value > file.Remaining()) return false;
    std::vector<char> bytes(count.value);
    // An empty string reads no body bytes, and out becomes empty.
    if (count.value && !ReadScrambled(file, bytes.data(), count.value, 4)) return false;
    std::size_t len = 0;
    while (len < bytes.size() && bytes[len] != 0) ++len;
    out.assign(bytes.data(), len);
    return true;
}

namespace {

bool ReadHeaderNumber(TFile& file, bool scrambled, std::uint32_t& value) {
    // A plain number is read raw, in the host's byte order.
    if (!scrambled) return file.Read(&value, 4);
    ScrambledDword d;
    if (!d.Read(file)) return false;
    value = d.value;
    return true;
}

}  // namespace

bool ReadTableHeader(TFile& file, TTableHeader& header) {
    if (!file.Read(&header.flag, 1)) return false;
    const bool scrambled = header.flag != 0;
    if (!ReadHeaderNumber(file, scrambled, header.rowCount)) return false;
    if (!ReadHeaderNumber(file, scrambled, header.columnCount)) return false;
    // Every column takes at least 8 bytes (a name's count and its type): a larger count can
    // only come from a damaged file.
    if (header.columnCount > file.Remaining() / 8) return false;
    // All names come before all types in the file, so the two loops run one after the other.
    for (std::uint32_t i = 0; i < header.columnCount; ++i) {
        std::string name;
        // Plain names use TFile's own string reader, and scrambled names use the counted form
        // above.
        if (!(scrambled ? ReadTableString(file, name) : file.ReadString(name))) return false;
        header.columnNames.push_back(std::move(name));
    }
    for (std::uint32_t i = 0; i < header.columnCount; ++i) {
        std::uint32_t type = 0;
        if (!ReadHeaderNumber(file, scrambled, type)) return false;
        header.columnTypes.push_back(type);
    }
    return true;
}

void NoteDamagedTable(const std::string& what, const std::string& path, std::size_t read, std::uint32_t stated) {
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    DebugLog(what + " not read whole: " + path + " (" + std::to_string(read) + " of " + std::to_string(stated) +
             " records)");
}
