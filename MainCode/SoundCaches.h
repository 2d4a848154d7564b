// The sound caches the game plays from, by the numbers the sound device keeps them under.
#pragma once

#include <cstdint>

#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

constexpr int kEffectsCache = 0;
constexpr int kVoiceCache = 1;
constexpr int kMusicCache = 2;

// The cache, or none when the game runs without a sound device.
inline TSoundCache* SoundCache(int id) {
    TDSound8* sound = TDSound8::GetInstance();
    return sound ? sound->GetCache(id) : nullptr;
}

inline TSoundCache* EffectsCache() { return SoundCache(kEffectsCache); }
inline TSoundCache* MusicCache() { return SoundCache(kMusicCache); }

// Loads the music (-1: none) once more, so that it stays in the cache while the screen that
// follows (game over, a loaded game's change) still plays it; gives it back.
inline std::int32_t HoldMusic(std::int32_t music) {
    if (music != -1)
        if (TSoundCache* cache = MusicCache()) cache->Load(static_cast<unsigned>(music));
    return music;
}
