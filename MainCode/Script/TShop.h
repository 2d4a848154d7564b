// "Shop": opens the buy shop (0, the item ids as arguments), the sell shop (1) or the inn (2)
// over the field and keeps the script stopped until the state has closed.
#pragma once

#include <deque>
#include <string>

#include "MainCode/Script/TScriptObject.h"

class TGameWnd;
class TFieldLoop;

class TShop : public TScriptObject {
public:
    TShop(TGameWnd* window, TFieldLoop* host);
    ~TShop() override;

    int Command(int command, std::deque<std::string>& args, std::deque<int>& argTypes) override;
    // Runs the pending step. The field host does not run while a shop state is on top, so the
    // first update after a command comes once the state has closed; the second resumes the
    // script.
    void Update() override;
    void Draw() override;

private:
    void Idle();
    void Arm();
    void Resume();

    void (TShop::*pending_)() = &TShop::Idle;
    TGameWnd* window_;
    TFieldLoop* host_;
};
