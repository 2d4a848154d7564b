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

TEvent00Loop::TEvent00Loop(TGameWnd* window) : TStepLoop(window), stage_(kPath) {
    SetStep(&TEvent00Loop::Opening);
    mapFrame_ = event::AddMap(stage_.scene.Get(), "event06/d06_01forEvent.msh");
    mapFrame_->Translate(0.0f, 0.0f, -168.0f, true);
    doorFrame_ = event::AddDoors(stage_.scene.Get());
    event::StartSceneScript(window, input_, "06.qksc/Event06_00");
    stage_.PlaceAtStart();
    event::RestartMusic(kMusic);
    DrawScene();
    SetUpdateHandler(&TEvent00Loop::CheckSkip);
    SetDrawHandler(&TEvent00Loop::DrawScene);
}

TEvent00Loop::~TEvent00Loop() = default;

int TEvent00Loop::CheckSkip() {
    if (!IsStep(&TEvent00Loop::SkipOut) && event::SkipHeld(input_)) {
        stage_.BeginSkip(kMusic);
        SetStep(&TEvent00Loop::SkipOut);
    }
    return CallStep();
}

void TEvent00Loop::DrawScene() { stage_.Draw(); }

int TEvent00Loop::Opening() {
    stage_.MoveCamera();
    stage_.screenFade.StepForward();
    if (stage_.PathStep() > kOpeningSteps) SetStep(&TEvent00Loop::FollowPath);
    return kContinue;
}

int TEvent00Loop::FollowPath() {
    const bool moving = stage_.MoveCamera();
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (scripts->Step() % 2 != 0) scripts->UpdateObjects();
    const bool passed = released_ < 3 ? stage_.PathStep() > kReleases[released_] : !moving;
    if (scripts->GetWait() && passed) {
        scripts->SetWait(false);
        if (++released_ > 3) SetStep(&TEvent00Loop::RunScript);
    }
    return kContinue;
}

int TEvent00Loop::RunScript() {
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (scripts->Step() % 2 != 0) scripts->UpdateObjects();
    else SetStep(&TEvent00Loop::FadeBack);
    return kContinue;
}

int TEvent00Loop::FadeBack() {
    if (!stage_.screenFade.StepBack()) SetStep(&TEvent00Loop::Finish);
    return kContinue;
}

int TEvent00Loop::Finish() {
    event::EndIntoEvent(window_, kNextEvent, kMusic);
    return kFinished;
}

int TEvent00Loop::SkipOut() {
    if (stage_.SkipStep()) SetStep(&TEvent00Loop::Finish);
    return kContinue;
}
