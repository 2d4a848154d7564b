// One key-frame animation of a frame: up to three tracks (rotation, scale, translation),
// composed into scale x rotation x translation. Read from the frame file and shared,
// unchanged, by every clone of the frame.
#pragma once

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TFile;
class TAnimTrack8;

class TAnimTrackSet8 {
public:
    // Slots, numbered as the kind words of the file.
    static constexpr int kRotation = 0;
    static constexpr int kScale = 1;
    static constexpr int kTranslation = 2;

    TAnimTrackSet8();
    ~TAnimTrackSet8();
    TAnimTrackSet8(const TAnimTrackSet8&) = delete;
    TAnimTrackSet8& operator=(const TAnimTrackSet8&) = delete;

    // Reads one animation block; throws my_error for a damaged block (a track without keys,
    // counts that the rest of the file cannot hold).
    static TCountedPtr<TAnimTrackSet8> Read(TFile& file);

    // The animation's matrix at a time; only the translation of base is used, and only when
    // no translation track exists.
    D3DXMATRIX* GetMatrix(D3DXMATRIX* out, float time, const D3DXMATRIX* base);

    // The track of a slot, or null.
    const TAnimTrack8* GetTrack(int slot) const;

private:
    TAnimTrack8* tracks_[3];
};
