#include "MainCode/Menu/TMenuSaveLoop.h"

#include <cstdio>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

using menu::Font;
using menu::LoadPicture;
using menu::Pos;

TMenuSaveLoop::TMenuSaveLoop(TGameWnd* window, TMenuTopLoop* top)
    : TSaveSlotLoop(window), top_(top) {
    choiceCount_ = menuhost::IsPlayerTalking(top_ ? top_->GetHost() : nullptr) ? 3 : 2;
    const char* const atSavePoint[3] = {"sprite.ptx/window02_g", "sprite.ptx/window02_h", "sprite.ptx/window02_k"};
    const char* const elsewhere[2] = {"sprite.ptx/window02_h", "sprite.ptx/window02_k"};
    choiceCursor_ = choiceCount_ - 1;
    for (int i = 0; i < choiceCount_; ++i) {
        LoadPicture(choiceRows_[i], choiceCount_ == 3 ? atSavePoint[i] : elsewhere[i]);
        choiceX_[i].Set(-194 + 8 * i, 16 + 8 * i, 10, 0);
        choiceY_[i].Set(16 + 40 * i, 16 + 40 * i, 10, 0);
        choiceAlpha_[i].Set(1.0f, 0.5f, 10, i == choiceCursor_ ? 0 : 10);
        choiceRows_[i].SetColor(menu::WhiteAlpha(choiceAlpha_[i].Value()), -1);
    }
    SetUpdateHandler(&TMenuSaveLoop::UpdateRepeat);
    SetDrawHandler(&TMenuSaveLoop::DrawPage);
    SetStep(&TMenuSaveLoop::StepChoiceSlideIn);
}

TMenuSaveLoop::~TMenuSaveLoop() = default;

bool TMenuSaveLoop::IsSelecting() const {
    return step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepSaveSelect) ||
           step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepLoadSelect);
}

bool TMenuSaveLoop::Pressed(std::uint32_t mask) const { return input_ && input_->IsPressed(mask); }
bool TMenuSaveLoop::Direction(std::uint32_t mask) const { return Pressed(mask) || repeat_.Has(mask); }

int TMenuSaveLoop::UpdateRepeat() {
    repeat_.Update(input_);
    return CallStep();
}

void TMenuSaveLoop::StepChoiceAlphas(bool instant) {
    menu::StepHighlight(choiceAlpha_.data(), choiceRows_.data(), choiceCount_, choiceCursor_, instant);
}

int TMenuSaveLoop::StepChoiceSlideIn() {
    if (menu::IsDone(menu::CascadeIn(choiceX_.data(), choiceCount_))) SetStep(&TMenuSaveLoop::StepChoice);
    return kContinue;
}

int TMenuSaveLoop::StepChoice() {
    const int before = choiceCursor_;
    const int last = choiceCount_ - 1;
    if (Direction(TInput::kUp)) {
        choiceCursor_ = choiceCursor_ == 0 ? last : choiceCursor_ - 1;
    } else if (Direction(TInput::kDown)) {
        choiceCursor_ = choiceCursor_ == last ? 0 : choiceCursor_ + 1;
    } else if (Pressed(TInput::kB)) {
        top_->PlaySe(menu::kSeCancel);
        SetStep(&TMenuSaveLoop::StepChoiceSlideOut);
    } else if (Pressed(TInput::kA)) {
        if (choiceCursor_ == last) {
            top_->PlaySe(menu::kSeCancel);
        } else {
            top_->PlaySe(menu::kSeDecide);
            confirmed_ = true;
        }
        SetStep(&TMenuSaveLoop::StepChoiceSlideOut);
    }
    if (choiceCursor_ != before) top_->PlaySe(menu::kSeColumnCursor);
    StepChoiceAlphas(false);
    return kContinue;
}

int TMenuSaveLoop::StepChoiceSlideOut() {
    if (!menu::IsDone(menu::CascadeOut(choiceX_.data(), choiceCount_))) return kContinue;
    if (!confirmed_) return kFinished;
    confirmed_ = false;
    StepChoiceAlphas(true);
    titleText_.Clear(false);
    titleText_.DrawText(0, 0, Saving() ? "セーブ" : "ロード", Font(), true);
    RefreshPage();
    SetStep(&TMenuSaveLoop::StepListSlideIn);
    return kContinue;
}

void TMenuSaveLoop::RefreshPage() { WriteSlotRows(Saving(), -1); }

bool TMenuSaveLoop::CascadeRowX() {
    return menu::IsDone(menu::CascadeIn(rowX_.data(), kRows));
}

void TMenuSaveLoop::SetSelectStep() {
    if (Saving()) {
        SetStep(&TMenuSaveLoop::StepSaveSelect);
    } else {
        SetStep(&TMenuSaveLoop::StepLoadSelect);
    }
}

int TMenuSaveLoop::StepListSlideIn() {
    titleX_.Step();
    pageX_.Step();
    if (menu::IsDone(menu::CascadeIn(rowY_.data(), kRows))) SetSelectStep();
    return kContinue;
}

bool TMenuSaveLoop::Navigate() {
    if (Direction(TInput::kUp)) {
        row_ = row_ == 0 ? kRows - 1 : row_ - 1;
        top_->PlaySe(menu::kSeListCursor);
    } else if (Direction(TInput::kDown)) {
        row_ = row_ == kRows - 1 ? 0 : row_ + 1;
        top_->PlaySe(menu::kSeListCursor);
    } else if (Direction(TInput::kLeft)) {
        page_ = page_ == 0 ? kPages - 1 : page_ - 1;
        top_->PlaySe(menu::kSeListCursor);
        AimRows(64, 1152);
        turnedRight_ = false;
        SetStep(&TMenuSaveLoop::StepPageOut);
    } else if (Direction(TInput::kRight)) {
        page_ = page_ == kPages - 1 ? 0 : page_ + 1;
        top_->PlaySe(menu::kSeListCursor);
        AimRows(64, -512);
        turnedRight_ = true;
        SetStep(&TMenuSaveLoop::StepPageOut);
    } else if (Pressed(TInput::kB)) {
        top_->PlaySe(menu::kSeCancel);
        AimRows(64, 64);
        SetStep(&TMenuSaveLoop::StepListSlideOut);
    } else {
        return false;
    }
    return true;
}

