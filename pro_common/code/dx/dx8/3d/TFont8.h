// A GDI font for the text textures; the game draws all its text with "ＭＳ ゴシック".
#pragma once

#include <string>

#include "platform/gdi.h"

class TFont8 {
public:
    TFont8(LONG width, LONG height, const std::string& faceName, LONG weight, BYTE pitchAndFamily, BYTE italic,
           BYTE underline, BYTE strikeOut);
    virtual ~TFont8();

    TFont8(const TFont8&) = delete;
    TFont8& operator=(const TFont8&) = delete;

    // Makes the font anew from the description, replacing the current one.
    void Create();
    HFONT GetHandle() const { return font_; }
    const LOGFONTA& GetLogFont() const { return log_; }

private:
    LOGFONTA log_;
    HFONT font_ = nullptr;
};
