// The small parts the menu pages and screens build their windows from: the one font of their
// texts, pictures from the texture packs, white text textures and positions of slides.
#pragma once

#include <memory>
#include <string>

#include "MainCode/Field/TLerpInt.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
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

// Rows that slide one after another: each row starts once the row above has passed step 5,
// and on the way back once the row above has come down to step 4. What one tick did to the
// last row: held back by a row above, moved, moved onto its end (the start going back), or
// stood there already.
enum class Cascade { kHeld, kMoving, kArrived, kResting };
Cascade CascadeIn(TLerpInt* rows, int count);
Cascade CascadeOut(TLerpInt* rows, int count);
// The last row stands at its end after the tick.
inline bool IsDone(Cascade c) { return c == Cascade::kArrived || c == Cascade::kResting; }

// One tick of a highlight: the cursor's row fades back toward its start, every other row on
// toward its end, each taking its alpha in white; instant runs each to where it goes at once.
void StepHighlight(TLerpFloat* alphas, TSprite8* rows, int count, int cursor, bool instant = false);
// The same for rows of a window and a text: the window's alpha in white, the text's grey.
void StepHighlight(TLerpFloat* alphas, TLerpFloat* greys, TSprite8* windows, const std::unique_ptr<TText8>* texts,
                   int count, int cursor);

}  // namespace menu
