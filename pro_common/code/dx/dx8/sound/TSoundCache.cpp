/*
 * Reads the list into names_ keyed by id. Load makes a sound through the owner on first use and
 * otherwise counts it up. Unload counts down, and PurgeUnused destroys entries that are at count 0
 * and not shared. The helpers go through SoundOf or GetSound, which use operator[], so an unknown
 * id gains an entry at count 0 with no sound. A later Load treats such an entry as new and makes
 * its sound.
 */
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

#include <vector>

#include "pro_common/code/TUtility/TTableFile.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"

bool TSoundListRecord::Read(TFile& file) {
    // Clears the field before reading it.
    ScrambledDword d;
    d.Clear();
    if (!d.Read(file)) return false;
    id = d.value;
    return ReadTableString(file, name);
}

TSoundCache::TSoundCache(const std::string& listPath, const std::string& namePrefix, int cacheId, TDSound8* owner,
                         LONG minVolume, LONG maxVolume)
    : namePrefix_(namePrefix), cacheId_(cacheId), minVolume_(minVolume), maxVolume_(maxVolume), owner_(owner) {
    TTable<TSoundListRecord> list;
    // A list damaged part-way keeps the names read before the damage, as the game tables do.
    if (!list.Load(listPath)) NoteDamagedTable("sound list", listPath, list.GetRecordCount(), list.GetHeader().rowCount);
    for (std::size_t i = 0; i < list.GetRecordCount(); ++i) {
        const TSoundListRecord& record = *list.GetRecord(static_cast<int>(i));
        // A duplicated id keeps the last record read.
        names_[record.id] = record;
    }
}

TSoundCache::~TSoundCache() {
    for (auto& [id, entry] : loaded_) entry.sound.Destroy();
}

void TSoundCache::MakeSound(unsigned id) {
    auto listed = names_.find(id);
    // An id missing from the list is recorded with kNoId and an empty name, so the sound is made
    // from the prefix alone.
    if (listed == names_.end()) listed = names_.emplace(id, TSoundListRecord{kNoId, std::string()}).first;
    TCountedPtr<TSound8> sound;
    if (owner_) sound = owner_->CreateSound(namePrefix_ + listed->second.name, cacheId_);
    if (sound) {
        // Limits go on before the volume, so the new sound starts at the cache's maximum within
        // them.
        sound->SetMinVolume(minVolume_);
        sound->SetMaxVolume(maxVolume_);
        sound->SetVolume(maxVolume_);
    }
    TSoundCacheEntry& entry = loaded_[id];
    // The count is 1 even when no sound could be made.
    entry.loadCount = 1;
    entry.sound = sound;
}

void TSoundCache::Load(unsigned id) {
    auto it = loaded_.find(id);
    // An entry with no count and no sound is made again; one at count 0 that still holds its sound
    // is just counted up.
    if (it == loaded_.end() || (it->second.loadCount == 0 && !it->second.sound)) {
        MakeSound(id);
    } else {
        ++it->second.loadCount;
    }
}

void TSoundCache::Unload(unsigned id) {
    auto it = loaded_.find(id);
    if (it != loaded_.end() && it->second.loadCount > 0) --it->second.loadCount;
}

void TSoundCache::PurgeUnused() {
    std::vector<unsigned> unused;
    for (const auto& [id, entry] : loaded_)
        if (entry.loadCount == 0 && entry.sound.UseCount() <= 1) unused.push_back(id);
    for (unsigned id : unused) {
        loaded_[id].sound.Destroy();
        loaded_.erase(id);
    }
}

unsigned TSoundCache::FindId(const std::string& name) const {
    // Maps run in ascending key order, so the first match has the smallest key.
    for (const auto& [key, record] : names_)
        if (record.name == name) return record.id;
    return kNoId;
}

HRESULT TSoundCache::Restart(unsigned id) {
    TSound8* sound = SoundOf(id);
    if (!sound) return DSERR_INVALIDCALL;
    sound->Stop(true);
    return sound->Play();
}

void TSoundCache::PlayLoop(unsigned id) {
    TSound8* sound = SoundOf(id);
    if (!sound) return;
    sound->Stop(true);
    sound->SetLoop(true);
    sound->Play();
}

void TSoundCache::Stop(unsigned id) {
    if (TSound8* sound = SoundOf(id)) sound->Stop(true);
}

TCountedPtr<TSound8> TSoundCache::GetSound(unsigned id) { return loaded_[id].sound; }

LONG TSoundCache::GetLength(unsigned id) {
    TSound8* sound = SoundOf(id);
    return sound ? sound->GetLength() : -1;
}

void TSoundCache::SetVolumeAll(LONG volume) {
    for (auto& [id, entry] : loaded_)
        if (entry.sound) entry.sound->SetVolume(volume);
}

void TSoundCache::SetMaxVolumeAll(LONG volume) {
    // Clamped to the device range: 500 becomes 0 and -12000 becomes -10000. The cache's minimum is
    // left as it is.
    if (volume > 0) volume = 0;
    if (volume < -10000) volume = -10000;
    maxVolume_ = volume;
    for (auto& [id, entry] : loaded_)
        if (entry.sound) entry.sound->SetMaxVolume(volume);
}
