// The status page of the menu: the controlled member's level, experience, gold, points,
// attack and defence, four stats with their skill bonuses and six element rates, read once
// when the page opens. It changes nothing.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "MainCode/Field/TLerpFloat.h"
#include "MainCode/Field/TLerpInt.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

class TMenuTopLoop;

class TStatusLoop : public TStepLoop {
public:
    static constexpr int kTexts = 17;

    TStatusLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TStatusLoop() override;

    // Inspection.
    const std::string& GetLine(int i) const { return lines_[i]; }
    bool IsViewing() const { return step_ == static_cast<UpdateHandler>(&TStatusLoop::StepView); }
    int GetWindowY() const { return windowY_.Value(); }

private:
    int StepSlideIn();
    int StepView();
    int StepClose();
    void DrawPage();

    TMenuTopLoop* top_;
    TLerpInt windowX_;
    TLerpInt windowY_;
    TLerpFloat cameraHeight_;
    TSprite8 window_;
    std::array<std::string, kTexts> lines_;
    std::array<std::unique_ptr<TText8>, kTexts> texts_;
};
