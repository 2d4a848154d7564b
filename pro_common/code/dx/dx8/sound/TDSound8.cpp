/*
 * Owns the DirectSound device and its sound caches, by id, for the whole program. Init must run
 * first: it creates the device, tries priority level with 44100 Hz 16-bit output, falls back to
 * normal level with the starting format, and then makes the silent buffer. Sounds and caches made
 * later reach the device through this object. Release drops the caches before the silent buffer
 * and the device they depend on.
 */
#include "pro_common/code/dx/dx8/sound/TDSound8.h"

#include <cstring>
#include <memory>

#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/sound/TOggStream8.h"
#include "pro_common/code/dx/dx8/sound/TPseSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace {

// Error records name this source file and the lines the game's logs have always shown.
const char* const kSourceName = "pro_common/code/dx/dx8/sound/TDSound8";

// Stereo, 22050 Hz, 8-bit: the format assumed until SetPrimaryFormat succeeds, and restored when
// it fails.
WAVEFORMATEX StartingFormat() { return platform::PcmFormat(2, 22050, 8); }

}  // namespace

TDSound8* TDSound8::GetInstance() {
    static const std::unique_ptr<TDSound8> instance(new TDSound8);
    return instance.get();
}

TDSound8::TDSound8() : primaryFormat_(StartingFormat()) {}

TDSound8::~TDSound8() = default;

void TDSound8::Init(HWND window) {
    IDirectSound8* device = nullptr;
    // DirectSound results count as success when they are not negative, which is what SUCCEEDED
    // tests.
    if (DirectSoundCreate8(nullptr, &device, nullptr) >= 0 && device) device_ = TCountedPtr<IDirectSound8>(device);
    if (!device_) throw my_error("DirectSoundの初期化に失敗しました。", kSourceName, 60);
    if (device_->SetCooperativeLevel(window, DSSCL_PRIORITY) >= 0) {
        // A refused primary format drops to normal level, where the primary buffer's format is not
        // set. Only a failure at that level throws.
        if (!SetPrimaryFormat() && device_->SetCooperativeLevel(window, DSSCL_NORMAL) < 0)
            throw my_error("協調レベル設定に失敗しました。", kSourceName, 71);
    } else if (device_->SetCooperativeLevel(window, DSSCL_NORMAL) < 0) {
        throw my_error("協調レベル設定に失敗しました。", kSourceName, 75);
    }
    MakeSilentBuffer();
}

// One second of silence in the output format, never played: a failure here goes unreported.
void TDSound8::MakeSilentBuffer() {
    WAVEFORMATEX format = primaryFormat_;
    DSBUFFERDESC desc;
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_LOCSOFTWARE;
    // nAvgBytesPerSec bytes make one second; 44100 Hz 16-bit stereo gives 176400.
    desc.dwBufferBytes = primaryFormat_.nAvgBytesPerSec;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* first = nullptr;
    if (device_->CreateSoundBuffer(&desc, &first, nullptr) < 0 || !first) return;
    IDirectSoundBuffer8* buffer = nullptr;
    const HRESULT queried = first->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(&buffer));
    // The first interface is released once the IDirectSoundBuffer8 is obtained, and that later
    // interface keeps the buffer alive.
    first->Release();
    if (queried < 0 || !buffer) return;
    silent_ = TCountedPtr<IDirectSoundBuffer8>(buffer);
    void* audio = nullptr;
    DWORD bytes = 0;
    if (silent_->Lock(0, desc.dwBufferBytes, &audio, &bytes, nullptr, nullptr, 0) >= 0) {
        // Silence is the midpoint 128 for unsigned 8-bit samples and 0 for signed 16-bit samples.
        std::memset(audio, primaryFormat_.wBitsPerSample == 8 ? 128 : 0, bytes);
        silent_->Unlock(audio, bytes, nullptr, 0);
    }
    silent_->SetVolume(DSBVOLUME_MIN);
}

bool TDSound8::SetPrimaryFormat() {
    WAVEFORMATEX wanted = platform::PcmFormat(2, 44100, 16);
    DSBUFFERDESC desc;
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    bool ok = device_ && device_->CreateSoundBuffer(&desc, &primary, nullptr) >= 0 && primary;
    ok = ok && primary->SetFormat(&wanted) >= 0;
    // This reads back the format the device actually set, which may differ from the one asked for.
    ok = ok && primary->GetFormat(&primaryFormat_, kWaveFormatBytes, nullptr) >= 0;
    if (primary) primary->Release();
    if (!ok) primaryFormat_ = StartingFormat();
    return ok;
}

void TDSound8::Release() {
    caches_.clear();
    if (silent_) {
        silent_->Stop();
        silent_.Destroy();
    }
    device_.Destroy();
}

TCountedPtr<TSound8> TDSound8::CreateSound(const std::string& name, int cacheId) {
    // The match can fall anywhere in the name, and ".ogg" is tested first, so "a.ogg.pse" becomes
    // a stream.
    if (name.find(".ogg") != std::string::npos) return TCountedPtr<TSound8>(new TOggStream8(name, cacheId, this));
    if (name.find(".pse") != std::string::npos) return TCountedPtr<TSound8>(new TPseSound8(name, cacheId, this));
    return TCountedPtr<TSound8>();
}

TCountedPtr<TSoundFade> TDSound8::CreateFade(const TCountedPtr<TSound8>& sound, bool toMax, float endT, int steps) {
    return TCountedPtr<TSoundFade>(new TSoundFade(sound, toMax, endT, steps));
}

void TDSound8::CreateCache(const std::string& listPath, const std::string& namePrefix, int cacheId, LONG minVolume,
                           LONG maxVolume) {
    caches_[cacheId] =
        TCountedPtr<TSoundCache>(new TSoundCache(listPath, namePrefix, cacheId, this, minVolume, maxVolume));
}

// operator[] stores an empty handle for an unknown id, which gives the null result and is why
// PurgeCaches checks for null.
TSoundCache* TDSound8::GetCache(int cacheId) { return caches_[cacheId].Get(); }

void TDSound8::PurgeCaches() {
    for (auto& [id, cache] : caches_)
        if (cache) cache->PurgeUnused();
}
