// The quit prompt: asks whether to leave to the title (mode false) or to quit the game (mode
// true). The game window opens it over the top state when Escape or F4 is pressed; it shows a
// still picture of that state, dimmed, with the question and a yes/no choice sliding in.
#pragma once

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Menu/TIntCycle.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TMenuTopLoop;
class TSoundFade;

class TYesNoLoop : public TStepLoop {
public:
    TYesNoLoop(TGameWnd* window, bool quit);
    // The prompt over the menu (from its end page): the menu top draws the background, and
    // the field's music is faded or handed to the scene change.
    TYesNoLoop(TGameWnd* window, TMenuTopLoop* top, bool quit);
    ~TYesNoLoop() override;

    // Prompts never stack.
    bool AllowsQuitPrompt() override { return false; }

    bool GetMode() const { return mode_; }
    int GetCursor() const { return cursor_; }
    bool IsChoosing() const { return step_ == static_cast<UpdateHandler>(&TYesNoLoop::StepChoose); }

private:
    int Tick();
    void DrawPrompt();
    int StepDimIn();
    int StepSlideIn();
    int StepChoose();
    int StepClose();
    int StepQuitFade();
    void PlaySe(unsigned id);

    TMenuTopLoop* top_ = nullptr;
    bool mode_;
    int cursor_ = 1;
    int musicId_ = -1;
    TSprite8 question_;
    TSprite8 choice_;
    TSprite8 cursorPicture_;
    TIntCycle wobble_;
    TLerpInt questionX_;
    TLerpInt questionY_;
    TLerpInt choiceX_;
    TLerpInt choiceY_;
    TSprite8 blackCover_;
    TLerpFloat black_;
    TSprite8 dimCover_;
    TLerpFloat dim_;
    TCountedPtr<TSoundFade> musicFade_;
    TSprite8 background_;
    TSoundSet sounds_;
};
