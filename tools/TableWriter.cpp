/*
 * Builds .tbl images. TableWriter collects column names and types, then record fields, each
 * scrambled as it is added. Build joins the flag byte, the row and column counts, the names, the
 * types and the records. Scrambling rotates each byte left by a count that rises by one per byte,
 * then inverts it.
 */
#include "tools/TableWriter.h"

namespace kvtools {

std::uint8_t ScrambleByte(std::uint8_t value, unsigned count) {
    // Counts repeat every eight bytes. The extra &7 turns a shift of 8 into 0, so count 0 only
    // inverts: 0x5A becomes 0xA5, while 0x01 at count 1 becomes 0xFD.
    count &= 7;
    const unsigned v = value;
    return static_cast<std::uint8_t>(~((v << count) | (v >> ((8 - count) & 7))));
}

void ScrambledField(BinaryWriter& out, const void* data, std::size_t n, unsigned seed) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) out.U8(ScrambleByte(p[i], static_cast<unsigned>(seed + i)));
}

void ScrambledString(BinaryWriter& out, const std::string& text) {
    const std::uint32_t count = static_cast<std::uint32_t>(text.size() + 1);
    ScrambledField(out, &count, 4);
    // The zero at c_str()[size] is included. For "ab", the count 3 is scrambled at counts 0 to 3,
    // and 'a', 'b', 0 at counts 4, 5, 6.
    ScrambledField(out, text.c_str(), count, 4);
}

TableWriter& TableWriter::Column(const std::string& name, std::uint32_t type) {
    names_.push_back(name);
    types_.push_back(type);
    return *this;
}

TableWriter& TableWriter::U8(std::uint8_t v) { return Field(&v, 1); }
TableWriter& TableWriter::U32(std::uint32_t v) { return Field(&v, 4); }
TableWriter& TableWriter::I32(std::int32_t v) { return Field(&v, 4); }
TableWriter& TableWriter::F32(float v) { return Field(&v, 4); }

TableWriter& TableWriter::String(const std::string& text) {
    ScrambledString(records_, text);
    return *this;
}

TableWriter& TableWriter::Field(const void* data, std::size_t n) {
    ScrambledField(records_, data, n);
    return *this;
}

TableWriter& TableWriter::Raw(const void* data, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) records_.U8(p[i]);
    return *this;
}

TableWriter& TableWriter::EndRecord() {
    ++rows_;
    return *this;
}

std::vector<std::uint8_t> TableWriter::Build() const {
    BinaryWriter out;
    const bool scrambled = flag_ != 0;
    auto number = [&](std::uint32_t v) {
        if (scrambled) ScrambledField(out, &v, 4);
        else out.U32(v);
    };
    // The flag byte itself is stored plain. Records were scrambled when they were added, so the
    // flag changes the header alone.
    out.U8(flag_);
    number(rowCountOverride_ ? *rowCountOverride_ : rows_);
    number(static_cast<std::uint32_t>(names_.size()));
    for (const auto& name : names_) {
        if (scrambled) ScrambledString(out, name);
        else out.EngineString(name);
    }
    for (std::uint32_t type : types_) number(type);
    out.Bytes(records_.Data());
    return out.Data();
}

}  // namespace kvtools
