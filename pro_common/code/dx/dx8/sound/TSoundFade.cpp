/*
 * The constructor fixes the start, the target and two inner control volumes a tenth and four
 * tenths of the way along. Each Step sets the volume at the current t and then advances t.
 */
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

#include "pro_common/code/dx/dx8/sound/TSound8.h"

LONG VolumeCurve(float t, LONG a, LONG b, LONG c, LONG d) {
    const long double x = t;
    const long double u = 1.0L - x;
    // Example: VolumeFromLevel(0.5) is 0.125 × (0 − 1000 − 4000 − 10000) = -1875.
    const long double value = u * u * u * a + x * u * u * b + x * x * u * c + x * x * x * d;
    return static_cast<LONG>(value);
}

LONG VolumeFromLevel(float x) { return VolumeCurve(x, 0, -1000, -4000, -10000); }

TSoundFade::TSoundFade(const TCountedPtr<TSound8>& sound, bool toMax, float endT, int steps) : sound_(sound) {
    t_.Set(0.0f, endT, steps, 0);
    // A fade of nothing is over before it starts.
    if (!sound_) return;
    start_ = sound_->GetVolume();
    target_ = toMax ? sound_->GetMaxVolume() : sound_->GetMinVolume();
    // Integer division truncates; from -10000 to 0 gives p1 -9000 and p2 -6000.
    p1_ = start_ + (target_ - start_) / 10;
    p2_ = start_ + 4 * (target_ - start_) / 10;
    done_ = steps == 0;
}

bool TSoundFade::Step() {
    if (!sound_) return false;
    sound_->SetVolume(VolumeCurve(t_.Value(), start_, p1_, p2_, target_));
    // The volume is set before advancing, so the final point is applied on the call that returns
    // false.
    if (t_.Step()) return true;
    done_ = true;
    return false;
}

void TSoundFade::Stop(bool rewind) {
    if (sound_) sound_->Stop(rewind);
}
