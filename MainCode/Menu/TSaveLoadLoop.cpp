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

namespace {

using menu::Font;

// The rows' slide in is over on the step after the one that brought the last row to its end.
bool CascadeIn(TLerpInt* rows, int count) { return menu::CascadeIn(rows, count) == menu::Cascade::kResting; }

// Back again: over once the last row stands at its start.
bool CascadeBack(TLerpInt* rows, int count) {
    menu::CascadeOut(rows, count);
    return rows[count - 1].StepIndex() == 0;
}

}  // namespace

TLoop* TSaveLoadLoop::CreateLoad(TGameWnd* window) { return new TSaveLoadLoop(window, kLoad, -1); }
TLoop* TSaveLoadLoop::CreateSave(TGameWnd* window) { return new TSaveLoadLoop(window, kSave, -1); }
TLoop* TSaveLoadLoop::CreateCarryOver(TGameWnd* window, int chapter) {
    return new TSaveLoadLoop(window, kCarryOver, chapter);
}

TSaveLoadLoop::TSaveLoadLoop(TGameWnd* window, int mode, int chapter)
    : TSaveSlotLoop(window),
      mode_(mode),
      chapter_(chapter),
      sounds_(EffectsCache(), GetTableFolder() + "subset/menu_se.tbl") {
    dim_.Set(0.0f, 0.5f, 10, 0);
    if (window_) window_->MakeCaptureSprite(background_, "sTSaveLoadLoop", nullptr);

    static const char* const kTitles[] = {"ロード", "セーブ", "引継ぎ"};
    titleText_.Clear(false);
    titleText_.DrawText(0, 0, kTitles[mode_ >= 0 && mode_ <= 2 ? mode_ : 0], Font(), true);
    SetUpdateHandler(&TSaveLoadLoop::Tick);
    SetDrawHandler(&TSaveLoadLoop::DrawScreen);
    if (mode_ == kCarryOver) SetStep(&TSaveLoadLoop::StepSlideIn);
    else SetStep(&TSaveLoadLoop::StepDimIn);
    RefreshPage();
    dimCover_.SetColor(0, -1);
}

TSaveLoadLoop::~TSaveLoadLoop() = default;

bool TSaveLoadLoop::IsSelecting() const {
    return step_ == static_cast<UpdateHandler>(&TSaveLoadLoop::StepSelectLoad) ||
           step_ == static_cast<UpdateHandler>(&TSaveLoadLoop::StepSelectSave);
}

bool TSaveLoadLoop::IsAsking() const {
    return step_ == static_cast<UpdateHandler>(&TSaveLoadLoop::StepConfirmDimIn) ||
           step_ == static_cast<UpdateHandler>(&TSaveLoadLoop::StepConfirmIn) ||
           step_ == static_cast<UpdateHandler>(&TSaveLoadLoop::StepConfirm) ||
           step_ == static_cast<UpdateHandler>(&TSaveLoadLoop::StepConfirmOut) ||
           step_ == static_cast<UpdateHandler>(&TSaveLoadLoop::StepConfirmDimOut);
}

void TSaveLoadLoop::PlaySe(unsigned id) {
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(id);
}

int TSaveLoadLoop::Tick() {
    repeat_.Update(input_);
    return CallStep();
}

void TSaveLoadLoop::RefreshPage() { WriteSlotRows(mode_ == kSave, chapter_); }

void TSaveLoadLoop::AimRowsLeft(bool out) {
    if (out) AimRows(64, -512);
    else AimRows(1152, 64);
}

void TSaveLoadLoop::AimRowsRight(bool out) {
    if (out) AimRows(64, 1152);
    else AimRows(-512, 64);
}

void TSaveLoadLoop::ResetRowX() { AimRows(64, 64); }

bool TSaveLoadLoop::CascadeRowX() { return CascadeIn(rowX_.data(), kRows); }

void TSaveLoadLoop::SetSelectStep() {
    if (mode_ == kSave) SetStep(&TSaveLoadLoop::StepSelectSave);
    else SetStep(&TSaveLoadLoop::StepSelectLoad);
}

int TSaveLoadLoop::StepDimIn() {
    dimCover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    // The step after the one that reaches the end moves on.
    if (!dim_.Step()) SetStep(&TSaveLoadLoop::StepSlideIn);
    return kContinue;
}

int TSaveLoadLoop::StepSlideIn() {
    titleX_.Step();
    pageX_.Step();
    if (CascadeIn(rowY_.data(), kRows)) SetSelectStep();
    return kContinue;
}

bool TSaveLoadLoop::Navigate() {
    const bool up = (input_ && input_->IsPressed(TInput::kUp)) || repeat_.Has(TInput::kUp);
    const bool down = (input_ && input_->IsPressed(TInput::kDown)) || repeat_.Has(TInput::kDown);
    const bool left = (input_ && input_->IsPressed(TInput::kLeft)) || repeat_.Has(TInput::kLeft);
    const bool right = (input_ && input_->IsPressed(TInput::kRight)) || repeat_.Has(TInput::kRight);
    if (up) {
        row_ = row_ == 0 ? kRows - 1 : row_ - 1;
        PlaySe(menu::kSeListCursor);
    } else if (down) {
        row_ = row_ == kRows - 1 ? 0 : row_ + 1;
        PlaySe(menu::kSeListCursor);
    } else if (left) {
        page_ = page_ == 0 ? kPages - 1 : page_ - 1;
        PlaySe(menu::kSeListCursor);
        AimRowsRight(true);
        SetStep(&TSaveLoadLoop::StepPageOutRight);
    } else if (right) {
        page_ = page_ == kPages - 1 ? 0 : page_ + 1;
        PlaySe(menu::kSeListCursor);
        AimRowsLeft(true);
        SetStep(&TSaveLoadLoop::StepPageOutLeft);
    } else if (input_ && input_->IsPressed(TInput::kB)) {
        PlaySe(menu::kSeCancel);
        ResetRowX();
        SetStep(&TSaveLoadLoop::StepSlideOut);
    } else {
        return false;
    }
    return true;
}

