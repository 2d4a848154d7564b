// Every sound of the program, short effect or streamed music: one interface, volumes in
// hundredths of a decibel (-10000 silence, 0 full), pan -10000 (left) to 10000 (right).
#pragma once

#include "platform/dsound.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TDSound8;

class TSound8 {
public:
    // The states a sound is in.
    static constexpr int kPlaying = 0;
    static constexpr int kStopped = 1;
    static constexpr int kNotReady = 2;

    TSound8(int cacheId, TDSound8* owner) : cacheId_(cacheId), owner_(owner) {}
    TSound8(const TSound8&) = delete;
    TSound8& operator=(const TSound8&) = delete;

    virtual HRESULT Play() = 0;
    virtual void Stop(bool rewind) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void Rewind() = 0;
    virtual LONG GetVolume() = 0;
    // Clamps to the limits; returns the volume set.
    virtual LONG SetVolume(LONG volume) = 0;
    // A new limit first pulls the present volume within it.
    virtual void SetMinVolume(LONG volume);
    virtual void SetMaxVolume(LONG volume);
    virtual LONG GetMinVolume() { return minVolume_; }
    virtual LONG GetMaxVolume() { return maxVolume_; }
    virtual LONG GetPan() = 0;
    virtual void SetPan(LONG pan) = 0;
    // Milliseconds; -1 until data is loaded.
    virtual LONG GetLength() { return length_; }
    virtual ~TSound8() = default;

    virtual int GetState() { return state_; }
    int GetCacheId() const { return cacheId_; }
    bool GetLoop() const { return loop_; }

protected:
    LONG ClampVolume(LONG volume) const;
    // Volume and pan on a buffer the way both kinds of sound do them: a failed query reads 0,
    // and a sound without a buffer leaves the device alone.
    static LONG BufferVolume(const TCountedPtr<IDirectSoundBuffer8>& buffer);
    LONG SetBufferVolume(const TCountedPtr<IDirectSoundBuffer8>& buffer, LONG volume);
    static LONG BufferPan(const TCountedPtr<IDirectSoundBuffer8>& buffer);
    static void SetBufferPan(const TCountedPtr<IDirectSoundBuffer8>& buffer, LONG pan);

    int state_ = kNotReady;
    int cacheId_;
    LONG length_ = -1;
    LONG minVolume_ = -10000;
    LONG maxVolume_ = 0;
    bool loop_ = false;
    TDSound8* owner_;
};
