// Hooks that let tests drive the sound mixer by hand and wait for the sound threads, so what
// is played, when notifications fire and what the decoder threads do is exact and needs
// neither a sound card nor real time. Production code never calls these.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace platform {

// Ways the sound device can be made to refuse, as some hardware does.
struct SoundFaults {
    bool failCreate = false;          // DirectSoundCreate8 finds no device
    bool refusePriority = false;      // SetCooperativeLevel(DSSCL_PRIORITY) fails
    bool refuseNormal = false;        // SetCooperativeLevel(DSSCL_NORMAL) fails
    bool refusePrimaryFormat = false; // SetFormat on the primary buffer fails
    bool failSecondary = false;       // CreateSoundBuffer of a secondary buffer fails
};

// While a SoundByHand lives, devices it sees created open no output: the mix advances only
// through Advance, which returns what was mixed (interleaved signed 16-bit stereo at
// OutputRate) and sets the events of the notifications passed on the way.
class SoundByHand {
public:
    explicit SoundByHand(const SoundFaults& faults = SoundFaults());
    ~SoundByHand();
    SoundByHand(const SoundByHand&) = delete;
    SoundByHand& operator=(const SoundByHand&) = delete;

    static DWORD OutputRate();
    // Mixes frames of output on the most recently created device; empty when there is none.
    std::vector<std::int16_t> Advance(DWORD frames);
    void SetFaults(const SoundFaults& faults);
};

// Waits until every thread started by _beginthreadex has ended or is blocked in a wait that
// nothing signalled; false when that does not happen within the time-out (real time).
bool WaitThreadsIdle(DWORD timeoutMs = 10000);

}  // namespace platform
