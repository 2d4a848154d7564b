// The sound device: a software mixer of PCM buffers into one signed 16-bit stereo output at
// 44100 Hz, played through SDL2 audio (or advanced by hand in tests). Every buffer keeps its
// own rate and format and is resampled by linear interpolation as it is mixed.
#include "platform/dsound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound_testing.h"
#include "platform/win32_thread.h"

namespace {

// Rate of the mixed output; each buffer's step is its own rate over this one.
constexpr DWORD kOutputRate = 44100;
// Requested frames per output callback; the callback mixes whatever length SDL actually passes.
constexpr DWORD kCallbackFrames = 1024;

// GUIDs compare byte for byte.
bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// Hundredths of a decibel as a linear factor; the bottom of the range is silence.
float Gain(LONG hundredthsDb) {
    // At or below the minimum the gain is exactly 0.
    if (hundredthsDb <= DSBVOLUME_MIN) return 0.0f;
    // Zero and anything above it give unity, so nothing is amplified.
    if (hundredthsDb >= 0) return 1.0f;
    // Each 2000 hundredths is a factor of ten: -600 gives 10^-0.3, about 0.5.
    return std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
}

// Accepts only PCM, mono or stereo, 8- or 16-bit, within the frequency limits, with nBlockAlign
// equal to one frame's bytes (4 for 16-bit stereo). nAvgBytesPerSec is not checked.
bool ValidPcm(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nSamplesPerSec >= DSBFREQUENCY_MIN &&
           f.nSamplesPerSec <= DSBFREQUENCY_MAX && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// Declared ahead so MixerCore can hold pointers to it.
class SoundBuffer;

// What the output thread and the callers share; every buffer's play state is guarded by lock.
struct MixerCore {
    std::mutex lock;
    // Raw pointers that the core does not own. Each SoundBuffer adds itself in its constructor and
    // removes itself in its destructor, both under lock, so it leaves the list before its members
    // go.
    std::vector<SoundBuffer*> buffers;
    // Reused stereo accumulator, two floats per frame, rebuilt by each Mix.
    std::vector<float> scratch;
    DWORD level = 0;  // cooperative level; 0 until set
    // Only what GetFormat on the primary buffer reports; the mixed output stays signed 16-bit
    // stereo at kOutputRate whatever is stored here.
    WAVEFORMATEX primary{WAVE_FORMAT_PCM, 2, 22050, 44100, 2, 8, 0};

    void Mix(std::int16_t* out, DWORD frames);
};

// Test hooks: see platform/sound_testing.h.
std::mutex g_hookLock;
// Count of live SoundByHand objects; while above zero, new devices open no SDL output.
int g_byHand = 0;
// Injected failures, read through Faults().
platform::SoundFaults g_faults;
// The most recently created core. It is weak so SoundByHand::Advance can reach it without keeping
// it alive once every device and buffer is gone.
std::weak_ptr<MixerCore> g_latest;

// Copies under g_hookLock so the caller works from a consistent snapshot.
platform::SoundFaults Faults() {
    std::lock_guard<std::mutex> lock(g_hookLock);
    return g_faults;
}

// A secondary buffer that owns its PCM bytes and format and mixes itself into the shared core. The
// output thread reads its play state, cursor, volume, pan and notifications, so these change only
// under the core's lock.
class SoundBuffer final : public platform::RefCounted<IDirectSoundBuffer8> {
public:
    // CreateSoundBuffer validates first: the format passes ValidPcm and the size holds at least
    // one frame, so nBlockAlign is non-zero and frames_ is at least 1.
    SoundBuffer(std::shared_ptr<MixerCore> core, const DSBUFFERDESC& desc)
        : core_(std::move(core)), flags_(desc.dwFlags), format_(*desc.lpwfxFormat), data_(desc.dwBufferBytes) {
        // Silence of the format, so a buffer never played into holds nothing audible.
        std::memset(data_.data(), format_.wBitsPerSample == 8 ? 0x80 : 0, data_.size());
        // A trailing partial frame stays in data_ but is never played.
        frames_ = static_cast<DWORD>(data_.size() / format_.nBlockAlign);
        // Source rate over output rate in 32.32 fixed point: 22050 Hz gives 0x80000000, half a
        // source frame per output frame, and 44100 Hz gives exactly 1 << 32.
        step_ = (static_cast<std::uint64_t>(format_.nSamplesPerSec) << 32) / kOutputRate;
        std::lock_guard<std::mutex> lock(core_->lock);
        // Registered under the lock because the output thread walks buffers concurrently.
        core_->buffers.push_back(this);
    }

    ~SoundBuffer() override {
        std::lock_guard<std::mutex> lock(core_->lock);
        std::erase(core_->buffers, this);
    }

    HRESULT QueryInterface(REFIID iid, void** object) override;

    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override {
        std::lock_guard<std::mutex> lock(core_->lock);
        // Only the whole frame counts: frame 100 of a 4-byte format reports byte 400, and the play
        // and write cursors are the same.
        const DWORD at = static_cast<DWORD>(pos_ >> 32) * format_.nBlockAlign;
        if (play) *play = at;
        if (write) *write = at;
        return DS_OK;
    }
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override {
        // A null format asks only for the size needed, which goes into written.
        if (!format) {
            if (!written) return DSERR_INVALIDPARAM;
            *written = kWaveFormatBytes;
            return DS_OK;
        }
        if (size < kWaveFormatBytes) return DSERR_INVALIDPARAM;
        *format = format_;
        if (written) *written = kWaveFormatBytes;
        return DS_OK;
    }
    HRESULT GetVolume(LONG* volume) override {
        // Volume and pan work only when the buffer was created with the matching capability flag.
        if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (!volume) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(core_->lock);
        *volume = volume_;
        return DS_OK;
    }
    HRESULT GetPan(LONG* pan) override {
        if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (!pan) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(core_->lock);
        *pan = pan_;
        return DS_OK;
    }
    // Looping is reported only while playing.
    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(core_->lock);
        *status = (playing_ ? DSBSTATUS_PLAYING : 0) | (playing_ && looping_ ? DSBSTATUS_LOOPING : 0);
        return DS_OK;
    }
    HRESULT Lock(DWORD offset, DWORD bytes, void** audio1, DWORD* bytes1, void** audio2, DWORD* bytes2,
                 DWORD flags) override {
        if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
        const DWORD size = static_cast<DWORD>(data_.size());
        // With this flag the current cursor replaces offset.
        if (flags & DSBLOCK_FROMWRITECURSOR) GetCurrentPosition(nullptr, &offset);
        // The whole length, but offset still applies, so a non-zero offset wraps the rest into the
        // second region.
        if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
        if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
        // A span past the end wraps: with size 1000, offset 800 and 300 bytes, 200 bytes start at
        // 800 and 100 at the start. The pointers lead straight into data_ and nothing is copied.
        const DWORD first = std::min(bytes, size - offset);
        *audio1 = data_.data() + offset;
        *bytes1 = first;
        if (audio2) *audio2 = first < bytes ? data_.data() : nullptr;
        if (bytes2) *bytes2 = bytes - first;
        return DS_OK;
    }
    HRESULT Unlock(void* audio1, DWORD, void*, DWORD) override {
        // Writes went straight into data_, so there is nothing to commit; only the first pointer's
        // range is checked.
        const auto* p = static_cast<std::uint8_t*>(audio1);
        if (p < data_.data() || p >= data_.data() + data_.size()) return DSERR_INVALIDPARAM;
        return DS_OK;
    }
    HRESULT Play(DWORD, DWORD, DWORD flags) override {
        // The position is left as it is, so a stopped buffer resumes where it stopped. Calling
        // Play while playing only updates the looping flag, and the first two arguments are
        // ignored.
        std::lock_guard<std::mutex> lock(core_->lock);
        playing_ = true;
        looping_ = (flags & DSBPLAY_LOOPING) != 0;
        return DS_OK;
    }
    HRESULT SetCurrentPosition(DWORD position) override {
        if (position >= data_.size()) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(core_->lock);
        // Rounds down to a whole frame and clears the fraction: byte 6 of a 4-byte format is frame
        // 1.
        pos_ = static_cast<std::uint64_t>(position / format_.nBlockAlign) << 32;
        return DS_OK;
    }
    // A secondary buffer's format is fixed at creation.
    HRESULT SetFormat(const WAVEFORMATEX*) override { return DSERR_INVALIDCALL; }
    HRESULT SetVolume(LONG volume) override {
        if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
        if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(core_->lock);
        volume_ = volume;
        return DS_OK;
    }
    HRESULT SetPan(LONG pan) override {
        if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
        if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(core_->lock);
        pan_ = pan;
        return DS_OK;
    }
    HRESULT Stop() override {
        // Events are gathered under the lock and set only after it is released, as in Mix; Stop
        // does not rewind.
        std::vector<HANDLE> fire;
        {
            std::lock_guard<std::mutex> lock(core_->lock);
            // Stop events fire only if the buffer was actually playing.
            if (playing_) StopLocked(fire);
        }
        for (HANDLE h : fire) SetEvent(h);
        return DS_OK;
    }

    HRESULT SetNotifications(DWORD count, const DSBPOSITIONNOTIFY* positions) {
        if (!(flags_ & DSBCAPS_CTRLPOSITIONNOTIFY)) return DSERR_CONTROLUNAVAIL;
        if (count > 0 && !positions) return DSERR_INVALIDPARAM;
        // DSBPN_OFFSETSTOP is exempt from the range check because it marks the stop, not an
        // offset.
        for (DWORD i = 0; i < count; ++i)
            if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= data_.size())
                return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(core_->lock);
        // Refused while playing, because each mixed block reads the list.
        if (playing_) return DSERR_INVALIDCALL;
        // Replaces any earlier list; a count of 0 clears it.
        notes_.assign(positions, positions + count);
        return DS_OK;
    }

