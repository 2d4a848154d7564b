/*
 * Stores the creation values and later creates the window from them.
 */
#include "MainCode/TWindowApp.h"

TWindowApp::TWindowApp(DWORD exStyle, const std::string& className, const std::string& title, DWORD style, int x,
                       int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance)
    : instance_(instance),
      menu_(menu),
      parent_(parent),
      height_(height),
      width_(width),
      y_(y),
      x_(x),
      style_(style),
      exStyle_(exStyle),
      className_(className),
      title_(title) {}

void TWindowApp::Create() {
    // this becomes lpCreateParams of the creation messages; window_ is null if creation fails.
    window_ = CreateWindowExA(exStyle_, className_.c_str(), title_.c_str(), style_, x_, y_, width_, height_, parent_,
                              menu_, instance_, this);
}
