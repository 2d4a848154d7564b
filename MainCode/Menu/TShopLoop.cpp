/*
 * Runs both shops as a chain of step handlers on one set of interpolators. The constructor sets
 * every slide and fade, loads the windows and text surfaces, captures the screen as the background
 * and starts at the dim-in step. Each tick, UpdateRepeat feeds input to the key-repeat word and
 * then calls the current step, while DrawShop paints from the same interpolators. The steps go
 * dim-in, slide-in, list (or empty), quantity panel, yes/no question and back, or slide-out and
 * dim-out to finish. The Write functions redraw text from ids_, the list cursor and the game data,
 * and Commit trades through the shop namespace before redrawing.
 */
#include "MainCode/Menu/TShopLoop.h"

#include <cstdio>

#include "MainCode/Data/FormatText.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

using menu::Font;
using menu::LoadPicture;
using menu::NewText;
using menu::Pos;

// The sound from the shop's own sound set, played once a confirmed trade has been committed.
constexpr unsigned kSeTrade = 217;

// The icon of a row by the record's kind.
void LoadRowIcon(TSprite8& out, std::int32_t id) {
    const std::uint8_t kind = FindItem(id).kind;
    if (kind == 1) {
        if (const TCountedPtr<TSprite8> icon = MakeItemIconName(id)) out.Assign(*icon);
        return;
    }
    LoadPicture(out, kind == 2 ? "itm_icon.ptx/itm01_icon" : "itm_icon.ptx/itm00_icon");
}

}  // namespace

