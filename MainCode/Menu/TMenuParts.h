// The small parts the menu pages and screens build their windows from: the one font of their
// texts, pictures from the texture packs, white text textures and positions of slides.
#pragma once

#include <string>

#include "MainCode/Field/TLerpInt.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

namespace menu {

// "ＭＳ ゴシック", 16 high, weight 400.
const TFont8& Font();
// The picture of a texture pack entry ("sprite.ptx/window20") into out.
void LoadPicture(TSprite8& out, const std::string& name);
// The picture, or a sprite without a texture when there is none.
void AssignOrEmpty(TSprite8& out, const TCountedPtr<TSprite8>& from);
// A white text texture 16 high; the caller owns it.
TText8* NewText(const std::string& name, UINT width);
inline float Pos(const TLerpInt& v) { return static_cast<float>(v.Value()); }

}  // namespace menu
