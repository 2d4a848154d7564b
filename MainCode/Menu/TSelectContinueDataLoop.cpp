/*
 * Offers the ways to begin a chapter: row 0 starts afresh, and each row k from 1 up starts from a
 * save of chapter k. The loop dims the captured screen below, drops the rows in, and runs a cursor
 * with held-direction repeat. A on row 0 sets up a new game and queues the event scene change. A
 * on another row slides the rows out and pushes the carry-over save list for the cursor's chapter,
 * and with the step set back to the slide in the rows drop in again when this loop next steps. B
 * slides the rows out and fades the dim away before the loop ends.
 */
#include "MainCode/Menu/TSelectContinueDataLoop.h"

#include <cstdio>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TSaveLoadLoop.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

TLoop* TSelectContinueDataLoop::Create(TGameWnd* window, int chapter) {
    return new TSelectContinueDataLoop(window, chapter);
}

TSelectContinueDataLoop::TSelectContinueDataLoop(TGameWnd* window, int chapter)
    : TStepLoop(window),
      chapter_(chapter),
      // One row per way to begin: afresh, or from each earlier chapter.
      rows_(chapter < 1 ? 1 : (chapter > kMaxRows ? kMaxRows : chapter)),
      sounds_(EffectsCache(), GetTableFolder() + "subset/menu_se.tbl") {
    // Text surfaces are made for every possible row, but only the first rows_ of them are written
    // and drawn.
    for (int k = 0; k < kMaxRows; ++k)
        texts_[k] = std::make_unique<TText8>("ContinueNo" + std::to_string(k), 512, 16, 255, 255, 255,
                                             D3DPOOL_MANAGED, 0);
    dim_.Set(0.0f, 0.5f, 10, 0);
    if (window_) window_->MakeCaptureSprite(background_, "sTSelectContinueDataLoop", nullptr);
    TSprite8 window11("sprite.ptx/window11", D3DPOOL_MANAGED, 0);
    for (TSprite8& w : windows_) w.Assign(window11);
    const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    // The rows are centred on y = 240; with 3 rows, y0 = 240 - 96 = 144, so the rows rest at 144,
    // 208 and 272.
    const int y0 = static_cast<int>(240 - rows_ * 0.5 * 64);
    for (int k = 0; k < rows_; ++k) {
        char text[128];
        if (k == 0) std::snprintf(text, sizeof text, "セーブデータを引き継がずに%d章を開始する。", chapter_);
        else std::snprintf(text, sizeof text, "%d章のセーブデータを引き継いで%d章を開始する。", k, chapter_);
        texts_[k]->Clear(false);
        texts_[k]->DrawText(0, 0, text, font, true);
        rowX_[k].Set(64, 64, 10, 0);
        // Each row starts 432 px above its resting place.
        rowY_[k].Set(y0 - 432 + 64 * k, y0 + 64 * k, 10, 0);
        // Every row starts at the end of its fade, at half alpha and 0.3 grey; row 0 is then put
        // back at the start, full bright, to match the cursor on it.
        rowAlpha_[k].Set(1.0f, 0.5f, 10, 10);
        rowBright_[k].Set(1.0f, 0.3f, 10, 10);
        windows_[k].SetColor(menu::WhiteAlpha(0.5f), -1);
        texts_[k]->SetColor(menu::Grey(0.3f), -1);
    }
    rowAlpha_[0].Set(1.0f, 0.5f, 10, 0);
    rowBright_[0].Set(1.0f, 0.3f, 10, 0);
    windows_[0].SetColor(0xFFFFFFFFu, -1);
    texts_[0]->SetColor(0xFFFFFFFFu, -1);
    cover_.SetColor(0, -1);
    SetUpdateHandler(&TSelectContinueDataLoop::Tick);
    SetDrawHandler(&TSelectContinueDataLoop::DrawRows);
    SetStep(&TSelectContinueDataLoop::StepDimIn);
}

TSelectContinueDataLoop::~TSelectContinueDataLoop() = default;

bool TSelectContinueDataLoop::IsSelecting() const {
    return step_ == static_cast<UpdateHandler>(&TSelectContinueDataLoop::StepSelect);
}

void TSelectContinueDataLoop::PlaySe(unsigned id) {
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(id);
}

int TSelectContinueDataLoop::Tick() {
    // The repeat word is refreshed before the step so that StepSelect sees this tick's word.
    repeat_.Update(input_);
    return CallStep();
}

int TSelectContinueDataLoop::StepDimIn() {
    cover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    // The step after the one that reaches the end moves on.
    if (!dim_.Step()) SetStep(&TSelectContinueDataLoop::StepSlideIn);
    return kContinue;
}

