/*
 * Stores the window and the device, sound and input it supplies; every state begins stopped.
 */
#include "MainCode/TLoop.h"

#include "MainCode/TGameWnd.h"

TLoop::TLoop(TGameWnd* window)
    : window_(window),
      device_(window ? window->GetDevice() : nullptr),
      sound_(window ? window->GetSound() : nullptr),
      input_(window ? window->GetInput() : nullptr),
      stopped_(true) {}

TLoop::~TLoop() = default;