// Each Set takes two values and a step count of 10. For listY_ (-324 and 24), infoY_ (500 and 344)
// and goldX_ (-170 and 8), the first value lies outside the 640x480 area that DrawShop fills.
// Pairs with equal values, such as listX_ or goldY_, never move the piece.
TShopLoop::TShopLoop(TGameWnd* window, bool buying, std::vector<std::int32_t> ids)
    : TStepLoop(window),
      buying_(buying),
      ids_(std::move(ids)),
      bell_("tBell", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      quantityLine_(buying ? "tBuyItem" : "tSellItem", 512, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      owned_("tHaveNum", 32, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      empty_("tEmpty", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      sounds_(EffectsCache(), GetTableFolder() + "subset/shop_se.tbl") {
    listX_.Set(96, 96, 10, 0);
    listY_.Set(-324, 24, 10, 0);
    goldX_.Set(-170, 8, 10, 0);
    goldY_.Set(8, 8, 10, 0);
    infoX_.Set(64, 64, 10, 0);
    infoY_.Set(500, 344, 10, 0);
    quantityX_.Set(96, 96, 10, 0);
    quantityY_.Set(-80, 128, 10, 0);
    ownedX_.Set(640, 408, 10, 0);
    ownedY_.Set(192, 192, 10, 0);
    yesNoX_.Set(640, 464, 10, 0);
    yesNoY_.Set(296, 296, 10, 0);
    // These endless cycles between -3 and 3 are added to the cursor and arrow positions in
    // DrawShop, so those sprites keep bobbing.
    listWobble_.Set(-3, 3, 10, TIntCycle::kEndless, true);
    yesNoWobble_.Set(-3, 3, 10, TIntCycle::kEndless, true);
    // dim_ drives the black cover's alpha between 0 and 0.4. listGrey_ greys the list window
    // between 1.0 and 0.7 while the quantity panel is open.
    dim_.Set(0.0f, 0.4f, 10, 0);
    listGrey_.Set(1.0f, 0.7f, 10, 0);
    LoadPicture(listWindow_, "sprite.ptx/window17");
    LoadPicture(goldWindow_, "sprite.ptx/window16");
    LoadPicture(infoWindow_, "sprite.ptx/window06");
    LoadPicture(quantityWindow_, "sprite.ptx/window18");
    LoadPicture(ownedWindow_, "sprite.ptx/window19");
    LoadPicture(listCursor_, "sprite.ptx/cursor02");
    LoadPicture(upArrow_, "sprite.ptx/cursor03");
    LoadPicture(downArrow_, "sprite.ptx/cursor04");
    LoadPicture(yesNoCursor_, "sprite.ptx/cursor02");
    LoadPicture(yesNoWindow_, "sprite.ptx/window10");
    // The cover starts with colour 0 and only gains alpha from StepDimIn onward.
    cover_.SetColor(0, -1);
    // rows_ and info_ hold raw pointers from NewText, and the destructor deletes them.
    for (int i = 0; i < TListCursor::kRows; ++i) rows_[i] = NewText("tItem" + std::to_string(i), 512);
    for (int i = 0; i < 3; ++i) info_[i] = NewText("tTextInfo" + std::to_string(i) + "_", 512);
    empty_.DrawText(0, 0, "ＮＯ ＩＴＥＭ", Font(), true);
    // The captured screen is drawn first each frame with blend mode 0, under the cover and every
    // window.
    menuhost::Capture(window_, background_, buying ? "sTBuyShopLoop" : "sTSellShopLoop", nullptr);
    SetUpdateHandler(&TShopLoop::UpdateRepeat);
    SetDrawHandler(&TShopLoop::DrawShop);
    SetStep(&TShopLoop::StepDimIn);
}

TShopLoop::~TShopLoop() {
    for (TText8* t : rows_) delete t;
    for (TText8* t : info_) delete t;
}

// Must run after ids_ holds its final list, which is why the derived constructors call it. With an
// empty list the cursor becomes -1, and DrawShop draws no list cursor when the list is empty.
void TShopLoop::Begin() {
    if (ids_.empty()) list_.cursor = -1;
    WriteRows();
    WriteInfo();
    WriteGold();
}

// Without an input object nothing counts as pressed. Direction also accepts the repeat word, so a
// held direction keeps moving, while A and B go through Pressed alone.
bool TShopLoop::Pressed(std::uint32_t mask) const { return input_ && input_->IsPressed(mask); }
bool TShopLoop::Direction(std::uint32_t mask) const { return Pressed(mask) || repeat_.Has(mask); }

void TShopLoop::PlaySe(unsigned id) {
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(id);
}

// The same id has a buy price in a buy shop and a sell price in a sell shop.
std::uint32_t TShopLoop::PriceOf(std::int32_t id) const { return buying_ ? shop::BuyPrice(id) : shop::SellPrice(id); }

// Returns 0 when there is no game data.
int TShopLoop::CountOf(std::int32_t id) const {
    TGameData* data = GetGameData();
    return data ? shop::OwnedCount(*data, id) : 0;
}

int TShopLoop::UpdateRepeat() {
    repeat_.Update(input_);
    return CallStep();
}

// Redraws every visible row from list_.top onward, and also resets each row's pair of grey levels.
// Rows past the end of ids_ are blank and get an empty icon. Each textGrey_ and iconGrey_ runs
// from the row's normal level to the dimmer level it reaches while the quantity panel is open.
void TShopLoop::WriteRows() {
    const TGameData* data = GetGameData();
    const std::uint32_t gold = data ? data->GetGold() : 0;
    const std::int32_t member = data ? data->GetMemberIndex() : 0;
    for (int k = 0; k < TListCursor::kRows; ++k) {
        TText8& row = *rows_[k];
        row.Clear(false);
        // For example, with top 3 the row k 2 shows element 5 of ids_.
        const std::size_t e = static_cast<std::size_t>(list_.top + k);
        if (e >= ids_.size()) {
            rowIcons_[k].Assign(TSprite8());
            row.Upload();
            textGrey_[k].Set(1.0f, 0.3f, 10, 0);
            iconGrey_[k].Set(1.0f, 0.7f, 10, 0);
            continue;
        }
        const std::int32_t id = ids_[e];
        const TItemRecord& item = FindItem(id);
        const std::uint32_t price = PriceOf(id);
        if (buying_) {
            row.DrawText(0, 0, item.name, Font(), false);
            // The price goes at x 174, after the name.
            row.DrawText(174, 0, Format("% 8lu ベル", static_cast<unsigned long>(price)), Font(), false);
        } else {
            // A sell row shows the name, the count carried and the price of one piece.
            row.DrawText(0, 0,
                         Format("%- 16s × %2d %8lu ベル", item.name.c_str(), CountOf(id), static_cast<unsigned long>(price)),
                         Font(), false);
        }
        row.Upload();
        LoadRowIcon(rowIcons_[k], id);
        // Only a buy shop greys a row that costs more than the gold on hand. Such a row starts at
        // grey 0.4 instead of 1.0.
        const bool tooDear = buying_ && price > gold;
        textGrey_[k].Set(tooDear ? 0.4f : 1.0f, 0.3f, 10, 0);
        row.SetColor(menu::Grey(tooDear ? 0.3f : 1.0f), -1);
        // A kind 1 record that the current member cannot use gets a greyer icon in a buy shop, at
        // 0.7 instead of 1.0.
        const bool unusable = buying_ && item.kind == 1 && !IsWeponUsableBy(member, id);
        iconGrey_[k].Set(unusable ? 0.7f : 1.0f, unusable ? 0.5f : 0.7f, 10, 0);
        rowIcons_[k].SetColor(menu::Grey(unusable ? 0.7f : 1.0f), -1);
    }
}

// With no valid element the description is built for id 0 and the picture is emptied.
void TShopLoop::WriteInfo() {
    const int e = list_.Index();
    const bool any = !ids_.empty() && e >= 0 && e < static_cast<int>(ids_.size());
    const std::int32_t id = any ? ids_[e] : 0;
    BuildItemDescription(id, false, info_);
    if (any) {
        if (const TCountedPtr<TSprite8> picture = LoadItemInfoSprite(id)) infoPicture_.Assign(*picture);
    } else {
        infoPicture_.Assign(TSprite8());
    }
}

// Shows 0 when there is no game data.
void TShopLoop::WriteGold() {
    const TGameData* data = GetGameData();
    bell_.Clear(false);
    bell_.DrawText(0, 0, Format("% 8lu ベル", static_cast<unsigned long>(data ? data->GetGold() : 0)), Font(), true);
}

// Indexes ids_ by the cursor, so the list must hold the chosen entry. Both of its callers run only
// from the list step or later. The line reads the item name, then the quantity, then the 64-bit
// total.
void TShopLoop::WriteQuantity() {
    const std::int32_t id = ids_[list_.Index()];
    quantityLine_.Clear(false);
    quantityLine_.DrawText(0, 0,
                           Format("%- 16s × %2d ＝ % 8lu ベル", FindItem(id).name.c_str(), quantity_.quantity,
                                  static_cast<unsigned long>(quantity_.Total())),
                           Font(), true);
}

// Re-applies the current grey levels every tick of a panel transition, because the interpolators
// change only their values, not the sprites.
void TShopLoop::ColourList() {
    const D3DCOLOR grey = menu::Grey(listGrey_.Value());
    for (TSprite8* s : {&listWindow_, &listCursor_, &upArrow_, &downArrow_}) s->SetColor(grey, -1);
    for (int k = 0; k < TListCursor::kRows; ++k) {
        rows_[k]->SetColor(menu::Grey(textGrey_[k].Value()), -1);
        rowIcons_[k].SetColor(menu::Grey(iconGrey_[k].Value()), -1);
    }
}

// A sale that uses up the last item leaves ids_ empty, and the shop then lands on the empty step.
void TShopLoop::BackToList() {
    if (ids_.empty()) {
        SetStep(&TShopLoop::StepEmpty);
    } else {
        SetStep(&TShopLoop::StepList);
    }
}

// The cover's alpha follows dim_ each tick. Once Step reports no further step, the slide-in
// begins.
int TShopLoop::StepDimIn() {
    cover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    if (!dim_.Step()) SetStep(&TShopLoop::StepSlideIn);
    return kContinue;
}

// The gold, info and list windows move together, and the list's own slide decides when they have
// arrived.
int TShopLoop::StepSlideIn() {
    goldX_.Step();
    infoY_.Step();
    listY_.Step();
    if (listY_.StepIndex() >= listY_.Steps()) BackToList();
    return kContinue;
}

// Runs the slide-in backwards. Once the list's slide is back at index 0, the dim-out takes over.
int TShopLoop::StepSlideOut() {
    goldX_.StepBack();
    infoY_.StepBack();
    listY_.StepBack();
    if (listY_.StepIndex() == 0) SetStep(&TShopLoop::StepDimOut);
    return kContinue;
}

int TShopLoop::StepDimOut() {
    cover_.SetColor(menu::BlackAlpha(dim_.Value()), -1);
    if (!dim_.StepBack()) return kFinished;
    return kContinue;
}

// When Steer acts on a direction it consumes the tick, and A and B are not read. It is given the
// list size, the Direction test, a callback that rewrites the rows and one that refreshes the info
// with the cursor sound.
int TShopLoop::StepList() {
    listWobble_.Step();
    // A direction is the one input of its tick.
    if (list_.Steer(
            static_cast<int>(ids_.size()), [this](std::uint32_t mask) { return Direction(mask); },
            [this] { WriteRows(); },
            [this] {
                WriteInfo();
                PlaySe(menu::kSeListCursor);
            }))
        return kContinue;
    if (Pressed(TInput::kB)) {
        PlaySe(menu::kSeCancel);
        SetStep(&TShopLoop::StepSlideOut);
    } else if (Pressed(TInput::kA)) {
        const TGameData* data = GetGameData();
        // A buy shop refuses an item costing more than the gold, or any item when there is no game
        // data. A sell shop always goes on.
        if (buying_ && (!data || PriceOf(ids_[list_.Index()]) > data->GetGold())) {
            PlaySe(menu::kSeRefused);
        } else {
            // The panel's contents are built before its step begins, so they are ready as it
            // slides in.
            PrepareQuantity();
            SetStep(&TShopLoop::StepOpenQuantity);
            PlaySe(menu::kSeDecide);
        }
    }
    return kContinue;
}

int TShopLoop::StepEmpty() {
    if (Pressed(TInput::kB)) SetStep(&TShopLoop::StepSlideOut);
    return kContinue;
}

// The panel's bounds come from the count carried. For example, buying with 97 carried gives max 2
// starting at 1. The carried count is drawn 8 pixels further right when it has one digit, so it
// lines up with two-digit counts.
void TShopLoop::PrepareQuantity() {
    const std::int32_t id = ids_[list_.Index()];
    const int owned = CountOf(id);
    const TGameData* data = GetGameData();
    quantity_ = buying_ ? TShopQuantity::ForBuy(owned, PriceOf(id), data ? data->GetGold() : 0)
                        : TShopQuantity::ForSell(owned, PriceOf(id));
    WriteQuantity();
    owned_.Clear(false);
    owned_.DrawText(owned < 10 ? 8 : 0, 0, std::to_string(owned), Font(), true);
    // rowIcons_ is indexed by visible row, so list_.cursor picks the chosen row's icon. The copy
    // is reset to white so it does not keep the row's grey.
    chosenIcon_.Assign(rowIcons_[list_.cursor]);
    chosenIcon_.SetColor(0xFFFFFFFFu, -1);
}

// Moves all the panel's interpolators one step, forward to open or back to close. This greys the
// rows, slides the quantity window down from y -80, brings the owned window in from x 640 and
// greys the list, then applies the greys.
void TShopLoop::StepQuantityPanel(bool forward) {
    for (int k = 0; k < TListCursor::kRows; ++k) {
        if (forward) {
            textGrey_[k].Step();
            iconGrey_[k].Step();
        } else {
            textGrey_[k].StepBack();
            iconGrey_[k].StepBack();
        }
    }
    if (forward) {
        quantityY_.Step();
        ownedX_.Step();
        listGrey_.Step();
    } else {
        quantityY_.StepBack();
        ownedX_.StepBack();
        listGrey_.StepBack();
    }
    ColourList();
}

// listGrey_ reaching its last step marks the panel as fully open.
int TShopLoop::StepOpenQuantity() {
    StepQuantityPanel(true);
    if (listGrey_.StepIndex() >= listGrey_.Steps()) SetStep(&TShopLoop::StepQuantity);
    return kContinue;
}

// Only the first matching direction counts in a tick. Any direction rewrites the line, but the
// cursor sound plays only when the quantity actually changed. A at quantity 0 closes like B, which
// covers a buy with 99 already carried.
int TShopLoop::StepQuantity() {
    bool moved = false;
    bool changed = false;
    if (Direction(TInput::kUp)) {
        moved = true;
        changed = quantity_.Up();
    } else if (Direction(TInput::kDown)) {
        moved = true;
        changed = quantity_.Down();
    } else if (Direction(TInput::kLeft)) {
        moved = true;
        changed = quantity_.Left();
    } else if (Direction(TInput::kRight)) {
        moved = true;
        changed = quantity_.Right();
    } else if (Pressed(TInput::kB) || (Pressed(TInput::kA) && quantity_.quantity == 0)) {
        PlaySe(menu::kSeCancel);
        SetStep(&TShopLoop::StepCloseQuantity);
    } else if (Pressed(TInput::kA)) {
        // The question always opens on choice 0, the first row.
        choice_ = 0;
        PlaySe(menu::kSeDecide);
        SetStep(&TShopLoop::StepOpenConfirm);
    }
    if (moved) WriteQuantity();
    if (changed) PlaySe(menu::kSeListCursor);
    return kContinue;
}

// When the grey has returned to index 0 the panel is closed, and the list or empty step resumes.
int TShopLoop::StepCloseQuantity() {
    StepQuantityPanel(false);
    if (listGrey_.StepIndex() == 0) BackToList();
    return kContinue;
}

// The yes/no window slides from x 640 to 464 and takes input once its slide ends.
int TShopLoop::StepOpenConfirm() {
    if (!yesNoX_.Step()) SetStep(&TShopLoop::StepConfirm);
    return kContinue;
}

// With two choices, Up and Down each just toggle between 0 and 1. A on choice 1 backs out like B.
// The cursor sound follows only an actual change of choice.
int TShopLoop::StepConfirm() {
    yesNoWobble_.Step();
    const int before = choice_;
    if (Pressed(TInput::kUp)) {
        choice_ = choice_ == 0 ? 1 : 0;
    } else if (Pressed(TInput::kDown)) {
        choice_ = choice_ == 1 ? 0 : 1;
    } else if (Pressed(TInput::kB) || (Pressed(TInput::kA) && choice_ == 1)) {
        PlaySe(menu::kSeCancel);
        SetStep(&TShopLoop::StepCloseConfirm);
    } else if (Pressed(TInput::kA)) {
        // The trade is applied before the closing step starts, and its sound plays at that moment.
        Commit();
        PlaySe(kSeTrade);
        SetStep(&TShopLoop::StepCloseAll);
    }
    if (choice_ != before) PlaySe(menu::kSeListCursor);
    return kContinue;
}

// Does nothing without game data. A purchase keeps ids_ as it was, so only the rows (whose greys
// depend on gold) and the gold are redrawn. A sale whose stack is used up removes that id,
// AfterRemoval fixes the cursor for the new size, and rows, info and gold are all rewritten.
void TShopLoop::Commit() {
    TGameData* data = GetGameData();
    if (!data) return;
    const std::int32_t id = ids_[list_.Index()];
    if (buying_) {
        shop::Buy(*data, id, quantity_.quantity);
        WriteRows();
        WriteGold();
        return;
    }
    const bool usedUp = shop::Sell(*data, id, quantity_.quantity);
    if (usedUp) ids_.erase(ids_.begin() + list_.Index());
    list_.AfterRemoval(static_cast<int>(ids_.size()), usedUp);
    WriteRows();
    WriteInfo();
    WriteGold();
}

// Returns to the quantity step with the quantity unchanged.
int TShopLoop::StepCloseConfirm() {
    if (!yesNoX_.StepBack()) SetStep(&TShopLoop::StepQuantity);
    return kContinue;
}

// The panel and the yes/no window retreat on the same tick. Both were set with 10 steps, so they
// finish together, when yesNoX_ reaches 0.
int TShopLoop::StepCloseAll() {
    StepQuantityPanel(false);
    yesNoX_.StepBack();
    if (yesNoX_.StepIndex() == 0) BackToList();
    return kContinue;
}

// Nothing is drawn when the device is missing, fails its lost-device check or fails BeginScene.
// Sprites draw in blend mode 1 and text in mode 3. The cursor's y is ly + 54 + 34 per row, so
// cursor row 2 sits at ly + 122.
void TShopLoop::DrawShop() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    const int n = static_cast<int>(ids_.size());
    const float lx = Pos(listX_), ly = Pos(listY_);
    TSprite8::SetBlendMode(0);
    background_.Draw(0, 0, 640, 480, false);
    TSprite8::SetBlendMode(1);
    cover_.DrawRect(0, 0, 640, 480, false);
    listWindow_.DrawAt(lx, ly, false);
    goldWindow_.DrawAt(Pos(goldX_), Pos(goldY_), false);
    infoWindow_.DrawAt(Pos(infoX_), Pos(infoY_), false);
    infoPicture_.DrawAt(Pos(infoX_) + 38, Pos(infoY_) + 32, false);
    if (n > 0) listCursor_.DrawAt(lx + 46 + listWobble_.Value(), ly + 54 + 34 * list_.cursor, false);
    if (list_.ShowsUpArrow(n)) upArrow_.DrawAt(lx + 402, ly + 32 - listWobble_.Value(), false);
    if (list_.ShowsDownArrow(n)) downArrow_.DrawAt(lx + 402, ly + 272 + listWobble_.Value(), false);
    for (int k = 0; k < TListCursor::kRows; ++k) rowIcons_[k].DrawAt(lx + 72, ly + 46 + 34 * k, false);
    TSprite8::SetBlendMode(3);
    for (int k = 0; k < 3; ++k) info_[k]->DrawAt(Pos(infoX_) + 106, Pos(infoY_) + 36 + 20 * k, false);
    bell_.DrawAt(Pos(goldX_) + 30, Pos(goldY_) + 8, false);
    if (IsInEmpty()) {
        empty_.DrawAt(lx + 180, ly + 152, false);
    } else {
        for (int k = 0; k < TListCursor::kRows; ++k) rows_[k]->DrawAt(lx + 120, ly + 54 + 34 * k, false);
    }
    // The panel is also drawn while quantityY_ is still part way through its slide, so it stays
    // visible while sliding in and out.
    const bool panel = quantityY_.StepIndex() > 0 || IsInQuantity() || IsInConfirm();
    if (panel) {
        TSprite8::SetBlendMode(1);
        quantityWindow_.DrawAt(Pos(quantityX_), Pos(quantityY_), false);
        ownedWindow_.DrawAt(Pos(ownedX_), Pos(ownedY_), false);
        chosenIcon_.DrawAt(Pos(quantityX_) + 50, Pos(quantityY_) + 20, false);
        yesNoWindow_.DrawAt(Pos(yesNoX_), Pos(yesNoY_), false);
        yesNoCursor_.DrawAt(Pos(yesNoX_) + 12 + yesNoWobble_.Value(), Pos(yesNoY_) + 16 + 16 * choice_, false);
        TSprite8::SetBlendMode(3);
        quantityLine_.DrawAt(Pos(quantityX_) + 110, Pos(quantityY_) + 28, false);
        owned_.DrawAt(Pos(ownedX_) + 88, Pos(ownedY_) + 8, false);
    }
    device_->EndScene();
    device_->Present();
}

// Begin runs here because the base constructor has only just stored the script's list.
TBuyShopLoop::TBuyShopLoop(TGameWnd* window, const std::vector<std::int32_t>& ids) : TShopLoop(window, true, ids) {
    Begin();
}

namespace {
// Collects one id for each stack that ListItems returns, in that order. The result is empty when
// there is no game data.
std::vector<std::int32_t> CarriedForSale() {
    std::vector<std::int32_t> ids;
    if (TGameData* data = GetGameData())
        for (const TItemStack* stack : data->ListItems()) ids.push_back(stack->id);
    return ids;
}
}  // namespace

TSellShopLoop::TSellShopLoop(TGameWnd* window) : TShopLoop(window, false, CarriedForSale()) { Begin(); }
