/*
 * Draws the list window's seven rows: an icon and a text line per row, a pointer at the cursor
 * row, and arrows when more entries lie above or below. The row texts are heap objects owned here.
 * ShowItem fills one row from an item stack, and the two draw calls place everything from the
 * window corner, 36 pixels apart.
 */
#include "MainCode/Menu/TListRows.h"

#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuRules.h"

TListRows::TListRows() { wobble_.Set(-3, 3, 10, TIntCycle::kEndless, true); }

TListRows::~TListRows() {
    // Before MakeTexts the array holds nulls, and deleting null does nothing.
    for (TText8* t : texts_) delete t;
}

void TListRows::LoadPictures() {
    menu::LoadPicture(pointer_, "sprite.ptx/cursor02");
    menu::LoadPicture(upArrow_, "sprite.ptx/cursor03");
    menu::LoadPicture(downArrow_, "sprite.ptx/cursor04");
}

void TListRows::MakeTexts(const std::string& name) {
    for (int i = 0; i < TListCursor::kRows; ++i) texts_[i] = menu::NewText(name + std::to_string(i), 256);
}

int TListRows::ShowItem(int row, const TItemStack& stack) {
    const TItemRecord& item = FindItem(stack.id);
    texts_[row]->DrawText(0, 0, menu::ItemRowText(item.name, stack.count), menu::Font(), false);
    // Kind 1 gets an icon named after its own item id. Kind 2 shares one icon, and every other
    // kind shares another.
    if (item.kind == 1) {
        menu::AssignOrEmpty(icons_[row], MakeItemIconName(stack.id));
    } else {
        menu::LoadPicture(icons_[row], item.kind == 2 ? "itm_icon.ptx/itm01_icon" : "itm_icon.ptx/itm00_icon");
    }
    return item.kind;
}

void TListRows::DrawPictures(float x, float y, const TListCursor& cursor, int count) {
    // Icons sit at y + 34 + 36·row. The pointer and the texts sit at y + 42 + 36·row, 8 pixels
    // lower. For row 2 that is y + 106 for the icon and y + 114 for the text.
    for (int i = 0; i < TListCursor::kRows; ++i) icons_[i].DrawAt(x + 52, y + 34 + 36 * i, false);
    // The up arrow moves against the wobble and the down arrow with it, so the two move in
    // opposite directions.
    if (cursor.ShowsUpArrow(count)) upArrow_.DrawAt(x + 242, y + 28 - wobble_.Value(), false);
    if (cursor.ShowsDownArrow(count)) downArrow_.DrawAt(x + 242, y + 274 + wobble_.Value(), false);
    // The pointer is skipped for an empty list, whose cursor is -1.
    if (count > 0) pointer_.DrawAt(x + 32 + wobble_.Value(), y + 42 + 36 * cursor.cursor, false);
}

void TListRows::DrawTexts(float x, float y, float textX) {
    for (int i = 0; i < TListCursor::kRows; ++i) texts_[i]->DrawAt(x + textX, y + 42 + 36 * i, false);
}
