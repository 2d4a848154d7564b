/*
 * The inn as a chain of steps: the constructor captures the field picture, starts the field music
 * fading down and heals at once; StepFadeOut darkens the picture, StepJingle plays the inn jingle
 * and waits, and StepFadeIn brightens the picture while the music comes back before the loop
 * finishes. DrawFade draws the captured picture with the fade over it.
 */
#include "MainCode/Menu/TInnLoop.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuRules.h"
#include "MainCode/SoundCaches.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace {
// No music (-1) or no cache gives an empty fade, and every step then skips the music; toMax picks
// the direction.
TCountedPtr<TSoundFade> FieldMusicFade(int music, bool toMax) {
    TSoundCache* cache = MusicCache();
    if (music == -1 || !cache) return TCountedPtr<TSoundFade>();
    return TDSound8::GetInstance()->CreateFade(cache->GetSound(static_cast<unsigned>(music)), toMax, 1.0f, 50);
}
}  // namespace

TInnLoop::TInnLoop(TGameWnd* window, TFieldLoop* host)
    : TStepLoop(window),
      fade_(60, TScreenFade::kBlack, TScreenFade::kToColour),
      music_(MusicCache(), GetTableFolder() + "subset/inn_bgm.tbl"),
      host_(host) {
    menuhost::Capture(window_, background_, "sTInnLoop", nullptr);
    fieldMusic_ = menuhost::GetMusic(host_);
    musicFade_ = FieldMusicFade(fieldMusic_, false);
    menuhost::RestorePlayer(host_);
    if (TGameData* data = GetGameData()) data->RestoreMember(-1);
    SetUpdateHandler(&TInnLoop::CallStep);
    SetDrawHandler(&TInnLoop::DrawFade);
    SetStep(&TInnLoop::StepFadeOut);
}

TInnLoop::~TInnLoop() = default;

int TInnLoop::StepFadeOut() {
    if (musicFade_) musicFade_->Step();
    if (fade_.StepForward()) return kContinue;
    TSoundCache* cache = music_.GetCache();
    // A jingle that is not loaded has no length: the step after waits only for the music.
    jingleTicks_ = cache ? menu::JingleTicks(cache->GetLength(kJingle)) : 0;
    if (cache) cache->Restart(kJingle);
    SetStep(&TInnLoop::StepJingle);
    return kContinue;
}

int TInnLoop::StepJingle() {
    const bool fading = musicFade_ && musicFade_->Step();
    // Counts down one per tick; e.g. with 0 ticks it becomes -1 on the first tick and the step
    // ends then unless the music fade is still running.
    --jingleTicks_;
    if (jingleTicks_ >= 0 || fading) return kContinue;
    if (TSoundCache* cache = music_.GetCache()) cache->Stop(kJingle);
    // A fade back up is made only if one went down, i.e. the field had music.
    if (musicFade_) musicFade_ = FieldMusicFade(fieldMusic_, true);
    SetStep(&TInnLoop::StepFadeIn);
    return kContinue;
}

int TInnLoop::StepFadeIn() {
    const bool fading = musicFade_ && musicFade_->Step();
    fade_.StepBack();
    if (!fade_.IsAtStart() || fading) return kContinue;
    // The fade is released once both picture and music are back.
    musicFade_ = TCountedPtr<TSoundFade>();
    return kFinished;
}

void TInnLoop::DrawFade() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    // Blend mode 0 for the field picture, then mode 1 so the fade rectangle lies over it.
    TSprite8::SetBlendMode(0);
    background_.Draw(0, 0, 640, 480, false);
    TSprite8::SetBlendMode(1);
    fade_.Draw(0, 0, 640, 480);
    device_->EndScene();
    device_->Present();
}
