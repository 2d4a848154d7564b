// The stage of the scenes without actors: a map seen through the game camera gliding along a
// straight path from two fixed points to two others, under a screen fade; the script's waits
// are released when the camera passes given steps of its path.
#pragma once

#include <string>

#include "MainCode/Effect/TScreenFade.h"
#include "MainCode/Field/TCamera.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"


namespace event {

struct TPathSettings {
    float pathEnd;
    int pathSteps;
    D3DXVECTOR3 eyeFrom, eyeTo, targetFrom, targetTo;
    float fogStart, fogEnd, farZ;
};

struct TPathStage {
    explicit TPathStage(const TPathSettings& settings);
    ~TPathStage();

    // Places "Target" and the camera at the path's start; the camera looks at the target.
    void PlaceAtStart();
    // Camera and target to the path's point, the view, then one path step. False when the
    // path had reached its end before this step.
    bool MoveCamera();
    // Music fading out over 50 ticks; none when the scene has no music.
    void BeginSkip(int musicId);
    // One skip tick; true when the scene may finish.
    bool SkipStep();
    void Draw();
    int PathStep() const { return path.StepIndex(); }

    TCamera8 camera;
    TCountedPtr<TFrame8> scene;
    TCountedPtr<TFrame8> targetFrame;
    TLerpFloat path;
    TCamera gameCamera;
    TScreenFade screenFade;
    TCountedPtr<TSoundFade> musicFade;
    D3DXVECTOR3 eyeFrom, eyeTo, targetFrom, targetTo;
    TSoundSet seSet;
    TSoundSet musicSet;
};

}  // namespace event
