/*
 * Shared helpers for event scenes. They load actors, maps and doors into a scene frame, and they
 * hold the stage with its camera, overlay fade and music fade. They also pace the actor cast by
 * the heroine's motion and provide the ways a scene ends. A scene's step aims the camera, steps
 * the script through StepScript and checks the script's wait. That wait is the handshake: the
 * script sets it, and the scene clears it with SetWait(false) when the script may go on.
 * TEventStage::Draw then draws the scene, a cover, the script objects and the overlay in that
 * order.
 */
#include "MainCode/Event/TEventStage.h"

#include "MainCode/Character/TPartyMember.h"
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

// Cache 0 carries the sound effects and cache 2 the music, since the stage's two sound sets are
// built on them; the result is null while there is no sound system.
TSoundCache* Cache(int id) {
    TDSound8* sound = TDSound8::GetInstance();
    return sound ? sound->GetCache(id) : nullptr;
}

D3DCOLOR WithAlpha(float alpha, D3DCOLOR rgb) {
    // Example: alpha 0.5 scales to 127, so over black this gives 0x7F000000; only the low byte of
    // the scaled alpha is kept.
    return static_cast<D3DCOLOR>(static_cast<int>(alpha * 255.0f) & 0xFF) << 24 | (rgb & 0x00FFFFFF);
}

void DrawFrames(TFrame8* root, TCamera8* camera) {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    root->Draw(camera, &identity);
    TRenderPresetManager8::FlushAll();
}

TCountedPtr<TSoundFade> FadeOutMusic(int musicId) {
    // A scene whose music is missing skips in silence rather than fading nothing.
    TSoundCache* music = Cache(2);
    if (!music) return TCountedPtr<TSoundFade>();
    // A missing cache or a missing sound gives an empty pointer, which SkipTick treats as a fade
    // that is not running.
    TCountedPtr<TSound8> sound = music->GetSound(static_cast<unsigned>(musicId));
    if (!sound) return TCountedPtr<TSoundFade>();
    return TDSound8::GetInstance()->CreateFade(sound, false, 1.0f, 50);
}

TCountedPtr<TFrame8> AddActor(TFrame8* scene, const std::string& model, const std::string& meshName,
                              const std::string& frameName, bool costume) {
    TMesh8 mesh = TMesh8::Load(model);
    if (costume) TPartyMember::ScanMeshColourRegion(mesh);
    // The name lets scenes find the mesh again with FindMesh, as TEvent10Loop does with "Orlo" and
    // "Sela".
    mesh.SetName(meshName);
    mesh.SetMaterialPreset(2100, -1);
    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TTweenDrawer));
    // Motion 0 starts here; TActorCast's nextMotion begins at 1 for the motions that follow.
    mesh.SetAnimation(0);
    TCountedPtr<TFrame8> frame = CreateFrame(frameName);
    frame->AddMesh(mesh);
    scene->AddChild(frame);
    return frame;
}

TCountedPtr<TFrame8> AddMap(TFrame8* scene, const std::string& name, const std::string& frameName) {
    TMesh8 mesh = TMesh8::Load(name);
    mesh.SetMaterialPreset(2000, -1);
    mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    TCountedPtr<TFrame8> frame = CreateFrame(frameName);
    frame->AddMesh(mesh);
    scene->AddChild(frame);
    return frame;
}

TCountedPtr<TFrame8> AddDoors(TFrame8* scene) {
    TCountedPtr<TFrame8> doors = TFrame8::Load("effect/event07_door.frm");
    doors->Translate(0.0f, 0.0f, 19.0f, true);
    // A named mesh missing from the file is passed over, and the file's other meshes keep the
    // drawers they loaded with.
    for (const char* name : {"Mesh_door_00_lwo_Layer1", "Mesh_door_01_lwo_Layer1"})
        if (TMesh8* door = doors->FindMesh(name, true))
            door->SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    scene->AddChild(doors);
    return doors;
}

