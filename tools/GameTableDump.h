// The game tables with records of their own layout as JSON: the header, then each record as
// an object of its fields by name, in file order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/JsonText.h"
#include "tools/TableDump.h"

namespace kvtools {

namespace table_detail {

struct JsonFields {
    Json& out;
    template <class T>
    bool operator()(const char* name, const T& v) {
        out[name] = Value(v);
        return true;
    }
    template <class T, std::size_t N>
    bool operator()(const char* name, const std::array<T, N>& values) {
        Json& list = out[name] = Json::array();
        for (const auto& v : values) list.push_back(Value(v));
        return true;
    }
    static Json Value(std::int32_t v) { return v; }
    static Json Value(float v) { return Number(v); }
    static Json Value(std::uint8_t v) { return v; }
    static Json Value(const std::string& v) { return SjisText(v); }
};

}  // namespace table_detail

template <class Record>
Json RecordJson(const Record& record) {
    Json json = Json::object();
    table_detail::JsonFields fields{json};
    Record::VisitFields(fields, record);
    return json;
}

template <class Record>
bool DumpRecordTable(const std::string& path, Json& out, std::string& error) {
    return DumpTable<TTable<Record>>(path, out, error, RecordJson<Record>);
}

}  // namespace kvtools
