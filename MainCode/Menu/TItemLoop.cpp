/*
 * The item page: a ring of kPlaces places turns by a quarter of pi per step, place 0 holding no
 * item, and choosing another place opens a list of kind 0 items, led by a remove entry when the
 * place is filled. Steps go StepOpen, then StepRing and StepTurn in turn; A leads through
 * StepListOpen to StepList or StepEmptyList, then StepListClose back to StepRing; B runs StepClose
 * until finished. Ring counts and icons are redrawn whenever a place changes, and DrawPage places
 * each icon around the ring by its angle.
 */
#include "MainCode/Menu/TItemLoop.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuRules.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/TInput.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

namespace {

using menu::Font;
using menu::LoadPicture;
using menu::AssignOrEmpty;
using menu::Pos;

// Pi over four: place k starts at angle k times this, and each turn of the ring adds or takes away
// one.
constexpr float kQuarterPi = 0.78539816f;

}  // namespace

TItemLoop::TItemLoop(TGameWnd* window, TMenuTopLoop* top)
    : TMenuListPage(window, top),
      name_("tName", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      title_("WinTips2", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      empty_("tEmpty", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0) {
    ringX_.Set(-256, 64, 10, 0);
    ringY_.Set(48, 48, 10, 0);
    cursorX_.Set(-128, 200, 10, 0);
    cursorY_.Set(144, 144, 10, 0);
    listX_.Set(342, 342, 10, 0);
    listY_.Set(-320, 32, 10, 0);
    titleX_.Set(358, 358, 10, 0);
    titleY_.Set(-32, 16, 10, 0);
    nameX_.Set(-170, 80, 10, 0);
    nameY_.Set(326, 326, 10, 0);
    infoX_.Set(64, 64, 10, 0);
    infoY_.Set(500, 344, 10, 0);
    // Stays at 0 until TurnRing sets a turn.
    ringAngle_.Set(0.0f, 0.0f, 10, 0);
    ringBright_.Set(1.0f, 0.7f, 10, 0);
    LoadPicture(ring_, "sprite.ptx/ring01_c");
    LoadPicture(ringCursorPicture_, "sprite.ptx/ring_cursor00");
    LoadPicture(listWindow_, "sprite.ptx/window20");
    LoadPicture(titleWindow_, "sprite.ptx/window16");
    LoadPicture(infoWindow_, "sprite.ptx/window06");
    rows_.LoadPictures();
    LoadPicture(nameWindow_, "sprite.ptx/window16");
    rows_.MakeTexts("itemInfo");
    // These three texts are owned here and deleted in the destructor.
    for (int i = 0; i < 3; ++i)
        info_[i] = new TText8("tTextInfo" + std::to_string(i) + "_", 512, 16, 255, 255, 255, D3DPOOL_MANAGED, 0);
    title_.DrawText(0, 0, "アイテム", Font(), true);
    empty_.DrawText(0, 0, "ＮＯ ＩＴＥＭ", Font(), true);
    for (TText8* line : info_) line->Clear(true);
    for (int k = 0; k < kPlaces; ++k) {
        const float a = k * kQuarterPi;
        placeAngle_[k].Set(a, a, 10, 0);
        placeBright_[k].Set(1.0f, 1.0f, 10, 0);
        // Place 0 never gets an icon.
        if (k > 0) LoadPlaceIcon(k);
    }
    RefreshRingCounts();
    SetUpdateHandler(&TItemLoop::UpdateRepeat);
    SetDrawHandler(&TItemLoop::DrawPage);
    SetStep(&TItemLoop::StepOpen);
}

TItemLoop::~TItemLoop() {
    for (TText8* t : info_) delete t;
}

std::deque<std::int32_t> TItemLoop::GetListIds() const {
    std::deque<std::int32_t> ids;
    for (const TItemStack* s : list_items_) ids.push_back(s->id);
    return ids;
}

// A place without a stack or with id 0 gets an empty sprite.
void TItemLoop::LoadPlaceIcon(int place) {
    TGameData* data = GetGameData();
    const TItemStack* stack = data ? data->GetRingSlot(place) : nullptr;
    if (stack && stack->id != 0) {
        AssignOrEmpty(placeIcons_[place], LoadItemIconSprite(stack->id));
    } else {
        placeIcons_[place].Assign(TSprite8());
    }
}

// Two digit sprites per place, at place * 2 and place * 2 + 1. Place 0 and places without a stack
// show '#' twice. The old sprite's colour is read before Assign and set again afterwards, so the
// dimming from TintRing stays.
void TItemLoop::RefreshRingCounts() {
    TGameData* data = GetGameData();
    TFieldLoop* host = top_ ? top_->GetHost() : nullptr;
    for (int place = 0; place < kPlaces; ++place) {
        const TItemStack* stack = data ? data->GetRingSlot(place) : nullptr;
        std::array<char, 2> glyphs = {'#', '#'};
        if (place > 0 && stack) glyphs = menu::RingCountGlyphs(stack->id, stack->count);
        for (int d = 0; d < 2; ++d) {
            TSprite8& digit = digits_[place * 2 + d];
            const D3DCOLOR colour = digit.GetVertices()[0].diffuse;
            if (TSprite8* glyph = menuhost::GetGlyph(host, glyphs[d])) {
                digit.Assign(*glyph);
            } else {
                digit.Assign(TSprite8());
            }
            digit.SetColor(colour, -1);
        }
    }
}

// The remove entry is found by address against remove_ and shown as text without an icon; rows
// past the list's end stay blank.
void TItemLoop::RefreshRows() {
    for (int i = 0; i < TListCursor::kRows; ++i) {
        TText8& row = rows_.Text(i);
        row.Clear(false);
        const std::size_t e = static_cast<std::size_t>(list_.top + i);
        if (e >= list_items_.size()) {
            rows_.Icon(i).Assign(TSprite8());
        } else if (list_items_[e] == &remove_) {
            row.DrawText(0, 0, "はずす", Font(), false);
            rows_.Icon(i).Assign(TSprite8());
        } else {
            rows_.ShowItem(i, *list_items_[e]);
        }
        row.Upload();
    }
}

// Id 0 gives an empty name and no picture; the description is still built with 0.
void TItemLoop::ShowDescription(std::int32_t id) {
    const std::string name = id != 0 ? FindItem(id).name : std::string();
    if (id != 0) {
        AssignOrEmpty(itemPicture_, LoadItemInfoSprite(id));
    } else {
        itemPicture_.Assign(TSprite8());
    }
    BuildItemDescription(id, false, info_);
    name_.Clear(false);
    name_.DrawText(menu::CentredNameX(name.size()), 0, name, Font(), true);
}

// Place 0 is described as id 0 without asking the game data.
void TItemLoop::DescribeByRing() {
    TGameData* data = GetGameData();
    const TItemStack* stack = data && ringCursor_ != 0 ? data->GetRingSlot(ringCursor_) : nullptr;
    ShowDescription(stack ? stack->id : 0);
}

// An index outside the list or the remove entry describes id 0.
void TItemLoop::DescribeByList() {
    const int e = list_.Index();
    const bool item = e >= 0 && e < static_cast<int>(list_items_.size()) && list_items_[e] != &remove_;
    ShowDescription(item ? list_items_[e]->id : 0);
}

// Each place's icon and both its digits share that place's brightness; the ring has its own.
void TItemLoop::TintRing() {
    for (int k = 0; k < kPlaces; ++k) {
        const D3DCOLOR grey = menu::Grey(placeBright_[k].Value());
        placeIcons_[k].SetColor(grey, -1);
        digits_[k * 2].SetColor(grey, -1);
        digits_[k * 2 + 1].SetColor(grey, -1);
    }
    ring_.SetColor(menu::Grey(ringBright_.Value()), -1);
}

int TItemLoop::StepOpen() {
    nameX_.Step();
    infoY_.Step();
    cursorX_.Step();
    if (!ringX_.Step()) SetStep(&TItemLoop::StepRing);
    return kContinue;
}

// Each turn starts from the lerp's end, not its current value, and moves the ring and every place
// by the same amount.
void TItemLoop::TurnRing(float turn) {
    const float from = ringAngle_.End();
    ringAngle_.Set(from, from + turn, 10, 0);
    for (TLerpFloat& a : placeAngle_) {
        const float start = a.End();
        a.Set(start, start + turn, 10, 0);
    }
    SetStep(&TItemLoop::StepTurn);
}

int TItemLoop::StepRing() {
    const int before = ringCursor_;
    // Up turns by +pi/4 and moves the cursor back one place, wrapping from 0 to kPlaces - 1; down
    // is the mirror.
    if (Direction(TInput::kUp)) {
        TurnRing(kQuarterPi);
        ringCursor_ = ringCursor_ == 0 ? kPlaces - 1 : ringCursor_ - 1;
    } else if (Direction(TInput::kDown)) {
        TurnRing(-kQuarterPi);
        ringCursor_ = ringCursor_ == kPlaces - 1 ? 0 : ringCursor_ + 1;
    } else if (Pressed(TInput::kA) && ringCursor_ != 0) {
        TGameData* data = GetGameData();
        list_.Reset();
        list_items_ = data ? data->ListItemsOfKind(0) : std::deque<TItemStack*>();
        // The remove entry goes first only when the place already holds an item.
        if (data && data->GetRingSlot(ringCursor_)->id != 0) list_items_.push_front(&remove_);
        RefreshRows();
        // Every place but the chosen one dims toward 0.4.
        for (int k = 0; k < kPlaces; ++k) placeBright_[k].Set(1.0f, k == ringCursor_ ? 1.0f : 0.4f, 10, 0);
        SetStep(&TItemLoop::StepListOpen);
        DescribeByList();
        top_->PlaySe(menu::kSeDecide);
    } else if (Pressed(TInput::kB)) {
        SetStep(&TItemLoop::StepClose);
        top_->PlaySe(menu::kSeCancel);
    }
    if (ringCursor_ != before) top_->PlaySe(menu::kSeRingTurn);
    return kContinue;
}

// The description follows the new place only once the turn has ended.
int TItemLoop::StepTurn() {
    for (TLerpFloat& a : placeAngle_) a.Step();
    if (!ringAngle_.Step()) {
        DescribeByRing();
        SetStep(&TItemLoop::StepRing);
    }
    return kContinue;
}

int TItemLoop::StepListOpen() {
    for (TLerpFloat& b : placeBright_) b.Step();
    ringBright_.Step();
    TintRing();
    titleY_.Step();
    if (!listY_.Step()) {
        if (list_items_.empty()) {
            SetStep(&TItemLoop::StepEmptyList);
        } else {
            SetStep(&TItemLoop::StepList);
        }
    }
    return kContinue;
}

// Remove empties the place and its icon; another item is set only if CanPutOnRing agrees,
// otherwise A does nothing and the list stays open.
int TItemLoop::StepList() {
    // A direction is the one input of its tick.
    if (SteerList(list_, static_cast<int>(list_items_.size()))) return kContinue;
    if (Pressed(TInput::kA)) {
        TGameData* data = GetGameData();
        TItemStack* chosen = list_items_[list_.Index()];
        if (chosen == &remove_) {
            if (data) data->ClearRingItem(ringCursor_);
            placeIcons_[ringCursor_].Assign(TSprite8());
            RefreshRingCounts();
            SetStep(&TItemLoop::StepListClose);
            DescribeByRing();
            top_->PlaySe(menu::kSeCancel);
        } else if (data && menu::CanPutOnRing(*data, chosen->id)) {
            data->SetRingItem(ringCursor_, chosen->id);
            // The stack has moved into the place: the list is not read again until it reopens.
            list_items_.clear();
            LoadPlaceIcon(ringCursor_);
            RefreshRingCounts();
            TintRing();
            SetStep(&TItemLoop::StepListClose);
            DescribeByRing();
            top_->PlaySe(menu::kSeDecide);
        }
    } else if (Pressed(TInput::kB)) {
        SetStep(&TItemLoop::StepListClose);
        DescribeByRing();
        top_->PlaySe(menu::kSeCancel);
    }
    return kContinue;
}

int TItemLoop::StepEmptyList() {
    if (Pressed(TInput::kB)) {
        SetStep(&TItemLoop::StepListClose);
        DescribeByRing();
        top_->PlaySe(menu::kSeCancel);
    }
    return kContinue;
}

int TItemLoop::StepListClose() {
    for (TLerpFloat& b : placeBright_) b.StepBack();
    ringBright_.StepBack();
    TintRing();
    titleY_.StepBack();
    if (!listY_.StepBack()) SetStep(&TItemLoop::StepRing);
    return kContinue;
}

// The page reports kFinished once the ring has slid back to its start.
int TItemLoop::StepClose() {
    nameX_.StepBack();
    infoY_.StepBack();
    cursorX_.StepBack();
    return ringX_.StepBack() ? kContinue : kFinished;
}

// A lost device or failed BeginScene skips the frame. The ring turns by ringAngle_, icons and
// digits follow their places, then windows, and texts last under blend mode 3.
void TItemLoop::DrawPage() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    const float rx = Pos(ringX_), ry = Pos(ringY_);
    D3DXMATRIX turn;
    D3DXMatrixRotationZ(&turn, ringAngle_.Value());
    ring_.DrawTransformed(rx, ry, static_cast<float>(ring_.GetWidth()), static_cast<float>(ring_.GetHeight()), &turn,
                          false);
    int vw = 640, vh = 480, sw = 640, sh = 480;
    TSprite8::GetScreenSize(vw, vh, sw, sh);
    // 96 scaled by sw / vw, or by 1 when vw is 0; e.g. sw 1280 and vw 640 give 192.
    const float radius = 96.0f * (vw > 0 ? static_cast<float>(sw) / static_cast<float>(vw) : 1.0f);
    for (int k = 0; k < kPlaces; ++k) {
        const float a = placeAngle_[k].Value();
        D3DXMATRIX back, out, round, m;
        D3DXMatrixRotationZ(&back, -a);
        D3DXMatrixTranslation(&out, radius, 0.0f, 0.0f);
        D3DXMatrixRotationZ(&round, a);
        // Rotating by -a, moving by radius, then rotating by a cancels the rotation, leaving m a
        // pure move of (radius cos a, radius sin a); at a = pi/2 that is (0, radius), so icons
        // circle the ring upright.
        D3DXMatrixMultiply(&m, &back, &out);
        D3DXMatrixMultiply(&m, &m, &round);
        TSprite8& icon = placeIcons_[k];
        icon.DrawTransformed(rx + 96, ry + 96, static_cast<float>(icon.GetWidth()),
                             static_cast<float>(icon.GetHeight()), &m, false);
        // The two count digits sit 12 apart under each icon and move with the same m.
        digits_[k * 2].DrawTransformed(rx + 136, ry + 136, 16, 16, &m, false);
        digits_[k * 2 + 1].DrawTransformed(rx + 148, ry + 136, 16, 16, &m, false);
    }
    ringCursorPicture_.DrawAt(Pos(cursorX_), Pos(cursorY_), false);
    listWindow_.DrawAt(Pos(listX_), Pos(listY_), false);
    titleWindow_.DrawAt(Pos(titleX_), Pos(titleY_), false);
    infoWindow_.DrawAt(Pos(infoX_), Pos(infoY_), false);
    nameWindow_.DrawAt(Pos(nameX_), Pos(nameY_), false);
    itemPicture_.DrawAt(Pos(infoX_) + 38, Pos(infoY_) + 32, false);
    // The empty-list step is left out, so there only the empty text is drawn, not the rows.
    const bool listShown = step_ == static_cast<UpdateHandler>(&TItemLoop::StepListOpen) || IsInList() ||
                           step_ == static_cast<UpdateHandler>(&TItemLoop::StepListClose);
    const float lx = Pos(listX_), ly = Pos(listY_);
    const int n = static_cast<int>(list_items_.size());
    if (listShown) {
        rows_.DrawPictures(lx, ly, list_, n);
    }
    TSprite8::SetBlendMode(3);
    for (int i = 0; i < 3; ++i) info_[i]->DrawAt(Pos(infoX_) + 106, Pos(infoY_) + 36 + 20 * i, false);
    title_.DrawAt(Pos(titleX_) + 50, Pos(titleY_) + 8, false);
    name_.DrawAt(Pos(nameX_) + 16, Pos(nameY_) + 8, false);
    if (listShown)
        rows_.DrawTexts(lx, ly, 90);
    if (IsInEmpty()) empty_.DrawAt(lx + 104, ly + 136, false);
    device_->EndScene();
    device_->Present();
}
