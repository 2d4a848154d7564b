/*
 * Shows the game-over screen over a capture of the field, in four steps. StepDarken raises a black
 * cover from 0 to 0.5 alpha over 100 ticks while the field music fades. StepShowPicture fades the
 * picture in and, once the music fade ends, starts the game-over music. StepWait waits for A or B.
 * StepLeave fades the picture out, covers the screen to full black and fades the music, then
 * queues the title.
 */
#include "MainCode/Menu/TDieLoop.h"

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace {
// The button history and the mouse state.
constexpr std::uint32_t kClearAll = 0x80000001u;
}  // namespace

TDieLoop::TDieLoop(TGameWnd* window, int music)
    : TStepLoop(window),
      picture_("title.ptx/gameover", D3DPOOL_MANAGED, 0),
      music_(music),
      dieMusic_(MusicCache(), GetTableFolder() + "subset/die_bgm.tbl") {
    pictureAlpha_.Set(0.0f, 1.0f, 100, 0);
    coverAlpha_.Set(0.0f, 0.5f, 100, 0);
    menuhost::Capture(window_, background_, "sTDieLoop", nullptr);
    cover_.SetColor(0, -1);
    picture_.SetColor(menu::WhiteAlpha(0.0f), -1);
    TSoundCache* cache = dieMusic_.GetCache();
    // The field music fades only when an id was given and the music cache is loaded.
    if (music_ != -1 && cache)
        fieldFade_ = TDSound8::GetInstance()->CreateFade(cache->GetSound(static_cast<unsigned>(music_)), false, 1.0f, 50);
    // A button held while the member fell does not skip the wait.
    if (input_) input_->Clear(kClearAll);
    SetUpdateHandler(&TDieLoop::CallStep);
    SetDrawHandler(&TDieLoop::DrawScreen);
    SetStep(&TDieLoop::StepDarken);
}

TDieLoop::~TDieLoop() = default;

int TDieLoop::StepDarken() {
    if (fieldFade_) fieldFade_->Step();
    cover_.SetColor(menu::BlackAlpha(coverAlpha_.Value()), -1);
    // When the cover finishes the picture starts, while the field fade carries on into the next
    // step.
    if (!coverAlpha_.Step()) SetStep(&TDieLoop::StepShowPicture);
    return kContinue;
}

int TDieLoop::StepShowPicture() {
    const bool fading = fieldFade_ && fieldFade_->Step();
    picture_.SetColor(menu::WhiteAlpha(pictureAlpha_.Value()), -1);
    const bool showing = pictureAlpha_.Step();
    // Waits for both the picture and the music fade before anything else happens.
    if (showing || fading) return kContinue;
    TSoundCache* cache = dieMusic_.GetCache();
    if (fieldFade_) {
        fieldFade_->Stop(true);
        fieldFade_ = TCountedPtr<TSoundFade>();
        if (cache) cache->Unload(static_cast<unsigned>(music_));
    }
    if (cache) cache->Restart(kMusic);
    SetStep(&TDieLoop::StepWait);
    return kContinue;
}

int TDieLoop::StepWait() {
    if (!input_ || !(input_->IsPressed(TInput::kA) || input_->IsPressed(TInput::kB))) return kContinue;
    if (TSoundCache* cache = dieMusic_.GetCache())
        dieFade_ = TDSound8::GetInstance()->CreateFade(cache->GetSound(kMusic), false, 1.0f, 50);
    pictureAlpha_.Set(1.0f, 0.0f, 100, 0);
    coverAlpha_.Set(0.5f, 1.0f, 100, 0);
    SetStep(&TDieLoop::StepLeave);
    return kContinue;
}

int TDieLoop::StepLeave() {
    const bool fading = dieFade_ && dieFade_->Step();
    cover_.SetColor(menu::BlackAlpha(coverAlpha_.Value()), -1);
    picture_.SetColor(menu::WhiteAlpha(pictureAlpha_.Value()), -1);
    // The picture and the cover both take 100 ticks, so the cover's result alone decides the end.
    pictureAlpha_.Step();
    const bool covering = coverAlpha_.Step();
    if (covering || fading) return kContinue;
    if (dieFade_) {
        dieFade_->Stop(true);
        dieFade_ = TCountedPtr<TSoundFade>();
    }
    // The title loop is built before the stack is trimmed and then queued after it.
    TLoop* title = menuhost::CreateTitle(window_);
    window_->TrimLoops(1);
    window_->QueueLoop(title);
    // Clearing input here keeps the press that left this screen from reaching the title.
    if (input_) input_->Clear(kClearAll);
    return kFinished;
}

void TDieLoop::DrawScreen() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    TSprite8::SetBlendMode(0);
    background_.Draw(0, 0, 640, 480, false);
    TSprite8::SetBlendMode(1);
    cover_.DrawRect(0, 0, 640, 480, false);
    picture_.DrawAt(64, 176, false);
    device_->EndScene();
    device_->Present();
}