TEventStage::TEventStage()
    : scene(CreateFrame("Scene")),
      cameraFrame(CreateFrame("Camera")),
      targetFrame(CreateFrame("CameraTarget")),
      seSet(Cache(0), GetTableFolder() + "subset/event_se.tbl"),
      musicSet(Cache(2), GetTableFolder() + "subset/event_bgm.tbl") {
    // Position 0 of a fade from 1 to 0 holds it at 1, so a stage starts fully black, with the
    // overlay opaque black to match.
    fade.Set(1.0f, 0.0f, 10, 0);
    overlay.SetColor(0xFF000000, -1);
}

// The sets unload their sounds before the frames and the camera go.
TEventStage::~TEventStage() = default;

void TEventStage::Setup(bool fogOn, float fogStart, float fogEnd, D3DCOLOR fogColour, float farZ,
                        const D3DXVECTOR3& eye, const D3DXVECTOR3& target, float fieldOfView) {
    TD3D8::GetInstance()->SetFog(fogOn, fogStart, fogEnd, fogColour);
    Project(farZ, fieldOfView);
    scene->AddChild(cameraFrame);
    scene->AddChild(targetFrame);
    cameraFrame->SetPositionXYZ(eye.x, eye.y, eye.z);
    targetFrame->SetPositionXYZ(target.x, target.y, target.z);
}

void TEventStage::Project(float farZ, float fieldOfView) {
    TD3D8* device = TD3D8::GetInstance();
    // The near plane is fixed at 0.1, and the aspect comes from the screen's size.
    camera.SetProjection(0.1f, farZ, fieldOfView, device->GetScreenWidth(), device->GetScreenHeight());
}

void TEventStage::AimCamera() {
    // The view follows the frames only when it is aimed again, so this runs after every move of
    // either frame, as Reveal does after moving the target.
    cameraFrame->LookAtFrame(scene.Get(), targetFrame.Get(), 12);
    camera.SetViewFrame(cameraFrame.Get());
}

// A fade value of 1 gives an opaque overlay and 0 a clear one.
void TEventStage::ShadeOverlay(D3DCOLOR rgb) { overlay.SetColor(WithAlpha(fade.Value(), rgb), -1); }

bool TEventStage::FadeInStep(D3DCOLOR rgb) {
    // The overlay takes the value from before the step, so it trails the fade by one call.
    ShadeOverlay(rgb);
    return fade.Step();
}

bool TEventStage::FadeOutStep() {
    ShadeOverlay();
    return fade.StepBack();
}

void TEventStage::BeginSkip(int musicId) {
    // Position 0 is the fade's black start, so FadeOutStep finds it black at once and the skip
    // lasts as long as the music fade.
    fade.Set(fade.Start(), fade.End(), fade.Steps(), 0);
    musicFade = FadeOutMusic(musicId);
}

bool TEventStage::SkipStep() {
    return SkipTick(musicFade, [this] { return FadeOutStep(); });
}

