/*
 * Runs the field menu's skill page as steps on a list page. The gauge slides in, LEFT and RIGHT
 * move the host's gauge slot, A opens the skills allowed in that slot, and choosing one commits it
 * through menu::CommitSkill. The page changes the field host's gauge slot as it runs, and when it
 * closes it restores the slot that was selected at open. Drawing reuses the top menu's background
 * and the host's gauge.
 */
#include "MainCode/Menu/TSkillLoop.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TItemPresentation.h"
#include "MainCode/Data/TSkillTable.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Menu/TMenuHost.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuRules.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

using menu::Font;
using menu::LoadPicture;
using menu::AssignOrEmpty;
using menu::NewText;
using menu::Pos;

// Keeps the gauge slot selected at open, then selects slot 0. It fills the gauge icons from the
// member's slots and describes the skill in slot 0.
TSkillLoop::TSkillLoop(TGameWnd* window, TMenuTopLoop* top)
    : TMenuListPage(window, top),
      gauge_(menuhost::GetSkillGauge(top->GetHost())),
      title_("WinTips1", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      empty_("tEmpty", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0) {
    TFieldLoop* host = top_->GetHost();
    selectionAtOpen_ = menuhost::GetSkillGaugeSlot(host);
    gaugeX_.Set(-300, 32, 10, 0);
    gaugeY_.Set(128, 128, 10, 0);
    listX_.Set(342, 342, 10, 0);
    listY_.Set(-320, 32, 10, 0);
    titleX_.Set(358, 358, 10, 0);
    titleY_.Set(-32, 16, 10, 0);
    infoX_.Set(64, 64, 10, 0);
    infoY_.Set(500, 344, 10, 0);
    gaugeBright_.Set(1.0f, 0.7f, 10, 0);
    LoadPicture(listWindow_, "sprite.ptx/window20");
    LoadPicture(titleWindow_, "sprite.ptx/window16");
    LoadPicture(infoWindow_, "sprite.ptx/window06");
    rows_.LoadPictures();
    title_.DrawText(0, 0, "スキル", Font(), true);
    empty_.DrawText(0, 0, "ＮＯ ＳＫＩＬＬ", Font(), true);
    rows_.MakeTexts("skillInfo");
    for (int i = 0; i < 3; ++i) {
        info_[i] = NewText("tTextInfo" + std::to_string(i) + "_", 512);
        info_[i]->Clear(true);
    }
    RefreshList();
    menuhost::SetSkillGaugeSlot(host, 0);
    if (const TGameData* data = GetGameData())
        for (int slot = 0; slot < kSlots; ++slot) SetSlotIcon(slot, data->GetSkillSlot(Member(), slot));
    DescribeByGauge();
    SetUpdateHandler(&TSkillLoop::UpdateRepeat);
    SetDrawHandler(&TSkillLoop::DrawPage);
    SetStep(&TSkillLoop::StepSlideIn);
}

TSkillLoop::~TSkillLoop() {
    for (TText8* t : info_) delete t;
}

// Does nothing without a gauge. Id 0 empties the slot's icon.
void TSkillLoop::SetSlotIcon(int slot, std::int32_t skillId) {
    if (!gauge_) return;
    if (skillId != 0) {
        AssignOrEmpty(gauge_->icons[slot], LoadSkillIconSprite(FindSkill(skillId).icon));
    } else {
        gauge_->icons[slot].Assign(TSprite8());
    }
}

// Greys the frame and every icon except the selected one, which keeps its own colour.
void TSkillLoop::TintGauge() {
    if (!gauge_) return;
    const D3DCOLOR grey = menu::Grey(gaugeBright_.Value());
    for (TSprite8& piece : gauge_->frame) piece.SetColor(grey, -1);
    for (int slot = 0; slot < kSlots; ++slot)
        if (slot != gauge_->GetSelected()) gauge_->icons[slot].SetColor(grey, -1);
}

int TSkillLoop::GetSlot() const { return menuhost::GetSkillGaugeSlot(top_->GetHost()); }

std::int32_t TSkillLoop::Member() const {
    const TGameData* data = GetGameData();
    return data ? data->GetMemberIndex() : 0;
}

// Without game data the list becomes empty.
void TSkillLoop::RefreshList() {
    TGameData* data = GetGameData();
    list_ = data ? data->ListSkills(Member(), menuhost::GetPlayerWeapon(top_->GetHost())) : std::deque<std::int32_t>();
}

// Every visible row is cleared and loses its icon first. Rows inside the list then get a skill's
// name and icon, or the fixed label with no icon for entry 0. Rows past the end stay blank.
void TSkillLoop::RefreshRows() {
    for (int i = 0; i < TListCursor::kRows; ++i) {
        TText8& row = rows_.Text(i);
        row.Clear(false);
        const std::size_t e = static_cast<std::size_t>(cursor_.top + i);
        rows_.Icon(i).Assign(TSprite8());
        if (e < list_.size() && list_[e] != 0) {
            const TSkillRecord& skill = FindSkill(list_[e]);
            row.DrawText(0, 0, skill.name, Font(), false);
            AssignOrEmpty(rows_.Icon(i), LoadSkillIconSprite(skill.icon));
        } else if (e < list_.size()) {
            row.DrawText(0, 0, "はずす", Font(), false);
        }
        row.Upload();
    }
}

// Id 0 empties the picture, but the description is still built, for id 0.
void TSkillLoop::Describe(std::int32_t id) {
    if (id != 0) {
        AssignOrEmpty(infoPicture_, LoadSkillInfoSprite(id));
    } else {
        infoPicture_.Assign(TSprite8());
    }
    BuildItemDescription(id, true, info_);
}

void TSkillLoop::DescribeByGauge() {
    const TGameData* data = GetGameData();
    Describe(data ? data->GetSkillSlot(Member(), GetSlot()) : 0);
}

void TSkillLoop::DescribeByList() {
    const int e = cursor_.Index();
    Describe(e >= 0 && e < static_cast<int>(list_.size()) ? list_[e] : 0);
}

int TSkillLoop::StepSlideIn() {
    infoY_.Step();
    gaugeX_.Step();
    if (gaugeX_.StepIndex() >= gaugeX_.Steps()) SetStep(&TSkillLoop::StepSlotChoice);
    return kContinue;
}

// Left is tested first, so holding both directions goes left. Without a gauge the slot wraps by
// itself: slot 0 going left becomes kSlots - 1. A swaps in the slot's own list, keeping the old
// list if there is no game data.
int TSkillLoop::StepSlotChoice() {
    TFieldLoop* host = top_->GetHost();
    const int slot = GetSlot();
    if (Direction(TInput::kLeft) || Direction(TInput::kRight)) {
        const bool left = Direction(TInput::kLeft);
        if (gauge_ && left) {
            gauge_->SelectPrevious();
        } else if (gauge_) {
            gauge_->SelectNext();
        } else {
            menuhost::SetSkillGaugeSlot(host, (slot + (left ? kSlots - 1 : 1)) % kSlots);
        }
        DescribeByGauge();
    } else if (Pressed(TInput::kA)) {
        cursor_.Reset();
        TGameData* data = GetGameData();
        if (data) list_ = menu::SkillListForSlot(*data, Member(), menuhost::GetPlayerWeapon(top_->GetHost()), slot);
        RefreshRows();
        DescribeByList();
        SetStep(&TSkillLoop::StepListSlideIn);
        top_->PlaySe(menu::kSeDecide);
    } else if (Pressed(TInput::kB)) {
        SetStep(&TSkillLoop::StepClose);
        top_->PlaySe(menu::kSeCancel);
    }
    return kContinue;
}

// The gauge dims while the list slides in. An empty list then goes to the empty step instead of
// the choice step.
int TSkillLoop::StepListSlideIn() {
    gaugeBright_.Step();
    TintGauge();
    titleY_.Step();
    listY_.Step();
    if (listY_.StepIndex() >= listY_.Steps()) {
        if (list_.empty()) {
            SetStep(&TSkillLoop::StepEmptyList);
        } else {
            SetStep(&TSkillLoop::StepListChoice);
        }
    }
    return kContinue;
}

// B drops a leading 0 entry from the list before sliding it out and describing the gauge's slot
// again.
int TSkillLoop::StepListChoice() {
    // A direction is the one input of its tick.
    if (SteerList(cursor_, static_cast<int>(list_.size()))) return kContinue;
    if (Pressed(TInput::kA)) {
        Commit();
    } else if (Pressed(TInput::kB)) {
        if (!list_.empty() && list_.front() == 0) list_.pop_front();
        SetStep(&TSkillLoop::StepListSlideOut);
        DescribeByGauge();
        top_->PlaySe(menu::kSeCancel);
    }
    return kContinue;
}

// Requires a list entry at the cursor, which the choice step provides. A sound id of 0 means no
// sound. The list is rebuilt from all the member's skills, and the gauge icon is refreshed from
// the slot's new contents.
void TSkillLoop::Commit() {
    TGameData* data = GetGameData();
    const std::int32_t entry = list_[cursor_.Index()];
    const unsigned sound = data ? menu::CommitSkill(*data, Member(), GetSlot(), entry) : 0;
    if (data) SetSlotIcon(GetSlot(), data->GetSkillSlot(Member(), GetSlot()));
    RefreshList();
    if (sound != 0) top_->PlaySe(sound);
    SetStep(&TSkillLoop::StepListSlideOut);
    // The field's HUD under the menu shows the new slot with the gauge's selection at open.
    const int selected = GetSlot();
    // The screen must be recaptured between setting the slot and restoring it. Otherwise the
    // captured background would show the slot chosen in the page rather than the one seen at open.
    menuhost::SetSkillGaugeSlot(top_->GetHost(), selectionAtOpen_);
    if (gauge_) gauge_->ResetColours();
    top_->RecaptureScreen();
    menuhost::SetSkillGaugeSlot(top_->GetHost(), selected);
    TintGauge();
}

int TSkillLoop::StepEmptyList() {
    if (Pressed(TInput::kB)) {
        SetStep(&TSkillLoop::StepListSlideOut);
        DescribeByGauge();
    }
    return kContinue;
}

// Brightens the gauge back and returns to slot choice once the list's slide reaches index 0.
int TSkillLoop::StepListSlideOut() {
    gaugeBright_.StepBack();
    TintGauge();
    titleY_.StepBack();
    listY_.StepBack();
    if (listY_.StepIndex() == 0) SetStep(&TSkillLoop::StepSlotChoice);
    return kContinue;
}

// The page finishes only after the gauge has slid fully out. It then restores the gauge's colours
// and the slot that was selected at open.
int TSkillLoop::StepClose() {
    infoY_.StepBack();
    gaugeX_.StepBack();
    if (gaugeX_.StepIndex() != 0) return kContinue;
    if (gauge_) gauge_->ResetColours();
    menuhost::SetSkillGaugeSlot(top_->GetHost(), selectionAtOpen_);
    return kFinished;
}

// Draws nothing when the device is missing, fails its check or fails BeginScene. List pictures and
// texts are drawn only while the list is sliding in, sliding out or taking choices, and the empty
// label only in the empty step.
void TSkillLoop::DrawPage() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    menuhost::DrawSkillGauge(top_->GetHost(), Pos(gaugeX_), Pos(gaugeY_));
    const float lx = Pos(listX_), ly = Pos(listY_);
    listWindow_.DrawAt(lx, ly, false);
    titleWindow_.DrawAt(Pos(titleX_), Pos(titleY_), false);
    infoWindow_.DrawAt(Pos(infoX_), Pos(infoY_), false);
    infoPicture_.DrawAt(Pos(infoX_) + 38, Pos(infoY_) + 32, false);
    const bool listShown = step_ == static_cast<UpdateHandler>(&TSkillLoop::StepListSlideIn) || IsInList() ||
                           step_ == static_cast<UpdateHandler>(&TSkillLoop::StepListSlideOut);
    const int n = static_cast<int>(list_.size());
    if (listShown) {
        rows_.DrawPictures(lx, ly, cursor_, n);
    }
    TSprite8::SetBlendMode(3);
    title_.DrawAt(Pos(titleX_) + 58, Pos(titleY_) + 8, false);
    for (int i = 0; i < 3; ++i) info_[i]->DrawAt(Pos(infoX_) + 106, Pos(infoY_) + 36 + 20 * i, false);
    if (listShown)
        rows_.DrawTexts(lx, ly, 90);
    if (IsInEmpty()) empty_.DrawAt(lx + 94, ly + 136, false);
    device_->EndScene();
    device_->Present();
}
