// The seven rows of the list window of the item, equipment and skill pages: an icon and a
// line of text a row, the arrows that tell of more entries above or below, and the pointer
// that wobbles beside the row under the cursor.
#pragma once

#include <array>
#include <string>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Menu/TIntCycle.h"
#include "MainCode/Menu/TListCursor.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

class TListRows {
public:
    TListRows();
    ~TListRows();
    TListRows(const TListRows&) = delete;
    TListRows& operator=(const TListRows&) = delete;

    // The pointer and the two arrows.
    void LoadPictures();
    // The row texts, named name0 to name6.
    void MakeTexts(const std::string& name);

    TText8& Text(int row) { return *texts_[row]; }
    TSprite8& Icon(int row) { return icons_[row]; }
    // The row shows the stack: its name and count, and the icon of its kind (a weapon's own);
    // the item's kind.
    int ShowItem(int row, const TItemStack& stack);

    // One tick of a list step: the pointer wobbles and the cursor steers over a list of count
    // entries (TListCursor::Steer).
    template <class Held, class Rewrite, class Moved>
    bool Steer(TListCursor& cursor, int count, const Held& held, const Rewrite& rewrite, const Moved& moved) {
        wobble_.Step();
        return cursor.Steer(count, held, rewrite, moved);
    }

    // At the list window's corner (x, y): the icons, the arrows and the pointer, drawn before
    // the texts' blending...
    void DrawPictures(float x, float y, const TListCursor& cursor, int count);
    // ... and the texts, textX right of the corner.
    void DrawTexts(float x, float y, float textX);

private:
    TIntCycle wobble_;
    TSprite8 pointer_, upArrow_, downArrow_;
    std::array<TSprite8, TListCursor::kRows> icons_;
    std::array<TText8*, TListCursor::kRows> texts_{};
};
