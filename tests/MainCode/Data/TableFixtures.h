// Helpers of the game-table tests: records as comparable text, and tables written into a
// scratch folder by our writer.
#pragma once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "tools/GameTableWriter.h"

namespace kvtest {

// "name=value;" for every field of a record, in file order.
struct FieldText {
    std::ostringstream out;
    template <class T>
    bool operator()(const char* name, const T& v) {
        out << name << '=' << Value(v) << ';';
        return true;
    }
    template <class T, std::size_t N>
    bool operator()(const char* name, const std::array<T, N>& values) {
        out << name << "=[";
        for (const auto& v : values) out << Value(v) << ',';
        out << "];";
        return true;
    }
    static std::string Value(const std::string& v) { return '"' + v + '"'; }
    static std::string Value(std::uint8_t v) { return std::to_string(v); }
    static std::string Value(std::int32_t v) { return std::to_string(v); }
    static std::string Value(float v) { return std::to_string(v); }
};

template <class Record>
std::string Fields(const Record& r) {
    FieldText text;
    Record::VisitFields(text, r);
    return text.out.str();
}

// Writes records as a table file; the bytes are returned for tests that damage them.
template <class Record>
std::vector<std::uint8_t> WriteTable(const std::string& path, const std::vector<Record>& records, std::uint8_t flag = 1) {
    const auto bytes = kvtools::RecordTableWriter(records, flag).Build();
    WriteBytes(path, bytes);
    return bytes;
}

}  // namespace kvtest