int TSelectContinueDataLoop::StepSlideIn() {
    // The step after the one that brought the last row in moves on.
    if (menu::CascadeIn(rowY_, rows_) == menu::Cascade::kResting) SetStep(&TSelectContinueDataLoop::StepSelect);
    return kContinue;
}

// Only the first matching input acts, in the order up, down, B, A on row 0, then A on any other
// row. The cursor wraps at both ends.
int TSelectContinueDataLoop::StepSelect() {
    const bool up = (input_ && input_->IsPressed(TInput::kUp)) || repeat_.Has(TInput::kUp);
    const bool down = (input_ && input_->IsPressed(TInput::kDown)) || repeat_.Has(TInput::kDown);
    bool leave = false;
    if (up) {
        cursor_ = cursor_ == 0 ? rows_ - 1 : cursor_ - 1;
        PlaySe(menu::kSeListCursor);
    } else if (down) {
        cursor_ = cursor_ == rows_ - 1 ? 0 : cursor_ + 1;
        PlaySe(menu::kSeListCursor);
    } else if (input_ && input_->IsPressed(TInput::kB)) {
        action_ = 0;
        leave = true;
    } else if (input_ && input_->IsPressed(TInput::kA) && cursor_ == 0) {
        // A new game leaves through the event change and ends this loop on this tick, without
        // sliding the rows out.
        action_ = 1;
        GetGameData()->NewGame();
        PlaySe(menu::kSeStart);
        if (TSoundCache* effects = sounds_.GetCache()) effects->Load(menu::kSeStart);
        if (TSoundCache* music = MusicCache()) music->Load(menu::kTitleMusic);
        TLoop* change = TChangeLoop::CreateEvent(window_, 15, 0xF000, 500, menu::kTitleMusic);
        // The loops are trimmed before the change is queued, the same order the load of a slot
        // uses.
        window_->TrimLoops(1);
        window_->QueueLoop(change);
        UpdateHighlights();
        return kFinished;
    } else if (input_ && input_->IsPressed(TInput::kA)) {
        // Both B and A on a carry-over row play the cancel sound and slide the rows out; action_
        // decides what happens after.
        action_ = 2;
        leave = true;
    }
    if (leave) {
        PlaySe(menu::kSeCancel);
        ResetRowX();
        SetStep(&TSelectContinueDataLoop::StepSlideOut);
    }
    UpdateHighlights();
    return kContinue;
}

int TSelectContinueDataLoop::StepSlideOut() {
    menu::CascadeOut(rowY_, rows_);
    // The slide is judged by the last row, which finishes after the others in the cascade out.
    if (rowY_[rows_ - 1].StepIndex() != 0) return kContinue;
    if (action_ == 2) {
        SetStep(&TSelectContinueDataLoop::StepSlideIn);
        // The cursor's row k carries over chapter k's save.
        window_->PushLoop(TSaveLoadLoop::CreateCarryOver(window_, cursor_));
    } else {
        SetStep(&TSelectContinueDataLoop::StepDimOut);
    }
    return kContinue;
}

int TSelectContinueDataLoop::StepDimOut() {
    cover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    // The loop ends once the dim has faded back to nothing.
    if (dim_.StepBack()) return kContinue;
    return kFinished;
}

void TSelectContinueDataLoop::UpdateHighlights() {
    menu::StepHighlight(rowAlpha_, rowBright_, windows_, texts_, rows_, cursor_);
}

void TSelectContinueDataLoop::ResetRowX() {
    // The rows' x is held at rest so that leaving moves them only vertically.
    for (int k = 0; k < rows_; ++k) rowX_[k].Set(64, 64, 10, 0);
}

void TSelectContinueDataLoop::DrawRows() {
    if (!device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    TSprite8::SetBlendMode(0);
    background_.Draw(0, 0, 640, 480, false);
    TSprite8::SetBlendMode(1);
    cover_.DrawRect(0, 0, 640, 480, false);
    // Windows are drawn in blend mode 1 and texts in mode 3, each text 22 px down inside its
    // window.
    for (int k = 0; k < rows_; ++k)
        windows_[k].DrawAt(static_cast<float>(rowX_[k].Value()), static_cast<float>(rowY_[k].Value()), false);
    TSprite8::SetBlendMode(3);
    for (int k = 0; k < rows_; ++k)
        texts_[k]->DrawAt(static_cast<float>(rowX_[k].Value() + (k == 0 ? 96 : 84)),
                          static_cast<float>(rowY_[k].Value() + 22), false);
    device_->EndScene();
    device_->Present();
}
