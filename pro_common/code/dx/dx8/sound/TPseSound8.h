// A whole sound in one buffer, loaded from an entry of a sound pack (.pse): effects and
// voices. The entry holds the 18-byte wave format, a 32-bit data size and the samples.
#pragma once

#include <string>

#include "pro_common/code/dx/dx8/sound/TSound8.h"

class TPseSound8 : public TSound8 {
public:
    // name: pack file name, "/", entry name; the pack is looked for in the owner's pack folder.
    // Never throws: a sound that cannot be loaded has no buffer and plays nothing.
    TPseSound8(const std::string& name, int cacheId, TDSound8* owner);
    ~TPseSound8() override;

    HRESULT Play() override;
    void Stop(bool rewind) override;
    void SetLoop(bool loop) override;
    void Rewind() override;
    LONG GetVolume() override { return BufferVolume(buffer_); }
    LONG SetVolume(LONG volume) override { return SetBufferVolume(buffer_, volume); }
    LONG GetPan() override { return BufferPan(buffer_); }
    void SetPan(LONG pan) override { SetBufferPan(buffer_, pan); }

    const std::string& GetName() const { return name_; }
    IDirectSoundBuffer8* GetBuffer() const { return buffer_.Get(); }

private:
    void Load();

    std::string name_;
    TCountedPtr<IDirectSoundBuffer8> buffer_;
};

// The header of a sound-pack entry, read and checked; false for a damaged entry (not PCM,
// not 8 or 16 bits, not 1 or 2 channels, a rate or byte rate of 0, or more data than the
// file holds after the header). Leaves the file at the samples.
class TFile;
bool ReadPseHeader(TFile& file, WAVEFORMATEX& format, std::uint32_t& dataBytes);
