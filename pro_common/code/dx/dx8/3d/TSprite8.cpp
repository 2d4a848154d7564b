/*
 * Draws screen-space quads from four vertices held by each sprite. Settings shared by every sprite
 * live in one static record: the hidden flag, the blend mode, the virtual-to-screen scale and one
 * state block per blend mode. SetBlendMode applies a block only after CreateStateBlocks has run
 * with a device; until then, or after ReleaseStateBlocks, it just stores the mode. Positions are
 * in virtual units, scaled to the screen unless a draw asks for them unscaled.
 */
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

#include <map>

#include "pro_common/code/dx/dx8/3d/TD3D8.h"

namespace {

constexpr DWORD kNoBlock = 0xFFFFFFFFu;
// Two triangles over corners laid out top-left, top-right, bottom-left, bottom-right.
const WORD kIndices[6] = {0, 1, 2, 1, 3, 2};

struct SpriteStatics {
    bool hidden = false;
    int mode = 1;
    int virtualWidth = 640;
    int virtualHeight = 480;
    int screenWidth = 640;
    int screenHeight = 480;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::map<int, DWORD> stateBlocks;
};

SpriteStatics& Statics() {
    static SpriteStatics s;
    return s;
}

struct BlendMode {
    DWORD source, destination, enable;
};
// Indexed by blend mode 0-4: opaque, alpha, multiply, add, inverse destination, each as source
// factor, destination factor and blend enable.
const BlendMode kModes[5] = {
    {D3DBLEND_ONE, D3DBLEND_ZERO, FALSE},
    {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE},
    {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, TRUE},
    {D3DBLEND_ONE, D3DBLEND_ONE, TRUE},
    {D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, TRUE},
};

}  // namespace

TSprite8::TSprite8() { Reset(); }

TSprite8::TSprite8(const std::string& textureName, D3DPOOL pool, DWORD usage)
    : TSprite8(TTexture8::Load(textureName, pool, usage)) {}

TSprite8::TSprite8(const TTexture8& texture) : texture_(texture) { Reset(); }

TSprite8::TSprite8(const std::string& name, UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, DWORD usage)
    : TSprite8(TTexture8::CreateNamed(name, width, height, format, pool, usage)) {}

TSprite8::~TSprite8() = default;

// Sets white colours and texture coordinates over the whole texture, and takes the size from level
// 0, or 0 by 0 when no level can be read.
void TSprite8::Reset() {
    static const float kUv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) vertices_[i] = {0, 0, 0, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, kUv[i][0], kUv[i][1]};
    D3DSURFACE_DESC desc{};
    if (texture_.GetLevelDesc(0, &desc)) {
        width_ = desc.Width;
        height_ = desc.Height;
    } else {
        width_ = height_ = 0;
    }
}

void TSprite8::Assign(const TSprite8& other) {
    if (&other == this) return;
    for (int i = 0; i < 4; ++i) vertices_[i] = other.vertices_[i];
    texture_ = other.texture_;
    width_ = other.width_;
    height_ = other.height_;
}

void TSprite8::SetTexCoord(int vertex, float u, float v) {
    if (vertex < 0 || vertex >= 4) return;
    vertices_[vertex].u = u;
    vertices_[vertex].v = v;
}

// Corners follow the vertex layout: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
void TSprite8::SetTexRect(float u0, float v0, float u1, float v1) {
    SetTexCoord(0, u0, v0);
    SetTexCoord(1, u1, v0);
    SetTexCoord(2, u0, v1);
    SetTexCoord(3, u1, v1);
}

// vertex -1 colours all four corners; any other value outside 0-3 is ignored.
void TSprite8::SetColor(D3DCOLOR colour, int vertex) {
    if (vertex == -1) {
        for (auto& v : vertices_) v.diffuse = colour;
    } else if (vertex >= 0 && vertex < 4) {
        vertices_[vertex].diffuse = colour;
    }
}

void TSprite8::Draw(float x, float y, float width, float height, bool unscaled) {
    // Without a texture nothing is drawn here, while DrawRect draws an untextured quad anyway.
    if (Statics().hidden || !texture_.GetTexture()) return;
    DrawQuad(x, y, width, height, unscaled, true);
}

void TSprite8::DrawAt(float x, float y, bool unscaled) {
    Draw(x, y, static_cast<float>(width_), static_cast<float>(height_), unscaled);
}

void TSprite8::DrawRect(float x, float y, float width, float height, bool unscaled) {
    if (Statics().hidden) return;
    DrawQuad(x, y, width, height, unscaled, false);
}

void TSprite8::DrawQuad(float x, float y, float width, float height, bool unscaled, bool textured) {
    const SpriteStatics& s = Statics();
    // Position and size are both scaled; a virtual width of 640 on a 1280 screen turns x = 10,
    // width 100 into 20 and 200.
    if (!unscaled) {
        x *= s.scaleX;
        width *= s.scaleX;
        y *= s.scaleY;
        height *= s.scaleY;
    }
    // Half a pixel up and left, so that texels fall on pixels.
    const float left = x - 0.5f, top = y - 0.5f, right = x + width - 0.5f, bottom = y + height - 0.5f;
    const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        vertices_[i].x = corners[i][0];
        vertices_[i].y = corners[i][1];
        vertices_[i].z = 1.0f;
    }
    Submit(textured);
}

