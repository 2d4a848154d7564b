/*
 * Runs the title as a chain of steps: a 120-tick wait, a logo fading in, held and fading out (only
 * while the process-wide flag is unset), a fade from black, then the three-entry menu. The menu
 * pushes the continue-data or load loop over the title, or fades music and screen out and quits;
 * left idle for kIdleTicks it stops the music, fades to black, waits and replays the fade-in.
 * ticks_ is shared by the steps and is reset at each hand-over.
 */
#include "MainCode/Menu/TTitleLoop.h"

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/Menu/TSaveLoadLoop.h"
#include "MainCode/Menu/TSelectContinueDataLoop.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace {

// One flag for the process, so every later title skips the logo once StepWait has set it.
bool g_logosShown = false;

}  // namespace

bool TTitleLoop::LogosShown() { return g_logosShown; }
void TTitleLoop::SetLogosShown(bool shown) { g_logosShown = shown; }

TTitleLoop::TTitleLoop(TGameWnd* window)
    : TStepLoop(window),
      fade_(100, TScreenFade::kBlack, TScreenFade::kFromColour),
      title_("title.ptx/title", D3DPOOL_MANAGED, 0),
      logo_("title.ptx/qrdl_logo", D3DPOOL_MANAGED, 0),
      sounds_(EffectsCache(), GetTableFolder() + "subset/title_se.tbl"),
      music_(MusicCache(), GetTableFolder() + "subset/title_bgm.tbl") {
    SetUpdateHandler(&TTitleLoop::Tick);
    SetDrawHandler(&TTitleLoop::DrawTitle);
    SetStep(&TTitleLoop::StepWait);
    // The three entries are strips of one texture, each a quarter of its height: entry 1 uses v
    // from 0.25 to 0.5. Vertices 0 and 1 take the top edge, 2 and 3 the bottom.
    for (int k = 0; k < 3; ++k) {
        // Entry 0 starts at index 0 (full brightness, 1.0) to match cursor_ 0; the others start at
        // index 10 (0.5).
        entryBlend_[k].Set(1.0f, 0.5f, 10, k == 0 ? 0 : 10);
        TSprite8 strip("title.ptx/menu", D3DPOOL_MANAGED, 0);
        TSpriteVertex8* v = const_cast<TSpriteVertex8*>(strip.GetVertices());
        const float top = 0.25f * static_cast<float>(k);
        v[0].v = v[1].v = top;
        v[2].v = v[3].v = top + 0.25f;
        entries_[k].Assign(strip);
    }
    logoBlend_.Set(0.0f, 1.0f, 100, 0);
    for (int id = 0; id < 3; ++id) {
        // Each sound cache that ids 0 to 2 return starts muted.
        if (TSoundCache* cache = SoundCache(id)) {
            cache->SetMaxVolumeAll(0);
            cache->SetVolumeAll(0);
        }
    }
    logo_.SetColor(menu::WhiteAlpha(0.0f), -1);
    for (int k = 0; k < 3; ++k) entries_[k].SetColor(menu::WhiteAlpha(entryBlend_[k].Value()), -1);
}

TTitleLoop::~TTitleLoop() = default;

bool TTitleLoop::IsShowingLogo() const {
    return step_ == static_cast<UpdateHandler>(&TTitleLoop::StepLogoIn) ||
           step_ == static_cast<UpdateHandler>(&TTitleLoop::StepLogoHold) ||
           step_ == static_cast<UpdateHandler>(&TTitleLoop::StepLogoOut);
}

void TTitleLoop::PlaySe(unsigned id) {
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(id);
}

TCountedPtr<TSound8> TTitleLoop::Music() {
    TSoundCache* cache = music_.GetCache();
    return cache ? cache->GetSound(menu::kTitleMusic) : TCountedPtr<TSound8>();
}

int TTitleLoop::Tick() { return CallStep(); }

int TTitleLoop::StepWait() {
    if (++ticks_ < 120) return kContinue;
    // A game without the title music plays nothing here.
    if (TCountedPtr<TSound8> music = Music()) music->SetVolume(music->GetMaxVolume());
    if (TSoundCache* cache = music_.GetCache()) cache->Restart(menu::kTitleMusic);
    ticks_ = 0;
    // The flag is read before it is set, so only the first title of a run takes the logo path.
    if (g_logosShown) SetStep(&TTitleLoop::StepFadeIn);
    else SetStep(&TTitleLoop::StepLogoIn);
    g_logosShown = true;
    return kContinue;
}

int TTitleLoop::StepLogoIn() {
    // The colour is taken before the step, so the sprite lags the lerp by one tick.
    logo_.SetColor(menu::WhiteAlpha(logoBlend_.Value()), -1);
    if (logoBlend_.StepIndex() < logoBlend_.Steps()) {
        logoBlend_.Step();
    } else {
        // Restarting at index 100 leaves the lerp at 1.0, so StepLogoOut can step it back to 0.
        logoBlend_.Set(0.0f, 1.0f, 100, 100);
        ticks_ = 0;
        SetStep(&TTitleLoop::StepLogoHold);
    }
    return kContinue;
}

