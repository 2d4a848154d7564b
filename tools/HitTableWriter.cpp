/*
 * Builds the bytes of the hit table. Its columns come from THitDef's field list through the same
 * ColumnVisitor as other record tables. Its records go through RawFields, which writes each
 * value's four bytes as they are, instead of scrambling each field.
 */
#include "tools/HitTableWriter.h"

#include "tools/GameTableWriter.h"

namespace kvtools {

namespace {

struct RawFields {
    TableWriter& out;
    bool operator()(const char*, const std::int32_t& v) {
        // Bytes go low first on any host, so 1 gives 01 00 00 00 and -1 gives FF FF FF FF.
        const std::uint32_t u = static_cast<std::uint32_t>(v);
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        out.Raw(b, 4);
        return true;
    }
    bool operator()(const char* name, const float& v) {
        std::int32_t bits;
        static_assert(sizeof bits == sizeof v);
        // A float's bits are copied unchanged and written like an int, so 1.0f gives 00 00 80 3F.
        __builtin_memcpy(&bits, &v, 4);
        return (*this)(name, bits);
    }
};

}  // namespace

std::vector<std::uint8_t> BuildHitTable(const std::vector<THitDef>& defs, std::uint8_t headerFlag) {
    TableWriter writer(headerFlag);
    THitDef columns;
    THitDef::VisitFields(table_detail::ColumnVisitor{writer}, columns);
    for (const THitDef& def : defs) {
        THitDef::VisitFields(RawFields{writer}, def);
        writer.EndRecord();
    }
    return writer.Build();
}

}  // namespace kvtools
