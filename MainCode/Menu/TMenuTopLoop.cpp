/*
 * The menu hub runs dim-in, slide-in, select, slide-out and close as successive steps, each
 * returning kContinue until close reports kFinished. Choosing an entry slides the column out,
 * pushes that entry's page and rewinds the step to slide-in, so the column comes back when the
 * page ends. The music fade started on opening is stepped every tick and must finish before the
 * menu may close; pages borrow the background, sound set and host through the public methods.
 */
#include "MainCode/Menu/TMenuTopLoop.h"

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Menu/TCharChangeLoop.h"
#include "MainCode/Menu/TEquipLoop.h"
#include "MainCode/Menu/TItemLoop.h"
#include "MainCode/Menu/TMenuEndLoop.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuSaveLoop.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TOptionLoop.h"
#include "MainCode/Menu/TSkillLoop.h"
#include "MainCode/Menu/TStatusLoop.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace {

// Order matches the cases of CreatePage.
constexpr const char* kEntrySprites[TMenuTopLoop::kEntries] = {
    "sprite.ptx/window02_a", "sprite.ptx/window02_b", "sprite.ptx/window02_c", "sprite.ptx/window02_d",
    "sprite.ptx/window02_l", "sprite.ptx/window02_e", "sprite.ptx/window02_f", "sprite.ptx/window02_j"};
constexpr std::uint32_t kMenuButton = TInput::kE;  // 0x100, the button that opened the menu

TCountedPtr<TSoundFade> MusicFade(std::int32_t music, bool toMax, float end) {
    TSoundCache* cache = MusicCache();
    // No music playing (-1) or no music cache yields an empty fade, which every user checks before
    // stepping.
    if (music == -1 || !cache) return TCountedPtr<TSoundFade>();
    return TDSound8::GetInstance()->CreateFade(cache->GetSound(static_cast<unsigned>(music)), toMax, end, 40);
}

}  // namespace

TMenuTopLoop::TMenuTopLoop(TGameWnd* window, TFieldLoop* host)
    : TStepLoop(window),
      sounds_(EffectsCache(), GetTableFolder() + "subset/menu_se.tbl"),
      host_(host) {
    SetStep(&TMenuTopLoop::StepDimIn);
    // The dim rises from 0 to 0.5 black over 10 steps; the rect starts with colour 0 until the
    // first dim step sets it.
    dim_.Set(0.0f, 0.5f, 10, 0);
    menuhost::Capture(window_, background_, "sTMenuTopLoop", nullptr);
    PlaySe(menu::kSeDecide);
    for (int i = 0; i < kEntries; ++i) {
        TSprite8 picture(kEntrySprites[i], D3DPOOL_MANAGED, 0);
        entries_[i].Assign(picture);
        x_[i].Set(-194 + 8 * i, 16 + 8 * i, 10, 0);
        y_[i].Set(16 + 40 * i, 16 + 40 * i, 10, 0);
        alpha_[i].Set(1.0f, 0.5f, 10, i == cursor_ ? 0 : 10);
        entries_[i].SetColor(menu::WhiteAlpha(alpha_[i].Value()), -1);
    }
    dimRect_.SetColor(0, -1);
    // The field music fades down toward 0.3 while the menu is open.
    musicFade_ = MusicFade(menuhost::GetMusic(host_), false, 0.3f);
    SetUpdateHandler(&TMenuTopLoop::UpdateRepeat);
    SetDrawHandler(&TMenuTopLoop::DrawMenu);
}

TMenuTopLoop::~TMenuTopLoop() = default;

void TMenuTopLoop::Open(TFieldLoop* host) {
    TGameWnd* window = host ? host->GetWindow() : nullptr;
    // No host, or a host without a window, opens nothing.
    if (!window) return;
    window->PushLoop(new TMenuTopLoop(window, host));
    host->SkipNextDraw();
}

HRESULT TMenuTopLoop::PlaySe(unsigned id) {
    TSoundCache* cache = sounds_.GetCache();
    // E_FAIL when the sound set has no cache.
    return cache ? cache->Restart(id) : E_FAIL;
}

void TMenuTopLoop::DrawBackground() {
    TSprite8::SetBlendMode(0);
    background_.Draw(0, 0, 640, 480, false);
    TSprite8::SetBlendMode(1);
    dimRect_.DrawRect(0, 0, 640, 480, false);
}

void TMenuTopLoop::RecaptureScreen() {
    TSprite8 picture;
    menuhost::CaptureHost(window_, picture, "sTMenuTopLoop", host_);
    background_.Assign(picture);
}

int TMenuTopLoop::UpdateRepeat() {
    // Repeat state updates before the step so the step sees this tick's repeats.
    repeat_.Update(input_);
    return CallStep();
}

