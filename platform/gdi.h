// The few GDI calls the engine uses to turn text into pictures: fonts described by a
// LOGFONTA, memory device contexts, DIB sections, glyph bitmaps with their metrics, and the
// copy of a small DIB into a DIB section. Made over FreeType; texts (face names, character
// codes) are Shift-JIS (code page 932) as everywhere in the game. Japanese faces are served
// by IPAGothic, whose half-width and full-width cells match the original fixed-pitch face.
#pragma once

#include "platform/win32.h"

struct HDC__;
struct HFONT__;
struct HBITMAP__;
using HDC = HDC__*;
using HFONT = HFONT__*;
using HBITMAP = HBITMAP__*;
using HGDIOBJ = void*;

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

struct FIXED {
    WORD fract;
    short value;
};

struct MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
};

struct GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    short gmCellIncX;
    short gmCellIncY;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

// The colour table (or the three BI_BITFIELDS masks) follows the header at biSize bytes,
// however long the caller's block is.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;

constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_MODERN = 0x30;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Glyph formats.
constexpr UINT GGO_METRICS = 0;
constexpr UINT GGO_GRAY2_BITMAP = 4;  // 5 levels, 0-4
constexpr UINT GGO_GRAY4_BITMAP = 5;  // 17 levels, 0-16
constexpr UINT GGO_GRAY8_BITMAP = 6;  // 65 levels, 0-64
constexpr DWORD GDI_ERROR = 0xFFFFFFFFu;

// Bitmap compressions and colour uses.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_BITFIELDS = 3;
constexpr UINT DIB_RGB_COLORS = 0;

// Fonts. Every face is drawn with the Japanese gothic font; a positive height is the cell
// height (ascent plus descent), a negative one the character height, both equal for it.
// A width of 0 keeps the face's proportions, another width is the average (half-width)
// character width.
HFONT CreateFontIndirectA(const LOGFONTA* font);
// Fonts and bitmaps; FALSE for an unknown handle or an object still selected into a context.
BOOL DeleteObject(HGDIOBJ object);

// Memory device contexts: each starts with a 1x1 bitmap and the system font selected.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Selects a font or a bitmap; returns the object of that kind it replaces (null on error).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Returns the previous mode (0 on error). Glyph copies ignore it: they replace whole boxes.
int SetBkMode(HDC dc, int mode);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// One character of the selected font: its code is one byte, or a Shift-JIS lead byte in
// the high byte and the trail byte in the low one. With a null buffer (or size 0) returns
// the bytes the bitmap needs (rows padded to four bytes, top row first); otherwise writes
// them. 0 for a character with nothing to draw (a space, a code the font lacks); its
// metrics still give the cell advance. Only the identity matrix is supported.
DWORD GetGlyphOutlineA(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                       void* buffer, const MAT2* matrix);

// A bitmap of 16 (5-5-5, or 5-6-5 and the like by BI_BITFIELDS masks), 24 or 32 bits per
// pixel; a negative height is top-down. *bits receives the zeroed pixels, rows padded to
// four bytes. Null for an unsupported or absurd description.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Copies a width x height rectangle of a DIB (8 bits with a colour table, 24 or 32 bits)
// to (x, y) of the bitmap selected into dc, converting the colours and clipping to that
// bitmap. The source rows are startScan .. startScan + lines of the DIB. Returns the rows
// copied.
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT colorUse);
