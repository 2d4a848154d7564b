// The game tables with records of their own layout as JSON: the header, then each record as
// an object of its fields by name, in file order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/Json.h"
#include "tools/TableDump.h"

namespace kvtools {

namespace table_detail {

struct JsonFields {
    Json& out;
    bool operator()(const char* name, const std::int32_t& v) { return Value(out.Key(name), v); }
    bool operator()(const char* name, const float& v) { return Value(out.Key(name), v); }
    bool operator()(const char* name, const std::uint8_t& v) { return Value(out.Key(name), v); }
    bool operator()(const char* name, const std::string& v) { return Value(out.Key(name), v); }
    template <class T, std::size_t N>
    bool operator()(const char* name, const std::array<T, N>& values) {
        out.Key(name).BeginArray();
        for (const auto& v : values) Value(out, v);
        out.EndArray();
        return true;
    }
    static bool Value(Json& json, std::int32_t v) { return json.Int(v), true; }
    static bool Value(Json& json, float v) { return json.Number(v), true; }
    static bool Value(Json& json, std::uint8_t v) { return json.UInt(v), true; }
    static bool Value(Json& json, const std::string& v) { return json.SjisString(v), true; }
};

}  // namespace table_detail

template <class Record>
void WriteRecordJson(Json& json, const Record& record) {
    json.BeginObject();
    table_detail::JsonFields fields{json};
    Record::VisitFields(fields, record);
    json.EndObject();
}

template <class Record>
bool DumpRecordTable(const std::string& path, Json& out, std::string& error) {
    return DumpTable<TTable<Record>>(path, out, error, WriteRecordJson<Record>);
}

}  // namespace kvtools
