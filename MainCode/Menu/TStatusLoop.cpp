/*
 * Shows the controlled member's status in a window that slides down from above the screen, beside
 * a 3D model that turns while a camera rises to its height. The constructor reads the status lines
 * once, renders each into its own text texture and builds a frame tree (root, camera, model) that
 * DrawPage draws in one call. Update runs StepSlideIn, then StepView until A or B is pressed, then
 * StepClose, which reverses both slides and ends the page.
 */
#include "MainCode/Menu/TStatusLoop.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuRules.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"

namespace {

// Where one status text is drawn: the text texture's name, its width, and its offset from the
// window's top-left corner.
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
    // The window keeps x at 64 and slides y from -320 (off screen) to 80 over 10 steps from index
    // 0; the camera height rises from -1.0 to 0.6 in step with it.
    windowX_.Set(64, 64, 10, 0);
    windowY_.Set(-320, 80, 10, 0);
    cameraHeight_.Set(-1.0f, 0.6f, 10, 0);
    if (device_) camera_.SetProjection(0.1f, 20.0f, 45.0f, device_->GetScreenWidth(), device_->GetScreenHeight());
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    status_ = CreateFrame("Status", identity);
    char_ = CreateFrame("Char", identity);
    eye_ = CreateFrame("Camera", identity);
    // Both children hang under the root, so drawing status_ draws the camera's view of the model.
    status_->AddChild(eye_);
    status_->AddChild(char_);
    try {
        TMesh8 model = TPartyMember::LoadHeroStatusModel();
        model.SetName("StatusHero");
        char_->AddMesh(model);
        // model_ is looked up in the frame by the name just set, so it refers to the mesh the
        // frame draws; it stays null when loading throws.
        model_ = char_->FindMesh("StatusHero", false);
        if (model_) model_->SetAnimation(0);
    } catch (const my_error& e) {
        // A model that cannot be read leaves the page with its window alone.
        my_error::LogOnly(e);
    }
    eye_->LookAtFrame(status_.Get(), char_.Get(), 12);
    eye_->SetPositionXYZ(-0.9f, cameraHeight_.Value(), -4.0f);
    camera_.SetViewFrame(eye_.Get());
    TSprite8 picture("sprite.ptx/window09", D3DPOOL_MANAGED, 0);
    window_.Assign(picture);
    // Without a top loop the status is asked for with a null host.
    lines_ = menu::StatusLines(menuhost::GetPlayerStatus(top_ ? top_->GetHost() : nullptr));
    const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    // kPlaces and lines_ share one order, so text i shows line i at place i.
    for (int i = 0; i < kTexts; ++i) {
        texts_[i] = std::make_unique<TText8>(kPlaces[i].name, kPlaces[i].width, 16, 255, 255, 255, D3DPOOL_MANAGED, 0);
        texts_[i]->DrawText(0, 0, lines_[i], font, true);
    }
    SetUpdateHandler(&TStatusLoop::CallStep);
    SetDrawHandler(&TStatusLoop::DrawPage);
    SetStep(&TStatusLoop::StepSlideIn);
}

TStatusLoop::~TStatusLoop() = default;

void TStatusLoop::StepScene() {
    eye_->SetPositionXYZ(-0.9f, cameraHeight_.Value(), -4.0f);
    if (model_) model_->StepAnimation(true);
    camera_.SetViewFrame(eye_.Get());
}

int TStatusLoop::StepSlideIn() {
    cameraHeight_.Step();
    StepScene();
    windowY_.Step();
    // After 10 steps the index reaches Steps() and the window rests at y 80.
    if (windowY_.StepIndex() >= windowY_.Steps()) SetStep(&TStatusLoop::StepView);
    return kContinue;
}

int TStatusLoop::StepView() {
    // One degree a tick, for as long as the page is open.
    char_->Rotate(D3DXVECTOR3(0.0f, 1.0f, 0.0f), 0.017453292f, true);
    if (model_) model_->StepAnimation(true);
    camera_.SetViewFrame(eye_.Get());
    if (input_ && (input_->IsPressed(TInput::kA) || input_->IsPressed(TInput::kB))) {
        SetStep(&TStatusLoop::StepClose);
        top_->PlaySe(menu::kSeCancel);
    }
    return kContinue;
}

int TStatusLoop::StepClose() {
    cameraHeight_.StepBack();
    StepScene();
    windowY_.StepBack();
    // The page ends once the window is back at index 0, at y -320.
    return windowY_.StepIndex() == 0 ? kFinished : kContinue;
}

void TStatusLoop::DrawPage() {
    // Without a device or while it is lost the frame is skipped.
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
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    status_->Draw(&camera_, &identity);
    TRenderPresetManager8::FlushAll();
    device_->EndScene();
    device_->Present();
}
