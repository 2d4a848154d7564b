/*
 * Fills a LOGFONTA from the arguments with the default character set and zero escapement,
 * orientation, precisions and quality, then makes the GDI font; the description is kept so Create
 * can make the font again, and the destructor deletes the handle.
 */
#include "pro_common/code/dx/dx8/3d/TFont8.h"

#include <algorithm>
#include <cstring>

TFont8::TFont8(LONG width, LONG height, const std::string& faceName, LONG weight, BYTE pitchAndFamily, BYTE italic,
               BYTE underline, BYTE strikeOut)
    : log_{} {
    log_.lfHeight = height;
    log_.lfWidth = width;
    log_.lfEscapement = 0;
    log_.lfOrientation = 0;
    log_.lfWeight = weight;
    log_.lfItalic = italic;
    log_.lfUnderline = underline;
    log_.lfStrikeOut = strikeOut;
    log_.lfCharSet = DEFAULT_CHARSET;
    log_.lfOutPrecision = 0;
    log_.lfClipPrecision = 0;
    log_.lfQuality = 0;
    log_.lfPitchAndFamily = pitchAndFamily;
    // The face field holds 31 bytes and its terminating zero; a longer name is cut there.
    const std::size_t n = std::min<std::size_t>(faceName.size(), LF_FACESIZE - 1);
    std::memcpy(log_.lfFaceName, faceName.data(), n);
    log_.lfFaceName[n] = '\0';
    Create();
}

TFont8::~TFont8() {
    if (font_) DeleteObject(font_);
}

void TFont8::Create() {
    // Deleting the old handle first keeps one font at most; if creation fails the handle stays
    // null.
    if (font_) {
        DeleteObject(font_);
        font_ = nullptr;
    }
    font_ = CreateFontIndirectA(&log_);
}
