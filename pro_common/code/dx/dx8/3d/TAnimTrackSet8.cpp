/*
 * Builds an animation from a count of entries, each a kind word followed by a track body of that
 * kind, and keeps at most one track per slot. The set owns its tracks and deletes them in its
 * destructor. GetMatrix starts from identity, multiplies in whichever tracks exist in scale,
 * rotation, translation order, and falls back to base's offset for a missing translation.
 */
#include "pro_common/code/dx/dx8/3d/TAnimTrackSet8.h"

#include <cstdint>

#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TAnimTrack8.h"

TAnimTrackSet8::TAnimTrackSet8() : tracks_{nullptr, nullptr, nullptr} {}

TAnimTrackSet8::~TAnimTrackSet8() {
    for (TAnimTrack8* t : tracks_) delete t;
}

TCountedPtr<TAnimTrackSet8> TAnimTrackSet8::Read(TFile& file) {
    TCountedPtr<TAnimTrackSet8> set(new TAnimTrackSet8);
    std::uint32_t count = 0;
    if (!file.Read(&count, 4)) THROW_MY_ERROR("Animation cut short: " + file.GetPath());
    // Each entry takes at least its kind word.
    if (count > file.Remaining() / 4) THROW_MY_ERROR("Animation cut short: " + file.GetPath());
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t kind = 0;
        if (!file.Read(&kind, 4)) THROW_MY_ERROR("Animation cut short: " + file.GetPath());
        TAnimTrack8* track = nullptr;
        switch (kind) {
            case kRotation: track = new TRotationTrack8(file); break;
            case kScale: track = new TScaleTrack8(file); break;
            case kTranslation: track = new TTranslationTrack8(file); break;
            default: continue;  // an unknown kind has no body: the next word is the next kind
        }
        // A second track of a kind replaces the first.
        delete set->tracks_[kind];
        set->tracks_[kind] = track;
    }
    return set;
}

D3DXMATRIX* TAnimTrackSet8::GetMatrix(D3DXMATRIX* out, float time, const D3DXMATRIX* base) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // Under D3DX's row-vector convention this product applies scale first, then rotation, then
    // translation.
    if (tracks_[kScale]) D3DXMatrixMultiply(&m, &m, tracks_[kScale]->Evaluate(time));
    if (tracks_[kRotation]) D3DXMatrixMultiply(&m, &m, tracks_[kRotation]->Evaluate(time));
    if (tracks_[kTranslation]) {
        D3DXMatrixMultiply(&m, &m, tracks_[kTranslation]->Evaluate(time));
    } else {
        D3DXMATRIX t;
        D3DXMatrixTranslation(&t, base->_41, base->_42, base->_43);
        D3DXMatrixMultiply(&m, &m, &t);
    }
    *out = m;
    return out;
}

const TAnimTrack8* TAnimTrackSet8::GetTrack(int slot) const {
    // A slot outside 0..2 gives null instead of indexing past the array.
    return slot >= 0 && slot < 3 ? tracks_[slot] : nullptr;
}
