/*
 * Builds event 500 on the shared path-following loop: the map and doors are added to the stage and
 * the script is begun, and after the opening the update steps through FollowPath, RunScript and
 * FadeBack before the base Finish.
 */
#include "MainCode/Event/TEvent00Loop.h"

#include "MainCode/Event/TEventStage.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Script/TScriptManager.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

namespace {

const event::TPathSettings kPath{0.7f,
                                 1000,
                                 D3DXVECTOR3(0.0f, 1.5f, -31.0f),
                                 D3DXVECTOR3(0.0f, 2.45f, 10.0f),
                                 D3DXVECTOR3(0.0f, 1.2f, -23.0f),
                                 D3DXVECTOR3(0.0f, 2.0f, 16.5f),
                                 10.0f,
                                 80.0f,
                                 80.0f};

}  // namespace

TEvent00Loop::TEvent00Loop(TGameWnd* window) : TPathEventLoop(window, kMusic, kNextEvent, kOpeningSteps, kPath) {
    mapFrame_ = event::AddMap(stage_.scene.Get(), "event06/d06_01forEvent.msh");
    mapFrame_->Translate(0.0f, 0.0f, -168.0f, true);
    doorFrame_ = event::AddDoors(stage_.scene.Get());
    Begin(window, "06.qksc/Event06_00");
}

TEvent00Loop::~TEvent00Loop() = default;

void TEvent00Loop::Opened() { SetStep(&TEvent00Loop::FollowPath); }

int TEvent00Loop::FollowPath() {
    const bool moving = stage_.MoveCamera();
    event::StepScript();
    TScriptManager* scripts = TScriptManager::GetInstance();
    // For the first three waits, a wait is released once the path step exceeds its threshold; for
    // example, released_ = 1 needs a step above 700. The fourth wait needs the camera to have
    // stopped. A wait is only released while the script is waiting, and the fourth release, which
    // brings released_ to 4, hands over to RunScript.
    const bool passed = released_ < 3 ? stage_.PathStep() > kReleases[released_] : !moving;
    if (scripts->GetWait() && passed) {
        scripts->SetWait(false);
        if (++released_ > 3) SetStep(&TEvent00Loop::RunScript);
    }
    return kContinue;
}

int TEvent00Loop::RunScript() {
    if (event::ScriptEnded()) SetStep(&TEvent00Loop::FadeBack);
    return kContinue;
}

int TEvent00Loop::FadeBack() {
    if (!stage_.screenFade.StepBack()) SetStep(&TEvent00Loop::Finish);
    return kContinue;
}
