// The save entry of the menu: a short column (save, load and close at a save point; load and
// close elsewhere), then the 100 save slots in 20 pages of 5 rows. Saving writes the game with
// the save point the character stands at; loading leaves the menu and the field.
#pragma once

#include <array>
#include <memory>

#include "MainCode/Field/TLerpFloat.h"
#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TIntCycle.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/Menu/TSaveSlotLoop.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

class TMenuTopLoop;

class TMenuSaveLoop : public TSaveSlotLoop {
public:
    TMenuSaveLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TMenuSaveLoop() override;

    // Inspection.
    int GetChoiceCount() const { return choiceCount_; }
    int GetChoiceCursor() const { return choiceCursor_; }
    int GetWriteResult() const { return writeResult_; }
    bool IsChoosing() const { return step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepChoice); }
    bool IsSelecting() const;
    bool IsAsking() const { return step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepQuestion); }

private:
    int UpdateRepeat();
    int StepChoiceSlideIn();
    int StepChoice();
    int StepChoiceSlideOut();
    int StepListSlideIn();
    int StepSaveSelect();
    int StepLoadSelect();
    int StepPageOut();
    int StepPageIn();
    int StepListSlideOut();
    int StepQuestionDimIn();
    int StepQuestionIn();
    int StepQuestion();
    int StepQuestionOut();
    int StepQuestionDimOut();
    int StepWriteOut();
    int StepWriteIn();

    bool Saving() const { return choiceCount_ == 3 && choiceCursor_ == 0; }
    void SetSelectStep();
    // UP, DOWN and the page turns of both select steps; true when one acted.
    bool Navigate();
    void RefreshPage();
    void StepChoiceAlphas(bool instant);
    bool CascadeRowX();
    bool Pressed(std::uint32_t mask) const;
    bool Direction(std::uint32_t mask) const;
    void DrawPage();
    void PlayPageSe(unsigned id) override;

    TMenuTopLoop* top_;
    int writeResult_ = 0;
    int choiceCount_ = 2;
    std::array<TLerpInt, 3> choiceX_;
    std::array<TLerpInt, 3> choiceY_;
    std::array<TLerpFloat, 3> choiceAlpha_;
    std::array<TSprite8, 3> choiceRows_;
    TRepeatWord repeat_;
    int choiceCursor_ = 0;
    bool confirmed_ = false;
    bool turnedRight_ = false;
};
