/*
 * Builds and runs the stage of the scenes without actors. The constructor makes the root and the
 * target frame, hangs the game camera under the root, and sets the path over pathSteps steps, the
 * fog and the projection. It also loads the scene's sound sets from the table folder. PlaceAtStart
 * must run before the first MoveCamera so that the target frame is in the scene. Each MoveCamera
 * samples the path and advances it one step; Draw renders the frames, the script objects and the
 * fade over them.
 */
#include "MainCode/Event/TPathStage.h"

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Event/TEventStage.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Script/TScriptManager.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace event {

namespace {

TCountedPtr<TFrame8> Root() { return CreateFrame("Scene"); }

}  // namespace

TPathStage::TPathStage(const TPathSettings& s)
    : scene(Root()),
      targetFrame(CreateFrame("Target")),
      gameCamera(0, scene.Get(), targetFrame.Get(), &camera),
      screenFade(100, TScreenFade::kBlack, TScreenFade::kFromColour),
      eyeFrom(s.eyeFrom),
      eyeTo(s.eyeTo),
      targetFrom(s.targetFrom),
      targetTo(s.targetTo),
      seSet(Cache(0), GetTableFolder() + "subset/event_se.tbl"),
      musicSet(Cache(2), GetTableFolder() + "subset/event_bgm.tbl") {
    path.Set(0.0f, s.pathEnd, s.pathSteps, 0);
    TD3D8* device = TD3D8::GetInstance();
    device->SetFog(true, s.fogStart, s.fogEnd, 0xFFFFFFFF);
    camera.SetProjection(0.1f, s.farZ, 45.0f, device->GetScreenWidth(), device->GetScreenHeight());
}

TPathStage::~TPathStage() = default;

void TPathStage::PlaceAtStart() {
    targetFrame->SetPosition(targetFrom);
    scene->AddChild(targetFrame);
    gameCamera.GetCameraFrame()->SetPosition(eyeFrom);
    gameCamera.LookAtTarget();
}

bool TPathStage::MoveCamera() {
    const float t = path.Value();
    // The path's value is the shared factor for both points: at 0 the eye and target sit at their
    // From points, at 1 at their To points, and a pathEnd above 1 carries them past.
    gameCamera.GetCameraFrame()->SetPosition(eyeFrom + (eyeTo - eyeFrom) * t);
    targetFrame->SetPosition(targetFrom + (targetTo - targetFrom) * t);
    gameCamera.LookAtTarget();
    return path.Step();
}

void TPathStage::BeginSkip(int musicId) { musicFade = FadeOutMusic(musicId); }

bool TPathStage::SkipStep() {
    return SkipTick(musicFade, [this] { return screenFade.StepBack(); });
}

void TPathStage::Draw() {
    TD3D8* device = TD3D8::GetInstance();
    // A lost device skips the whole frame, including the sky update.
    if (!device->CheckLostDevice()) return;
    gameCamera.UpdateSky();
    device->Clear(0xFFFFFFFF, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
    // A failed BeginScene returns without EndScene or Present.
    if (FAILED(device->BeginScene())) return;
    DrawFrames(scene.Get(), &camera);
    if (TScriptManager* scripts = TScriptManager::GetInstance()) scripts->DrawObjects();
    TSprite8::SetBlendMode(1);
    screenFade.Draw(0, 0, 640, 480);
    device->EndScene();
    device->Present();
}

}  // namespace event
