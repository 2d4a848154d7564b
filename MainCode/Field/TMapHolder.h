// The map change in the field host's place: it prepares the next map from an exit (its map
// description, its clear colour, and the music: kept when both maps play the same, else the
// old one fades out and the new one, when there is one, fades in), and builds the next scene
// when asked. TMapTransition adds the screen fade around the change.
#pragma once

#include <cstdint>
#include <memory>

#include "MainCode/Field/TFieldChild.h"
#include "platform/d3d8.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TCamera8;
class TD3D8;
class TFieldLoop;
class TFrame8;
class TMapData;
class TMapExit;
class TSound8;
class TSoundFade;

class TMapHolder : public TFieldChild {
public:
    // Fade 1 goes through white; every other fade through black (a map's odd fade kind must
    // never leave the field without its transition).
    static void Create(TCountedPtr<TMapHolder>& out, const TMapExit& exit, int fadeKind);

    explicit TMapHolder(const TMapExit& exit);
    ~TMapHolder() override;

    // The host builds the next scene from the held map description.
    void ChangeMap();
    // One step of the music fades; true when that fade is over (or there is none). The end of
    // the fade-out stops the old music and lets the cache drop it.
    bool StepMusicFadeOut();
    bool StepMusicFadeIn();

    int GetCurrentMusic() const { return currentMusic_; }
    int GetNextMusic() const { return nextMusic_; }
    D3DCOLOR GetLeavingClearColor() const { return leavingClear_; }
    D3DCOLOR GetNextClearColor() const { return nextClear_; }
    const TMapData& GetMapData() const { return *map_; }
    bool HasMusicFadeOut() const { return static_cast<bool>(fadeOut_); }
    bool HasMusicFadeIn() const { return static_cast<bool>(fadeIn_); }

protected:
    int currentMusic_ = -1;
    int nextMusic_ = -1;
    TCountedPtr<TSoundFade> fadeOut_;
    TCountedPtr<TSoundFade> fadeIn_;
    // The sound the fade-in raises; empty when the next music has no sound.
    TCountedPtr<TSound8> fadeInSound_;
    D3DCOLOR leavingClear_ = 0xFFFFFFFF;
    D3DCOLOR nextClear_ = 0xFFFFFFFF;
    std::unique_ptr<TMapData> map_;
    TFieldLoop* host_ = nullptr;
    TFrame8* sceneFrame_ = nullptr;
    TCamera8* engineCamera_ = nullptr;
    TD3D8* device_ = nullptr;
};
