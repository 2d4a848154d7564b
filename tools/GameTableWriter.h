// Writes the game's tables whose records have layouts of their own (items, skills, save points,
// hero definitions, accessories, item meanings, weapons, enemies): one column per value, then
// every record field by field, each field scrambled on its own. The record type's field list
// (VisitFields) decides the order, so the writer always matches the reader.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/TableWriter.h"

namespace kvtools {

// Column types that our writer gives each kind of value; the reader keeps them uninterpreted.
constexpr std::uint32_t kColumnByte = 1;
constexpr std::uint32_t kColumnInt = 4;
constexpr std::uint32_t kColumnFloat = 5;
constexpr std::uint32_t kColumnString = 8;

namespace table_detail {

struct ColumnVisitor {
    TableWriter& out;
    bool operator()(const char* name, const std::int32_t&) { return Add(name, kColumnInt); }
    bool operator()(const char* name, const float&) { return Add(name, kColumnFloat); }
    bool operator()(const char* name, const std::uint8_t&) { return Add(name, kColumnByte); }
    bool operator()(const char* name, const std::string&) { return Add(name, kColumnString); }
    template <class T, std::size_t N>
    bool operator()(const char* name, const std::array<T, N>& values) {
        for (std::size_t i = 0; i < N; ++i) (*this)((std::string(name) + std::to_string(i)).c_str(), values[i]);
        return true;
    }
    bool Add(const char* name, std::uint32_t type) {
        out.Column(name, type);
        return true;
    }
};

struct FieldVisitor {
    TableWriter& out;
    bool operator()(const char*, const std::int32_t& v) { return out.I32(v), true; }
    bool operator()(const char*, const float& v) { return out.F32(v), true; }
    bool operator()(const char*, const std::uint8_t& v) { return out.U8(v), true; }
    bool operator()(const char*, const std::string& v) { return out.String(v), true; }
    template <class T, std::size_t N>
    bool operator()(const char* name, const std::array<T, N>& values) {
        for (const auto& v : values) (*this)(name, v);
        return true;
    }
};

}  // namespace table_detail

// A table writer holding the columns of the record type and the given records.
template <class Record>
TableWriter RecordTableWriter(const std::vector<Record>& records, std::uint8_t headerFlag = 1) {
    TableWriter writer(headerFlag);
    table_detail::ColumnVisitor columns{writer};
    const Record model{};
    Record::VisitFields(columns, model);
    table_detail::FieldVisitor fields{writer};
    for (const Record& r : records) {
        Record::VisitFields(fields, r);
        writer.EndRecord();
    }
    return writer;
}

template <class Record>
bool WriteRecordTable(const std::string& path, const std::vector<Record>& records, std::uint8_t headerFlag = 1) {
    return RecordTableWriter(records, headerFlag).Write(path);
}

}  // namespace kvtools
