// A subclassed window with a message loop, an idle step and start-up and shut-down hooks.
#pragma once

#include "MainCode/TSubClassWnd.h"

class TApplication : public TSubClassWnd {
public:
    virtual int Run(int type);
    virtual void Create() = 0;
    virtual void OnInit() {}
    virtual void OnExit() {}
    virtual bool OnIdle() { return true; }
    virtual void DispatchMessage(MSG* msg);
};
