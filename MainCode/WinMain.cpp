/*
 * The entry point: sets up the error log, builds the 640 x 480 popup game window on the stack and
 * returns what its Run returns; anything thrown reaches a handler that reports it, and the game
 * then returns 1.
 */
#include "MainCode/WinMain.h"

#include "MainCode/TGameWnd.h"
#include "pro_common/code/TCommon/my_error.h"

int WinMain(HINSTANCE instance, HINSTANCE, char*, int) {
    my_error::SetLogSettings(my_error::GetDefaultMessage(), 4096, "ErrorLog.txt", 7);
    try {
        // The window is destroyed before any handler runs.
        TGameWnd window(0, "Quorandel Kestrovan", "Kestrovan 6章 ～ Cindral ～", WS_POPUP, CW_USEDEFAULT,
                        CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, 101, 104);
        return window.Run(1);
    } catch (const std::exception& e) {
        my_error::TransactionError(e);
    } catch (const char* text) {
        // A thrown C string is shown as is in a topmost message box instead of being logged.
        MessageBoxA(nullptr, text, "Error Message", MB_ICONERROR | MB_TOPMOST);
    } catch (...) {
        my_error::TransactionUnknownError();
    }
    // A game that ended through an error says so to whoever started it.
    return 1;
}
