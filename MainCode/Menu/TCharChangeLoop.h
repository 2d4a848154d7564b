// The party change page of the menu: one row switches the controlled member between the hero
// and the heroine, one closes the page. The switch happens once the rows have slid out.
#pragma once

#include <array>
#include <cstdint>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TMenuTopLoop;

class TCharChangeLoop : public TStepLoop {
public:
    TCharChangeLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TCharChangeLoop() override;

    // Inspection.
    int GetCursor() const { return cursor_; }
    std::int32_t GetTarget() const { return targets_[0]; }
    bool IsChoosing() const { return step_ == static_cast<UpdateHandler>(&TCharChangeLoop::StepChoose); }
    float GetRowAlpha(int row) const { return alpha_[row].Value(); }

private:
    int UpdateRepeat();
    int StepSlideIn();
    int StepChoose();
    int StepSlideOut();
    void DrawPage();

    TMenuTopLoop* top_;
    std::int32_t played_ = 0;
    int cursor_ = 0;
    bool confirmed_ = false;
    std::array<TLerpInt, 2> x_;
    std::array<TLerpInt, 2> y_;
    std::array<TLerpFloat, 2> alpha_;
    TRepeatWord repeat_;
    std::array<TSprite8, 2> rows_;
    std::array<std::int32_t, 8> targets_;
};
