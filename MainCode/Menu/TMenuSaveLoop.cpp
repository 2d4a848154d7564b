/*
 * The save entry drives a short choice column itself and hands the slot list to TSaveSlotLoop,
 * which calls back through the overrides to draw rows, write, load and leave. The step runs
 * slide-in, choice, slide-out; a confirmed choice then enters the list, and leaving the list
 * slides the column back in. Every sound goes through the top loop, which also draws the shared
 * background.
 */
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
    : TSaveSlotLoop(window, Settle::kOnArrival, Settle::kTickAfter), top_(top) {
    // Three choices when the host reports the player talking, else two.
    choiceCount_ = menuhost::IsPlayerTalking(top_ ? top_->GetHost() : nullptr) ? 3 : 2;
    const char* const atSavePoint[3] = {"sprite.ptx/window02_g", "sprite.ptx/window02_h", "sprite.ptx/window02_k"};
    const char* const elsewhere[2] = {"sprite.ptx/window02_h", "sprite.ptx/window02_k"};
    // The cursor starts on the last choice, the close row.
    choiceCursor_ = choiceCount_ - 1;
    for (int i = 0; i < choiceCount_; ++i) {
        LoadPicture(choiceRows_[i], choiceCount_ == 3 ? atSavePoint[i] : elsewhere[i]);
        // Each row slides from x = -194 + 8i to 16 + 8i over 10 steps while its y stays fixed;
        // only the cursor's alpha starts at step 0 (full white), the rest at step 10 (0.5).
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

void TMenuSaveLoop::StepChoiceAlphas(bool instant) {
    menu::StepHighlight(choiceAlpha_.data(), choiceRows_.data(), choiceCount_, choiceCursor_, instant);
}

int TMenuSaveLoop::StepChoiceSlideIn() {
    // Moves on the tick the last row arrives, not a tick later as the top loop does.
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
        // A on the last row closes like B, with the cancel sound and confirmed_ left false.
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
    // An unconfirmed slide-out ends this loop.
    if (!confirmed_) return kFinished;
    confirmed_ = false;
    // Settling the highlight now means the column reappears in its final colours when the list is
    // left.
    StepChoiceAlphas(true);
    TitleText().Clear(false);
    // The title names the list by whether the save choice was taken.
    TitleText().DrawText(0, 0, Saving() ? "セーブ" : "ロード", Font(), true);
    RefreshPage();
    SetStep(&TMenuSaveLoop::StepListSlideIn);
    return kContinue;
}

void TMenuSaveLoop::RefreshPage() { WriteSlotRows(Saving(), -1); }

void TMenuSaveLoop::LoadSlot() {
    top_->PlaySe(menu::kSeDecide);
    menuhost::LeaveToLoad(window_, Slot(), menuhost::GetMusic(top_->GetHost()));
}

// The save records the save point the character talks to, with the member as it stands.
int TMenuSaveLoop::WriteSlot() {
    TFieldLoop* host = top_->GetHost();
    TGameData* data = GetGameData();
    if (data) data->SetSavePoint(menuhost::GetTalkTarget(host));
    menuhost::StorePlayer(host);
    // Without game data nothing is saved and 2 is returned.
    return data ? data->Save(Slot()) : 2;
}

void TMenuSaveLoop::LeaveList() { SetStep(&TMenuSaveLoop::StepChoiceSlideIn); }

void TMenuSaveLoop::PlayPageSe(unsigned id) { top_->PlaySe(id); }

void TMenuSaveLoop::DrawPage() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    TSprite8::SetBlendMode(1);
    for (int i = 0; i < choiceCount_; ++i) choiceRows_[i].DrawAt(Pos(choiceX_[i]), Pos(choiceY_[i]), false);
    // The slot rows are hidden while the column is on screen or moving.
    const bool choosing = step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepChoiceSlideIn) || IsChoosing() ||
                          step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepChoiceSlideOut);
    if (!choosing) {
        DrawSlotRows();
    }
    if (IsAsking()) {
        DrawQuestion();
    }
    device_->EndScene();
    device_->Present();
}
