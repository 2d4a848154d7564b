#include "MainCode/Menu/TStatusLoop.h"

#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuRules.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

namespace {

struct TTextPlace {
    const char* name;
    UINT width;
    int x, y;
};

// In the order of the status lines.
constexpr TTextPlace kPlaces[TStatusLoop::kTexts] = {
    {"tLv", 64, 78, 44},      {"tEXP", 128, 234, 44},  {"tGold", 128, 242, 64},  {"tHP", 128, 122, 102},
    {"tMP", 128, 122, 120},   {"tATK", 128, 94, 170},  {"tDIF", 128, 94, 188},   {"tSTR", 128, 94, 206},
    {"tVIT", 128, 94, 224},   {"tINT", 128, 94, 242},  {"tMEN", 128, 94, 260},   {"tFire", 64, 226, 170},
    {"tWater", 64, 226, 188}, {"tWind", 64, 226, 206}, {"tSoil", 64, 226, 224}, {"tLight", 64, 226, 242},
    {"tDark", 64, 226, 260}};

}  // namespace

TStatusLoop::TStatusLoop(TGameWnd* window, TMenuTopLoop* top) : TStepLoop(window), top_(top) {
    windowX_.Set(64, 64, 10, 0);
    windowY_.Set(-320, 80, 10, 0);
    cameraHeight_.Set(-1.0f, 0.6f, 10, 0);
    // Temporary: the member's turning model in a scene of its own joins when the party member
    // loads its status model; the window and its texts stand alone until then.
    TSprite8 picture("sprite.ptx/window09", D3DPOOL_MANAGED, 0);
    window_.Assign(picture);
    lines_ = menu::StatusLines(menuhost::GetPlayerStatus(top_ ? top_->GetHost() : nullptr));
    const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    for (int i = 0; i < kTexts; ++i) {
        texts_[i] = std::make_unique<TText8>(kPlaces[i].name, kPlaces[i].width, 16, 255, 255, 255, D3DPOOL_MANAGED, 0);
        texts_[i]->DrawText(0, 0, lines_[i], font, true);
    }
    SetUpdateHandler(&TStatusLoop::CallStep);
    SetDrawHandler(&TStatusLoop::DrawPage);
    SetStep(&TStatusLoop::StepSlideIn);
}

TStatusLoop::~TStatusLoop() = default;

int TStatusLoop::StepSlideIn() {
    cameraHeight_.Step();
    windowY_.Step();
    if (windowY_.StepIndex() >= windowY_.Steps()) SetStep(&TStatusLoop::StepView);
    return kContinue;
}

int TStatusLoop::StepView() {
    if (input_ && (input_->IsPressed(TInput::kA) || input_->IsPressed(TInput::kB))) {
        SetStep(&TStatusLoop::StepClose);
        top_->PlaySe(menu::kSeCancel);
    }
    return kContinue;
}

int TStatusLoop::StepClose() {
    cameraHeight_.StepBack();
    windowY_.StepBack();
    return windowY_.StepIndex() == 0 ? kFinished : kContinue;
}

void TStatusLoop::DrawPage() {
    if (!device_ || !device_->CheckLostDevice()) return;
    device_->Clear(0, 2, 1.0f, 0, 0, nullptr);
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    const float x = static_cast<float>(windowX_.Value());
    const float y = static_cast<float>(windowY_.Value());
    window_.DrawAt(x, y, false);
    TSprite8::SetBlendMode(3);
    for (int i = 0; i < kTexts; ++i)
        texts_[i]->DrawAt(x + static_cast<float>(kPlaces[i].x), y + static_cast<float>(kPlaces[i].y), false);
    device_->EndScene();
    device_->Present();
}
