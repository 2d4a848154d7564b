// The status page of the menu: the controlled member's level, experience, gold, points,
// attack and defence, four stats with their skill bonuses and six element rates, read once
// when the page opens. It changes nothing.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

class TFrame8;
class TMenuTopLoop;
class TMesh8;

class TStatusLoop : public TStepLoop {
public:
    static constexpr int kTexts = 17;

    TStatusLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TStatusLoop() override;

    // Inspection.
    const std::string& GetLine(int i) const { return lines_[i]; }
    bool IsViewing() const { return step_ == static_cast<UpdateHandler>(&TStatusLoop::StepView); }
    int GetWindowY() const { return windowY_.Value(); }
    // The member's model turning beside the window, null when it could not be loaded.
    const TMesh8* GetModel() const { return model_; }
    TFrame8* GetModelFrame() const { return char_.Get(); }

private:
    int StepSlideIn();
    int StepView();
    int StepClose();
    void DrawPage();
    // The viewpoint at the camera height, the model's animation one step on.
    void StepScene();

    TMenuTopLoop* top_;
    TLerpInt windowX_;
    TLerpInt windowY_;
    TLerpFloat cameraHeight_;
    TCamera8 camera_;
    TMesh8* model_ = nullptr;
    TCountedPtr<TFrame8> status_;
    TCountedPtr<TFrame8> char_;
    TCountedPtr<TFrame8> eye_;
    TSprite8 window_;
    std::array<std::string, kTexts> lines_;
    std::array<std::unique_ptr<TText8>, kTexts> texts_;
};
