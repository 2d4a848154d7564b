/*
 * Keeps volume limits on the base class and clamps every volume set through SetBufferVolume to
 * them.
 */
#include "pro_common/code/dx/dx8/sound/TSound8.h"

// SetVolume runs before the limit is stored, so it still clamps with the old limits.
void TSound8::SetMinVolume(LONG volume) {
    if (GetVolume() < volume) SetVolume(volume);
    minVolume_ = volume;
}

void TSound8::SetMaxVolume(LONG volume) {
    if (GetVolume() > volume) SetVolume(volume);
    maxVolume_ = volume;
}

LONG TSound8::ClampVolume(LONG volume) const {
    // Max is tested first, so when min exceeds max every volume comes out as max.
    if (volume > maxVolume_) return maxVolume_;
    if (volume < minVolume_) return minVolume_;
    return volume;
}

LONG TSound8::BufferVolume(const TCountedPtr<IDirectSoundBuffer8>& buffer) {
    LONG volume = 0;
    if (!buffer || buffer->GetVolume(&volume) < 0) return 0;
    return volume;
}

LONG TSound8::SetBufferVolume(const TCountedPtr<IDirectSoundBuffer8>& buffer, LONG volume) {
    const LONG clamped = ClampVolume(volume);
    if (buffer) buffer->SetVolume(clamped);
    return clamped;
}

LONG TSound8::BufferPan(const TCountedPtr<IDirectSoundBuffer8>& buffer) {
    LONG pan = 0;
    if (!buffer || buffer->GetPan(&pan) < 0) return 0;
    return pan;
}

void TSound8::SetBufferPan(const TCountedPtr<IDirectSoundBuffer8>& buffer, LONG pan) {
    if (buffer) buffer->SetPan(pan);
}
