// Where the volume options go.
#pragma once

#include <functional>

#include "platform/win32.h"

// Temporary: the sound caches and the option-level curve are not built yet; the game data
// hands each category's volume to this hook (cache 0 effects, 1 voices, 2 music) until then.
namespace standin {
LONG VolumeFromLevel(float x);
void SetCacheVolume(int cacheId, LONG volume);
void SetCacheVolumeHook(std::function<void(int cacheId, LONG volume)> hook);
}  // namespace standin
