// Record fields of the game tables. Every field is scrambled on its own (the count of the byte
// rule restarts with each field), so a record is read one field at a time. A record type lists
// its fields once, in file order, through a VisitFields template; the same list drives the
// reader here, the writers of the tools and the dump tool.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "pro_common/code/TUtility/TTableFile.h"

// One 4-byte field (integers and floats) and a 1-byte field; false when the file cannot give
// the field. Strings are read by ReadTableString.
bool ReadTableInt(TFile& file, std::int32_t& out);
bool ReadTableFloat(TFile& file, float& out);
bool ReadTableByte(TFile& file, std::uint8_t& out);

// Reads each visited field from the file; stops at the first that fails.
struct TTableFieldReader {
    TFile& file;
    bool operator()(const char*, std::int32_t& v) { return ReadTableInt(file, v); }
    bool operator()(const char*, float& v) { return ReadTableFloat(file, v); }
    bool operator()(const char*, std::uint8_t& v) { return ReadTableByte(file, v); }
    bool operator()(const char*, std::string& v) { return ReadTableString(file, v); }
    template <class T, std::size_t N>
    bool operator()(const char* name, std::array<T, N>& values) {
        for (auto& v : values)
            if (!(*this)(name, v)) return false;
        return true;
    }
};

// Reads one record of a type with VisitFields; false at the first field that fails.
template <class Record>
bool ReadRecordFields(TFile& file, Record& record) {
    TTableFieldReader reader{file};
    return Record::VisitFields(reader, record);
}
