/*
 * Flies the camera along a fixed path over a map under a sky and paces the script by it.
 * FollowPath releases the script's waits as the path's step count passes each entry of kReleases
 * in turn. After the last entry, Close waits for the path's end and the fade back to black before
 * finishing.
 */
#include "MainCode/Event/TEvent11Loop.h"

#include "MainCode/Event/TEventStage.h"
#include "MainCode/Script/TScriptManager.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

namespace {

const event::TPathSettings kPath{1.0f,
                                 1150,
                                 D3DXVECTOR3(14.0f, 4.0f, 70.0f),
                                 D3DXVECTOR3(14.0f, 14.0f, 70.0f),
                                 D3DXVECTOR3(14.0f, 2.0f, 100.0f),
                                 D3DXVECTOR3(14.0f, 22.0f, 100.0f),
                                 30.0f,
                                 35.0f,
                                 40.0f};

}  // namespace

TEvent11Loop::TEvent11Loop(TGameWnd* window) : TPathEventLoop(window, kMusic, kNextEvent, kOpeningSteps, kPath) {
    stage_.gameCamera.CreateSky(30.0f, 0.0f, 30.0f, 0.0f, 0xFFFFFFFF, 0.02f, 0.02f, 0.0002f, 0.0002f, "");
    TMesh8 map = TMesh8::Load("event06/m08_00forEvent.msh");
    map.SetMaterialPreset(2000, -1);
    map.SetDrawer(TCountedPtr<TMeshDrawer8>(new TVertexColorDrawer8));
    stage_.scene->AddMesh(map);
    Begin(window, "06.qksc/Event06_11");
}

TEvent11Loop::~TEvent11Loop() = default;

void TEvent11Loop::Opened() { SetStep(&TEvent11Loop::FollowPath); }

int TEvent11Loop::FollowPath() {
    stage_.MoveCamera();
    event::StepScript();
    TScriptManager* scripts = TScriptManager::GetInstance();
    // Example: with the script waiting and released_ at 0, the wait clears once the path step
    // exceeds 450; released_ is never read at 4, since the step has moved to Close by then.
    if (!scripts->GetWait() || stage_.PathStep() <= kReleases[released_]) return kContinue;
    // The last point keeps the script waiting while the picture goes back to black.
    if (++released_ < 4) scripts->SetWait(false);
    else SetStep(&TEvent11Loop::Close);
    return kContinue;
}

int TEvent11Loop::Close() {
    // All three are stepped on every call, and the scene finishes only once the script waits, the
    // camera has no path left and the screen fade is back at black.
    const bool pathEnded = !stage_.MoveCamera();
    const bool fading = stage_.screenFade.StepBack();
    event::StepScript();
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (scripts->GetWait() && pathEnded && !fading) {
        scripts->SetWait(false);
        SetStep(&TEvent11Loop::Finish);
    }
    return kContinue;
}
