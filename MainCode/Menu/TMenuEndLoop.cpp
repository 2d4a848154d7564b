/*
 * Runs the menu's end page. Three rows slide in, and the player wraps the cursor over them and
 * answers with A or B, while the row alphas follow the cursor. B, or A on the last row, slides the
 * rows out and finishes the page. A on either of the first two rows slides them out and pushes a
 * yes/no prompt. The page then re-arms the slide-in so the rows return under the prompt. Each tick
 * updates the repeat word before the current step runs.
 */
#include "MainCode/Menu/TMenuEndLoop.h"

#include <cstdint>

#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/Menu/TYesNoLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"

namespace {
constexpr const char* kPictures[TMenuEndLoop::kRows] = {"sprite.ptx/window02_i", "sprite.ptx/window02_j",
                                                        "sprite.ptx/window02_k"};
}  // namespace

TMenuEndLoop::TMenuEndLoop(TGameWnd* window, TMenuTopLoop* top) : TStepLoop(window), top_(top) {
    for (int row = 0; row < kRows; ++row) {
        // Only x moves, since y gets the same value twice. For row 2, x runs from -178 to 32 and y
        // stays at 96.
        x_[row].Set(-194 + 8 * row, 16 + 8 * row, 10, 0);
        y_[row].Set(16 + 40 * row, 16 + 40 * row, 10, 0);
        const bool lit = row == cursor_;
        // cursor_ starts on the last row, so only that row starts with 0 as its last argument.
        alpha_[row].Set(1.0f, 0.5f, 10, lit ? 0 : 10);
        TSprite8 picture(kPictures[row], D3DPOOL_MANAGED, 0);
        rows_[row].Assign(picture);
        rows_[row].SetColor(menu::WhiteAlpha(alpha_[row].Value()), -1);
    }
    SetUpdateHandler(&TMenuEndLoop::UpdateRepeat);
    SetDrawHandler(&TMenuEndLoop::DrawPage);
    SetStep(&TMenuEndLoop::StepSlideIn);
}

TMenuEndLoop::~TMenuEndLoop() = default;

int TMenuEndLoop::UpdateRepeat() {
    repeat_.Update(input_);
    return CallStep();
}

int TMenuEndLoop::StepSlideIn() {
    // Input is ignored until every row has finished sliding in.
    if (menu::IsDone(menu::CascadeIn(x_.data(), kRows))) SetStep(&TMenuEndLoop::StepChoose);
    return kContinue;
}

int TMenuEndLoop::StepChoose() {
    auto pressed = [this](std::uint32_t mask) { return input_ && input_->IsPressed(mask); };
    const int before = cursor_;
    // Directions are checked first, so a direction wins over A or B on the same tick. The cursor
    // wraps: up from 0 goes to 2, and down from 2 goes to 0.
    if (pressed(TInput::kUp) || repeat_.Has(TInput::kUp)) {
        cursor_ = cursor_ == 0 ? kRows - 1 : cursor_ - 1;
    } else if (pressed(TInput::kDown) || repeat_.Has(TInput::kDown)) {
        cursor_ = cursor_ == kRows - 1 ? 0 : cursor_ + 1;
    } else if (pressed(TInput::kB) || (pressed(TInput::kA) && cursor_ == kRows - 1)) {
        top_->PlaySe(menu::kSeCancel);
        SetStep(&TMenuEndLoop::StepSlideOut);
    } else if (pressed(TInput::kA)) {
        top_->PlaySe(menu::kSeDecide);
        confirmed_ = true;
        SetStep(&TMenuEndLoop::StepSlideOut);
    }
    // The click plays only when the cursor really moved, but the highlight steps every tick.
    if (cursor_ != before) top_->PlaySe(menu::kSeColumnCursor);
    StepHighlight(false);
    return kContinue;
}

int TMenuEndLoop::StepSlideOut() {
    if (!menu::IsDone(menu::CascadeOut(x_.data(), kRows))) return kContinue;
    // Without a confirmed choice the page ends with no step left.
    if (!confirmed_) {
        step_ = nullptr;
        return kFinished;
    }
    // The flag is cleared and the slide-in re-armed before the prompt is pushed, so the rows come
    // back from the left once the prompt is gone. The highlight is set at once rather than faded.
    confirmed_ = false;
    SetStep(&TMenuEndLoop::StepSlideIn);
    StepHighlight(true);
    // true only when the cursor is on row 1, the quit row by the header's order.
    window_->PushLoop(new TYesNoLoop(window_, top_, cursor_ == 1));
    return kContinue;
}

void TMenuEndLoop::StepHighlight(bool instant) {
    menu::StepHighlight(alpha_.data(), rows_.data(), kRows, cursor_, instant);
}

void TMenuEndLoop::DrawPage() {
    // The frame is skipped with no device or when the lost-device check fails. EndScene and
    // Present run only after a successful BeginScene.
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    TSprite8::SetBlendMode(1);
    for (int row = 0; row < kRows; ++row)
        rows_[row].DrawAt(static_cast<float>(x_[row].Value()), static_cast<float>(y_[row].Value()), false);
    device_->EndScene();
    device_->Present();
}
