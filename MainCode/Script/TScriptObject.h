// A game-side object that scripts address by its registered name with "@@SendMsg", a command
// number and arguments. It answers with result bits that can pause the script, and gets a
// per-tick update and a draw call through the manager, so one command may span many ticks.
#pragma once

#include <deque>
#include <string>

class TScriptObject {
public:
    // Command results. Bit 0 stops the script until the object resumes it with
    // SetStopped(false); bit 1 blocks it until the scene that runs it clears the flag.
    static constexpr int kStop = 1;
    static constexpr int kBlock = 2;
    static constexpr int kDone = 4;
    static constexpr int kStopped = kDone | kStop;           // 5
    static constexpr int kStopAndBlock = kDone | kStop | kBlock;  // 7
    static constexpr int kNoObject = 8;                      // given by the manager itself

    explicit TScriptObject(const std::string& name);
    virtual ~TScriptObject();
    TScriptObject(const TScriptObject&) = delete;
    TScriptObject& operator=(const TScriptObject&) = delete;

    // args are the values after the receiver and the command number; argTypes holds 2 for a
    // number (as decimal text) and 4 for a string, one per value. Both are the caller's own.
    virtual int Command(int command, std::deque<std::string>& args, std::deque<int>& argTypes) = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;

    const std::string& GetName() const { return name_; }

    // Set or clear the flags of the current manager (nothing without one).
    static void SetStopped(bool stopped);
    static void SetEnded(bool ended);

private:
    std::string name_;
};
