// Volume fades and the curve they follow: a cubic in t over four control volumes, nearer to
// full volume than the straight line between its ends. The volume options use the same
// curve to turn a level into a volume.
#pragma once

#include "platform/win32.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"

class TSound8;

// (1-t)^3 a + t (1-t)^2 b + t^2 (1-t) c + t^3 d, truncated toward zero.
LONG VolumeCurve(float t, LONG a, LONG b, LONG c, LONG d);
// x = 1 - level / 64 for an option level 0-64: 0 is full volume, 1 silence.
LONG VolumeFromLevel(float x);

class TSoundFade {
public:
    // From the sound's present volume to its maximum (toMax) or minimum, along the curve up
    // to endT, in steps steps.
    TSoundFade(const TCountedPtr<TSound8>& sound, bool toMax, float endT, int steps);
    virtual ~TSoundFade() = default;

    // Sets the volume of the present point, then moves on; false once the end is reached.
    bool Step();
    void Stop(bool rewind);

    bool IsDone() const { return done_; }
    LONG GetStart() const { return start_; }
    LONG GetTarget() const { return target_; }

private:
    TCountedPtr<TSound8> sound_;
    TLerpFloat t_;
    bool done_ = true;
    LONG start_ = 0;
    LONG p1_ = 0;
    LONG p2_ = 0;
    LONG target_ = 0;
};
