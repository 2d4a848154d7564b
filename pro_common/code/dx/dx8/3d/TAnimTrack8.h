// Key-frame tracks of a frame animation: one kind each for rotation, scale and translation,
// keys at integer times, evaluated into a matrix. The three kinds share one reader and one
// key search; they differ only in the size of a key and in how two keys blend.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3dx8math.h"

class TFile;

class TAnimTrack8 {
public:
    virtual ~TAnimTrack8();
    // The track's matrix at a time; the pointer stays valid until the next evaluation of
    // this track.
    virtual const D3DXMATRIX* Evaluate(float time) = 0;

    std::uint32_t GetKeyCount() const { return keyCount_; }
    std::uint32_t GetTime(std::uint32_t key) const { return times_[key]; }
    // The key's floats: x, y, z, w of a rotation, x, y, z of a scale or an offset.
    const float* GetKey(std::uint32_t key) const { return &keys_[key * floatsPerKey_]; }
    std::uint32_t GetFloatsPerKey() const { return floatsPerKey_; }

protected:
    // Reads a track body; throws my_error when it has no keys or runs past the file's end.
    TAnimTrack8(TFile& file, std::uint32_t floatsPerKey);
    // The keys around a time and the blend between them: the time is clamped to the
    // track; at its very end the first key is used (prev = next = 0).
    void Locate(float time, std::uint32_t& prev, std::uint32_t& next, float& blend) const;
    // The three floats of the keys around a time, blended linearly.
    D3DXVECTOR3 BlendVector(float time) const;

    std::uint32_t keyCount_ = 0;
    std::uint32_t floatsPerKey_;
    std::vector<std::uint32_t> times_;
    std::vector<float> keys_;
    D3DXMATRIX result_;
};

// Kind 0: the stored quaternions are the conjugates of the rotations applied.
class TRotationTrack8 : public TAnimTrack8 {
public:
    explicit TRotationTrack8(TFile& file);
    const D3DXMATRIX* Evaluate(float time) override;
};

// Kind 1.
class TScaleTrack8 : public TAnimTrack8 {
public:
    explicit TScaleTrack8(TFile& file);
    const D3DXMATRIX* Evaluate(float time) override;
};

// Kind 2.
class TTranslationTrack8 : public TAnimTrack8 {
public:
    explicit TTranslationTrack8(TFile& file);
    const D3DXMATRIX* Evaluate(float time) override;
};
