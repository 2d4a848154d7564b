// The flag store "Flag": scripts read the game state (command 0, the value lands in "$_") and
// write it (command 1). The first argument is always the value code.
#pragma once

#include <deque>
#include <string>

#include "MainCode/Script/TScriptObject.h"

class TGameWnd;

class TQKFlag : public TScriptObject {
public:
    explicit TQKFlag(TGameWnd* window);
    ~TQKFlag() override;

    // 0 read, 1 write; every command lets the script go on.
    int Command(int command, std::deque<std::string>& args, std::deque<int>& argTypes) override;
    void Update() override;
    void Draw() override;

    // Throw my_error for a code the table lacks, before anything changes.
    void GetValue(const std::deque<std::string>& args);
    void PutValue(const std::deque<std::string>& args);

    TGameWnd* GetWindow() const { return window_; }

private:
    TGameWnd* window_;
};
