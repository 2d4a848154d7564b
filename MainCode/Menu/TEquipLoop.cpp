/*
 * The equipment page as a chain of steps: StepOpen slides the gauge, name and info windows in,
 * StepSlot moves a cursor over the weapon slot and the two accessory slots, and A re-reads the
 * carried pieces of that slot's kind before StepListOpen slides the list down and dims the other
 * slots. StepWeaponList or StepAccessoryList then equips, and StepListClose undoes the list and
 * dimming and returns to StepSlot. B in StepSlot runs StepClose until the page finishes. items_
 * holds pointers into the game data's stacks; it is read again each time a list opens and emptied
 * after every equip. DrawPage draws everything at the current lerp values.
 */
#include "MainCode/Menu/TEquipLoop.h"

#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TPartyRecord.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuRules.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/Effect/TStatusGauge.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

namespace {

using menu::Font;
using menu::LoadPicture;
using menu::AssignOrEmpty;
using menu::NewText;
using menu::Pos;

// The slot cursor and the ABP texts, relative to the status gauge: where the gauge draws its
// equipment icons.
constexpr int kCursorAt[3][2] = {{52, 54}, {36, 83}, {20, 112}};
// Both tables are indexed by slot (0 weapon, 1 and 2 accessories) and added to the gauge's drawn
// position; for example slot 1 puts the cursor at gauge + (36, 83) and its ABP text at gauge +
// (78, 90).
constexpr int kAbpAt[3][2] = {{94, 61}, {78, 90}, {62, 119}};

// Member index of the game data, or 0 when there is no game data, so the greying and weapon checks
// still get a member.
std::int32_t PlayedMember() {
    const TGameData* data = GetGameData();
    return data ? data->GetMemberIndex() : 0;
}

}  // namespace

