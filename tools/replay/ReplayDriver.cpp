#include "tools/replay/ReplayDriver.h"

#include <cmath>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Script/TCrtRandom.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "MainCode/TStepLoop.h"
#include "platform/keys.h"
#include "tools/replay/ReplayInput.h"

namespace kvreplay {

DWORD PassClock(DWORD now, const TLoop* top) {
    const auto* step = dynamic_cast<const TStepLoop*>(top);
    if (!step) return now + 17;
    const TStepTimer& timer = step->GetTimer();
    double due = std::ceil(timer.last + timer.interval);
    // The step compares in doubles: make sure the sum did not round below a whole interval.
    if (std::fabs(due - timer.last) < timer.interval) due += 1.0;
    if (!(due < 4294967295.0)) return now + 17;
    const DWORD at = static_cast<DWORD>(due);
    return at > now ? at : now;
}

TGameWnd* FindGameWindow(const std::string& className) {
    HWND handle = FindWindowA(className.c_str(), nullptr);
    if (!handle) return nullptr;
    auto* object = static_cast<TSubClassWnd*>(GetPropA(handle, "TSubClassWnd"));
    return dynamic_cast<TGameWnd*>(object);
}

ReplayDriver::ReplayDriver(Settings settings, platform::FakeClock& clock, platform::FakeInput* keys)
    : settings_(std::move(settings)), clock_(clock), keys_(keys) {
    platform::SetEventSource(this);
    platform::SetPostObserver([this](const MSG& m) { Observe(m); });
}

ReplayDriver::~ReplayDriver() {
    platform::SetPostObserver({});
    platform::SetEventSource(nullptr);
}

void ReplayDriver::Prime(TGameWnd* window) {
    primed_ = true;
    // Start-up seeded the generators from the clock; a replay chooses its own seed.
    TRandom::Seed(settings_.seed);
    TCrtRandom::Seed(settings_.seed);
    realStart_ = platform::HostMilliseconds();
    soundStart_ = clock_.Now();
    if (settings_.afterTick) settings_.afterTick(0, window);
}

void ReplayDriver::Pump(bool wait) {
    TGameWnd* window = FindGameWindow(settings_.className);
    // The first call once start-up has finished is the loop's look at the queue before its
    // first pass; whatever start-up itself takes from the queue is left alone.
    if (!primed_) {
        if (window && window->IsInitialised()) Prime(window);
        return;
    }
    // Waiting means the window went inactive before the armed pass could run.
    if (wait && settings_.recorder) armed_ = false;
    if (armed_) {
        armed_ = false;
        ++done_;
        if (settings_.recorder && window && window->GetInput())
            settings_.recorder->Word(done_, static_cast<std::uint16_t>(window->GetInput()->GetButtons(0)));
        if (settings_.afterTick) settings_.afterTick(done_, window);
    }
    const unsigned postedBefore = posted_;
    if (settings_.recorder) platform::HostEventSource().Pump(wait);
    // Messages go first; the pass starts when the queue is empty again.
    if (posted_ != postedBefore || ending_ || !window) return;
    if (done_ >= settings_.ticks) {
        ending_ = true;
        PostMessageA(window->GetHandle(), WM_CLOSE, 0, 0);
        return;
    }
    const unsigned next = done_ + 1;
    if (settings_.input && keysSentFor_ < next) {
        keysSentFor_ = next;
        for (int key : settings_.input->KeysBefore(next)) PostKey(window, key);
        if (posted_ != postedBefore) return;
    }
    if (settings_.recorder && !window->IsActive()) return;
    if (keys_) HoldButtons(window, settings_.input ? settings_.input->WordAt(next) : 0);
    clock_.Set(PassClock(clock_.Now(), window->GetTop()));
    MixSound();
    if (settings_.recorder || settings_.realTime) {
        const DWORD due = realStart_ + static_cast<DWORD>(static_cast<std::uint64_t>(next) * 1000 / 60);
        const DWORD now = platform::HostMilliseconds();
        if (static_cast<std::int32_t>(due - now) > 0) platform::HostSleep(due - now);
    }
    armed_ = true;
}

void ReplayDriver::MixSound() {
    if (!settings_.sound) return;
    const std::uint64_t due =
        static_cast<std::uint64_t>(clock_.Now() - soundStart_) * platform::SoundByHand::OutputRate() / 1000;
    if (due > mixed_) settings_.sound->Advance(static_cast<DWORD>(due - mixed_));
    mixed_ = due;
    platform::WaitThreadsIdle();
}

void ReplayDriver::Observe(const MSG& message) {
    ++posted_;
    if (!settings_.recorder || message.message != WM_KEYDOWN) return;
    if (message.lParam & (static_cast<LPARAM>(1) << 30)) return;  // a repeat
    const int key = static_cast<int>(message.wParam);
    // Keys bound to buttons are in the words already.
    if (TGameWnd* window = FindGameWindow(settings_.className); window && window->GetInput()) {
        for (int i = 0; i < TInput::kButtonCount; ++i) {
            const TInputBinding& b = window->GetInput()->GetBinding(i);
            if (b.test == &TInput::KeyDown && b.parameter == key) return;
        }
    }
    // Posted during a pass, it reaches the window after that pass.
    settings_.recorder->Key(done_ + (armed_ ? 2 : 1), key);
}

void ReplayDriver::HoldButtons(TGameWnd* window, std::uint16_t word) {
    const TInput* input = window->GetInput();
    if (!input) return;
    bool down[256] = {};
    bool bound[256] = {};
    for (int i = 0; i < TInput::kButtonCount; ++i) {
        const TInputBinding& b = input->GetBinding(i);
        if (b.test != &TInput::KeyDown) continue;
        const int key = b.parameter & 0xFF;
        bound[key] = true;
        if (word & (1u << i)) down[key] = true;
    }
    for (int key = 0; key < 256; ++key)
        if (bound[key]) keys_->SetKey(key, down[key]);
}

void ReplayDriver::PostKey(TGameWnd* window, int key) {
    // As the host delivers them: F10 and Alt are system keys.
    const bool system = key == VK_F10 || key == VK_MENU || key == VK_LMENU || key == VK_RMENU;
    const LPARAM up = (static_cast<LPARAM>(1) << 30) | (static_cast<LPARAM>(1) << 31) | 1;
    PostMessageA(window->GetHandle(), system ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(key), 1);
    PostMessageA(window->GetHandle(), system ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(key), up);
}

}  // namespace kvreplay