    // Under the core's lock: adds this buffer's next frames into acc (stereo floats) and
    // collects the events of the notifications passed.
    void MixInto(float* acc, DWORD frames, std::vector<HANDLE>& fire) {
        if (!playing_ || frames_ == 0) return;
        // Pan attenuates one side only. A pan of 600 scales the left by Gain(-600), about 0.5, and
        // leaves the right at volume; a negative pan does the reverse.
        const float volume = Gain(volume_);
        const float left = volume * Gain(pan_ > 0 ? -pan_ : 0);
        const float right = volume * Gain(pan_ < 0 ? pan_ : 0);
        // Whole frame before this block, used to decide which notification offsets were crossed.
        const DWORD startFrame = static_cast<DWORD>(pos_ >> 32);
        DWORD passes = 0;
        bool ended = false;
        // Picks one of four instantiations so sample width and channel count are fixed inside the
        // per-frame loop.
        if (format_.wBitsPerSample == 16) {
            ended = format_.nChannels == 2 ? Run<16, 2>(acc, frames, left, right, passes)
                                           : Run<16, 1>(acc, frames, left, right, passes);
        } else {
            ended = format_.nChannels == 2 ? Run<8, 2>(acc, frames, left, right, passes)
                                           : Run<8, 1>(acc, frames, left, right, passes);
        }
        // A buffer that ended counts as having reached its last frame.
        const DWORD endFrame = ended ? frames_ : static_cast<DWORD>(pos_ >> 32);
        for (const auto& note : notes_) {
            if (note.dwOffset == DSBPN_OFFSETSTOP) continue;
            const DWORD f = note.dwOffset / format_.nBlockAlign;
            bool passed;
            // No wrap: an offset fires when it lies in [startFrame, endFrame).
            if (passes == 0) {
                passed = f >= startFrame && f < endFrame;
            } else if (passes == 1 && endFrame < startFrame) {
                // One wrap that ended before the start covers the tail and the head. With 1000
                // frames, start 900 and end 100, offsets 950 and 50 fire but 500 does not.
                passed = f >= startFrame || f < endFrame;
            } else {
                // Two or more wraps, or one that passed the start again, crossed every offset, yet
                // each still fires only once per block.
                passed = true;
            }
            if (passed) fire.push_back(note.hEventNotify);
        }
        // A buffer that ended stops, which adds its stop events, and rewinds so the next Play
        // starts at the beginning.
        if (ended) {
            StopLocked(fire);
            pos_ = 0;
        }
    }

private:
    // The sample of one channel at a frame, as a float in the 16-bit range.
    template <int Bits, int Channels>
    float Sample(DWORD frame, int channel) const {
        // memcpy reads the 16-bit sample without assuming alignment.
        const std::uint8_t* p = data_.data() + static_cast<std::size_t>(frame) * format_.nBlockAlign;
        if constexpr (Bits == 16) {
            std::int16_t s;
            std::memcpy(&s, p + channel * 2, 2);
            return static_cast<float>(s);
        } else {
            // 8-bit samples are unsigned around 128, so subtracting 128 and scaling by 256 puts
            // them in the 16-bit range: 192 becomes 16384.
            return static_cast<float>((static_cast<int>(p[channel]) - 128) * 256);
        }
    }