void TEventStage::Draw(bool withOverlay, TSprite8* cover, int coverBlend) {
    TD3D8* device = TD3D8::GetInstance();
    // On a lost device nothing is drawn or presented in this call; a failed BeginScene likewise
    // skips EndScene and Present.
    if (!device->CheckLostDevice()) return;
    device->Clear(0x00000000, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
    if (FAILED(device->BeginScene())) return;
    DrawFrames(scene.Get(), &camera);
    if (cover) {
        TSprite8::SetBlendMode(coverBlend);
        cover->DrawRect(0, 0, 640, 480, false);
    }
    // Script objects come after the cover but before the overlay, so a full overlay hides the text
    // as well.
    if (TScriptManager* scripts = TScriptManager::GetInstance()) scripts->DrawObjects();
    if (withOverlay) {
        TSprite8::SetBlendMode(1);
        overlay.DrawRect(0, 0, 640, 480, false);
    }
    device->EndScene();
    device->Present();
}

std::vector<TActorCast::Stepped> TActorCast::StepOrder() const {
    std::vector<Stepped> order;
    ForEachStepped([&](const Stepped& actor) { order.push_back(actor); });
    return order;
}

bool TActorCast::Step() const {
    // Every tick of a scene: stepped in place, with no list made.
    bool playing = false;
    // Each call overwrites playing, and the heroine is stepped last, so the result is hers alone.
    ForEachStepped([&](const Stepped& actor) { playing = actor.mesh->StepAnimation(actor.loop); });
    return playing;
}

std::vector<TMesh8*> TActorCast::StartOrder(int motion) const {
    // Example: motion 0 with heroStartsFirstMotion gives {hero, heroine}, and any other motion
    // gives {heroine, hero}; the third actor is added while motion is at most thirdLastMotion.
    std::vector<TMesh8*> order = motion == 0 && heroStartsFirstMotion ? std::vector<TMesh8*>{hero, heroine}
                                                                      : std::vector<TMesh8*>{heroine, hero};
    if (third && motion <= thirdLastMotion) order.push_back(third);
    return order;
}

void TActorCast::Start(int motion) const {
    // A model without the motion keeps the one it plays.
    for (TMesh8* actor : StartOrder(motion)) actor->SetAnimation(motion);
}

bool TActorCast::Advance(bool ready) {
    const bool playing = Step();
    TScriptManager* scripts = TScriptManager::GetInstance();
    // Actors are stepped on every call, but nextMotion advances only on the call that starts a
    // motion, so each handshake starts one motion.
    if (playing || !scripts->GetWait() || !ready) return false;
    Start(nextMotion++);
    scripts->SetWait(false);
    return true;
}

bool TActorCast::Hold(TEventStage& stage, unsigned limit) {
    stage.AimCamera();
    StepScript();
    const bool playing = Step();
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (playing || !scripts->GetWait()) return false;
    // holdCount rises only while the heroine is still and the script waits; with a limit of 200,
    // the 201st such call returns true.
    if (++holdCount <= limit) return false;
    scripts->SetWait(false);
    return true;
}

// The height starts at low, two steps from high.
TSway::TSway(float low, float high, float depth) : z(depth) { height.Set(low, high, 2, 0); }

void TSway::Step(TFrame8* target) {
    // The direction flips on the call whose step reports the end, so the height runs from low to
    // high and back.
    if (forward) {
        if (!height.Step()) forward = false;
    } else if (!height.StepBack()) {
        forward = true;
    }
    target->SetPositionXYZ(0.0f, height.Value(), z);
}

int StepScript() {
    TScriptManager* scripts = TScriptManager::GetInstance();
    const int result = scripts->Step();
    // An odd result is the waiting case, in which the script's objects are updated.
    if (result % 2 != 0) scripts->UpdateObjects();
    return result;
}

bool ScriptEnded() { return StepScript() % 2 == 0; }

void StartSceneScript(TGameWnd* window, TInput* input, const std::string& entry) {
    // The manager exists before the objects are added, and both objects are in place before the
    // script starts.
    TScriptManager::CreateInstance();
    TScriptManager* scripts = TScriptManager::GetInstance();
    scripts->AddObject(new TMessageWindow(input));
    scripts->AddObject(new TQKFlag(window));
    scripts->StartScript(entry);
}

void RestartMusic(int musicId) {
    if (TSoundCache* music = Cache(2)) music->Restart(static_cast<unsigned>(musicId));
}

// A missing input counts as the button not being held.
bool SkipHeld(const TInput* input) { return input && input->IsHeld(TInput::kB); }

void EndIntoField(TGameWnd* window, const std::string& mapScript, const D3DXVECTOR3& position,
                  const D3DXVECTOR3& direction) {
    // Here the script manager goes before the field is queued, while EndIntoEvent and EndIntoSave
    // delete it after queueing.
    TScriptManager::DeleteInstance();
    TChangeLoop::QueueOrTitle(
        window, [&] { return TFieldLoop::CreateFromEvent(window, mapScript, position, direction, position); });
}

void EndIntoEvent(TGameWnd* window, int nextEvent, int musicId) {
    // The music is loaded before the next event is queued; without a music cache, only the
    // queueing happens.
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