void TMenuTopLoop::StepMusicFade() {
    if (musicFade_) musicFade_->Step();
}

void TMenuTopLoop::SetDimColour() { dimRect_.SetColor(menu::BlackAlpha(dim_.Value()), -1); }

int TMenuTopLoop::StepDimIn() {
    StepMusicFade();
    // The dim's Step returning false moves on to the slide-in.
    if (!dim_.Step()) SetStep(&TMenuTopLoop::StepSlideIn);
    SetDimColour();
    return kContinue;
}

int TMenuTopLoop::StepSlideIn() {
    StepMusicFade();
    // Waits for kResting, one tick after the last entry arrives.
    if (menu::CascadeIn(x_.data(), kEntries) == menu::Cascade::kResting) SetStep(&TMenuTopLoop::StepSelect);
    return kContinue;
}

int TMenuTopLoop::StepSelect() {
    StepMusicFade();
    const int before = cursor_;
    auto pressed = [this](std::uint32_t mask) { return input_ && input_->IsPressed(mask); };
    if (pressed(TInput::kUp) || repeat_.Has(TInput::kUp)) {
        cursor_ = cursor_ == 0 ? kEntries - 1 : cursor_ - 1;
    } else if (pressed(TInput::kDown) || repeat_.Has(TInput::kDown)) {
        cursor_ = cursor_ == kEntries - 1 ? 0 : cursor_ + 1;
    } else if (pressed(TInput::kB) || pressed(kMenuButton)) {
        // Without a fade the menu closes at once; with one, the press only counts once the fade's
        // Step reports no further progress, and the music then fades back to full.
        if (!musicFade_) {
            SetStep(&TMenuTopLoop::StepSlideOut);
            PlaySe(menu::kSeCancel);
        } else if (!musicFade_->Step()) {
            musicFade_ = MusicFade(menuhost::GetMusic(host_), true, 1.0f);
            SetStep(&TMenuTopLoop::StepSlideOut);
            PlaySe(menu::kSeCancel);
        }
    } else if (pressed(TInput::kA)) {
        PlaySe(menu::kSeDecide);
        openPage_ = true;
        SetStep(&TMenuTopLoop::StepSlideOut);
    }
    // The cursor sound plays only when the cursor actually moved, whichever key moved it.
    if (cursor_ != before) PlaySe(menu::kSeColumnCursor);
    StepHighlight(false);
    return kContinue;
}

int TMenuTopLoop::StepSlideOut() {
    StepMusicFade();
    // The column is out on the tick after its last entry is back at its start.
    if (menu::CascadeOut(x_.data(), kEntries) != menu::Cascade::kResting) return kContinue;
    if (!openPage_) {
        SetStep(&TMenuTopLoop::StepClose);
        return kContinue;
    }
    // The step is rewound before the page is pushed, so the column slides in again once the page
    // ends; an entry with no page just slides the column back in at once.
    SetStep(&TMenuTopLoop::StepSlideIn);
    openPage_ = false;
    // Highlights settle at once so the column returns already coloured.
    StepHighlight(true);
    if (TLoop* page = CreatePage(cursor_)) window_->PushLoop(page);
    return kContinue;
}

int TMenuTopLoop::StepClose() {
    const bool fading = musicFade_ && musicFade_->Step();
    // The dim steps back to index 0 first, then the loop waits for the fade; clearing step_ is
    // what makes it return kFinished.
    if (dim_.StepIndex() > 0) {
        dim_.StepBack();
    } else if (!fading) {
        step_ = nullptr;
        musicFade_ = TCountedPtr<TSoundFade>();
        menuhost::RefreshHud(host_);
    }
    SetDimColour();
    return step_ ? kContinue : kFinished;
}

void TMenuTopLoop::StepHighlight(bool instant) {
    menu::StepHighlight(alpha_.data(), entries_.data(), kEntries, cursor_, instant);
}

TLoop* TMenuTopLoop::CreatePage(int entry) {
    switch (entry) {
        case 0: return new TItemLoop(window_, this);
        case 1: return new TEquipLoop(window_, this);
        case 2: return new TSkillLoop(window_, this);
        case 3: return new TStatusLoop(window_, this);
        case 4: return new TCharChangeLoop(window_, this);
        case 5: return new TOptionLoop(window_, this);
        case 6: return new TMenuSaveLoop(window_, this);
        case 7: return new TMenuEndLoop(window_, this);
        default: return nullptr;
    }
}

// A lost or unready device skips the frame entirely.
void TMenuTopLoop::DrawMenu() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    DrawBackground();
    for (int i = 0; i < kEntries; ++i)
        entries_[i].DrawAt(static_cast<float>(x_[i].Value()), static_cast<float>(y_[i].Value()), false);
    device_->EndScene();
    device_->Present();
}
