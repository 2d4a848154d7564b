/*
 * Runs a yes/no prompt in one of two setups. Alone, it captures the current screen, dims it to
 * half black and slides the question and choice in; over the menu top, the top draws the
 * background and the field's music id comes from its host. StepChoose then either closes the
 * prompt (StepClose, ending with kFinished), fades music and screen to black and quits (quit
 * mode), or queues a change to the title and finishes at once (title mode).
 */
#include "MainCode/Menu/TYesNoLoop.h"

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

TYesNoLoop::TYesNoLoop(TGameWnd* window, bool quit) : TYesNoLoop(window, nullptr, quit) {}

TYesNoLoop::TYesNoLoop(TGameWnd* window, TMenuTopLoop* top, bool quit)
    : TStepLoop(window),
      top_(top),
      mode_(quit),
      question_(quit ? "sprite.ptx/window24" : "sprite.ptx/window23", D3DPOOL_MANAGED, 0),
      choice_("sprite.ptx/window10", D3DPOOL_MANAGED, 0),
      cursorPicture_("sprite.ptx/cursor02", D3DPOOL_MANAGED, 0),
      sounds_(EffectsCache(), GetTableFolder() + "subset/menu_se.tbl") {
    // The cursor's x offset swings between -3 and 3 without end.
    wobble_.Set(-3, 3, 10, TIntCycle::kEndless, true);
    questionX_.Set(192, 192, 10, 0);
    // Over 10 steps the question drops from y -64 to 176 and the choice rises from 480 to 240.
    questionY_.Set(-64, 176, 10, 0);
    choiceX_.Set(283, 283, 10, 0);
    choiceY_.Set(480, 240, 10, 0);
    // The closing black fade takes 50 steps, as long as the quit mode's music fade.
    black_.Set(0.0f, 1.0f, 50, 0);
    blackCover_.SetColor(0, -1);
    dimCover_.SetColor(0, -1);
    SetUpdateHandler(&TYesNoLoop::Tick);
    SetDrawHandler(&TYesNoLoop::DrawPrompt);
    if (top_) {
        // Over the menu its own dimmed picture stays behind; the field's music is the one
        // to fade or to hand over.
        dim_.Set(0.0f, 0.0f, 0, 0);
        // musicId_ stays -1 without a top, so a standalone prompt neither fades nor loads music.
        musicId_ = menuhost::GetMusic(top_->GetHost());
        SetStep(&TYesNoLoop::StepSlideIn);
        return;
    }
    dim_.Set(0.0f, 0.5f, 10, 0);
    // The captured picture is what DrawPrompt shows behind the standalone prompt.
    if (window_) window_->MakeCaptureSprite(background_, "sTYesNoLoop", nullptr);
    SetStep(&TYesNoLoop::StepDimIn);
}

TYesNoLoop::~TYesNoLoop() = default;

void TYesNoLoop::PlaySe(unsigned id) {
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(id);
}

int TYesNoLoop::Tick() { return CallStep(); }

int TYesNoLoop::StepDimIn() {
    dimCover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    dim_.Step();
    if (dim_.StepIndex() >= dim_.Steps()) SetStep(&TYesNoLoop::StepSlideIn);
    return kContinue;
}

int TYesNoLoop::StepSlideIn() {
    choiceY_.Step();
    questionY_.Step();
    if (questionY_.StepIndex() >= questionY_.Steps()) SetStep(&TYesNoLoop::StepChoose);
    return kContinue;
}

int TYesNoLoop::StepChoose() {
    wobble_.Step();
    const int before = cursor_;
    // cursor_ 0 is yes and 1 is no (no is the default); with two rows up and down both wrap. A on
    // no cancels like B.
    if (input_ && input_->IsPressed(TInput::kUp)) {
        cursor_ = cursor_ == 0 ? 1 : cursor_ - 1;
    } else if (input_ && input_->IsPressed(TInput::kDown)) {
        cursor_ = cursor_ == 1 ? 0 : cursor_ + 1;
    } else if (input_ && input_->IsPressed(TInput::kA) && cursor_ == 1) {
        PlaySe(menu::kSeCancel);
        SetStep(&TYesNoLoop::StepClose);
    } else if (input_ && input_->IsPressed(TInput::kA)) {
        PlaySe(menu::kSeDecide);
        TSoundCache* music = MusicCache();
        if (mode_) {
            // The fade needs both a known music id and a music cache; without them only the screen
            // fades.
            if (musicId_ != -1 && music)
                musicFade_ = TDSound8::GetInstance()->CreateFade(music->GetSound(musicId_), false, 1.0f, 50);
            SetStep(&TYesNoLoop::StepQuitFade);
        } else {
            // The music is loaded by id before the change loop is built with the same id.
            if (musicId_ != -1 && music) music->Load(musicId_);
            TLoop* change = TChangeLoop::CreateToTitle(window_, musicId_);
            window_->TrimLoops(1);
            window_->QueueLoop(change);
            return kFinished;
        }
    } else if (input_ && input_->IsPressed(TInput::kB)) {
        PlaySe(menu::kSeCancel);
        SetStep(&TYesNoLoop::StepClose);
    }
    // Only a move of the cursor plays its sound.
    if (cursor_ != before) PlaySe(menu::kSeListCursor);
    return kContinue;
}

int TYesNoLoop::StepClose() {
    // Only the standalone prompt has a dim to undo; both lerps have 10 steps, so question and dim
    // reach index 0 on the same tick.
    if (!top_) {
        dimCover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
        dim_.StepBack();
    }
    choiceY_.StepBack();
    questionY_.StepBack();
    if (questionY_.StepIndex() == 0 && (top_ || dim_.StepIndex() == 0)) return kFinished;
    return kContinue;
}

int TYesNoLoop::StepQuitFade() {
    blackCover_.SetColor(menu::BlackAlpha(black_.Value()), -1);
    const bool musicRuns = musicFade_ && musicFade_->Step();
    // Both are stepped every tick, so neither fade stalls while the other runs.
    const bool blackRuns = black_.Step();
    if (blackRuns || musicRuns) return kContinue;
    if (musicFade_) {
        musicFade_->Stop(true);
        musicFade_ = TCountedPtr<TSoundFade>();
    }
    return kQuit;
}

void TYesNoLoop::DrawPrompt() {
    if (!device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    if (top_) {
        top_->DrawBackground();
        TSprite8::SetBlendMode(1);
    } else {
        TSprite8::SetBlendMode(0);
        background_.Draw(0, 0, 640, 480, false);
        TSprite8::SetBlendMode(1);
        dimCover_.DrawRect(0, 0, 640, 480, false);
    }
    question_.DrawAt(static_cast<float>(questionX_.Value()), static_cast<float>(questionY_.Value()), false);
    choice_.DrawAt(static_cast<float>(choiceX_.Value()), static_cast<float>(choiceY_.Value()), false);
    // Row 0 sits 16 pixels below the choice window's top and row 1 at 32.
    cursorPicture_.DrawAt(static_cast<float>(choiceX_.Value() + 12 + wobble_.Value()),
                          static_cast<float>(choiceY_.Value() + 16 + 16 * cursor_), false);
    // The black cover exists only during the quit fade and is drawn over everything else.
    if (step_ == static_cast<UpdateHandler>(&TYesNoLoop::StepQuitFade)) blackCover_.DrawRect(0, 0, 640, 480, false);
    device_->EndScene();
    device_->Present();
}
