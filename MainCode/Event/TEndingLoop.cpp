/*
 * Plays the ending as a chain of step methods, each run per update through PassToStep and each
 * choosing the next with SetStep: a black wait, then for each caption and picture pair a slide-in,
 * a hold and a fading slide-out, then the logo's fade in, hold and fade out, and last a queued
 * scene change. The lerps hold the positions and alphas that DrawPictures reads each frame, and
 * ResetSlides rewinds them between pairs. The constructor loads the first pair and pictureQueue_
 * holds the other eleven; DrawPictures draws the logo only while one of the three logo steps is
 * current.
 */
#include "MainCode/Event/TEndingLoop.h"

#include <cstdio>

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Event/TEventStage.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

TSoundCache* MusicCache() { return event::Cache(2); }

D3DCOLOR WhiteAlpha(float value) { return event::WithAlpha(value, 0x00FFFFFF); }

// Formats one numbered asset name; with "ending.ptx/s_%02d" and k = 3 it gives "ending.ptx/s_03".
std::string PairName(const char* format, int k) {
    char name[40];
    std::snprintf(name, sizeof name, format, k);
    return name;
}

}  // namespace

TEndingLoop::TEndingLoop(TGameWnd* window)
    : TStepLoop(window),
      makerLogo_("title.ptx/qrdl_logo", D3DPOOL_MANAGED, 0),
      caption_("ending.ptx/s_00", D3DPOOL_MANAGED, 0),
      picture_("ending.ptx/img00", D3DPOOL_MANAGED, 0),
      musicSet_(MusicCache(), GetTableFolder() + "subset/event_bgm.tbl") {
    SetStep(&TEndingLoop::WaitBlack);
    // The logo alpha runs from 0 to 1 over 100 steps, starting at the first step.
    makerAlpha_.Set(0.0f, 1.0f, 100, 0);
    ResetSlides();
    // The logo starts as fully transparent white, so none of it shows before LogoIn shades it.
    makerLogo_.SetColor(0x00FFFFFF, -1);
    // The initializer list already loaded pair 0, so k runs from 1 to 11 and the queue holds the
    // rest of the twelve.
    for (int k = 1; k < kPairs; ++k)
        pictureQueue_.emplace_back(PairName("ending.ptx/s_%02d", k), PairName("ending.ptx/img%02d", k));
    if (TSoundCache* music = MusicCache()) music->Restart(kMusic);
    SetUpdateHandler(&TEndingLoop::PassToStep);
    SetDrawHandler(&TEndingLoop::DrawPictures);
}

TEndingLoop::~TEndingLoop() = default;

// Rewinds both sprites' paths: the caption's x goes from -256 to 32 and its y from 32 to -256, the
// picture's x from 640 to 352 and its y from 192 to 480, and both alphas from 1 to 0, each over 20
// steps.
void TEndingLoop::ResetSlides() {
    captionX_.Set(-256, 32, 20, 0);
    captionY_.Set(32, -256, 20, 0);
    captionAlpha_.Set(1.0f, 0.0f, 20, 0);
    pictureX_.Set(640, 352, 20, 0);
    pictureY_.Set(192, 480, 20, 0);
    pictureAlpha_.Set(1.0f, 0.0f, 20, 0);
}

int TEndingLoop::PassToStep() { return CallStep(); }

// With ticks = 60 the first 59 calls return false and the 60th returns true with the count back at
// 0; every waiting step shares this counter, so each must begin with it at 0.
bool TEndingLoop::Count(unsigned ticks) {
    if (++tickCount_ < ticks) return false;
    tickCount_ = 0;
    return true;
}

int TEndingLoop::WaitBlack() {
    if (Count(60)) SetStep(&TEndingLoop::SlideIn);
    return kContinue;
}

