/*
 * The options page runs one step per selected row: row 0 toggles the minimap, rows 1-3 set music,
 * effect and voice levels 0-64, each change written to the game data and, for levels, applied to
 * the matching sound cache at once. Four windows slide down in a cascade before row 0 takes input
 * and slide back up on B. ApplyColours runs after every lerp change, since the sprites only take
 * the lerps' values when it sets their colours.
 */
#include "MainCode/Menu/TOptionLoop.h"

#include "MainCode/Data/TGameData.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TMenuRules.h"
#include "MainCode/Menu/TMenuTopLoop.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"

namespace {
constexpr const char* kWindows[4] = {"sprite.ptx/window12", "sprite.ptx/window13", "sprite.ptx/window14",
                                     "sprite.ptx/window15"};
// The sound cache of each level row: music, effects, voices.
constexpr int kCaches[3] = {2, 0, 1};
}  // namespace

TOptionLoop::TOptionLoop(TGameWnd* window, TMenuTopLoop* top)
    : TStepLoop(window), top_(top), miniMapLabel_("MiniMapState", 64, 16, 255, 255, 255, D3DPOOL_MANAGED, 0) {
    for (int row = 0; row < 4; ++row) {
        // x is fixed at 192; y cascades from -256 + 64r down to 64 + 64r over 10 steps, so row 3
        // ends at 256.
        x_[row].Set(192, 192, 10, 0);
        y_[row].Set(-256 + 64 * row, 64 + 64 * row, 10, 0);
        TSprite8 picture(kWindows[row], D3DPOOL_MANAGED, 0);
        windows_[row].Assign(picture);
    }
    for (TSprite8& knob : knobs_) {
        TSprite8 picture("sprite.ptx/cursor00", D3DPOOL_MANAGED, 0);
        knob.Assign(picture);
    }
    // The minimap lerps start at step 0 (bright) since row 0 is selected first; the level rows
    // start at step 10, dimmed to 0.5.
    miniMapText_.Set(1.0f, 0.5f, 10, 0);
    miniMapWindow_.Set(1.0f, 0.3f, 10, 0);
    for (TLerpFloat& a : rowAlpha_) a.Set(1.0f, 0.5f, 10, 10);
    if (TGameData* data = GetGameData()) {
        miniMap_ = data->GetMiniMapState() ? 1 : 0;
        levels_ = {static_cast<int>(data->GetMusicVolume()), static_cast<int>(data->GetSeVolume()),
                   static_cast<int>(data->GetVoiceVolume())};
    }
    // Text and colours are written before the first draw so the opening frame shows the stored
    // state.
    WriteMiniMapText();
    ApplyColours();
    SetUpdateHandler(&TOptionLoop::CallStep);
    SetDrawHandler(&TOptionLoop::DrawPage);
    SetStep(&TOptionLoop::StepSlideIn);
}

TOptionLoop::~TOptionLoop() = default;

int TOptionLoop::GetRow() const {
    if (step_ == static_cast<UpdateHandler>(&TOptionLoop::StepRow0)) return 0;
    if (step_ == static_cast<UpdateHandler>(&TOptionLoop::StepRow1)) return 1;
    if (step_ == static_cast<UpdateHandler>(&TOptionLoop::StepRow2)) return 2;
    if (step_ == static_cast<UpdateHandler>(&TOptionLoop::StepRow3)) return 3;
    // -1 while sliding in or closing.
    return -1;
}

bool TOptionLoop::Pressed(std::uint32_t mask) const { return input_ && input_->IsPressed(mask); }