    // Returns true when a buffer that does not loop reached its end.
    template <int Bits, int Channels>
    bool Run(float* acc, DWORD frames, float left, float right, DWORD& passes) {
        // The buffer length in the same 32.32 units as pos_.
        const std::uint64_t end = static_cast<std::uint64_t>(frames_) << 32;
        for (DWORD i = 0; i < frames; ++i) {
            const DWORD f = static_cast<DWORD>(pos_ >> 32);
            const std::uint32_t frac = static_cast<std::uint32_t>(pos_);
            float l = Sample<Bits, Channels>(f, 0);
            // Mono feeds the same sample to both sides.
            float r = Channels == 2 ? Sample<Bits, Channels>(f, 1) : l;
            // A zero fraction sits exactly on a frame, so no neighbour is read.
            if (frac != 0) {
                // The following frame: the start again when looping, silence past the end.
                const DWORD g = f + 1 < frames_ ? f + 1 : 0;
                const bool silent = f + 1 >= frames_ && !looping_;
                // The fraction as 0 to 1: 0x80000000 gives 0.5, halfway between frames f and g.
                const float t = static_cast<float>(frac) * (1.0f / 4294967296.0f);
                const float l1 = silent ? 0.0f : Sample<Bits, Channels>(g, 0);
                const float r1 = silent ? 0.0f : (Channels == 2 ? Sample<Bits, Channels>(g, 1) : l1);
                l += (l1 - l) * t;
                r += (r1 - r) * t;
            }
            // acc interleaves left and right for each output frame.
            acc[2 * i] += l * left;
            acc[2 * i + 1] += r * right;
            pos_ += step_;
            if (pos_ >= end) {
                // A one-shot buffer stops mid-block: the remaining frames of acc get nothing from
                // it, and pos_ stays at or past end until MixInto rewinds it.
                if (!looping_) return true;
                // The loop below brings pos_ back into range even when a step exceeds the whole
                // buffer, e.g. a one-frame buffer at a rate above kOutputRate. passes still grows
                // by one per output frame.
                pos_ -= end;
                while (pos_ >= end) pos_ -= end;
                ++passes;
            }
        }
        return false;
    }