int TEndingLoop::SlideIn() {
    captionX_.Step();
    // Leaves for ShowPicture only on the tick after pictureX_ has reached its last step, so the
    // picture's arrival ends the slide; the caption's x lerp has the same 20 steps.
    if (pictureX_.StepIndex() >= pictureX_.Steps()) {
        pictureX_.Step();
        SetStep(&TEndingLoop::ShowPicture);
    } else {
        pictureX_.Step();
    }
    return kContinue;
}

int TEndingLoop::ShowPicture() {
    if (Count(201)) SetStep(&TEndingLoop::SlideOut);
    return kContinue;
}

int TEndingLoop::SlideOut() {
    // The colours are set from the alphas before these step, so each tick draws the previous
    // tick's alpha and the first tick of the slide-out is still fully opaque.
    caption_.SetColor(WhiteAlpha(captionAlpha_.Value()), -1);
    picture_.SetColor(WhiteAlpha(pictureAlpha_.Value()), -1);
    captionAlpha_.Step();
    pictureAlpha_.Step();
    captionY_.Step();
    if (pictureY_.StepIndex() < pictureY_.Steps()) {
        pictureY_.Step();
        return kContinue;
    }
    // Rewinding here puts the alphas back at 1 and the x positions back at their starts before the
    // next pair is assigned, so the next pair slides in unfaded.
    ResetSlides();
    if (pictureQueue_.empty()) {
        SetStep(&TEndingLoop::LogoIn);
        return kContinue;
    }
    // A new sprite starts white and opaque.
    caption_.Assign(TSprite8(pictureQueue_.front().first, D3DPOOL_MANAGED, 0));
    picture_.Assign(TSprite8(pictureQueue_.front().second, D3DPOOL_MANAGED, 0));
    pictureQueue_.pop_front();
    SetStep(&TEndingLoop::SlideIn);
    return kContinue;
}

int TEndingLoop::LogoIn() {
    makerLogo_.SetColor(WhiteAlpha(makerAlpha_.Value()), -1);
    // Step returns false once the alpha has reached its end; the counter is cleared so LogoHold
    // waits its full 200 ticks.
    if (!makerAlpha_.Step()) {
        tickCount_ = 0;
        SetStep(&TEndingLoop::LogoHold);
    }
    return kContinue;
}

int TEndingLoop::LogoHold() {
    if (Count(200)) SetStep(&TEndingLoop::LogoOut);
    return kContinue;
}

int TEndingLoop::LogoOut() {
    makerLogo_.SetColor(WhiteAlpha(makerAlpha_.Value()), -1);
    if (!makerAlpha_.StepBack()) {
        // Rewinds the alpha to its start index, back at 0.
        makerAlpha_.Set(makerAlpha_.Start(), makerAlpha_.End(), makerAlpha_.Steps(), 0);
        SetStep(&TEndingLoop::Finish);
    }
    return kContinue;
}

int TEndingLoop::Finish() {
    if (TSoundCache* music = MusicCache()) music->Load(kMusic);
    // Loads the ending's music before queueing the change into event 510; returning kFinished ends
    // this loop.
    window_->QueueLoop(TChangeLoop::CreateEvent(window_, 15, 0xF00, kNextEvent, kMusic));
    return kFinished;
}

void TEndingLoop::DrawPictures() {
    // A lost device skips the whole frame, and a failed BeginScene returns before EndScene and
    // Present.
    if (!device_->CheckLostDevice()) return;
    device_->Clear(0x00000000, D3DCLEAR_TARGET, 1.0f, 0, 0, nullptr);
    if (FAILED(device_->BeginScene())) return;
    TSprite8::SetBlendMode(1);
    if (IsShowingLogo()) {
        makerLogo_.DrawAt(192, 112, false);
    } else {
        caption_.Draw(static_cast<float>(captionX_.Value()), static_cast<float>(captionY_.Value()), 256, 256, false);
        picture_.Draw(static_cast<float>(pictureX_.Value()), static_cast<float>(pictureY_.Value()), 256, 256, false);
    }
    device_->EndScene();
    device_->Present();
}
