/*
 * Streams an Ogg Vorbis piece through a looping DirectSound buffer cut into equal segments, each
 * with a notification event at its start. A worker thread, released by the run event, waits on
 * those events and decodes into the segment after the one playback has just entered, so decoding
 * stays one segment ahead. A piece may have an intro file, its name prefixed with "_", which plays
 * once before the body; the body then loops or ends. The recursive lock_ guards the decoding
 * position and state that the thread and callers share, and Play does nothing until Open has
 * succeeded.
 */
#include "pro_common/code/dx/dx8/sound/TOggStream8.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/win32_file.h"
#include "platform/win32_thread.h"
#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"

namespace {

// The extension of a path's file part, the C runtime's way: from its last dot.
std::string Extension(const std::string& path) {
    // "bgm/a.ogg" gives ".ogg", while "old.dir/track" gives nothing because its last dot lies
    // before the last separator. Open compares case-sensitively, so ".OGG" does not pass.
    const std::size_t slash = path.find_last_of("/\\:");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return path.substr(dot);
}

}  // namespace

TOggStream8::TOggStream8(const std::string& name, int cacheId, TDSound8* owner)
    : TSound8(cacheId, owner), name_(name), waitHandles_(5), nextOffsets_(kSegmentCount) {
    // A failed or throwing Open still leaves the stream made, but not ready. Abort frees what was
    // made, and Play then returns DSERR_INVALIDCALL.
    bool opened = false;
    try {
        opened = Open();
    } catch (...) {
    }
    if (!opened) Abort();
}

TOggStream8::~TOggStream8() { Close(); }

bool TOggStream8::OpenFile(const std::string& path, OggVorbis_File& decoder, std::int32_t& length) {
    FILE* file = std::fopen(platform::ResolvePath(path.c_str()).c_str(), "rb");
    if (!file) return false;
    if (ov_open(file, &decoder, nullptr, 0) < 0) {
        std::fclose(file);  // the decoder owns the file only once it opened
        return false;
    }
    const vorbis_info* info = ov_info(&decoder, -1);
    const ogg_int64_t frames = ov_pcm_total(&decoder, -1);
    const int channels = info ? info->channels : 0;
    // This is the length in bytes of the 16-bit PCM the decoder gives. For example, 60 s of stereo
    // at 44100 Hz is 2,646,000 frames * 2 * 2 = 10,584,000 bytes; anything larger than an int32
    // holds is refused.
    const ogg_int64_t bytes = frames * channels * 2;
    if ((channels != 1 && channels != 2) || frames < 0 || bytes > INT32_MAX) {
        ov_clear(&decoder);
        return false;
    }
    length = static_cast<std::int32_t>(bytes);
    return true;
}

