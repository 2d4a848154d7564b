// A category of sounds played by id (0 effects, 1 voices, 2 music): a list file maps ids to
// names, a sound is made on its first load, owners count it up and down, and a purge drops
// the sounds that nobody uses any more.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"

class TFile;
class TDSound8;

// One row of a sound list: an id field, then the name as a string field.
struct TSoundListRecord {
    unsigned id = 0;
    std::string name;
    bool Read(TFile& file);
};

struct TSoundCacheEntry {
    int loadCount = 0;
    TCountedPtr<TSound8> sound;
};

class TSoundCache {
public:
    static constexpr unsigned kNoId = 0xFFFFFFFF;

    // A missing or unreadable list leaves every name empty.
    TSoundCache(const std::string& listPath, const std::string& namePrefix, int cacheId, TDSound8* owner,
                LONG minVolume, LONG maxVolume);
    ~TSoundCache();
    TSoundCache(const TSoundCache&) = delete;
    TSoundCache& operator=(const TSoundCache&) = delete;

    void Load(unsigned id);
    // Counts down, not below 0; the sound stays until a purge.
    void Unload(unsigned id);
    // Destroys the sounds at count 0 that nothing outside the cache shares.
    void PurgeUnused();
    // The smallest id listed with exactly this name, else kNoId.
    unsigned FindId(const std::string& name) const;

    // By id; an id not loaded gains an empty entry and nothing happens.
    HRESULT Restart(unsigned id);
    void PlayLoop(unsigned id);
    void Stop(unsigned id);
    TCountedPtr<TSound8> GetSound(unsigned id);
    // -1 for an id without a sound.
    LONG GetLength(unsigned id);

    void SetVolumeAll(LONG volume);
    void SetMaxVolumeAll(LONG volume);
    LONG GetMaxVolume() const { return maxVolume_; }
    LONG GetMinVolume() const { return minVolume_; }

    // For tests and tools.
    const std::map<unsigned, TSoundListRecord>& GetNames() const { return names_; }
    const std::map<unsigned, TSoundCacheEntry>& GetLoaded() const { return loaded_; }

private:
    void MakeSound(unsigned id);
    TSound8* SoundOf(unsigned id) { return loaded_[id].sound.Get(); }

    std::map<unsigned, TSoundListRecord> names_;
    std::map<unsigned, TSoundCacheEntry> loaded_;
    std::string namePrefix_;
    int cacheId_;
    LONG minVolume_;
    LONG maxVolume_;
    TDSound8* owner_;
};