int TSaveLoadLoop::StepSelectLoad() {
    if (!Navigate() && input_ && input_->IsPressed(TInput::kA)) {
        if (status_[row_] != 0) {
            PlaySe(menu::kSeRefused);
        } else {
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
                if (data->Load(Slot(), chapter_) == kSaveOk) {
                    data->RestartPlayClock();
                    change = TChangeLoop::CreateEvent(window_, 15, 0xF000, 500, menu::kTitleMusic);
                } else {
                    change = TChangeLoop::CreateToTitle(window_, menu::kTitleMusic);
                }
            }
            window_->TrimLoops(1);
            window_->QueueLoop(change);
            return kFinished;
        }
    }
    StepHighlightsAndHideQuestion();
    return kContinue;
}

int TSaveLoadLoop::StepSelectSave() {
    if (!Navigate() && input_ && input_->IsPressed(TInput::kA)) {
        PlaySe(menu::kSeDecide);
        if (status_[row_] == 1) {
            rowX_[row_].Set(64, 1152, 10, 0);
            SetStep(&TSaveLoadLoop::StepWriteOut);
        } else {
            SetStep(&TSaveLoadLoop::StepConfirmDimIn);
        }
    }
    StepHighlightsAndHideQuestion();
    return kContinue;
}

int TSaveLoadLoop::StepPageOutLeft() {
    if (CascadeRowX()) {
        RefreshPage();
        AimRowsLeft(false);
        SetStep(&TSaveLoadLoop::StepPageIn);
    }
    return kContinue;
}

int TSaveLoadLoop::StepPageOutRight() {
    if (CascadeRowX()) {
        RefreshPage();
        AimRowsRight(false);
        SetStep(&TSaveLoadLoop::StepPageIn);
    }
    return kContinue;
}

int TSaveLoadLoop::StepPageIn() {
    if (CascadeRowX()) SetSelectStep();
    return kContinue;
}

int TSaveLoadLoop::StepSlideOut() {
    titleX_.StepBack();
    pageX_.StepBack();
    if (CascadeBack(rowY_.data(), kRows)) {
        if (mode_ == kSave) SetStep(&TSaveLoadLoop::StepLeaveToTitle);
        else SetStep(&TSaveLoadLoop::StepDimOut);
    }
    return kContinue;
}

int TSaveLoadLoop::StepDimOut() {
    dimCover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    if (dim_.StepBack()) return kContinue;
    return kFinished;
}

int TSaveLoadLoop::StepLeaveToTitle() {
    window_->QueueLoop(TChangeLoop::CreateToTitle(window_, -1));
    return kFinished;
}

int TSaveLoadLoop::StepConfirmDimIn() {
    questionCover_.SetColor(menu::BlackAlpha(questionDim_.Value()), -1);
    questionDim_.Step();
    if (questionDim_.StepIndex() < questionDim_.Steps()) return kContinue;
    AimQuestion();
    SetStep(&TSaveLoadLoop::StepConfirmIn);
    return kContinue;
}

int TSaveLoadLoop::StepConfirmIn() {
    if (SlideQuestionIn()) SetStep(&TSaveLoadLoop::StepConfirm);
    return kContinue;
}

int TSaveLoadLoop::StepConfirm() {
    if (AnswerQuestion()) SetStep(&TSaveLoadLoop::StepConfirmOut);
    return kContinue;
}

int TSaveLoadLoop::StepConfirmOut() {
    if (SlideQuestionOut()) SetStep(&TSaveLoadLoop::StepConfirmDimOut);
    return kContinue;
}

int TSaveLoadLoop::StepConfirmDimOut() {
    questionCover_.SetColor(menu::BlackAlpha(questionDim_.Value()), -1);
    if (questionDim_.StepBack()) return kContinue;
    if (choice_ != 0) {
        SetStep(&TSaveLoadLoop::StepSelectSave);
    } else {
        rowX_[row_].Set(64, 1152, 10, 0);
        SetStep(&TSaveLoadLoop::StepWriteOut);
    }
    return kContinue;
}

int TSaveLoadLoop::StepWriteOut() {
    rowX_[row_].Step();
    if (rowX_[row_].StepIndex() < rowX_[row_].Steps()) return kContinue;
    writeResult_ = GetGameData()->Save(Slot());
    RefreshPage();
    if (writeResult_ != 0) ShowWriteFailure();
    rowX_[row_].Set(-512, 64, 10, 0);
    SetStep(&TSaveLoadLoop::StepWriteIn);
    return kContinue;
}

int TSaveLoadLoop::StepWriteIn() {
    rowX_[row_].Step();
    if (rowX_[row_].StepIndex() < rowX_[row_].Steps()) return kContinue;
    rowX_[row_].Set(64, 64, 10, 0);
    PlaySe(writeResult_ == 0 ? menu::kSeStart : menu::kSeRefused);
    SetStep(&TSaveLoadLoop::StepSelectSave);
    return kContinue;
}

void TSaveLoadLoop::DrawScreen() {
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