bool TOggStream8::Open() {
    if (!owner_ || !owner_->GetDevice() || Extension(name_) != ".ogg") return false;
    const std::string bodyPath = owner_->GetOggFolder() + name_;
    const std::string introPath = owner_->GetOggFolder() + "_" + name_;
    {
        TFile probe;
        // Whether "_" + name opens is the only test for an intro.
        hasIntro_ = probe.Open(true, GENERIC_READ, introPath);
    }
    if (!OpenFile(bodyPath, bodyFile_, bodyBytes_)) return false;
    bodyOpen_ = true;
    remaining_ = currentTotal_ = static_cast<std::uint32_t>(bodyBytes_);
    if (hasIntro_) {
        // An intro that exists but cannot be decoded fails the whole stream, not just the intro.
        if (!OpenFile(introPath, introFile_, introBytes_)) return false;
        introOpen_ = true;
        // With an intro, playing starts from the intro, so the counters take its length.
        remaining_ = currentTotal_ = static_cast<std::uint32_t>(introBytes_);
    }

    const vorbis_info* body = ov_info(&bodyFile_, -1);
    if (!body) return false;
    if (hasIntro_) {
        // The intro plays through the body's buffer, in the body's format. An intro of another
        // rate or channel count would play as noise: the piece goes without it.
        const vorbis_info* intro = ov_info(&introFile_, -1);
        if (!intro || intro->channels != body->channels || intro->rate != body->rate) {
            DebugLog("music " + name_ + ": the intro's format differs from the body's; played without it");
            ov_clear(&introFile_);
            introOpen_ = hasIntro_ = false;
            introBytes_ = 0;
            remaining_ = currentTotal_ = static_cast<std::uint32_t>(bodyBytes_);
        }
    }
    WAVEFORMATEX format = platform::PcmFormat(static_cast<WORD>(body->channels), static_cast<DWORD>(body->rate),
                                              static_cast<WORD>(bitsPerSample_));

    DSBUFFERDESC desc;
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY |
                   DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;
    desc.dwBufferBytes = bufferBytes_;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* first = nullptr;
    if (owner_->GetDevice()->CreateSoundBuffer(&desc, &first, nullptr) < 0 || !first) return false;
    IDirectSoundBuffer8* buffer = nullptr;
    HRESULT queried = first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer));
    first->Release();
    if (queried < 0 || !buffer) return false;
    buffer_ = TCountedPtr<IDirectSoundBuffer8>(buffer);
    IDirectSoundNotify* notify = nullptr;
    queried = buffer_->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(&notify));
    if (queried < 0 || !notify) return false;
    notify_ = TCountedPtr<IDirectSoundNotify>(notify);

    quitEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    runEvent_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!quitEvent_ || !runEvent_) return false;
    // Segment events are auto-reset, giving one wake per notification. Quit and run are
    // manual-reset, so they stay set for every wait until they are reset.
    for (std::uint32_t i = 0; i < segmentCount_; ++i) {
        waitHandles_[i] = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (!waitHandles_[i]) return false;
    }
    waitHandles_[4] = quitEvent_;

    DSBPOSITIONNOTIFY positions[kSegmentCount];
    for (std::uint32_t i = 0; i < segmentCount_; ++i) {
        positions[i].dwOffset = i * segmentBytes_;
        positions[i].hEventNotify = waitHandles_[i];
        // Event i marks playback reaching segment i, and the refill it triggers writes segment i +
        // 1, wrapping at the end.
        nextOffsets_[i] = ((i + 1) % segmentCount_) * segmentBytes_;
    }
    if (notify_->SetNotificationPositions(segmentCount_, positions) < 0) return false;

    {
        std::lock_guard<std::recursive_mutex> guard(lock_);
        RefillSegment(3);  // segment 0: the start of the intro, or of the body
    }
    // The length is in milliseconds: 352,800 bytes of intro and body at 176,400 bytes per second
    // give 2000.
    length_ = static_cast<LONG>(static_cast<double>(introBytes_ + bodyBytes_) / format.nAvgBytesPerSec * 1000.0);

    // The thread starts blocked on the unset run event. state_ becomes stopped only after the
    // thread exists, so Play fails until Open has fully succeeded.
    thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ThreadEntry, this, 0, &threadId_));
    if (!thread_) return false;
    std::lock_guard<std::recursive_mutex> guard(lock_);
    state_ = kStopped;
    return true;
}

void TOggStream8::Abort() {
    state_ = kNotReady;
    if (introOpen_) ov_clear(&introFile_);
    if (bodyOpen_) ov_clear(&bodyFile_);
    introOpen_ = bodyOpen_ = false;
    CloseEvents();
    if (thread_) CloseHandle(thread_);
    thread_ = nullptr;
    notify_.Destroy();
    buffer_.Destroy();
}

void TOggStream8::CloseEvents() {
    if (quitEvent_) CloseHandle(quitEvent_);
    if (runEvent_) CloseHandle(runEvent_);
    quitEvent_ = runEvent_ = nullptr;
    for (std::uint32_t i = 0; i < segmentCount_; ++i) {
        if (waitHandles_[i]) CloseHandle(waitHandles_[i]);
        waitHandles_[i] = nullptr;
    }
    waitHandles_[4] = nullptr;
}

