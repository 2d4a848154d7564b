/*
 * Builds the save list in one of its three modes and supplies the parts the shared slot list
 * leaves to each screen: its sounds from its own effects set, the page text, what loading, writing
 * and leaving do, and the frame drawing. The constructor takes the screen below as a captured
 * background and writes the title. Load and save then dim that background to half black before the
 * list slides in, while carry-over goes straight to the slide. The same dim_ runs back out when
 * the list is left for the screen below.
 */
#include "MainCode/Menu/TSaveLoadLoop.h"

#include <cstdio>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

using menu::Font;

TLoop* TSaveLoadLoop::CreateLoad(TGameWnd* window) { return new TSaveLoadLoop(window, kLoad, -1); }
TLoop* TSaveLoadLoop::CreateSave(TGameWnd* window) { return new TSaveLoadLoop(window, kSave, -1); }
TLoop* TSaveLoadLoop::CreateCarryOver(TGameWnd* window, int chapter) {
    return new TSaveLoadLoop(window, kCarryOver, chapter);
}

// The rows' slides count as over on the tick after they come to rest, and the question's dim on
// the tick it arrives.
TSaveLoadLoop::TSaveLoadLoop(TGameWnd* window, int mode, int chapter)
    : TSaveSlotLoop(window, Settle::kTickAfter, Settle::kOnArrival),
      mode_(mode),
      chapter_(chapter),
      sounds_(EffectsCache(), GetTableFolder() + "subset/menu_se.tbl") {
    dim_.Set(0.0f, 0.5f, 10, 0);
    if (window_) window_->MakeCaptureSprite(background_, "sTSaveLoadLoop", nullptr);

    // A mode outside 0 to 2 falls back to the first title.
    static const char* const kTitles[] = {"ロード", "セーブ", "引継ぎ"};
    TitleText().Clear(false);
    TitleText().DrawText(0, 0, kTitles[mode_ >= 0 && mode_ <= 2 ? mode_ : 0], Font(), true);
    SetUpdateHandler(&TSaveLoadLoop::UpdateRepeat);
    SetDrawHandler(&TSaveLoadLoop::DrawScreen);
    // Carry-over skips the dim and starts with the list's slide in.
    if (mode_ == kCarryOver) SetStep(&TSaveLoadLoop::StepListSlideIn);
    else SetStep(&TSaveLoadLoop::StepDimIn);
    RefreshPage();
    // Colour 0 is fully transparent black, so frames drawn before the dim starts show the captured
    // background unchanged.
    dimCover_.SetColor(0, -1);
}

TSaveLoadLoop::~TSaveLoadLoop() = default;

void TSaveLoadLoop::PlaySe(unsigned id) {
    // Without a cache the sound is skipped.
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(id);
}

// Load and save lists are built with chapter -1 by their factories; only carry-over passes a
// chapter.
void TSaveLoadLoop::RefreshPage() { WriteSlotRows(mode_ == kSave, chapter_); }

int TSaveLoadLoop::StepDimIn() {
    // The colour is taken before the step, so the first frame is at alpha 0 and the last reaches
    // 0.5 x 255 = 127.
    dimCover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    // The step after the one that reaches the end moves on.
    if (!dim_.Step()) SetStep(&TSaveLoadLoop::StepListSlideIn);
    return kContinue;
}

// Loading starts the game of the slot through a scene change; a carried-over save starts the
// chapter's first event, or goes back to the title when it cannot be read.
void TSaveLoadLoop::LoadSlot() {
    // In both branches the decide or start sound and the title music are loaded into their caches
    // before the scene change, each one skipped when its cache is absent.
    TSoundCache* effects = EffectsCache();
    TSoundCache* music = MusicCache();
    TLoop* change = nullptr;
    if (mode_ == kLoad) {
        PlaySe(menu::kSeDecide);
        if (effects) effects->Load(menu::kSeDecide);
        if (music) music->Load(menu::kTitleMusic);
        change = TChangeLoop::CreateLoad(window_, Slot(), menu::kTitleMusic);
    } else {
        PlaySe(menu::kSeStart);
        if (effects) effects->Load(menu::kSeStart);
        if (music) music->Load(menu::kTitleMusic);
        TGameData* data = GetGameData();
        // A carried-over save is read for this loop's chapter. Only kSaveOk starts the event; any
        // other answer goes to the title.
        if (data->Load(Slot(), chapter_) == kSaveOk) {
            data->RestartPlayClock();
            change = TChangeLoop::CreateEvent(window_, 15, 0xF000, 500, menu::kTitleMusic);
        } else {
            change = TChangeLoop::CreateToTitle(window_, menu::kTitleMusic);
        }
    }
    // StepLoadSelect returns kFinished right after this call, so this loop ends on the same tick
    // the change is queued.
    window_->TrimLoops(1);
    window_->QueueLoop(change);
}

// The save's answer is passed through unchanged; StepWriteOut treats 0 as written and anything
// else as a failure.
int TSaveLoadLoop::WriteSlot() { return GetGameData()->Save(Slot()); }

// The save list of the chapter's end goes on to the title; the others give the screen below
// back.
void TSaveLoadLoop::LeaveList() {
    if (mode_ == kSave) SetStep(&TSaveLoadLoop::StepLeaveToTitle);
    else SetStep(&TSaveLoadLoop::StepDimOut);
}

int TSaveLoadLoop::StepDimOut() {
    // The colour is taken before stepping back, so the cover fades from 127 to 0 alpha, and the
    // loop ends once StepBack reports no more movement.
    dimCover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    if (dim_.StepBack()) return kContinue;
    return kFinished;
}

int TSaveLoadLoop::StepLeaveToTitle() {
    // The title change is queued with music -1 and the loop ends at once, with no dim out.
    window_->QueueLoop(TChangeLoop::CreateToTitle(window_, -1));
    return kFinished;
}

void TSaveLoadLoop::DrawScreen() {
    // A lost device or a failed BeginScene skips the whole frame.
    if (!device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    TSprite8::SetBlendMode(0);
    background_.Draw(0, 0, 640, 480, false);
    TSprite8::SetBlendMode(1);
    dimCover_.DrawRect(0, 0, 640, 480, false);
    DrawSlotRows();
    if (IsAsking()) {
        DrawQuestion();
    }
    device_->EndScene();
    device_->Present();
}
