// Writes table files (.tbl), the inverse of the table reader: the header, plain or scrambled,
// with its columns, then the records, every record field scrambled as a field of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/BinaryWriter.h"

namespace kvtools {

// The stored byte of a value byte at the given count: rotated left by it, then inverted.
std::uint8_t ScrambleByte(std::uint8_t value, unsigned count);
// Appends n bytes as one scrambled field whose first byte has the count seed.
void ScrambledField(BinaryWriter& out, const void* data, std::size_t n, unsigned seed = 0);
// A string field: its count (length + 1) as a field, then the text and a zero continuing
// with the seed 4.
void ScrambledString(BinaryWriter& out, const std::string& text);

class TableWriter {
public:
    // flag 0 keeps the header plain; any other value scrambles it.
    explicit TableWriter(std::uint8_t headerFlag = 1) : flag_(headerFlag) {}

    TableWriter& Column(const std::string& name, std::uint32_t type);

    // Fields of the record being written, in file order.
    TableWriter& U8(std::uint8_t v);
    TableWriter& U32(std::uint32_t v);
    TableWriter& I32(std::int32_t v);
    TableWriter& F32(float v);
    TableWriter& String(const std::string& text);
    TableWriter& Field(const void* data, std::size_t n);
    // Bytes stored as they are, for tables whose rows are not scrambled.
    TableWriter& Raw(const void* data, std::size_t n);
    // Ends the record: the row count is the number of records ended.
    TableWriter& EndRecord();
    // A whole record of one 32-bit value, as the generic table has.
    TableWriter& Row(std::uint32_t v) { return U32(v).EndRecord(); }

    // States another row count than the records written (for damaged fixtures).
    void SetRowCount(std::uint32_t rows) { rowCountOverride_ = rows; }

    std::vector<std::uint8_t> Build() const;
    bool Write(const std::string& path) const { return WriteFileBytes(path, Build()); }

private:
    std::uint8_t flag_;
    std::vector<std::string> names_;
    std::vector<std::uint32_t> types_;
    BinaryWriter records_;
    std::uint32_t rows_ = 0;
    std::optional<std::uint32_t> rowCountOverride_;
};

}  // namespace kvtools