void TOggStream8::Close() {
    try {
        if (buffer_) buffer_->Stop();
        // Every event is set, so the thread leaves whichever wait it is in.
        if (quitEvent_) SetEvent(quitEvent_);
        if (runEvent_) SetEvent(runEvent_);
        for (std::uint32_t i = 0; i < segmentCount_; ++i)
            if (waitHandles_[i]) SetEvent(waitHandles_[i]);
        if (thread_) {
            // The thread sees the quit event after at most one more refill. Should a decode
            // hang past the time allowed, the stream still waits: its thread uses it.
            if (WaitForSingleObject(thread_, 2000) != WAIT_OBJECT_0) WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
            thread_ = nullptr;
        }
        // The decoders are cleared under the lock, and only after the thread is gone.
        std::lock_guard<std::recursive_mutex> guard(lock_);
        if (introOpen_) ov_clear(&introFile_);
        if (bodyOpen_) ov_clear(&bodyFile_);
        introOpen_ = bodyOpen_ = false;
        CloseEvents();
    } catch (...) {
    }
}

unsigned TOggStream8::ThreadEntry(void* self) {
    try {
        static_cast<TOggStream8*>(self)->ThreadLoop();
    } catch (...) {
    }
    return 0;
}

void TOggStream8::ThreadLoop() {
    for (;;) {
        // Quit is polled first. Close also sets the run event, so the run wait below cannot hold
        // the thread.
        if (WaitForSingleObject(quitEvent_, 0) == WAIT_OBJECT_0) return;
        if (WaitForSingleObject(runEvent_, INFINITE) != WAIT_OBJECT_0) return;
        const DWORD result = WaitForMultipleObjects(segmentCount_ + 1, waitHandles_.Get(), FALSE, INFINITE);
        // A failure, an abandonment or any result past the last handle ends the thread; index
        // segmentCount_ is the quit event.
        if (result >= WAIT_OBJECT_0 + segmentCount_ + 1) return;
        const std::uint32_t index = result - WAIT_OBJECT_0;
        if (index == segmentCount_) return;
        std::lock_guard<std::recursive_mutex> guard(lock_);
        // The segment where the music ended has played out whole, so the stream stops and rewinds
        // for the next Play. lock_ is recursive, so Stop can take it again here.
        if (static_cast<std::int32_t>(index) == stopSegment_) {
            stopSegment_ = kNoStop;
            Stop(true);
        } else {
            RefillSegment(index);
        }
    }
}

void TOggStream8::RefillSegment(std::uint32_t index) {
    void* audio = nullptr;
    DWORD bytes = 0;
    // If the lock fails, the segment is left as it was.
    if (buffer_->Lock(nextOffsets_[index], segmentBytes_, &audio, &bytes, nullptr, nullptr, 0) < 0) return;
    auto* region = static_cast<std::uint8_t*>(audio);
    if (stopSegment_ != kNoStop) {
        // The music has ended and the stream stops when the segment holding its end has
        // played: nothing more may follow it.
        std::memset(region, 0, segmentBytes_);
    } else if (remaining_ >= segmentBytes_) {
        remaining_ -= segmentBytes_;
        Decode(region, segmentBytes_);
    } else {
        // The current file ends inside this segment. remaining_ is left at the number of bytes
        // decoded, which FinishSegment reads as the offset where filling continues.
        const std::uint32_t decoded = remaining_;
        Decode(region, decoded);
        const std::uint32_t rest = segmentBytes_ - decoded;
        if (!hasIntro_ || playingBody_) {
            FinishSegment(region, rest, index);
        } else {
            // The intro ended inside this segment: the body follows at once.
            playingBody_ = true;
            remaining_ = currentTotal_ = static_cast<std::uint32_t>(bodyBytes_);
            Seek0();
            std::uint8_t* write = region + decoded;
            const auto body = static_cast<std::uint32_t>(bodyBytes_);
            // For example, a rest of 3000 with a body of 1,000,000 bytes fills the 3000 from the
            // body and leaves 997,000 remaining.
            if (body >= rest) {
                remaining_ = body - rest;
                Decode(write, rest);
            } else {
                // A body shorter than the rest of the segment is decoded whole. remaining_ still
                // equals its length, which is the offset FinishSegment continues from.
                Decode(write, body);
                FinishSegment(write, rest - body, index);
            }
        }
    }
    buffer_->Unlock(audio, bytes, nullptr, 0);
}