    // The caller holds the core's lock; this clears playing_ and gathers stop events, leaving the
    // position to the caller.
    void StopLocked(std::vector<HANDLE>& fire) {
        playing_ = false;
        for (const auto& note : notes_)
            if (note.dwOffset == DSBPN_OFFSETSTOP) fire.push_back(note.hEventNotify);
    }

    // Shared, so the core lives as long as any buffer does, even after the device is gone.
    std::shared_ptr<MixerCore> core_;
    DWORD flags_;
    WAVEFORMATEX format_;
    std::vector<std::uint8_t> data_;
    DWORD frames_ = 0;
    std::uint64_t step_ = 0;  // source frames per output frame, 32.32 fixed point
    // Guarded by the core's lock.
    std::uint64_t pos_ = 0;  // play cursor in frames, 32.32 fixed point
    bool playing_ = false;
    bool looping_ = false;
    // Hundredths of a decibel with 0 at full volume; pan_ uses the same units for the attenuated
    // side.
    LONG volume_ = 0;
    LONG pan_ = 0;
    // Read on the output thread each block.
    std::vector<DSBPOSITIONNOTIFY> notes_;
};

// Forwards SetNotificationPositions to its buffer and holds a reference so the buffer outlives it.
class SoundNotify final : public platform::RefCounted<IDirectSoundNotify> {
public:
    explicit SoundNotify(SoundBuffer* buffer) : buffer_(buffer) { buffer_->AddRef(); }
    ~SoundNotify() override { buffer_->Release(); }
    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override {
        return buffer_->SetNotifications(count, positions);
    }

private:
    SoundBuffer* buffer_;
};