// The quad is built around the origin, transformed, then moved so that its centre lands at the
// middle of the given rectangle; a rotation therefore turns it about its own centre.
void TSprite8::DrawTransformed(float x, float y, float width, float height, const D3DXMATRIX* transform,
                               bool unscaled) {
    const SpriteStatics& s = Statics();
    if (s.hidden) return;
    if (!unscaled) {
        x *= s.scaleX;
        width *= s.scaleX;
        y *= s.scaleY;
        height *= s.scaleY;
    }
    const float hw = width / 2, hh = height / 2;
    const D3DXVECTOR3 corners[4] = {{-hw, -hh, 0}, {hw, -hh, 0}, {-hw, hh, 0}, {hw, hh, 0}};
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR4 p;
        D3DXVec3Transform(&p, &corners[i], transform);
        vertices_[i].x = p.x + x + hw;
        vertices_[i].y = p.y + y + hh;
        vertices_[i].z = 1.0f;
    }
    Submit(true);
}

// A plain quad clears stage 0, so the last bound texture does not show on it.
void TSprite8::Submit(bool textured) {
    IDirect3DDevice8* device = TD3D8::GetDevice();
    if (!device) return;
    if (textured) {
        texture_.Bind(0);
    } else {
        device->SetTexture(0, nullptr);
    }
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kIndices, D3DFMT_INDEX16, vertices_,
                                   sizeof(TSpriteVertex8));
}

// The hide mode only sets the flag, so the draws return early. Any other mode outside 0-4 changes
// nothing, not even the hidden flag.
void TSprite8::SetBlendMode(int mode) {
    SpriteStatics& s = Statics();
    if (mode == kHideMode) {
        s.hidden = true;
        s.mode = mode;
        return;
    }
    if (mode < 0 || mode > 4) return;
    s.hidden = false;
    s.mode = mode;
    IDirect3DDevice8* device = TD3D8::GetDevice();
    auto it = s.stateBlocks.find(mode);
    // Without a device or a recorded block the mode is still stored, but the device states are
    // left as they were.
    if (device && it != s.stateBlocks.end() && it->second != kNoBlock) device->ApplyStateBlock(it->second);
}

int TSprite8::GetBlendMode() { return Statics().mode; }
bool TSprite8::IsHidden() { return Statics().hidden; }

void TSprite8::SetScreenSize(int virtualWidth, int virtualHeight, int screenWidth, int screenHeight) {
    SpriteStatics& s = Statics();
    s.virtualWidth = virtualWidth;
    s.virtualHeight = virtualHeight;
    s.screenWidth = screenWidth;
    s.screenHeight = screenHeight;
    // A virtual size of 0 keeps a scale of 1 instead of dividing by zero.
    s.scaleX = virtualWidth ? static_cast<float>(screenWidth) / static_cast<float>(virtualWidth) : 1.0f;
    s.scaleY = virtualHeight ? static_cast<float>(screenHeight) / static_cast<float>(virtualHeight) : 1.0f;
}

void TSprite8::GetScreenSize(int& virtualWidth, int& virtualHeight, int& screenWidth, int& screenHeight) {
    const SpriteStatics& s = Statics();
    virtualWidth = s.virtualWidth;
    virtualHeight = s.virtualHeight;
    screenWidth = s.screenWidth;
    screenHeight = s.screenHeight;
}

void TSprite8::CreateStateBlocks() { CreateStateBlocks(TD3D8::GetInstance()); }

void TSprite8::CreateStateBlocks(TD3D8* d3d) {
    IDirect3DDevice8* device = TD3D8::GetDevice();
    if (!device || !d3d) return;
    ReleaseStateBlocks();  // a repeated hook must not leak the blocks it made before
    SpriteStatics& s = Statics();
    // Each block records the device defaults, then the mode's blend factors and the shared sprite
    // states: sprite vertex format, no z test or write, no culling, no fog, clamped addressing and
    // linear filtering without mipmaps.
    for (int mode = 0; mode < 5; ++mode) {
        device->BeginStateBlock();
        d3d->ApplyDefaultStates(true);
        device->SetRenderState(D3DRS_SRCBLEND, kModes[mode].source);
        device->SetRenderState(D3DRS_DESTBLEND, kModes[mode].destination);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, kModes[mode].enable);
        device->SetVertexShader(kFvf);
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        device->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
        DWORD token = kNoBlock;
        // A failed recording stores kNoBlock, which SetBlendMode and ReleaseStateBlocks skip.
        if (device->EndStateBlock(&token) != D3D_OK) token = kNoBlock;
        s.stateBlocks[mode] = token;
    }
    // The defaults are applied once more outside any recording, then mode 1, alpha blending,
    // becomes current.
    d3d->ApplyDefaultStates(false);
    SetBlendMode(1);
}

void TSprite8::ReleaseStateBlocks() {
    SpriteStatics& s = Statics();
    IDirect3DDevice8* device = TD3D8::GetDevice();
    // Without a device the tokens are dropped without being deleted.
    for (const auto& [mode, token] : s.stateBlocks)
        if (token != kNoBlock && device) device->DeleteStateBlock(token);
    s.stateBlocks.clear();
}