void TOggStream8::FinishSegment(std::uint8_t* start, std::uint32_t count, std::uint32_t index) {
    // On entry remaining_ equals the bytes already written from start, so start + remaining_ is
    // the first free byte. Seek0 puts the current file back at its beginning.
    Seek0();
    const std::uint32_t total = currentTotal_;
    std::uint8_t* write = start + remaining_;
    // A body that decodes to nothing cannot loop: it ends like a piece that does not.
    if (loop_ && total > 0) {
        // Whole copies come first, then the part. With total 1000 and count 2500, it decodes 1000,
        // 1000 and then 500, leaving remaining_ at 500.
        while (count > total) {
            Decode(write, total);
            Seek0();
            count -= total;
            write += total;
        }
        Decode(write, count);
        remaining_ = total - count;
    } else {
        // Unsigned 8-bit silence is 128 and 16-bit silence is 0.
        std::memset(write, bitsPerSample_ == 8 ? 128 : 0, count);
        remaining_ = total;
        // Stop as playback reaches the segment after the one filled now, so that the end of
        // the music in it is heard whole.
        stopSegment_ = static_cast<std::int32_t>((index + 2) % segmentCount_);
    }
}

void TOggStream8::Decode(std::uint8_t* destination, std::uint32_t count) {
    OggVorbis_File* decoder = Current();
    while (count > 0) {
        // ov_read takes an int length, so each request is capped. Each call may return fewer bytes
        // than asked, hence the loop.
        const int want = count > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
        // The arguments ask for little-endian, 2-byte, signed samples: 16-bit PCM whatever the
        // source.
        const long got = ov_read(decoder, reinterpret_cast<char*>(destination), want, 0, 2, 1, nullptr);
        if (got <= 0) {
            // The decoder has nothing more (or fails): silence for the rest of the request.
            std::memset(destination, 0, count);
            return;
        }
        count -= static_cast<std::uint32_t>(got);
        destination += got;
    }
}

void TOggStream8::Seek0() { ov_pcm_seek(Current(), 0); }

HRESULT TOggStream8::Play() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Before Open has succeeded, or after Abort, nothing plays.
    if (state_ == kNotReady || !buffer_) return DSERR_INVALIDCALL;
    state_ = kPlaying;
    // Setting the run event releases the worker thread to wait on the segment notifications.
    SetEvent(runEvent_);
    // The buffer always loops: the stream decides where the sound ends.
    return buffer_->Play(0, 0, DSBPLAY_LOOPING);
}

void TOggStream8::Stop(bool rewind) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    StopLocked(rewind);
}

void TOggStream8::StopLocked(bool rewind) {
    if (state_ == kNotReady || !buffer_) return;
    state_ = kStopped;
    // Resetting run makes the thread block again once its current wait ends. Without rewind the
    // buffer keeps its position, so Play resumes from there.
    ResetEvent(runEvent_);
    buffer_->Stop();
    if (!rewind) return;
    remaining_ = currentTotal_ = static_cast<std::uint32_t>(bodyBytes_);
    if (hasIntro_) {
        playingBody_ = false;
        remaining_ = currentTotal_ = static_cast<std::uint32_t>(introBytes_);
    }
    // Whatever was pending belongs to the playing that has just ended.
    stopSegment_ = kNoStop;
    // The segment events are reset before the refill, so a notification left over from the stopped
    // playing cannot overwrite the new start.
    for (std::uint32_t i = 0; i < segmentCount_; ++i) ResetEvent(waitHandles_[i]);
    // Playback returns to offset 0 with segment 0 prefilled, just as after Open.
    buffer_->SetCurrentPosition(0);
    Seek0();
    RefillSegment(3);
}

void TOggStream8::SetLoop(bool loop) {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    loop_ = loop;
}

void TOggStream8::Rewind() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Playing resumes only if it was playing before. Play takes lock_ again, which the recursive
    // mutex allows.
    const bool wasPlaying = state_ == kPlaying;
    StopLocked(true);
    if (wasPlaying) {
        state_ = kPlaying;
        Play();
    }
}

int TOggStream8::GetState() {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return state_;
}
