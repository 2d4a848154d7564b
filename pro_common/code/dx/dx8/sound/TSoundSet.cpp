#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

#include "pro_common/code/TUtility/TTableFile.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

TSoundSet::TSoundSet(TSoundCache* cache, const std::string& listPath) : cache_(cache) {
    if (listPath.empty()) return;
    TTableFile list;
    // A file damaged part-way keeps the ids read before the damage, as the game tables do.
    if (!list.Load(listPath)) NoteDamagedTable("sound set", listPath, list.GetRecordCount(), list.GetHeader().rowCount);
    for (unsigned id : list.GetRecords()) {
        ids_.push_back(id);
        if (cache_) cache_->Load(id);
    }
}

TSoundSet::TSoundSet(const TSoundSet& other) : ids_(other.ids_), cache_(other.cache_) {
    if (cache_)
        for (unsigned id : ids_) cache_->Load(id);
}

TSoundSet::~TSoundSet() {
    if (cache_)
        for (unsigned id : ids_) cache_->Unload(id);
}
