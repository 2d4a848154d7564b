/*
 * Loads one sound-pack entry whole into a single DirectSound buffer. Load splits the name into
 * pack and entry, finds the entry's offset in the pack, then reads and checks its header. It
 * creates a buffer of exactly the data size and copies the samples in under a buffer lock. Play,
 * Stop, SetLoop and Rewind then act straight on that buffer. Only a load that gets through every
 * step sets state_ to stopped and sets length_; any earlier return leaves both at their first
 * values.
 */
#include "pro_common/code/dx/dx8/sound/TPseSound8.h"

#include <cstring>

#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"

namespace {

// Assembles little-endian fields byte by byte, so the result depends neither on the host's byte
// order nor on the alignment of the header bytes.
std::uint16_t U16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32At(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

bool ReadPseHeader(TFile& file, WAVEFORMATEX& format, std::uint32_t& dataBytes) {
    // The whole header is read at once and decoded at fixed offsets: the format fields from 0 to
    // 17, then the data size at 18.
    std::uint8_t header[kWaveFormatBytes + 4];
    if (!file.Read(header, sizeof header)) return false;
    format.wFormatTag = U16At(header);
    format.nChannels = U16At(header + 2);
    format.nSamplesPerSec = U32At(header + 4);
    format.nAvgBytesPerSec = U32At(header + 8);
    format.nBlockAlign = U16At(header + 12);
    format.wBitsPerSample = U16At(header + 14);
    format.cbSize = U16At(header + 16);
    dataBytes = U32At(header + 18);
    // The samples always follow at offset 22, whatever cbSize says.
    return format.wFormatTag == WAVE_FORMAT_PCM && (format.nChannels == 1 || format.nChannels == 2) &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) && format.nSamplesPerSec != 0 &&
           format.nAvgBytesPerSec != 0 && dataBytes <= file.Remaining();
}

TPseSound8::TPseSound8(const std::string& name, int cacheId, TDSound8* owner) : TSound8(cacheId, owner), name_(name) {
    // Construction never fails outward; whatever Load managed before an exception is kept.
    try {
        Load();
    } catch (...) {
        // A sound that cannot be loaded is simply silent.
    }
}

TPseSound8::~TPseSound8() {
    // Stops and rewinds the buffer before it is released.
    Stop(true);
    buffer_.Destroy();
}

void TPseSound8::Load() {
    std::string pack, entry;
    SplitPackName(name_, pack, entry);
    // A name without a '/' has no entry part, so nothing is loaded.
    if (!owner_ || !owner_->GetDevice() || name_.find('/') == std::string::npos) return;
    TFile file;
    if (!file.Open(true, GENERIC_READ, owner_->GetPseFolder() + pack)) return;
    std::uint32_t offset = 0;
    if (!FindPackEntry(file, entry, offset) || !file.SeekFromBegin(static_cast<std::int32_t>(offset))) return;
    WAVEFORMATEX format;
    std::uint32_t dataBytes = 0;
    if (!ReadPseHeader(file, format, dataBytes)) return;

    DSBUFFERDESC desc;
    desc.dwSize = sizeof desc;
    // The volume and pan flags are what let SetBufferVolume and SetBufferPan work on this buffer;
    // global focus keeps it audible when the window loses focus.
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_LOCSOFTWARE;
    // The buffer holds exactly the entry's samples, so a looping play wraps from the last sample
    // straight to the first.
    desc.dwBufferBytes = dataBytes;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* first = nullptr;
    if (owner_->GetDevice()->CreateSoundBuffer(&desc, &first, nullptr) < 0) return;
    IDirectSoundBuffer8* buffer = nullptr;
    const HRESULT queried = first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer));
    // The first interface is released whether or not the query succeeded; only the version 8
    // interface is kept.
    first->Release();
    if (queried < 0) return;
    buffer_ = TCountedPtr<IDirectSoundBuffer8>(buffer);

    void* audio = nullptr;
    DWORD bytes = 0;
    // Reads exactly the byte count the lock reports, which is at most dataBytes.
    if (buffer_->Lock(0, dataBytes, &audio, &bytes, nullptr, nullptr, 0) < 0) return;
    const bool read = file.Read(audio, bytes);
    // Unlocks before checking the read, so a short read never leaves the buffer locked.
    if (buffer_->Unlock(audio, bytes, nullptr, 0) < 0 || !read) return;

    buffer_->SetCurrentPosition(0);
    state_ = kStopped;
    // Example: 88200 bytes at 44100 bytes per second gives 2000 ms.
    length_ = static_cast<LONG>(static_cast<double>(dataBytes) / format.nAvgBytesPerSec * 1000.0);
}

HRESULT TPseSound8::Play() {
    // The state is set before the buffer check, so a sound without a buffer still reads as
    // playing.
    state_ = kPlaying;
    if (!buffer_) return DSERR_INVALIDCALL;
    // The loop flag is read at play time; SetLoop replays to apply a change.
    return buffer_->Play(0, 0, loop_ ? DSBPLAY_LOOPING : 0);
}

void TPseSound8::Stop(bool rewind) {
    state_ = kStopped;
    if (buffer_) buffer_->Stop();
    if (rewind) Rewind();
}

void TPseSound8::SetLoop(bool loop) {
    loop_ = loop;
    // Playing again with the new flag makes the change take effect at once.
    if (state_ == kPlaying && buffer_) buffer_->Play(0, 0, loop_ ? DSBPLAY_LOOPING : 0);
}

void TPseSound8::Rewind() {
    if (buffer_) buffer_->SetCurrentPosition(0);
}
