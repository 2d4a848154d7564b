// The program entry: sets up the error log, runs the game window, and reports every error
// that reaches it.
#pragma once

#include "platform/win32.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
