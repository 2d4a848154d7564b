/*
 * Maps an option level to a volume value and passes each cache's volume to a replaceable hook.
 */
#include "MainCode/Data/TSoundVolumeStandIn.h"

#include <utility>

namespace standin {
namespace {
std::function<void(int, LONG)> g_hook;
}

LONG VolumeFromLevel(float x) {
    const long double t = x;
    const long double u = 1.0L - t;
    // Example: x = 0 gives 0, x = 0.5 gives -125 - 500 - 1250 = -1875, x = 1 gives -10000.
    const long double v = u * u * u * 0 + t * u * u * -1000 + t * t * u * -4000 + t * t * t * -10000;
    return static_cast<LONG>(v);
}

void SetCacheVolume(int cacheId, LONG volume) {
    // With no hook set the call does nothing.
    if (g_hook) g_hook(cacheId, volume);
}

void SetCacheVolumeHook(std::function<void(int, LONG)> hook) { g_hook = std::move(hook); }
}  // namespace standin
