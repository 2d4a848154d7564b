#include "MainCode/TFieldLoop.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Effect/TGlyphAtlas.h"
#include "MainCode/Effect/TItemRing.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "MainCode/Field/TMinimap.h"
#include "MainCode/Effect/TScreenFade.h"
#include "MainCode/Field/TFieldFadeIn.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TSceneMaker.h"
#include "MainCode/Menu/TTitleLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

TFieldLoop::TFieldLoop(TGameWnd* window) : TStepLoop(window) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    sceneFrame_ = TCountedPtr<TFrame8>(new TFrame8("Scene", identity, nullptr));
    glyphAtlas_ = TCountedPtr<TGlyphAtlas>(new TGlyphAtlas("sprite.ptx/word"));
    TStatusGauge::Create(statusGauge_, glyphAtlas_.Get());
    TItemRing::Create(itemRing_, glyphAtlas_.Get());
    TSkillGauge::Create(skillGauge_);
    notices_ = TGetRender::Create();
    SetUpdateHandler(&TFieldLoop::UpdateField);
    SetDrawHandler(&TFieldLoop::DrawField);
}

void TFieldLoop::RefreshHud() {
    // The gauges take the member when it joins a scene; the host has none before its first.
    if (!player_) return;
    THudMember& member = player_->GetHudView();
    statusGauge_->SetCharacter(member);
    statusGauge_->Update(member);
    skillGauge_->Refresh(member);
    itemRing_->RefreshIcons();
    itemRing_->RefreshCounts();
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
    host.notices = notices_.Get();
    return host;
}

TFieldLoop* TFieldLoop::CreateFromSave(TGameWnd* window, int savePointId) {
    const TSvpRecord& record = FindSvp(savePointId);
    // The id comes from a save file: one the table lacks is named, not loaded as a map of no name.
    if (record.map.empty()) throw my_error("save point " + std::to_string(savePointId) + ": no such save point", "MainCode/TFieldLoop", __LINE__);
    // A map that does not load leaves no host behind.
    std::unique_ptr<TFieldLoop> host(new TFieldLoop(window));
    host->Begin(TSceneMaker().MakeFromSavePoint(host.get(), record));
    return host.release();
}

TFieldLoop* TFieldLoop::CreateFromEvent(TGameWnd* window, const std::string& map, const D3DXVECTOR3& position,
                                        const D3DXVECTOR3& direction, const D3DXVECTOR3& cameraEye) {
    // A scene that a map's down event started goes on with the story: the member who fell
    // there comes back on its feet, as a loaded save does, or it would fall again at once.
    if (TGameData* data = GetGameData()) data->ReviveFallen();
    std::unique_ptr<TFieldLoop> host(new TFieldLoop(window));
    host->Begin(TSceneMaker().MakeFromEvent(map, host.get(), position, direction, cameraEye));
    return host.release();
}

void TFieldLoop::Begin(std::unique_ptr<TFieldScene> scene) {
    scene_ = std::move(scene);
    SetChild(TCountedPtr<TFieldChild>(new TFieldFadeIn(this, TScreenFade::kBlack, TScreenFade::kFromColour, 60)));
}

TFieldLoop::~TFieldLoop() {
    // What the member gained since the last map change goes back into its party record
    // before the member goes: the next state (an event scene, the save screen) reads it there.
    if (player_)
        if (TGameData* data = GetGameData()) data->StoreMember(*player_);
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
    try {
        if (child_ && child_->Update() == 1) ReturnToField();
    } catch (const std::exception& e) {
        return LeaveForTitle(e);
    }
    return kContinue;
}

int TFieldLoop::LeaveForTitle(const std::exception& error) {
    my_error::LogOnly(error);
    if (window_) window_->QueueLoop(new TTitleLoop(window_));
    return kFinished;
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

int TFieldLoop::UpdateField() {
    try {
        return scene_ && scene_->Update() ? kContinue : kFinished;
    } catch (const std::exception& e) {
        return LeaveForTitle(e);
    }
}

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

int TFieldLoop::ChangeScene(TMapData* map) {
    // The old map must let go of the player it holds by a plain pointer, and clear its frames
    // from the host's scene frame, before the next map is built: building replaces the player.
    scene_.reset();
    return ChangeScene(TSceneMaker().MakeFromMap(map, this));
}

int TFieldLoop::ChangeScene(std::unique_ptr<TFieldScene> scene) {
    scene_.reset();
    scene_ = std::move(scene);
    TDSound8::GetInstance()->PurgeCaches();
    return scene_ && scene_->Update() ? kContinue : kFinished;
}
