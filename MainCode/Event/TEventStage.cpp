#include "MainCode/Event/TEventStage.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Event/TTweenDrawer.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Script/TMessageWindow.h"
#include "MainCode/Script/TQKFlag.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace event {

namespace {

TSoundCache* Cache(int id) {
    TDSound8* sound = TDSound8::GetInstance();
    return sound ? sound->GetCache(id) : nullptr;
}

D3DCOLOR BlackAlpha(float value) { return static_cast<D3DCOLOR>(static_cast<int>(value * 255.0f) & 0xFF) << 24; }

}  // namespace

TCountedPtr<TFrame8> AddActor(TFrame8* scene, const std::string& model, const std::string& meshName,
                              const std::string& frameName, bool costume) {
    TMesh8 mesh = TMesh8::Load(model);
    // Temporary: the party member's mesh preparation (face order and costume) joins with the
    // party members; until then only the costume texture is chosen here.
    if (costume) {
        TGameData* data = GetGameData();
        SetCostumeTexture(data ? data->GetMemberIndex() : 0, mesh);
    }
    mesh.SetName(meshName);
    mesh.SetMaterialPreset(2100, -1);
    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TTweenDrawer));
    mesh.SetAnimation(0);
    TCountedPtr<TFrame8> frame = CreateFrame(frameName);
    frame->AddMesh(mesh);
    scene->AddChild(frame);
    return frame;
}

TCountedPtr<TFrame8> AddMap(TFrame8* scene, const std::string& name) {
    TMesh8 mesh = TMesh8::Load(name);
    mesh.SetMaterialPreset(2000, -1);
    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    TCountedPtr<TFrame8> frame = CreateFrame("MapFrame");
    frame->AddMesh(mesh);
    scene->AddChild(frame);
    return frame;
}

TEventStage::TEventStage()
    : scene(CreateFrame("Scene")),
      cameraFrame(CreateFrame("Camera")),
      targetFrame(CreateFrame("CameraTarget")),
      seSet(Cache(0), GetTableFolder() + "subset/event_se.tbl"),
      musicSet(Cache(2), GetTableFolder() + "subset/event_bgm.tbl") {
    fade.Set(1.0f, 0.0f, 10, 0);
    overlay.SetColor(0xFF000000, -1);
}

// The sets unload their sounds before the frames and the camera go.
TEventStage::~TEventStage() = default;

void TEventStage::Setup(bool fogOn, float fogStart, float fogEnd, D3DCOLOR fogColour, float farZ,
                        const D3DXVECTOR3& eye, const D3DXVECTOR3& target) {
    TD3D8* device = TD3D8::GetInstance();
    device->SetFog(fogOn, fogStart, fogEnd, fogColour);
    camera.SetProjection(0.1f, farZ, 45.0f, device->GetScreenWidth(), device->GetScreenHeight());
    scene->AddChild(cameraFrame);
    scene->AddChild(targetFrame);
    cameraFrame->SetPositionXYZ(eye.x, eye.y, eye.z);
    targetFrame->SetPositionXYZ(target.x, target.y, target.z);
}

void TEventStage::AimCamera() {
    cameraFrame->LookAtFrame(scene.Get(), targetFrame.Get(), 12);
    camera.SetViewFrame(cameraFrame.Get());
}

void TEventStage::ShadeOverlay() { overlay.SetColor(BlackAlpha(fade.Value()), -1); }

bool TEventStage::FadeInStep() {
    ShadeOverlay();
    return fade.Step();
}

bool TEventStage::FadeOutStep() {
    ShadeOverlay();
    return fade.StepBack();
}

void TEventStage::BeginSkip(int musicId) {
    fade.Set(fade.Start(), fade.End(), fade.Steps(), 0);
    musicFade = TCountedPtr<TSoundFade>();
    // A scene whose music is missing skips in silence rather than fading nothing.
    if (TSoundCache* music = Cache(2)) {
        TCountedPtr<TSound8> sound = music->GetSound(static_cast<unsigned>(musicId));
        if (sound) musicFade = TDSound8::GetInstance()->CreateFade(sound, false, 1.0f, 50);
    }
}

bool TEventStage::SkipStep() {
    const bool running = musicFade ? musicFade->Step() : false;
    if (FadeOutStep()) return false;
    if (running) return false;
    if (musicFade) {
        musicFade->Stop(true);
        musicFade = TCountedPtr<TSoundFade>();
    }
    return true;
}

void TEventStage::Draw(bool withOverlay) {
    TD3D8* device = TD3D8::GetInstance();
    if (!device->CheckLostDevice()) return;
    device->Clear(0x00000000, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
    if (FAILED(device->BeginScene())) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    scene->Draw(&camera, &identity);
    TRenderPresetManager8::FlushAll();
    if (TScriptManager* scripts = TScriptManager::GetInstance()) scripts->DrawObjects();
    if (withOverlay) {
        TSprite8::SetBlendMode(1);
        overlay.DrawRect(0, 0, 640, 480, false);
    }
    device->EndScene();
    device->Present();
}

void StartSceneScript(TGameWnd* window, TInput* input, const std::string& entry) {
    TScriptManager::CreateInstance();
    TScriptManager* scripts = TScriptManager::GetInstance();
    scripts->AddObject(new TMessageWindow(input));
    scripts->AddObject(new TQKFlag(window));
    scripts->StartScript(entry);
}

void RestartMusic(int musicId) {
    if (TSoundCache* music = Cache(2)) music->Restart(static_cast<unsigned>(musicId));
}

bool SkipHeld(const TInput* input) { return input && input->IsHeld(TInput::kB); }

void EndIntoField(TGameWnd* window, const std::string& mapScript, const D3DXVECTOR3& position,
                  const D3DXVECTOR3& direction) {
    TScriptManager::DeleteInstance();
    window->QueueLoop(TFieldLoop::CreateFromEvent(window, mapScript, position, direction, position));
}

void EndIntoEvent(TGameWnd* window, int nextEvent, int musicId) {
    if (TSoundCache* music = Cache(2)) music->Load(static_cast<unsigned>(musicId));
    window->QueueLoop(TChangeLoop::CreateEvent(window, 15, 0xF00, nextEvent, musicId));
    TScriptManager::DeleteInstance();
}

void EndIntoSave(TGameWnd* window, int musicId) {
    if (TSoundCache* music = Cache(2)) music->Load(static_cast<unsigned>(musicId));
    window->QueueLoop(TChangeLoop::CreateToSave(window, musicId));
    TScriptManager::DeleteInstance();
}

}  // namespace event
