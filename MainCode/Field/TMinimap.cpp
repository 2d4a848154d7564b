/*
 * Holds three sprites: the map picture, a window frame, and a cursor. Update recentres the
 * picture's texture window on the player and turns the cursor to the player's facing. Draw layers
 * the frame, then the picture, then the cursor at a screen point.
 */
#include "MainCode/Field/TMinimap.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Field/TFrameObject.h"

namespace {

// The picture spans world -256 to 256 on both axes, so a position maps to a texture coordinate by
// (p + 256) / 512.
constexpr float kHalfWorld = 256.0f;
constexpr float kWorld = 512.0f;

}  // namespace

void TMinimap::Create(TCountedPtr<TMinimap>* out) { *out = TCountedPtr<TMinimap>(new TMinimap()); }

TMinimap::TMinimap()
    : window_("sprite.ptx/window21", D3DPOOL_MANAGED, 0), cursor_("sprite.ptx/cursor05", D3DPOOL_MANAGED, 0) {}

TMinimap::~TMinimap() = default;

void TMinimap::Load(const std::string& mapName) {
    if (mapName.empty()) {
        picture_.Assign(TSprite8());
        return;
    }
    const TSprite8 loaded("minimap.ptx/" + mapName, D3DPOOL_MANAGED, 0);
    picture_.Assign(loaded);
}

void TMinimap::Update(const TFrameObject* player) {
    const D3DXVECTOR3 f = player->GetFrontVector();
    // Clamped so that float drift past ±1 cannot hand acos a value outside its domain.
    const float a = std::clamp(f.z, -1.0f, 1.0f);
    cursorAngle_ = std::acos(a);
    // acos gives 0 to pi, and the sign of x picks the side: facing +x gives pi/2 and facing -x
    // gives -pi/2.
    if (f.x <= 0) cursorAngle_ = -cursorAngle_;
    const D3DXVECTOR3 p = player->GetPosition();
    const float uc = (p.x + kHalfWorld) / kWorld;
    // v grows toward -z: z = 256 gives v = 0 and z = -256 gives 1, while x = 0 gives u = 0.5.
    const float vc = (kHalfWorld - p.z) / kWorld;
    picture_.SetTexRect(uc - kHalfWidthUv, vc - kHalfHeightUv, uc + kHalfWidthUv, vc + kHalfHeightUv);
}

void TMinimap::Draw(int x, int y) {
    const TGameData* data = GetGameData();
    // With no game data, the minimap is drawn anyway.
    if (data && !data->GetMiniMapState()) return;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    TSprite8::SetBlendMode(1);
    window_.DrawAt(fx, fy, false);
    TSprite8::SetBlendMode(3);
    // The picture sits 10 pixels inside the window at 204 by 140, the same size as the window in
    // world units, so one pixel is one world unit.
    picture_.Draw(fx + 10, fy + 10, 204, 140, false);
    TSprite8::SetBlendMode(1);
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, cursorAngle_);
    cursor_.DrawTransformed(fx + 104, fy + 72, 16, 16, &turn, false);
}
