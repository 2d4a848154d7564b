// Table files (.tbl): a header that names and types the columns, then one record per row.
// Bytes are scrambled field by field: within a field, the byte at position i is stored
// inverted and rotated left by (seed + i) mod 8, the seed being 0 for a field of its own.
// The header is scrambled only when its flag byte is set; record fields always are.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"

// The value byte of a stored byte at the given count.
inline std::uint8_t UnscrambleByte(std::uint8_t stored, unsigned count) {
    const unsigned v = static_cast<std::uint8_t>(~stored);
    count &= 7;
    return static_cast<std::uint8_t>((v >> count) | (v << ((8 - count) & 7)));
}

// Reads length bytes as one field whose first byte has the count seed. A failed read leaves
// the buffer as read, unconverted.
bool ReadScrambled(TFile& file, void* buffer, std::uint32_t length, std::uint8_t seed);

// One 32-bit value read as a 4-byte field.
struct ScrambledDword {
    std::uint32_t value = 0;
    void Clear() { value = 0; }
    bool Read(TFile& file);
};

// A string field: a 4-byte count field, then count bytes continuing with the seed 4; the text
// ends at the first zero within them. A count beyond the bytes left in the file fails.
bool ReadTableString(TFile& file, std::string& out);

// The header every table file begins with. Reading appends to the name and type lists.
struct TTableHeader {
    std::uint8_t flag = 0;  // 0: header plain; anything else: header scrambled
    std::uint32_t rowCount = 0;
    std::uint32_t columnCount = 0;
    std::vector<std::string> columnNames;
    std::vector<std::uint32_t> columnTypes;
};
bool ReadTableHeader(TFile& file, TTableHeader& header);

// How a record is read: a 32-bit value is one field; any other record type reads itself with
// its own Read(TFile&), field by field, in file order.
inline bool ReadTableRecord(TFile& file, std::uint32_t& record) {
    ScrambledDword d;
    d.Clear();
    if (!d.Read(file)) return false;
    record = d.value;
    return true;
}
template <class Record>
bool ReadTableRecord(TFile& file, Record& record) {
    return record.Read(file);
}

// Notes in the debug log that a table file which exists could not be read whole (read of
// stated records); a missing file is not noted: callers treat it as an empty table.
void NoteDamagedTable(const std::string& what, const std::string& path, std::size_t read, std::uint32_t stated);

// A table of one record type: the header, then row-count records.
template <class Record>
class TTable {
public:
    explicit TTable(const std::string& path = std::string()) : path_(path) {}
    virtual ~TTable() = default;

    // Reads the whole file; an empty path reuses the stored one. Appends without emptying
    // first; after a failure what was read up to it stays.
    virtual bool Load(const std::string& path);
    // Counts 0, lists emptied; path and flag kept.
    virtual void Clear();
    // No bounds check.
    virtual Record* GetRecord(int index) { return &records_[index]; }
    virtual std::vector<Record> CopyAll() const { return records_; }

    const std::string& GetPath() const { return path_; }
    const TTableHeader& GetHeader() const { return header_; }
    std::size_t GetRecordCount() const { return records_.size(); }

protected:
    std::string path_;
    TTableHeader header_;
    std::vector<Record> records_;
};

// The generic table: one 32-bit value per row (id lists such as the sound sets).
class TTableFile : public TTable<std::uint32_t> {
public:
    explicit TTableFile(const std::string& path = std::string()) : TTable(path) {}
    std::vector<std::uint32_t> GetRecords() const { return CopyAll(); }
};

template <class Record>
bool TTable<Record>::Load(const std::string& path) {
    if (!path.empty()) path_ = path;
    TFile file;
    // Read-only: the tables may be installed so, and reading must not change them.
    if (!file.Open(true, GENERIC_READ, path_)) return false;
    if (!ReadTableHeader(file, header_)) return false;
    // The stated row count never sizes anything: rows are appended as they are read, and the
    // first short read ends the load.
    for (std::uint32_t row = 0; row < header_.rowCount; ++row) {
        Record record{};
        if (!ReadTableRecord(file, record)) return false;
        records_.push_back(std::move(record));
    }
    file.Close();
    return true;
}

template <class Record>
void TTable<Record>::Clear() {
    header_.rowCount = 0;
    header_.columnCount = 0;
    header_.columnNames.clear();
    header_.columnTypes.clear();
    records_.clear();
}