void TOptionLoop::WriteMiniMapText() {
    // A 12-high font built on each call, smaller than the shared 16-high one.
    const TFont8 font(0, 12, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    miniMapLabel_.Clear(false);
    miniMapLabel_.DrawText(0, 0, miniMap_ ? "ON" : "OFF", font, true);
}

void TOptionLoop::ApplyColours() {
    miniMapLabel_.SetColor(menu::Grey(miniMapText_.Value()), -1);
    windows_[0].SetColor(menu::WhiteAlpha(miniMapWindow_.Value()), -1);
    for (int i = 0; i < 3; ++i) {
        windows_[i + 1].SetColor(menu::WhiteAlpha(rowAlpha_[i].Value()), -1);
        knobs_[i].SetColor(menu::Grey(rowAlpha_[i].Value()), -1);
    }
}

void TOptionLoop::GoToRow(int row) {
    switch (row) {
        case 0: SetStep(&TOptionLoop::StepRow0); break;
        case 1: SetStep(&TOptionLoop::StepRow1); break;
        case 2: SetStep(&TOptionLoop::StepRow2); break;
        // Any other value lands on row 3.
        default: SetStep(&TOptionLoop::StepRow3); break;
    }
}

int TOptionLoop::StepSlideIn() {
    if (menu::CascadeIn(y_.data(), 4) == menu::Cascade::kResting) SetStep(&TOptionLoop::StepRow0);
    return kContinue;
}

int TOptionLoop::StepRow0() {
    if (Pressed(TInput::kLeft) || Pressed(TInput::kRight)) {
        // Left and right both toggle; the setting is stored immediately.
        miniMap_ = miniMap_ ? 0 : 1;
        WriteMiniMapText();
        if (TGameData* data = GetGameData()) data->SetMiniMapState(miniMap_ != 0);
        top_->PlaySe(menu::kSeListCursor);
    } else if (Pressed(TInput::kUp)) {
        GoToRow(3);
        top_->PlaySe(menu::kSeColumnCursor);
    } else if (Pressed(TInput::kDown)) {
        GoToRow(1);
        top_->PlaySe(menu::kSeColumnCursor);
    } else if (Pressed(TInput::kB)) {
        SetStep(&TOptionLoop::StepClose);
        top_->PlaySe(menu::kSeCancel);
    }
    miniMapText_.StepBack();
    miniMapWindow_.StepBack();
    for (TLerpFloat& a : rowAlpha_) a.Step();
    ApplyColours();
    return kContinue;
}

int TOptionLoop::StepLevelRow(int row) {
    int& level = levels_[row - 1];
    const int before = level;
    // Held buttons are read, not presses, so holding moves one level per tick: 0 to 64 takes 64
    // ticks.
    const std::uint32_t held = input_ ? input_->GetButtons(0) : 0;
    // Left or right wins over up, down and B in the same tick.
    if (held & (TInput::kLeft | TInput::kRight)) {
        level = menu::StepLevel(level, (held & TInput::kLeft) != 0, (held & TInput::kRight) != 0);
    } else if (Pressed(TInput::kUp)) {
        GoToRow(row - 1);
        top_->PlaySe(menu::kSeColumnCursor);
    } else if (Pressed(TInput::kDown)) {
        // Down from row 3 wraps to row 0; up from row 1 reaches row 0 through GoToRow.
        GoToRow(row == 3 ? 0 : row + 1);
        top_->PlaySe(menu::kSeColumnCursor);
    } else if (Pressed(TInput::kB)) {
        SetStep(&TOptionLoop::StepClose);
        top_->PlaySe(menu::kSeCancel);
    }
    if (level != before) {
        if (TGameData* data = GetGameData()) {
            const auto value = static_cast<std::uint32_t>(level);
            if (row == 1) data->SetMusicVolume(value);
            if (row == 2) data->SetSeVolume(value);
            if (row == 3) data->SetVoiceVolume(value);
        }
        if (TSoundCache* cache = SoundCache(kCaches[row - 1])) {
            // Level 32 becomes fade parameter 0.5 before VolumeFromLevel converts it; the cache's
            // maximum and current volume both take the result.
            const LONG volume = VolumeFromLevel(menu::LevelToFadeParameter(level));
            cache->SetMaxVolumeAll(volume);
            cache->SetVolumeAll(volume);
        }
    }
    // Off row 0 the minimap window and label dim while only this row's window and knob brighten.
    miniMapText_.Step();
    miniMapWindow_.Step();
    for (int i = 0; i < 3; ++i) {
        if (i == row - 1) {
            rowAlpha_[i].StepBack();
        } else {
            rowAlpha_[i].Step();
        }
    }
    ApplyColours();
    return kContinue;
}

int TOptionLoop::StepClose() {
    // Ends on the tick row 3 reaches its start.
    return menu::IsDone(menu::CascadeOut(y_.data(), 4)) ? kFinished : kContinue;
}

void TOptionLoop::DrawPage() {
    if (!device_ || !device_->CheckLostDevice()) return;
    if (FAILED(device_->BeginScene())) return;
    top_->DrawBackground();
    for (int row = 0; row < 4; ++row)
        windows_[row].DrawAt(static_cast<float>(x_[row].Value()), static_cast<float>(y_[row].Value()), false);
    for (int i = 0; i < 3; ++i)
        knobs_[i].DrawAt(static_cast<float>(x_[i + 1].Value() + 139 + levels_[i]),
                         static_cast<float>(y_[i + 1].Value() + 22), false);
    // The label is drawn last in blend mode 3, at x 360 on the minimap window.
    TSprite8::SetBlendMode(3);
    miniMapLabel_.DrawAt(static_cast<float>(x_[0].Value() + 168), static_cast<float>(y_[0].Value() + 26), false);
    device_->EndScene();
    device_->Present();
}