int TTitleLoop::StepLogoHold() {
    // The logo is held for 200 ticks.
    if (++ticks_ >= 200) {
        ticks_ = 0;
        SetStep(&TTitleLoop::StepLogoOut);
    }
    return kContinue;
}

int TTitleLoop::StepLogoOut() {
    logo_.SetColor(menu::WhiteAlpha(logoBlend_.Value()), -1);
    if (logoBlend_.StepIndex() > 0) {
        logoBlend_.StepBack();
    } else {
        logoBlend_.Set(0.0f, 1.0f, 100, 0);
        SetStep(&TTitleLoop::StepFadeIn);
    }
    return kContinue;
}

int TTitleLoop::StepFadeIn() {
    const bool running = fade_.StepForward();
    // Pressing A skips the rest of the fade; Finish jumps the fade to its end.
    if (!running || (input_ && input_->IsPressed(TInput::kA))) {
        ticks_ = 0;
        fade_.Finish();
        SetStep(&TTitleLoop::StepMenu);
    }
    return kContinue;
}

int TTitleLoop::StepMenu() {
    // ticks_ counts ticks without a press; any handled press restarts it. Up from 0 wraps to 2 and
    // down from 2 wraps to 0.
    ++ticks_;
    const int before = cursor_;
    if (input_ && input_->IsPressed(TInput::kUp)) {
        ticks_ = 0;
        cursor_ = cursor_ == 0 ? 2 : cursor_ - 1;
    } else if (input_ && input_->IsPressed(TInput::kDown)) {
        ticks_ = 0;
        cursor_ = cursor_ == 2 ? 0 : cursor_ + 1;
    } else if (input_ && input_->IsPressed(TInput::kA)) {
        ticks_ = 0;
        // Entries 0 and 1 push a loop over the title and leave it in StepMenu; entry 2 starts a
        // 100-tick music fade and moves to StepQuit.
        switch (cursor_) {
            case 0:
                PlaySe(menu::kSeStart);
                window_->PushLoop(TSelectContinueDataLoop::Create(window_, static_cast<int>(GetChapterNumber())));
                break;
            case 1:
                PlaySe(menu::kSeDecide);
                window_->PushLoop(TSaveLoadLoop::CreateLoad(window_));
                break;
            default:
                PlaySe(menu::kSeCancel);
                musicFade_ = TDSound8::GetInstance()->CreateFade(Music(), false, 1.0f, 100);
                SetStep(&TTitleLoop::StepQuit);
                break;
        }
    }
    // A does not move the cursor, so only up and down play the cursor sound.
    if (cursor_ != before) PlaySe(menu::kSeColumnCursor);
    UpdateEntryAlphas();
    // With kIdleTicks at 6700, a menu untouched for 6700 ticks stops the music and fades back to
    // black.
    if (ticks_ >= kIdleTicks) {
        SetStep(&TTitleLoop::StepIdleRestart);
        ticks_ = 0;
        if (TCountedPtr<TSound8> music = Music()) music->Stop(true);
    }
    return kContinue;
}

int TTitleLoop::StepIdleRestart() {
    if (fade_.StepBack()) return kContinue;
    // Once the screen is black, ticks_ counts on and the 101st tick restarts the music and the
    // fade-in.
    if (++ticks_ <= 100) return kContinue;
    SetStep(&TTitleLoop::StepFadeIn);
    ticks_ = 0;
    if (TCountedPtr<TSound8> music = Music()) music->Play();
    return kContinue;
}

int TTitleLoop::StepQuit() {
    // The loop quits only when both the music fade and the fade to black have finished; without a
    // music fade only the screen is waited for.
    const bool musicRuns = musicFade_ && musicFade_->Step();
    const bool screenRuns = fade_.StepBack();
    if (musicRuns || screenRuns) return kContinue;
    if (musicFade_) {
        musicFade_->Stop(true);
        musicFade_ = TCountedPtr<TSoundFade>();
    }
    return kQuit;
}

void TTitleLoop::UpdateEntryAlphas() {
    for (int k = 0; k < 3; ++k) {
        // The chosen entry steps back toward 1.0 and the others toward 0.5, so a change of cursor
        // cross-fades over 10 ticks.
        if (k == cursor_) entryBlend_[k].StepBack();
        else entryBlend_[k].Step();
        entries_[k].SetColor(menu::WhiteAlpha(entryBlend_[k].Value()), -1);
    }
}

void TTitleLoop::DrawTitle() {
    if (!device_->CheckLostDevice()) return;
    device_->Clear(0, D3DCLEAR_TARGET, 1.0f, 0, 0, nullptr);
    if (FAILED(device_->BeginScene())) return;
    TSprite8::SetBlendMode(1);
    // While the logo shows nothing else is drawn; otherwise the fade cover is drawn last, over
    // title and entries.
    if (IsShowingLogo()) {
        logo_.DrawAt(192, 112, false);
    } else {
        static const float kEntryY[3] = {280, 331, 379};
        title_.Draw(0, 0, 640, 480, false);
        for (int k = 0; k < 3; ++k) entries_[k].Draw(192, kEntryY[k], 256, 64, false);
        fade_.Draw(0, 0, 640, 480);
    }
    device_->EndScene();
    device_->Present();
}
