/*
 * Keeps one process-wide map from attack id to hit definition. Load fills it from a file under the
 * folder given to SetFolder, and GetHitDef reads it. Each stored record is decoded field by field
 * by RawFields, through the VisitFields walk declared with THitDef.
 */
#include "MainCode/Field/THitTable.h"

#include <cstring>
#include <map>
#include <vector>

#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TUtility/TTableFile.h"

namespace {

// A function-local static is built on first use, so any caller finds it constructed, whatever the
// order of static initialisation.
std::string& Folder() {
    static std::string folder;
    return folder;
}

std::map<std::int32_t, THitDef>& Table() {
    static std::map<std::int32_t, THitDef> table;
    return table;
}

// Takes the fields little-endian from the stored record, in file order.
struct RawFields {
    // Read cursor. Each field call moves it 4 bytes, so the 19 fields of VisitFields use exactly
    // kRecordSize, 76 bytes.
    const std::uint8_t* p;
    template <class T>
    bool operator()(const char*, T& value) {
        static_assert(sizeof(T) == 4);
        // The value is built from bytes, not cast, so the host's byte order does not matter: 10 00
        // 00 00 gives 16. The memcpy then puts the same bits into an int or a float.
        std::uint32_t u = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                          static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        std::memcpy(&value, &u, 4);
        p += 4;
        return true;
    }
};

}  // namespace

bool THitDef::Read(TFile& file) {
    std::uint8_t bytes[kRecordSize];
    // A short read returns false before any field is set, so the definition keeps the values it
    // had.
    if (!file.Read(bytes, kRecordSize)) return false;
    return VisitFields(RawFields{bytes}, *this);
}

void THitTable::SetFolder(const std::string& folder) { Folder() = folder; }
const std::string& THitTable::GetFolder() { return Folder(); }

void THitTable::Load(const std::string& name) {
    Clear();
    TTable<THitDef> file(Folder() + name);
    // A damaged file is refused whole: half a table would hurt with some attacks and not others.
    if (!file.Load("")) {
        NoteDamagedTable("hit table", file.GetPath(), file.GetRecordCount(), file.GetHeader().rowCount);
        return;
    }
    for (const THitDef& def : file.CopyAll()) Insert(def);
}

void THitTable::Insert(const THitDef& def) { Table()[def.id] = def; }

void THitTable::Clear() { Table().clear(); }

std::size_t THitTable::GetCount() { return Table().size(); }

THitDef* GetHitDef(int id) {
    auto& table = Table();
    auto it = table.find(id);
    if (it != table.end()) return &it->second;
    // try_emplace adds a default id-0 record only when none is stored, so a miss can raise
    // GetCount by one.
    return &table.try_emplace(0).first->second;
}
