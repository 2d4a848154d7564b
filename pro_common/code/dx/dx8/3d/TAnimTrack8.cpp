/*
 * Reads a track body, which holds a key count, then every key's integer time, then floatsPerKey
 * floats per key, and evaluates the track at a time. Locate finds the two keys around a clamped
 * time and the fraction between them. Rotation tracks slerp the quaternions of those keys, while
 * scale and translation tracks blend three floats linearly through BlendVector. Each Evaluate
 * writes its matrix into the track's own result_ and returns a pointer to it.
 */
#include "pro_common/code/dx/dx8/3d/TAnimTrack8.h"

#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/my_error.h"

TAnimTrack8::TAnimTrack8(TFile& file, std::uint32_t floatsPerKey) : floatsPerKey_(floatsPerKey) {
    D3DXMatrixIdentity(&result_);
    std::uint32_t count = 0;
    if (!file.Read(&count, 4)) THROW_MY_ERROR("Animation track cut short: " + file.GetPath());
    // Every track has keys, and they must lie within the file: a count read from a damaged
    // file must not size the arrays.
    if (count == 0) THROW_MY_ERROR("Animation track without keys: " + file.GetPath());
    // Each key takes a 4-byte time plus 4 bytes per float; for example, 10 rotation keys need 10 ×
    // (4 + 16) = 200 bytes. The sum is worked in 64 bits so that a huge count cannot wrap below
    // the bytes left.
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * (4 + 4 * floatsPerKey);
    if (bytes > file.Remaining()) THROW_MY_ERROR("Animation track cut short: " + file.GetPath());
    times_.resize(count);
    keys_.resize(static_cast<std::size_t>(count) * floatsPerKey);
    // The times form one block and the keys a second block that follows it.
    if (!file.Read(times_.data(), count * 4) ||
        !file.Read(keys_.data(), static_cast<std::uint32_t>(keys_.size() * sizeof(float))))
        THROW_MY_ERROR("Animation track cut short: " + file.GetPath());
    keyCount_ = count;
}

TAnimTrack8::~TAnimTrack8() = default;

void TAnimTrack8::Locate(float time, std::uint32_t& prev, std::uint32_t& next, float& blend) const {
    const float first = static_cast<float>(times_[0]);
    const float last = static_cast<float>(times_[keyCount_ - 1]);
    // Clamping keeps the blend within 0..1.
    if (time < first) time = first;
    if (time > last) time = last;
    prev = next = 0;
    // This is a linear scan for the first key later than the time, with times taken as rising. For
    // example, times 0, 10 and 20 with time 15 give prev 1, next 2 and blend (15 − 10) / 10 = 0.5.
    for (std::uint32_t i = 0; i < keyCount_; ++i) {
        if (static_cast<float>(times_[i]) > time) {
            next = i;
            prev = i == 0 ? 0 : i - 1;
            break;
        }
    }
    const float start = static_cast<float>(times_[prev]);
    const float span = static_cast<float>(times_[next]) - start;
    // Two keys at the same time give span 0, and the blend is then 0 rather than a division by
    // zero.
    blend = span == 0.0f ? 0.0f : (time - start) / span;
}

TRotationTrack8::TRotationTrack8(TFile& file) : TAnimTrack8(file, 4) {}

const D3DXMATRIX* TRotationTrack8::Evaluate(float time) {
    std::uint32_t prev, next;
    float blend;
    Locate(time, prev, next, blend);
    const float* a = GetKey(prev);
    const float* b = GetKey(next);
    // Negating x, y and z turns each stored quaternion back into the rotation to apply before the
    // slerp; w keeps its sign.
    const D3DXQUATERNION q0(-a[0], -a[1], -a[2], a[3]);
    const D3DXQUATERNION q1(-b[0], -b[1], -b[2], b[3]);
    D3DXQUATERNION q;
    D3DXQuaternionSlerp(&q, &q0, &q1, blend);
    D3DXMatrixRotationQuaternion(&result_, &q);
    return &result_;
}

D3DXVECTOR3 TAnimTrack8::BlendVector(float time) const {
    std::uint32_t prev, next;
    float blend;
    Locate(time, prev, next, blend);
    const float* a = GetKey(prev);
    const float* b = GetKey(next);
    // Each component is a + (b − a) × blend; for example, a = 2, b = 6 and blend 0.25 give 3.
    return D3DXVECTOR3(a[0] + (b[0] - a[0]) * blend, a[1] + (b[1] - a[1]) * blend, a[2] + (b[2] - a[2]) * blend);
}

TScaleTrack8::TScaleTrack8(TFile& file) : TAnimTrack8(file, 3) {}

const D3DXMATRIX* TScaleTrack8::Evaluate(float time) {
    const D3DXVECTOR3 v = BlendVector(time);
    D3DXMatrixScaling(&result_, v.x, v.y, v.z);
    return &result_;
}

TTranslationTrack8::TTranslationTrack8(TFile& file) : TAnimTrack8(file, 3) {}

const D3DXMATRIX* TTranslationTrack8::Evaluate(float time) {
    const D3DXVECTOR3 v = BlendVector(time);
    D3DXMatrixTranslation(&result_, v.x, v.y, v.z);
    return &result_;
}
