// Tables from their sources: a record per line, its fields by the names the record type's
// field list (VisitFields) gives them. A field left out keeps the reader's own default; a
// list may be shorter than the record's (the rest keep their defaults); a field the record
// does not have is a fault.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tools/ContentSource.h"
#include "tools/GameTableWriter.h"

namespace kvtools {

namespace table_detail {

struct FieldNames {
    std::vector<std::string>& names;
    template <class T>
    bool operator()(const char* name, const T&) {
        names.push_back(name);
        return true;
    }
};

struct SourceFields {
    const SourceValue& record;
    template <class T>
    bool operator()(const char* name, T& field) {
        if (record.Has(name)) Read(record[name], field);
        return true;
    }
    template <class T, std::size_t N>
    bool operator()(const char* name, std::array<T, N>& fields) {
        if (!record.Has(name)) return true;
        const SourceValue list = record[name];
        if (!list.IsArray()) list.Fail("expected a list of up to " + std::to_string(N));
        if (list.Size() > N) list.Fail(std::to_string(list.Size()) + " values, the record holds " + std::to_string(N));
        for (std::size_t i = 0; i < list.Size(); ++i) Read(list.At(i), fields[i]);
        return true;
    }
    static void Read(const SourceValue& v, std::int32_t& out) {
        out = static_cast<std::int32_t>(
            v.Int(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }
    static void Read(const SourceValue& v, std::uint8_t& out) { out = static_cast<std::uint8_t>(v.Int(0, 255)); }
    static void Read(const SourceValue& v, float& out) { out = v.Float(); }
    static void Read(const SourceValue& v, std::string& out) { out = v.Sjis(); }
};

}  // namespace table_detail

// One record from its source.
template <class Record>
Record RecordFromSource(const SourceValue& source) {
    if (!source.IsObject()) source.Fail("expected a record: {\"field\": value, ...}");
    Record record{};
    std::vector<std::string> names;
    table_detail::FieldNames collect{names};
    Record::VisitFields(collect, record);
    source.AllowOnly(names);
    table_detail::SourceFields fields{source};
    Record::VisitFields(fields, record);
    return record;
}

// A table file image of a record type from its sources.
template <class Record>
std::vector<std::uint8_t> BuildRecordTable(const std::vector<SourceValue>& records, std::uint8_t headerFlag) {
    std::vector<Record> read;
    for (const auto& r : records) read.push_back(RecordFromSource<Record>(r));
    return RecordTableWriter(read, headerFlag).Build();
}

// A table layout: how the records of a table source become its file. A source names its
// layout on its first line ({"layout": "soundlist"}); without that line, the source's file
// name (item.jsonl: "item") is the layout.
struct TableLayout {
    const char* name;
    // layout: the first line's object (null when there is none), for layouts with settings.
    std::vector<std::uint8_t> (*build)(const std::vector<SourceValue>& records, const SourceValue* layout,
                                       std::uint8_t headerFlag);
};

struct TableLayoutRegistration {
    explicit TableLayoutRegistration(const TableLayout& layout);
};

const TableLayout* FindTableLayout(const std::string& name);
std::vector<std::string> TableLayoutNames();

template <class Record>
std::vector<std::uint8_t> BuildRecordLayout(const std::vector<SourceValue>& records, const SourceValue*,
                                            std::uint8_t headerFlag) {
    return BuildRecordTable<Record>(records, headerFlag);
}

// A whole table source (all its values, the layout line included) to the table file image.
std::vector<std::uint8_t> BuildTableFromSource(const SourceFile& source, const std::string& defaultLayout);

}  // namespace kvtools

namespace kvtools {

// A sound list (the sound caches' tables: id and name per row, names Shift-JIS).
std::vector<std::uint8_t> BuildSoundList(const std::vector<std::pair<std::uint32_t, std::string>>& rows);

}  // namespace kvtools
