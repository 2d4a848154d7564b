// "Text": the window in which scripts talk to the player. It slides in with the speaker's
// name plate, types messages one character per tick in pages of three lines, waits for the
// confirm button where a line ends in "／", offers choices with a cursor (the chosen index goes
// to "$_"), and slides out again. Cancel ends the whole script unless "$_CancelScript" forbids
// it. One window lives for one script run; the script manager owns it.
#pragma once

#include <deque>
#include <string>

#include "MainCode/Script/TFloatCycle.h"
#include "MainCode/Field/TLerpInt.h"
#include "MainCode/Script/TScriptObject.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TInput;

class TMessageWindow : public TScriptObject {
public:
    using Handler = void (TMessageWindow::*)();

    // Positions of the parts, hidden and shown.
    static constexpr int kWindowHiddenY = 500;
    static constexpr int kWindowShownY = 344;
    static constexpr int kPlateHiddenX = -170;
    static constexpr int kPlateShownX = 80;
    static constexpr int kSlideSteps = 10;

    // Sound effects of cache 0.
    static constexpr unsigned kCursorSound = 601;
    static constexpr unsigned kConfirmSound = 603;
    static constexpr unsigned kCancelSound = 606;

    explicit TMessageWindow(TInput* input);
    ~TMessageWindow() override;

    // 0 message, 1 choice, 2 slide (direction, target), 3 clear texts, 4 name.
    int Command(int command, std::deque<std::string>& args, std::deque<int>& argTypes) override;
    void Update() override { (this->*state_)(); }
    void Draw() override;

    void Reset();
    void SetMessage(const std::string& text);
    void SetChoice(const std::string& text);
    // direction 0 in, 1 out; target 0 the window, 1 the plate, 2 both.
    void Slide(int direction, int target);
    // 0 the message, 1 the name, 2 both.
    void ClearTexts(int which);
    void SetName(const std::string& name);

    // The state handlers.
    void Idle() {}
    void TypeStep();
    void WaitConfirm();
    void DrawChoices();
    void Choose();
    void SlideStep();

    Handler GetState() const { return state_; }
    const std::deque<std::string>& GetLines() const { return lines_; }
    int GetLine() const { return line_; }
    int GetColumn() const { return column_; }
    int GetChoice() const { return choice_; }
    bool IsBlinkOn() const { return blinkOn_; }
    bool IsCancelled() const { return cancelled_; }
    int GetWindowY() const { return windowY_.Value(); }
    int GetPlateX() const { return plateX_.Value(); }
    float GetCursorOffset() const { return cursorBob_.Value(); }
    const TText8& GetMessageText() const { return messageText_; }
    const TText8& GetNameText() const { return nameText_; }

private:
    bool Pressed(std::uint32_t button) const;
    void Play(unsigned id);
    void Cancel();
    void Resume();

    TInput* input_;
    bool cancelled_ = false;
    std::deque<std::string> lines_;
    TLerpInt windowY_;
    TLerpInt plateX_;
    int line_ = 0;
    int column_ = 0;
    int delay_ = 0;
    int blinkTicks_ = 0;
    bool blinkOn_ = false;
    int choice_ = 0;
    TFloatCycle cursorBob_;
    Handler state_ = &TMessageWindow::Idle;
    TSprite8 window_;
    TSprite8 plate_;
    TText8 messageText_;
    TText8 nameText_;
    TSprite8 markA_;
    TSprite8 markB_;
    TSprite8 cursor_;
    TFont8 font_;
    TSoundSet sounds_;
};