TEquipLoop::TEquipLoop(TGameWnd* window, TMenuTopLoop* top)
    : TMenuListPage(window, top),
      gauge_(menuhost::GetStatusGauge(top->GetHost())),
      name_("tName", 256, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      title_("WinTips1", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      empty_("tEmpty", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0) {
    // Kind of the weapon worn on entry; EquipWeapon compares against it to decide whether the
    // player must be changed.
    weaponKind_ = FindWepon(menuhost::GetPlayerWeapon(top_->GetHost())).kind;
    // Each lerp runs from its first value to its second: Step moves toward the second (for sliding
    // pieces the on-screen place, e.g. gauge x from -256 to 64) and StepBack toward the first. All
    // of them use the same settings, so pieces that step together arrive together.
    gaugeX_.Set(-256, 64, 10, 0);
    gaugeY_.Set(48, 48, 10, 0);
    listX_.Set(342, 342, 10, 0);
    listY_.Set(-320, 32, 10, 0);
    titleX_.Set(358, 358, 10, 0);
    titleY_.Set(-32, 16, 10, 0);
    infoX_.Set(64, 64, 10, 0);
    infoY_.Set(500, 344, 10, 0);
    nameX_.Set(-256, 80, 10, 0);
    nameY_.Set(326, 326, 10, 0);
    // Tints are brightness factors for menu::Grey: 1.0 while choosing a slot, dimmed (frame 0.7,
    // bars 0.4, digits 0.7) once the list is open.
    frameTint_.Set(1.0f, 0.7f, 10, 0);
    barsTint_.Set(1.0f, 0.4f, 10, 0);
    digitsTint_.Set(0.9f, 0.7f, 10, 0);
    // Start as 1.0 to 1.0 so nothing dims until StepSlot sets per-slot targets on A.
    for (int k = 0; k < 3; ++k) {
        abpTint_[k].Set(1.0f, 1.0f, 10, 0);
        iconTint_[k].Set(1.0f, 1.0f, 10, 0);
    }
    LoadPicture(listWindow_, "sprite.ptx/window20");
    LoadPicture(titleWindow_, "sprite.ptx/window16");
    LoadPicture(infoWindow_, "sprite.ptx/window06");
    rows_.LoadPictures();
    LoadPicture(slotCursor_, "sprite.ptx/ring_cursor01");
    LoadPicture(nameWindow_, "sprite.ptx/window22");
    // Drawn once; DrawPage shows it only while the empty-list step runs.
    empty_.DrawText(0, 0, "ＮＯ ＩＴＥＭ", Font(), true);
    rows_.MakeTexts("itemInfo");
    for (int i = 0; i < 3; ++i) {
        // info_ and abp_ are heap texts owned by this page and deleted in the destructor.
        info_[i] = NewText("tTextInfo" + std::to_string(i) + "_", 512);
        info_[i]->Clear(true);
        abp_[i] = NewText("tAbp" + std::to_string(i), 128);
        RefreshAbpText(i);
    }
    TGameData* data = GetGameData();
    // Kind 1 is the weapon list, matching the initial slot 0; StepSlot reads the list again for
    // the chosen slot before it is shown.
    items_ = data ? data->ListItemsOfKind(1) : std::deque<TItemStack*>();
    RefreshRows();
    DescribeBySlot();
    SetUpdateHandler(&TEquipLoop::UpdateRepeat);
    SetDrawHandler(&TEquipLoop::DrawPage);
    SetStep(&TEquipLoop::StepOpen);
}

TEquipLoop::~TEquipLoop() {
    for (TText8* t : info_) delete t;
    for (TText8* t : abp_) delete t;
}

// Copies the ids out of the stacks items_ points at, in list order.
std::deque<std::int32_t> TEquipLoop::GetListIds() const {
    std::deque<std::int32_t> ids;
    for (const TItemStack* s : items_) ids.push_back(s->id);
    return ids;
}

// True only in the two selectable list steps; the open, close and empty-list steps do not count.
bool TEquipLoop::IsInList() const {
    return step_ == static_cast<UpdateHandler>(&TEquipLoop::StepWeaponList) ||
           step_ == static_cast<UpdateHandler>(&TEquipLoop::StepAccessoryList);
}

// Slot 0 is the weapon, slot 1 accessory 'A', any other slot accessory 'B'.
std::int32_t TEquipLoop::WornIn(int slot) const {
    TFieldLoop* host = top_->GetHost();
    if (slot == 0) return menuhost::GetPlayerWeapon(host);
    return menuhost::GetPlayerAccessory(host, slot == 1 ? 'A' : 'B');
}

// ABP of the item for the controlled member; 0 when there is no game data or no member record.
std::uint16_t TEquipLoop::PointsOf(std::int32_t id) const {
    TGameData* data = GetGameData();
    TPartyRecord* record = data ? data->GetMember(data->GetMemberIndex()) : nullptr;
    return record ? menu::PointsOf(*record, id) : 0;
}

// The line is kept in abpLines_ so GetAbpText can return it, then redrawn into the slot's text.
void TEquipLoop::RefreshAbpText(int slot) {
    abpLines_[slot] = menu::AbpSlotText(PointsOf(WornIn(slot)));
    abp_[slot]->Clear(false);
    abp_[slot]->DrawText(0, 0, abpLines_[slot], Font(), true);
}

// Fills the kRows visible rows from list_.top: each row is first reset to white with no icon, so
// rows past the end of items_ stay blank.
void TEquipLoop::RefreshRows() {
    const std::int32_t member = PlayedMember();
    for (int i = 0; i < TListCursor::kRows; ++i) {
        TText8& row = rows_.Text(i);
        row.Clear(false);
        const std::size_t e = static_cast<std::size_t>(list_.top + i);
        row.SetColor(0xFFFFFFFFu, -1);
        rows_.Icon(i).Assign(TSprite8());
        if (e < items_.size()) {
            // Rows past the first item (e) are indexed from the list's top, so scrolling only
            // changes which stacks are shown here.
            const TItemStack& stack = *items_[e];
            // A weapon the member cannot use is greyed.
            if (rows_.ShowItem(i, stack) == 1 && !IsWeponUsableBy(member, stack.id)) {
                row.SetColor(menu::Grey(0.4f), -1);  // 102
                rows_.Icon(i).SetColor(menu::Grey(0.7f), -1);
            }
        }
        row.Upload();
    }
}

// Fills the three info lines and picture, then writes the item name centred by its byte length
// plus the member's ABP for it into name_. An item with no name returns before name_ is touched.
void TEquipLoop::Describe(std::int32_t id) {
    BuildItemDescription(id, false, info_);
    AssignOrEmpty(itemPicture_, LoadItemInfoSprite(id));
    const std::string& name = FindItem(id).name;
    if (name.empty()) return;
    const std::uint16_t points = PointsOf(id);
    name_.Clear(false);
    name_.DrawText(menu::CentredNameX(name.size()), 0, name, Font(), false);
    name_.DrawText(menu::AbpNameX(points), 0, menu::AbpNameText(points), Font(), false);
    name_.Upload();
}

void TEquipLoop::DescribeBySlot() { Describe(WornIn(slot_)); }

// With no items there is no index to read, so the picture is emptied and the name cleared instead.
void TEquipLoop::DescribeByList() {
    if (items_.empty()) {
        itemPicture_.Assign(TSprite8());
        name_.Clear(true);
        return;
    }
    Describe(items_[list_.Index()]->id);
}

// The selected slot's ABP text stays full white; the others follow barsTint_. Without a gauge only
// these texts are tinted.
void TEquipLoop::ApplyTints() {
    for (int k = 0; k < 3; ++k) abp_[k]->SetColor(menu::Grey(k == slot_ ? 1.0f : barsTint_.Value()), -1);
    if (!gauge_) return;
    TStatusGauge::TTints tints;
    tints.frame = menu::Grey(frameTint_.Value());
    tints.bars = menu::Grey(barsTint_.Value());
    tints.digits = menu::Grey(digitsTint_.Value());
    for (int k = 0; k < 3; ++k) {
        tints.abpBars[k] = menu::Grey(abpTint_[k].Value());
        tints.icons[k] = menu::Grey(iconTint_[k].Value());
    }
    gauge_->SetTints(tints);
}

// The field picture behind the menu shows the gauge in its own colours with the new piece.
void TEquipLoop::Recapture() {
    // Colours are reset before the screen capture so the captured field picture holds the untinted
    // gauge, and the tints are applied again right after.
    if (gauge_) gauge_->ResetColours();
    top_->RecaptureScreen();
    ApplyTints();
}

// All nine tints move as one: forward toward the list-open values, back toward the slot-choosing
// values.
void TEquipLoop::StepTints(bool forward) {
    for (TLerpFloat* t : {&frameTint_, &barsTint_, &digitsTint_, &abpTint_[0], &abpTint_[1], &abpTint_[2], &iconTint_[0], &iconTint_[1],
                          &iconTint_[2]}) {
        if (forward) {
            t->Step();
        } else {
            t->StepBack();
        }
    }
    ApplyTints();
}

// Name and info windows step alongside the gauge; the step changes once gaugeX_.Step reports
// false.
int TEquipLoop::StepOpen() {
    nameX_.Step();
    infoY_.Step();
    if (!gaugeX_.Step()) SetStep(&TEquipLoop::StepSlot);
    return kContinue;
}

// Up and down wrap: up from slot 0 goes to 2, down from 2 goes to 0. The cursor sound plays once
// per tick only if the slot really changed.
int TEquipLoop::StepSlot() {
    const int before = slot_;
    if (Direction(TInput::kUp)) {
        slot_ = slot_ == 0 ? 2 : slot_ - 1;
        DescribeBySlot();
    } else if (Direction(TInput::kDown)) {
        slot_ = slot_ == 2 ? 0 : slot_ + 1;
        DescribeBySlot();
    } else if (Pressed(TInput::kA)) {
        // Entering a list: the cursor is reset, the title and items are set for the slot (kind 1
        // for the weapon, 2 for accessories), and the other slots' tints are aimed at 0.4 for bars
        // and 0.7 for icons.
        SetStep(&TEquipLoop::StepListOpen);
        list_.Reset();
        const std::string title = slot_ == 0 ? "武器" : "アクセサリ";
        title_.Clear(false);
        title_.DrawText(menu::CentredNameX(title.size()), 0, title, Font(), true);
        TGameData* data = GetGameData();
        items_ = data ? data->ListItemsOfKind(slot_ == 0 ? 1 : 2) : std::deque<TItemStack*>();
        DescribeByList();
        RefreshRows();
        for (int k = 0; k < 3; ++k) {
            abpTint_[k].Set(1.0f, k == slot_ ? 1.0f : 0.4f, 10, 0);
            iconTint_[k].Set(1.0f, k == slot_ ? 1.0f : 0.7f, 10, 0);
        }
        top_->PlaySe(menu::kSeDecide);
    } else if (Pressed(TInput::kB)) {
        SetStep(&TEquipLoop::StepClose);
        top_->PlaySe(menu::kSeCancel);
    }
    if (slot_ != before) top_->PlaySe(menu::kSeListCursor);
    // Tints are applied every tick so the gauge keeps them even while no lerp moves.
    ApplyTints();
    return kContinue;
}

// Once the list has slid down, the step is chosen by content: empty list, weapon list for slot 0,
// or accessory list otherwise.
int TEquipLoop::StepListOpen() {
    StepTints(true);
    titleY_.Step();
    if (!listY_.Step()) {
        if (items_.empty()) {
            SetStep(&TEquipLoop::StepEmptyList);
        } else if (slot_ == 0) {
            SetStep(&TEquipLoop::StepWeaponList);
        } else {
            SetStep(&TEquipLoop::StepAccessoryList);
        }
    }
    return kContinue;
}

int TEquipLoop::StepList(bool weapons) {
    // A direction is the one input of its tick.
    if (SteerList(list_, static_cast<int>(items_.size()))) return kContinue;
    // A equips by the list kind; B points the description back at the worn piece before the list
    // closes.
    if (Pressed(TInput::kA)) {
        if (weapons) {
            EquipWeapon();
        } else {
            EquipAccessory();
        }
    } else if (Pressed(TInput::kB)) {
        top_->PlaySe(menu::kSeCancel);
        DescribeBySlot();
        SetStep(&TEquipLoop::StepListClose);
    }
    return kContinue;
}

// CheckWeapon decides: Refused plays the refusal sound and stays in the list, Same stays silently,
// Equipped goes on to swap the pieces in the game data and on the host.
void TEquipLoop::EquipWeapon() {
    TGameData* data = GetGameData();
    TFieldLoop* host = top_->GetHost();
    const std::int32_t id = items_[list_.Index()]->id;
    const std::int32_t worn = WornIn(0);
    switch (menu::CheckWeapon(PlayedMember(), worn, id)) {
        case menu::TEquipResult::Refused: top_->PlaySe(menu::kSeRefused); return;
        case menu::TEquipResult::Same: return;
        case menu::TEquipResult::Equipped: break;
    }
    if (data) menu::SwapEquipment(*data, worn, id);
    // The chosen stack may be gone: the list is read again when it next opens.
    items_.clear();
    menuhost::EquipWeapon(host, id);
    RefreshAbpText(0);
    // A different weapon kind calls ChangePlayer for the controlled member; weaponKind_ is updated
    // so a later equip of the same kind does not.
    const int kind = FindWepon(WornIn(0)).kind;
    if (kind != weaponKind_) {
        menuhost::ChangePlayer(host, PlayedMember());
        weaponKind_ = kind;
    }
    Recapture();
    top_->PlaySe(menu::kSeChange);
    SetStep(&TEquipLoop::StepListClose);
}

// Accessories are not checked for use; choosing the piece already worn only plays the decide sound
// and stays in the list.
void TEquipLoop::EquipAccessory() {
    TGameData* data = GetGameData();
    TFieldLoop* host = top_->GetHost();
    const char letter = slot_ == 1 ? 'A' : 'B';
    const std::int32_t id = items_[list_.Index()]->id;
    const std::int32_t worn = WornIn(slot_);
    if (id == worn) {
        top_->PlaySe(menu::kSeDecide);
        return;
    }
    if (data) menu::SwapEquipment(*data, worn, id);
    items_.clear();
    menuhost::EquipAccessory(host, id, letter);
    RefreshAbpText(slot_);
    Recapture();
    top_->PlaySe(menu::kSeChange);
    SetStep(&TEquipLoop::StepListClose);
}

// Only B leaves; there is nothing to choose.
int TEquipLoop::StepEmptyList() {
    if (Pressed(TInput::kB)) {
        top_->PlaySe(menu::kSeCancel);
        DescribeBySlot();
        SetStep(&TEquipLoop::StepListClose);
    }
    return kContinue;
}

// The reverse of StepListOpen: tints, title and list step back, then slot choice resumes.
int TEquipLoop::StepListClose() {
    StepTints(false);
    titleY_.StepBack();
    if (!listY_.StepBack()) SetStep(&TEquipLoop::StepSlot);
    return kContinue;
}

// The page reports kFinished once the gauge has slid back to its start.
int TEquipLoop::StepClose() {
    nameX_.StepBack();
    infoY_.StepBack();
    return gaugeX_.StepBack() ? kContinue : kFinished;
}

// A lost device or failed BeginScene skips the whole frame. Pictures are drawn first, then texts
// under blend mode 3, so text lies over the windows.
void TEquipLoop::DrawPage() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    const float gx = Pos(gaugeX_), gy = Pos(gaugeY_);
    menuhost::DrawStatusGauge(top_->GetHost(), gx, gy);
    slotCursor_.DrawAt(gx + kCursorAt[slot_][0], gy + kCursorAt[slot_][1], false);
    const float lx = Pos(listX_), ly = Pos(listY_);
    listWindow_.DrawAt(lx, ly, false);
    titleWindow_.DrawAt(Pos(titleX_), Pos(titleY_), false);
    infoWindow_.DrawAt(Pos(infoX_), Pos(infoY_), false);
    nameWindow_.DrawAt(Pos(nameX_), Pos(nameY_), false);
    itemPicture_.DrawAt(Pos(infoX_) + 38, Pos(infoY_) + 32, false);
    // The empty-list step is left out, so there the rows are not drawn and only the empty text is.
    const bool listShown = step_ == static_cast<UpdateHandler>(&TEquipLoop::StepListOpen) || IsInList() ||
                           step_ == static_cast<UpdateHandler>(&TEquipLoop::StepListClose);
    const int n = static_cast<int>(items_.size());
    if (listShown) {
        rows_.DrawPictures(lx, ly, list_, n);
    }
    TSprite8::SetBlendMode(3);
    for (int i = 0; i < 3; ++i) info_[i]->DrawAt(Pos(infoX_) + 106, Pos(infoY_) + 36 + 20 * i, false);
    title_.DrawAt(Pos(titleX_) + 14, Pos(titleY_) + 8, false);
    name_.DrawAt(Pos(nameX_) + 16, Pos(nameY_) + 8, false);
    for (int k = 0; k < 3; ++k) abp_[k]->DrawAt(gx + kAbpAt[k][0], gy + kAbpAt[k][1], false);
    if (listShown)
        rows_.DrawTexts(lx, ly, 82);
    if (IsInEmpty()) empty_.DrawAt(lx + 104, ly + 136, false);
    device_->EndScene();
    device_->Present();
}
