// Ogg Vorbis music, streamed into a looping buffer of four segments by a decoder thread of
// its own: each position notification at the start of a segment makes the thread decode the
// segment after it. A piece may have an intro ("_" + its name) that plays once before the
// body; the body then repeats while the loop flag is set, else the stream ends in silence
// and stops itself, rewound.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "pro_common/code/dx/dx8/sound/TSound8.h"

class TOggStream8 : public TSound8 {
public:
    // name: a file name relative to the owner's music folder, ending in ".ogg". Never throws:
    // a stream that cannot be opened is left not ready, without a thread.
    TOggStream8(const std::string& name, int cacheId, TDSound8* owner);
    ~TOggStream8() override;

    HRESULT Play() override;
    void Stop(bool rewind) override;
    // Read when the body next ends.
    void SetLoop(bool loop) override;
    // Back to the start of the intro, playing on when the stream was playing.
    void Rewind() override;
    LONG GetVolume() override { return BufferVolume(buffer_); }
    LONG SetVolume(LONG volume) override { return SetBufferVolume(buffer_, volume); }
    LONG GetPan() override { return BufferPan(buffer_); }
    void SetPan(LONG pan) override { SetBufferPan(buffer_, pan); }
    int GetState() override;

    // Opens a file for decoding; the out length is its decoded size in bytes (16-bit samples
    // of all its channels). False for a missing file, one that does not decode, or a stream
    // of other than 1 or 2 channels.
    static bool OpenFile(const std::string& path, OggVorbis_File& decoder, std::int32_t& length);

    const std::string& GetName() const { return name_; }
    bool HasIntro() const { return hasIntro_; }
    IDirectSoundBuffer8* GetBuffer() const { return buffer_.Get(); }

    static constexpr std::uint32_t kBufferBytes = 0x40000;
    static constexpr std::uint32_t kSegmentBytes = 0x10000;
    static constexpr std::uint32_t kSegmentCount = 4;
    static constexpr std::int32_t kNoStop = 0xFFFF;

private:
    bool Open();
    void Abort();
    void Close();
    static unsigned ThreadEntry(void* self);
    void ThreadLoop();

    // Under lock_.
    void RefillSegment(std::uint32_t index);
    void FinishSegment(std::uint8_t* start, std::uint32_t count, std::uint32_t index);
    void Decode(std::uint8_t* destination, std::uint32_t count);
    void Seek0();
    OggVorbis_File* Current() { return hasIntro_ && !playingBody_ ? &introFile_ : &bodyFile_; }
    void StopLocked(bool rewind);
    void CloseEvents();

    std::string name_;
    bool hasIntro_ = false;
    bool playingBody_ = false;
    HANDLE quitEvent_ = nullptr;
    TCountedArray<HANDLE> waitHandles_;  // the four segment events, then the quit event
    HANDLE thread_ = nullptr;
    HANDLE runEvent_ = nullptr;
    std::int16_t bitsPerSample_ = 16;
    std::int32_t bodyBytes_ = 0;
    std::int32_t introBytes_ = 0;
    std::uint32_t bufferBytes_ = kBufferBytes;
    std::uint32_t remaining_ = 0;
    std::uint32_t currentTotal_ = 0;
    std::int32_t stopSegment_ = kNoStop;
    TCountedArray<std::uint32_t> nextOffsets_;
    std::uint32_t segmentBytes_ = kSegmentBytes;
    std::uint32_t segmentCount_ = kSegmentCount;
    unsigned threadId_ = 0;
    TCountedPtr<IDirectSoundBuffer8> buffer_;
    TCountedPtr<IDirectSoundNotify> notify_;
    OggVorbis_File introFile_{};
    OggVorbis_File bodyFile_{};
    bool introOpen_ = false;
    bool bodyOpen_ = false;
    // Makes each refill, stop, rewind and play run whole against the decoder thread.
    std::recursive_mutex lock_;
};
