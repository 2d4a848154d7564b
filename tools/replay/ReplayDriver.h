// Runs the game's own message loop pass by pass, for replays: before every pass it delivers
// the window keys due, holds the tick's button word on the keyboard and sets the virtual
// clock so that the pass runs exactly one tick of the top state; after every pass it hands
// the tick to whoever takes pictures and state documents. Recording runs the same passes on
// the host's events and keyboard, paced to real time, and notes what the player did.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/input_testing.h"
#include "platform/sound_testing.h"
#include "platform/testing.h"

class TGameWnd;
class TLoop;

namespace kvreplay {

class ReplayInput;
class ReplayRecorder;

// The clock reading for the next pass: the first whole millisecond at which the top state is
// due one tick and not yet two, counted from its step timer; never before now. Right after a
// state started (its timer set from a whole millisecond) that is 17 ms on, otherwise 16 or 17
// as the timer's fraction falls, so no pass runs 0 or 2 ticks. Time slept since (Sleep moves
// the clock) is caught up as the game would.
DWORD PassClock(DWORD now, const TLoop* top);

// The game window of a class, through the object its window property names; null when there
// is none.
TGameWnd* FindGameWindow(const std::string& className);

class ReplayDriver : public platform::EventSource {
public:
    struct Settings {
        std::string className = "Quorandel Kestrovan";
        unsigned ticks = 600;
        std::uint32_t seed = 1;
        const ReplayInput* input = nullptr;  // null: no button held, no key sent
        ReplayRecorder* recorder = nullptr;  // set: record a player instead
        // Set: the sound is mixed by the virtual clock before each pass and its threads are
        // let finish what that mix asked of them, so what the game hears is the same each run.
        platform::SoundByHand* sound = nullptr;
        bool realTime = false;  // passes paced to the host's clock, as recordings are
        // After start-up (tick 0) and after every pass; the window is that of the game.
        std::function<void(unsigned tick, TGameWnd* window)> afterTick;
    };

    // Replays drive keys (the keyboard stand-in); recordings pass null and read the host's.
    ReplayDriver(Settings settings, platform::FakeClock& clock, platform::FakeInput* keys);
    ~ReplayDriver() override;
    ReplayDriver(const ReplayDriver&) = delete;
    ReplayDriver& operator=(const ReplayDriver&) = delete;

    void Pump(bool wait) override;

    // Passes run so far; the pass the game ended in counts once its loop is over.
    unsigned TicksRun() const { return done_ + (armed_ ? 1u : 0u); }

private:
    void Prime(TGameWnd* window);
    void Observe(const MSG& message);
    void HoldButtons(TGameWnd* window, std::uint16_t word);
    void PostKey(TGameWnd* window, int key);
    void MixSound();

    Settings settings_;
    platform::FakeClock& clock_;
    platform::FakeInput* keys_;
    bool primed_ = false;
    bool armed_ = false;
    bool ending_ = false;
    unsigned done_ = 0;
    unsigned keysSentFor_ = 0;
    unsigned posted_ = 0;
    DWORD realStart_ = 0;
    DWORD soundStart_ = 0;
    std::uint64_t mixed_ = 0;
};

}  // namespace kvreplay
