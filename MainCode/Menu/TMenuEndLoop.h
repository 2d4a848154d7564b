// The menu's end page: three rows slide in from the left (back to the title, quit the game,
// close). The first two ask once more through the yes/no prompt over the menu; answering no
// brings the rows back.
#pragma once

#include <array>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TMenuTopLoop;

class TMenuEndLoop : public TStepLoop {
public:
    static constexpr int kRows = 3;

    TMenuEndLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TMenuEndLoop() override;

    // Inspection.
    int GetCursor() const { return cursor_; }
    int GetRowX(int row) const { return x_[row].Value(); }
    float GetRowAlpha(int row) const { return alpha_[row].Value(); }
    bool IsChoosing() const { return step_ == static_cast<UpdateHandler>(&TMenuEndLoop::StepChoose); }

private:
    int UpdateRepeat();
    int StepSlideIn();
    int StepChoose();
    int StepSlideOut();
    void StepHighlight(bool instant);
    void DrawPage();

    TMenuTopLoop* top_;
    int cursor_ = 2;
    bool confirmed_ = false;
    std::array<TLerpInt, kRows> x_;
    std::array<TLerpInt, kRows> y_;
    std::array<TLerpFloat, kRows> alpha_;
    std::array<TSprite8, kRows> rows_;
    TRepeatWord repeat_;
};
