#include "MainCode/Field/THitTable.h"

#include <map>

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

std::map<std::int32_t, THitDef>& Table() {
    static std::map<std::int32_t, THitDef> table;
    return table;
}

}  // namespace

void THitTable::SetFolder(const std::string& folder) { Folder() = folder; }
const std::string& THitTable::GetFolder() { return Folder(); }

void THitTable::Insert(const THitDef& def) { Table()[def.id] = def; }

void THitTable::Clear() { Table().clear(); }

THitDef* GetHitDef(int id) {
    auto& table = Table();
    auto it = table.find(id);
    if (it != table.end()) return &it->second;
    return &table.try_emplace(0).first->second;
}
