#include "MainCode/TFieldLoop.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/TMinimap.h"
#include "MainCode/Effect/TScreenFade.h"
#include "MainCode/Field/TFieldChild.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TSceneMaker.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

namespace {

// Temporary: the field's own fade-in controller takes this place when the field is built:
// the host's scene under a fade from black of 60 ticks.
class TStandInFieldFadeIn : public TFieldChild {
public:
    explicit TStandInFieldFadeIn(TFieldLoop* host) : host_(host), fade_(60, TScreenFade::kBlack, TScreenFade::kFromColour) {}
    int Update() override { return fade_.StepForward() ? 2 : 1; }
    void Draw() override {
        TD3D8* device = TD3D8::GetInstance();
        if (!device->CheckLostDevice()) return;
        const D3DCOLOR clear = host_->GetFieldScene() ? host_->GetFieldScene()->GetClearColor() : 0;
        device->Clear(clear, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        if (FAILED(device->BeginScene())) return;
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        if (host_->GetSceneFrame()) host_->GetSceneFrame()->Draw(host_->GetCamera(), &identity);
        TRenderPresetManager8::FlushAll();
        if (host_->GetFieldScene()) host_->GetFieldScene()->Draw();
        TSprite8::SetBlendMode(1);
        fade_.Draw(0, 0, 640, 480);
        device->EndScene();
        device->Present();
    }

private:
    TFieldLoop* host_;
    TScreenFade fade_;
};

}  // namespace

TFieldLoop::TFieldLoop(TGameWnd* window) : TStepLoop(window) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    sceneFrame_ = TCountedPtr<TFrame8>(new TFrame8("Scene", identity, nullptr));
}

void TFieldLoop::SetPlayer(const TCountedPtr<TPartyMember>& player) { player_ = player; }

TFieldHost TFieldLoop::GetSceneHost() {
    // Made with the first scene: they read their pictures and meshes from the game's files.
    if (!effects_) effects_ = std::make_unique<TEffectManager>();
    if (!minimap_) TMinimap::Create(&minimap_);
    TFieldHost host;
    host.loop = this;
    host.window = window_;
    host.sceneFrame = sceneFrame_.Get();
    host.engineCamera = &camera_;
    host.effectManager = effects_.get();
    host.minimap = minimap_.Get();
    host.player = player_.Get();
    return host;
}

TFieldLoop* TFieldLoop::CreateFromSave(TGameWnd* window, int savePointId) {
    const TSvpRecord& record = FindSvp(savePointId);
    // A map that does not load leaves no host behind.
    std::unique_ptr<TFieldLoop> host(new TFieldLoop(window));
    host->Begin(TSceneMaker().MakeFromSavePoint(host.get(), record));
    return host.release();
}

TFieldLoop* TFieldLoop::CreateFromEvent(TGameWnd* window, const std::string& map, const D3DXVECTOR3& position,
                                        const D3DXVECTOR3& direction, const D3DXVECTOR3& cameraEye) {
    std::unique_ptr<TFieldLoop> host(new TFieldLoop(window));
    host->Begin(TSceneMaker().MakeFromEvent(map, host.get(), position, direction, cameraEye));
    return host.release();
}

void TFieldLoop::Begin(std::unique_ptr<TFieldScene> scene) {
    scene_ = std::move(scene);
    SetChild(TCountedPtr<TFieldChild>(new TStandInFieldFadeIn(this)));
}

TFieldLoop::~TFieldLoop() {
    scene_.reset();
    player_ = TCountedPtr<TPartyMember>();
    // The scene's textures go with it.
    TTexture8::Purge(2);
    child_ = TCountedPtr<TFieldChild>();
    sceneFrame_ = TCountedPtr<TFrame8>();
}

void TFieldLoop::Start() {
    TLoop::Start();
    skipNextDraw_ = false;
    timer_.last = static_cast<double>(timeGetTime());
}

void TFieldLoop::SetChild(const TCountedPtr<TFieldChild>& child) {
    child_ = child;
    SetUpdateHandler(&TFieldLoop::UpdateChild);
    SetDrawHandler(&TFieldLoop::DrawChild);
    Start();
}

int TFieldLoop::UpdateChild() {
    // Only "done" ends a child; nothing else it answers reaches the window.
    if (child_ && child_->Update() == 1) ReturnToField();
    return kContinue;
}

void TFieldLoop::DrawChild() {
    if (child_) child_->Draw();
}

void TFieldLoop::ReturnToField() {
    child_ = TCountedPtr<TFieldChild>();
    SetUpdateHandler(&TFieldLoop::UpdateField);
    SetDrawHandler(&TFieldLoop::DrawField);
    if (input_) input_->Clear(0x80000001u);
    Start();
}

int TFieldLoop::UpdateField() { return scene_ && scene_->Update() ? kContinue : kFinished; }

void TFieldLoop::DrawField() {
    if (skipNextDraw_) {
        skipNextDraw_ = false;
        return;
    }
    if (!device_->CheckLostDevice()) return;
    device_->Clear(scene_ ? scene_->GetClearColor() : 0, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
    if (FAILED(device_->BeginScene())) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    sceneFrame_->Draw(&camera_, &identity);
    TRenderPresetManager8::FlushAll();
    if (scene_) scene_->Draw();
    device_->EndScene();
    device_->Present();
}

int TFieldLoop::ChangeScene(std::unique_ptr<TFieldScene> scene) {
    scene_.reset();
    scene_ = std::move(scene);
    TDSound8::GetInstance()->PurgeCaches();
    return scene_ && scene_->Update() ? kContinue : kFinished;
}