int TMenuSaveLoop::StepSaveSelect() {
    if (!Navigate() && Pressed(TInput::kA)) {
        top_->PlaySe(menu::kSeDecide);
        if (status_[row_] == 1) {
            rowX_[row_].Set(64, 1152, 10, 0);
            SetStep(&TMenuSaveLoop::StepWriteOut);
        } else {
            SetStep(&TMenuSaveLoop::StepQuestionDimIn);
        }
    }
    StepHighlightsAndHideQuestion();
    return kContinue;
}

int TMenuSaveLoop::StepLoadSelect() {
    if (!Navigate() && Pressed(TInput::kA)) {
        if (status_[row_] != 0) {
            top_->PlaySe(menu::kSeRefused);
        } else {
            top_->PlaySe(menu::kSeDecide);
            menuhost::LeaveToLoad(window_, Slot(), menuhost::GetMusic(top_->GetHost()));
            return kFinished;
        }
    }
    StepHighlightsAndHideQuestion();
    return kContinue;
}

int TMenuSaveLoop::StepPageOut() {
    if (!CascadeRowX()) return kContinue;
    RefreshPage();
    AimRows(turnedRight_ ? 1152 : -512, 64);
    SetStep(&TMenuSaveLoop::StepPageIn);
    return kContinue;
}

int TMenuSaveLoop::StepPageIn() {
    if (CascadeRowX()) SetSelectStep();
    return kContinue;
}

int TMenuSaveLoop::StepListSlideOut() {
    titleX_.StepBack();
    pageX_.StepBack();
    if (menu::IsDone(menu::CascadeOut(rowY_.data(), kRows))) SetStep(&TMenuSaveLoop::StepChoiceSlideIn);
    return kContinue;
}

int TMenuSaveLoop::StepQuestionDimIn() {
    questionCover_.SetColor(menu::BlackAlpha(questionDim_.Value()), -1);
    if (questionDim_.Step()) return kContinue;
    AimQuestion();
    SetStep(&TMenuSaveLoop::StepQuestionIn);
    return kContinue;
}

int TMenuSaveLoop::StepQuestionIn() {
    if (SlideQuestionIn()) SetStep(&TMenuSaveLoop::StepQuestion);
    return kContinue;
}

int TMenuSaveLoop::StepQuestion() {
    if (AnswerQuestion()) SetStep(&TMenuSaveLoop::StepQuestionOut);
    return kContinue;
}

int TMenuSaveLoop::StepQuestionOut() {
    if (SlideQuestionOut()) SetStep(&TMenuSaveLoop::StepQuestionDimOut);
    return kContinue;
}

int TMenuSaveLoop::StepQuestionDimOut() {
    questionCover_.SetColor(menu::BlackAlpha(questionDim_.Value()), -1);
    if (questionDim_.StepBack()) return kContinue;
    if (choice_ != 0) {
        SetStep(&TMenuSaveLoop::StepSaveSelect);
    } else {
        rowX_[row_].Set(64, 1152, 10, 0);
        SetStep(&TMenuSaveLoop::StepWriteOut);
    }
    return kContinue;
}

int TMenuSaveLoop::StepWriteOut() {
    TLerpInt& x = rowX_[row_];
    x.Step();
    if (x.StepIndex() < x.Steps()) return kContinue;
    TFieldLoop* host = top_->GetHost();
    TGameData* data = GetGameData();
    if (data) data->SetSavePoint(menuhost::GetTalkTarget(host));
    menuhost::StorePlayer(host);
    writeResult_ = data ? data->Save(Slot()) : 2;
    RefreshPage();
    if (writeResult_ != 0) ShowWriteFailure();
    x.Set(-512, 64, 10, 0);
    SetStep(&TMenuSaveLoop::StepWriteIn);
    return kContinue;
}

int TMenuSaveLoop::StepWriteIn() {
    TLerpInt& x = rowX_[row_];
    x.Step();
    if (x.StepIndex() < x.Steps()) return kContinue;
    x.Set(64, 64, 0, 0);
    top_->PlaySe(writeResult_ == 0 ? menu::kSeStart : menu::kSeRefused);
    SetStep(&TMenuSaveLoop::StepSaveSelect);
    return kContinue;
}

void TMenuSaveLoop::PlayPageSe(unsigned id) { top_->PlaySe(id); }

void TMenuSaveLoop::DrawPage() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    TSprite8::SetBlendMode(1);
    for (int i = 0; i < choiceCount_; ++i) choiceRows_[i].DrawAt(Pos(choiceX_[i]), Pos(choiceY_[i]), false);
    const bool choosing = step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepChoiceSlideIn) || IsChoosing() ||
                          step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepChoiceSlideOut);
    if (!choosing) {
        DrawSlotRows();
    }
    const bool asking = step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepQuestionDimIn) ||
                        step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepQuestionIn) || IsAsking() ||
                        step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepQuestionOut) ||
                        step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepQuestionDimOut);
    if (asking) {
        DrawQuestion();
    }
    device_->EndScene();
    device_->Present();
}
