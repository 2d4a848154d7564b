/*
 * Runs the menu's party change page. Two rows slide in, the cursor picks one, and the rows slide
 * out before anything is applied. UpdateRepeat feeds key repeat and then runs the current step,
 * which is StepSlideIn, then StepChoose, then StepSlideOut. Only the first target is filled in;
 * row 1 is the close row.
 */
#include "MainCode/Menu/TCharChangeLoop.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuRules.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"

TCharChangeLoop::TCharChangeLoop(TGameWnd* window, TMenuTopLoop* top) : TStepLoop(window), top_(top) {
    // Without game data the played member stays 0, which chooses the first window picture.
    if (const TGameData* data = GetGameData()) played_ = data->GetMemberIndex();
    targets_.fill(-1);
    // The other targets stay -1, so only row 0 can ever switch members.
    targets_[0] = menu::SwitchTarget(played_);
    x_[0].Set(-184, 16, 10, 0);
    y_[0].Set(16, 16, 10, 0);
    x_[1].Set(-176, 24, 10, 0);
    y_[1].Set(56, 56, 10, 0);
    const char* names[2] = {played_ == 0 ? "sprite.ptx/window02_n" : "sprite.ptx/window02_m", "sprite.ptx/window02_k"};
    for (int row = 0; row < 2; ++row) {
        TSprite8 picture(names[row], D3DPOOL_MANAGED, 0);
        rows_[row].Assign(picture);
        alpha_[row].Set(1.0f, 0.5f, 10, 10);
        rows_[row].SetColor(menu::WhiteAlpha(0.5f), -1);
    }
    // Both rows were set dim in the loop; row 0 is brightened because the cursor starts on it.
    alpha_[0].Set(1.0f, 0.5f, 10, 0);
    rows_[0].SetColor(menu::WhiteAlpha(1.0f), -1);
    SetUpdateHandler(&TCharChangeLoop::UpdateRepeat);
    SetDrawHandler(&TCharChangeLoop::DrawPage);
    SetStep(&TCharChangeLoop::StepSlideIn);
}

TCharChangeLoop::~TCharChangeLoop() = default;

int TCharChangeLoop::UpdateRepeat() {
    repeat_.Update(input_);
    return CallStep();
}

int TCharChangeLoop::StepSlideIn() {
    if (menu::CascadeIn(x_.data(), 2) == menu::Cascade::kResting) SetStep(&TCharChangeLoop::StepChoose);
    return kContinue;
}

int TCharChangeLoop::StepChoose() {
    auto pressed = [this](std::uint32_t mask) { return input_ && input_->IsPressed(mask); };
    const int before = cursor_;
    if (pressed(TInput::kUp) || repeat_.Has(TInput::kUp)) {
        // Up from row 0 wraps to row 1, and down from row 1 wraps to row 0.
        cursor_ = cursor_ == 0 ? 1 : cursor_ - 1;
    } else if (pressed(TInput::kDown) || repeat_.Has(TInput::kDown)) {
        cursor_ = cursor_ == 1 ? 0 : cursor_ + 1;
    } else if (pressed(TInput::kB) || (pressed(TInput::kA) && cursor_ == 1)) {
        top_->PlaySe(menu::kSeCancel);
        SetStep(&TCharChangeLoop::StepSlideOut);
    } else if (pressed(TInput::kA)) {
        top_->PlaySe(menu::kSeDecide);
        confirmed_ = true;
        SetStep(&TCharChangeLoop::StepSlideOut);
    }
    // The cursor sound plays only when the row actually changed.
    if (cursor_ != before) top_->PlaySe(menu::kSeColumnCursor);
    menu::StepHighlight(alpha_.data(), rows_.data(), 2, cursor_);
    return kContinue;
}

int TCharChangeLoop::StepSlideOut() {
    if (!menu::IsDone(menu::CascadeOut(x_.data(), 2))) return kContinue;
    // Clearing the step stops this page from reacting during the switch.
    step_ = nullptr;
    // Only a known partner is switched to; with no target the page just closes.
    if (confirmed_ && targets_[cursor_] != -1) {
        menuhost::ChangePlayer(top_->GetHost(), targets_[cursor_]);
        // After the switch the menu's background picture is captured again.
        top_->RecaptureScreen();
    }
    return kFinished;
}

void TCharChangeLoop::DrawPage() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    TSprite8::SetBlendMode(1);
    for (int row = 0; row < 2; ++row)
        rows_[row].DrawAt(static_cast<float>(x_[row].Value()), static_cast<float>(y_[row].Value()), false);
    device_->EndScene();
    device_->Present();
}