HRESULT SoundBuffer::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (SameGuid(iid, IID_IDirectSoundBuffer) || SameGuid(iid, IID_IDirectSoundBuffer8)) {
        AddRef();
        *object = static_cast<IDirectSoundBuffer8*>(this);
        return DS_OK;
    }
    // Only buffers created with DSBCAPS_CTRLPOSITIONNOTIFY offer notifications, and each query
    // makes a new SoundNotify rather than adding a reference to this object.
    if (SameGuid(iid, IID_IDirectSoundNotify) && (flags_ & DSBCAPS_CTRLPOSITIONNOTIFY)) {
        *object = static_cast<IDirectSoundNotify*>(new SoundNotify(this));
        return DS_OK;
    }
    return E_NOINTERFACE;
}

// The primary buffer only carries the output format the device reports.
class PrimaryBuffer final : public platform::RefCounted<IDirectSoundBuffer8> {
public:
    explicit PrimaryBuffer(std::shared_ptr<MixerCore> core) : core_(std::move(core)) {}
    HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return DSERR_INVALIDCALL; }
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override {
        if (!format || size < kWaveFormatBytes) return DSERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(core_->lock);
        *format = core_->primary;
        if (written) *written = kWaveFormatBytes;
        return DS_OK;
    }
    HRESULT GetVolume(LONG*) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT GetPan(LONG*) override { return DSERR_CONTROLUNAVAIL; }
    // Always reports playing and looping.
    HRESULT GetStatus(DWORD* status) override {
        if (!status) return DSERR_INVALIDPARAM;
        *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
        return DS_OK;
    }
    // The primary buffer has no data to write.
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DSERR_PRIOLEVELNEEDED; }
    HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    // The checks run in order: format, then cooperative level, then the injected failure. Any
    // refusal leaves primary unchanged.
    HRESULT SetFormat(const WAVEFORMATEX* format) override {
        if (!format || !ValidPcm(*format)) return DSERR_BADFORMAT;
        std::lock_guard<std::mutex> lock(core_->lock);
        if (core_->level < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
        if (Faults().refusePrimaryFormat) return DSERR_BADFORMAT;
        core_->primary = *format;
        // Recomputed, not copied: 22050 Hz stereo 16-bit gives 22050 * 4 = 88200. cbSize is zeroed
        // because plain PCM carries no extra bytes.
        core_->primary.nAvgBytesPerSec = format->nSamplesPerSec * format->nBlockAlign;
        core_->primary.cbSize = 0;
        return DS_OK;
    }
    HRESULT SetVolume(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT SetPan(LONG) override { return DSERR_CONTROLUNAVAIL; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }

private:
    std::shared_ptr<MixerCore> core_;
};

// Runs on SDL's audio thread. length is in bytes and each stereo 16-bit frame takes 4, so 4096
// bytes mix 1024 frames.
void OutputCallback(void* user, Uint8* stream, int length) {
    static_cast<MixerCore*>(user)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                       static_cast<DWORD>(length) / (2 * sizeof(std::int16_t)));
}

