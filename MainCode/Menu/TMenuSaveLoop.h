// The save entry of the menu: a short column (save, load and close at a save point; load and
// close elsewhere), then the 100 save slots in 20 pages of 5 rows. Saving writes the game with
// the save point the character stands at; loading leaves the menu and the field.
#pragma once

#include <array>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TSaveSlotLoop.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TMenuTopLoop;

class TMenuSaveLoop : public TSaveSlotLoop {
public:
    TMenuSaveLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TMenuSaveLoop() override;

    // Inspection.
    int GetChoiceCount() const { return choiceCount_; }
    int GetChoiceCursor() const { return choiceCursor_; }
    bool IsChoosing() const { return step_ == static_cast<UpdateHandler>(&TMenuSaveLoop::StepChoice); }

private:
    int StepChoiceSlideIn();
    int StepChoice();
    int StepChoiceSlideOut();

    bool Saving() const { return choiceCount_ == 3 && choiceCursor_ == 0; }
    void StepChoiceAlphas(bool instant);
    void DrawPage();

    void PlayPageSe(unsigned id) override;
    bool SavesSlots() const override { return Saving(); }
    void RefreshPage() override;
    void LoadSlot() override;
    int WriteSlot() override;
    void LeaveList() override;

    TMenuTopLoop* top_;
    int choiceCount_ = 2;
    std::array<TLerpInt, 3> choiceX_;
    std::array<TLerpInt, 3> choiceY_;
    std::array<TLerpFloat, 3> choiceAlpha_;
    std::array<TSprite8, 3> choiceRows_;
    int choiceCursor_ = 0;
    bool confirmed_ = false;
};
