/*
 * Lets a plain main entry start the game through WinMain with this module's handle.
 */
#include "MainCode/WinMain.h"

int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, 1); }
