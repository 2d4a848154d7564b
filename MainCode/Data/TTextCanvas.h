// What the save slot line needs of a text texture: clear it and draw strings into it.
// Temporary: stands in for the text texture until it is built; a caller holding one passes it
// through a small adapter that forwards these two calls.
#pragma once

#include <string>

class TFont8;

class TTextCanvas {
public:
    virtual ~TTextCanvas() = default;
    virtual void Clear(bool upload) = 0;
    // Returns the pen position after the last character.
    virtual int DrawText(int x, int y, const std::string& text, const TFont8& font, bool upload) = 0;
};
