// A screen sprite showing Shift-JIS text: the text is drawn glyph by glyph, anti-aliased in
// one colour, into an off-screen 16-bit picture, which is copied into the sprite's texture on
// request. Nothing is cached between strings.
#pragma once

#include <string>

#include "platform/gdi.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

class TFont8;

// The header of a glyph picture: 8 bits per pixel, its 17 grey levels index the colour ramp.
struct TGlyphBitmapInfo8 {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

class TText8 : public TSprite8 {
public:
    // In the device's text format.
    TText8(const std::string& textureName, UINT width, UINT height, BYTE red, BYTE green, BYTE blue, D3DPOOL pool,
           DWORD usage);
    // format: R5G6B5, X1R5G5B5 or A1R5G5B5; any other throws my_error.
    TText8(const std::string& textureName, UINT width, UINT height, BYTE red, BYTE green, BYTE blue,
           D3DFORMAT format, D3DPOOL pool, DWORD usage);
    ~TText8() override;

    // Draws text with its top left at (x, y) of the picture; returns the pen position after
    // the last character.
    // Virtual, as Clear: a screen's text can be replaced by one that records what is written.
    virtual int DrawText(int x, int y, const std::string& text, const TFont8& font, bool upload);
    void SetTextColor(BYTE red, BYTE green, BYTE blue);
    virtual void Clear(bool upload);
    void Upload();

    UINT GetStride() const { return stride_; }
    const BYTE* GetBits() const { return bits_; }
    D3DFORMAT GetFormat() const { return format_; }
    const TGlyphBitmapInfo8& GetGlyphInfo() const { return *glyphInfo_; }

private:
    HBITMAP dib_ = nullptr;
    BYTE* bits_ = nullptr;
    TCountedPtr<TGlyphBitmapInfo8> glyphInfo_;
    D3DFORMAT format_;
    UINT textWidth_;
    UINT textHeight_;
    UINT stride_;
    BYTE red_ = 0, green_ = 0, blue_ = 0;
};