// Holds the shared core and, unless SoundByHand was active at creation, the SDL output that pulls
// mixed frames from it.
class SoundDevice final : public platform::RefCounted<IDirectSound8> {
public:
    explicit SoundDevice(std::shared_ptr<MixerCore> core) : core_(std::move(core)) {}
    ~SoundDevice() override {
        // Only an opened output has a subsystem reference to give back; closing it stops the
        // callbacks that use the core's raw pointer.
        if (output_) {
            SDL_CloseAudioDevice(output_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    // Opens the host's output, falling back to SDL's dummy output where there is no card.
    bool OpenOutput() {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kOutputRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = kCallbackFrames;
        want.callback = OutputCallback;
        want.userdata = core_.get();
        // At most two tries, stopping as soon as one opens.
        for (int attempt = 0; attempt < 2 && !output_; ++attempt) {
            // The second try forces SDL's dummy driver through the environment, which stays set
            // for the rest of the process.
            if (attempt == 1) setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) continue;
            // SDL converts from this format to whatever the host wants.
            output_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
            // Balances the successful init when the open fails.
            if (!output_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        // Unpausing starts the callbacks.
        if (output_) SDL_PauseAudioDevice(output_, 0);
        return output_ != 0;
    }

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer) override {
        if (!buffer || !desc || outer) return DSERR_INVALIDPARAM;
        *buffer = nullptr;
        {
            std::lock_guard<std::mutex> lock(core_->lock);
            // Nothing can be created before SetCooperativeLevel.
            if (core_->level == 0) return DSERR_PRIOLEVELNEEDED;
        }
        if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
            // A primary buffer takes neither size nor format, and each request makes a new
            // PrimaryBuffer on the same core.
            if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
            *buffer = new PrimaryBuffer(core_);
            return DS_OK;
        }
        if (!desc->lpwfxFormat || desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        if (!ValidPcm(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
        // At least one whole frame, so frames_ is never 0.
        if (desc->dwBufferBytes < desc->lpwfxFormat->nBlockAlign) return DSERR_INVALIDPARAM;
        // The injected failure applies only after every check passes.
        if (Faults().failSecondary) return DSERR_OUTOFMEMORY;
        *buffer = new SoundBuffer(core_, *desc);
        return DS_OK;
    }

    HRESULT SetCooperativeLevel(HWND, DWORD level) override {
        // Relies on the DSSCL values being ordered, with NORMAL lowest and WRITEPRIMARY highest.
        if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
        const platform::SoundFaults faults = Faults();
        // refuseNormal affects only DSSCL_NORMAL, and refusePriority affects any higher level.
        if ((level == DSSCL_NORMAL && faults.refuseNormal) || (level >= DSSCL_PRIORITY && faults.refusePriority))
            return DSERR_ALLOCATED;
        std::lock_guard<std::mutex> lock(core_->lock);
        core_->level = level;
        return DS_OK;
    }

private:
    std::shared_ptr<MixerCore> core_;
    SDL_AudioDeviceID output_ = 0;
};

void MixerCore::Mix(std::int16_t* out, DWORD frames) {
    std::vector<HANDLE> fire;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Zeroed each time, so every block starts from silence.
        scratch.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
        for (SoundBuffer* buffer : buffers) buffer->MixInto(scratch.data(), frames, fire);
        for (std::size_t i = 0; i < scratch.size(); ++i) {
            // The summed buffers can leave the 16-bit range: two full-scale buffers at 30000 each
            // clamp to 32767. lrint rounds to nearest.
            const float v = std::clamp(scratch[i], -32768.0f, 32767.0f);
            out[i] = static_cast<std::int16_t>(std::lrint(v));
        }
    }
    // Events are set after the lock is released, as in Stop.
    for (HANDLE h : fire) SetEvent(h);
}

}  // namespace

HRESULT DirectSoundCreate8(const GUID* device, IDirectSound8** sound, IUnknown* outer) {
    if (!sound || outer) return DSERR_INVALIDPARAM;
    *sound = nullptr;
    if (device) return DSERR_NODRIVER;  // only the default device exists
    bool byHand;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        if (g_faults.failCreate) return DSERR_NODRIVER;
        // Decided once, here, so a SoundByHand created later does not change this device.
        byHand = g_byHand > 0;
    }
    auto core = std::make_shared<MixerCore>();
    auto* created = new SoundDevice(core);
    // Without SoundByHand the SDL output must open; with it, frames come only from
    // SoundByHand::Advance.
    if (!byHand && !created->OpenOutput()) {
        created->Release();
        return DSERR_NODRIVER;
    }
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        // The newest device becomes the one Advance drives, replacing any earlier one.
        g_latest = core;
    }
    *sound = created;
    return DS_OK;
}

namespace platform {

SoundByHand::SoundByHand(const SoundFaults& faults) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    // A count, so nested instances keep by-hand mode until the last one is gone.
    ++g_byHand;
    g_faults = faults;
}

SoundByHand::~SoundByHand() {
    std::lock_guard<std::mutex> lock(g_hookLock);
    --g_byHand;
    // Failure settings reset to their defaults even if other instances are still alive.
    g_faults = SoundFaults();
}

void SoundByHand::SetFaults(const SoundFaults& faults) {
    std::lock_guard<std::mutex> lock(g_hookLock);
    // Replaces the whole set, which also affects devices already created wherever they call
    // Faults().
    g_faults = faults;
}

DWORD SoundByHand::OutputRate() { return kOutputRate; }

// Mixes on the calling thread through the same Mix as the SDL callback, so notifications fire here
// too.
std::vector<std::int16_t> SoundByHand::Advance(DWORD frames) {
    std::shared_ptr<MixerCore> core;
    {
        std::lock_guard<std::mutex> lock(g_hookLock);
        // Once the device and all its buffers have been released the core is gone, and nothing is
        // mixed.
        core = g_latest.lock();
    }
    if (!core) return {};
    // Two samples per frame, left then right.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    core->Mix(out.data(), frames);
    return out;
}

}  // namespace platform
