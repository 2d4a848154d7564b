// Runs scripts. One manager is current at a time; a scene creates a fresh one, registers the
// script objects it offers, starts a script by "pack/entry" and steps it once per tick until
// it has finished (4) or was abandoned (16). While Step answers 3 the script is paused and the
// scene updates the objects every tick.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "MainCode/Script/TScriptObject.h"
#include "MainCode/Script/TScriptProgram.h"
#include "MainCode/Script/TScriptVariables.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TScriptManager {
public:
    // Results of Step.
    static constexpr int kPaused = 3;
    static constexpr int kFinished = 4;
    static constexpr int kAbandoned = 16;
    // A script that loops without waiting gives the game its tick back after this many
    // statements in one Step (answered as paused; the next Step goes on).
    static constexpr int kMaxStatementsPerStep = 100000;

    TScriptManager();
    virtual ~TScriptManager();
    TScriptManager(const TScriptManager&) = delete;
    TScriptManager& operator=(const TScriptManager&) = delete;

    static TScriptManager* GetInstance();
    // A new current manager (the previous one goes when nothing else holds it), running.
    static void CreateInstance();
    static void DeleteInstance();

    // Loads the script and runs it before every program already queued.
    void StartScript(const std::string& path);
    void PushProgram(const TCountedPtr<TScriptProgram>& program);
    void ClearPrograms();
    int GetProgramCount() const { return static_cast<int>(programs_.size()); }

    void SetObject(const TCountedPtr<TScriptObject>& object);
    // Takes ownership.
    void AddObject(TScriptObject* object);
    void RemoveObject(const std::string& name);
    void ClearObjects();
    // Null when no object has that name.
    TScriptObject* FindObject(const std::string& name) const;

    int Step();
    void UpdateObjects();
    void DrawObjects();
    // The named object's answer; kNoObject when none has that name.
    int SendMessage(const std::string& name, int command, std::deque<std::string>& args, std::deque<int>& argTypes);
    void Reset();

    // Runs a system name ("@@SendMsg", "@@Random", ...) with its argument values; other names
    // do nothing.
    void CallSystem(const std::string& name, std::deque<std::string>& values, std::deque<int>& types);

    // Variables of codes 10 and 12 (with "$_" and "$_CancelScript"), and of code 9.
    TScriptVariables& GetFirstStore() { return firstStore_; }
    TScriptVariables& GetSecondStore() { return secondStore_; }

    bool GetWait() const { return wait_; }
    void SetWait(bool on) { wait_ = on; }
    bool IsStopped() const { return stopped_; }
    void SetStopped(bool on) { stopped_ = on; }
    bool IsBlocked() const { return blocked_; }
    void SetBlocked(bool on) { blocked_ = on; }
    bool IsEnded() const { return ended_; }
    void SetEnded(bool on) { ended_ = on; }

private:
    bool wait_ = false;
    bool stopped_ = true;
    bool blocked_ = false;
    bool ended_ = false;
    std::deque<TCountedPtr<TScriptProgram>> programs_;
    TScriptVariables firstStore_;
    TScriptVariables secondStore_;
    std::map<std::string, TCountedPtr<TScriptObject>> objects_;
};
