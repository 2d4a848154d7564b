// The program's one sound device: it opens the device, keeps the music and sound-pack
// folders, makes sounds and fades, and owns the sound categories (caches) by id: 0 effects,
// 1 voices, 2 music.
#pragma once

#include <map>
#include <string>

#include "platform/dsound.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TSound8;
class TSoundCache;
class TSoundFade;

class TDSound8 {
public:
    // The program's instance, made on the first call and deleted at exit.
    static TDSound8* GetInstance();

    TDSound8();
    virtual ~TDSound8();
    TDSound8(const TDSound8&) = delete;
    TDSound8& operator=(const TDSound8&) = delete;

    // Opens the default device for the window; throws my_error when there is no device or no
    // cooperative level.
    void Init(HWND window);
    void Release();
    // Asks for 44100 Hz, 16-bit stereo output; false (and the starting values) when refused.
    bool SetPrimaryFormat();

    // A stream for a name with ".ogg" in it, else a pack sound for one with ".pse", else
    // nothing. A sound whose data failed to load is still made.
    TCountedPtr<TSound8> CreateSound(const std::string& name, int cacheId);
    TCountedPtr<TSoundFade> CreateFade(const TCountedPtr<TSound8>& sound, bool toMax, float endT, int steps);

    // A cache stored under an id replaces (and releases) the one stored there before.
    void CreateCache(const std::string& listPath, const std::string& namePrefix, int cacheId, LONG minVolume,
                     LONG maxVolume);
    // Null for an id never stored.
    TSoundCache* GetCache(int cacheId);
    // Drops, in every cache, the sounds that nothing but the cache holds.
    void PurgeCaches();

    void SetOggFolder(const std::string& folder) { oggFolder_ = folder; }
    std::string& GetOggFolder() { return oggFolder_; }
    void SetPseFolder(const std::string& folder) { pseFolder_ = folder; }
    std::string& GetPseFolder() { return pseFolder_; }

    IDirectSound8* GetDevice() const { return device_.Get(); }
    IDirectSoundBuffer8* GetSilentBuffer() const { return silent_.Get(); }
    const WAVEFORMATEX& GetPrimaryFormat() const { return primaryFormat_; }

private:
    void MakeSilentBuffer();

    TCountedPtr<IDirectSound8> device_;
    TCountedPtr<IDirectSoundBuffer8> silent_;
    std::string oggFolder_;
    std::string pseFolder_;
    WAVEFORMATEX primaryFormat_;
    std::map<int, TCountedPtr<TSoundCache>> caches_;
};
