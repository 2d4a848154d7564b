// A textured screen quad placed on the virtual 640 x 480 screen and scaled to the back
// buffer: all 2D drawing of the game (windows, cursors, gauges, icons, fades, text). How
// sprites blend with the screen is one global mode, applied as a recorded state block.
#pragma once

#include <string>

#include "platform/d3dx8math.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

class TD3D8;

// Pre-transformed vertex: position with rhw, two colours, one texture pair.
struct TSpriteVertex8 {
    float x, y, z, rhw;
    D3DCOLOR diffuse, specular;
    float u, v;
};

class TSprite8 {
public:
    static constexpr DWORD kFvf = 0x1C4;  // XYZRHW | DIFFUSE | SPECULAR | TEX1
    static constexpr int kHideMode = 5;

    TSprite8();
    TSprite8(const std::string& textureName, D3DPOOL pool, DWORD usage);
    explicit TSprite8(const TTexture8& texture);
    // Over a texture made (or found) in the cache under its own name.
    TSprite8(const std::string& name, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, DWORD usage);
    virtual ~TSprite8();
    TSprite8(const TSprite8&) = delete;
    TSprite8& operator=(const TSprite8&) = delete;
    // Vertices and size copied, texture shared.
    void Assign(const TSprite8& other);

    // The diffuse colour of vertex 0-3 (top left, top right, bottom left, bottom right), or
    // of all four for -1; other numbers change nothing.
    void SetColor(D3DCOLOR colour, int vertex);
    // The texture coordinates of vertex 0-3; other numbers change nothing.
    void SetTexCoord(int vertex, float u, float v);
    // All four corners from a rectangle of the texture.
    void SetTexRect(float u0, float v0, float u1, float v1);

    virtual void Draw(float x, float y, float width, float height, bool unscaled);
    virtual void DrawAt(float x, float y, bool unscaled);
    // The rectangle turned or scaled about its centre by the matrix.
    virtual void DrawTransformed(float x, float y, float width, float height, const D3DXMATRIX* transform,
                                 bool unscaled);
    // The rectangle in its vertex colours, without the texture.
    void DrawRect(float x, float y, float width, float height, bool unscaled);

    // 0 opaque, 1 alpha blending, 2 multiply, 3 add, 4 inverse of the screen, 5 hide every
    // sprite; other modes change nothing.
    static void SetBlendMode(int mode);
    static int GetBlendMode();
    static bool IsHidden();
    static void SetScreenSize(int virtualWidth, int virtualHeight, int screenWidth, int screenHeight);
    // The screen size last set: virtual width and height, then the back buffer's.
    static void GetScreenSize(int& virtualWidth, int& virtualHeight, int& screenWidth, int& screenHeight);
    // Device hooks: recorded after the device is made and after every reset, released before.
    // The blocks record the default states of the given device owner (the process-wide one
    // without an argument).
    static void CreateStateBlocks();
    static void CreateStateBlocks(TD3D8* d3d);
    static void ReleaseStateBlocks();

    const TTexture8& GetTexture() const { return texture_; }
    UINT GetWidth() const { return width_; }
    UINT GetHeight() const { return height_; }
    const TSpriteVertex8* GetVertices() const { return vertices_; }

protected:
    void Reset();
    // Places the rectangle's corners (with the half-pixel shift) and draws the quad.
    void DrawQuad(float x, float y, float width, float height, bool unscaled, bool textured);
    void Submit(bool textured);

    TSpriteVertex8 vertices_[4];
    TTexture8 texture_;
    UINT width_ = 0;
    UINT height_ = 0;
};
