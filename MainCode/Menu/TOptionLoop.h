// The options page of the menu: the minimap switch and the music, effect and voice levels,
// four windows down the screen. Each change goes into the game data and, for a level, into its
// sound cache at once.
#pragma once

#include <array>
#include <cstdint>

#include "MainCode/Field/TLerpInt.h"
#include "MainCode/TStepLoop.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/3d/TText8.h"

class TMenuTopLoop;

class TOptionLoop : public TStepLoop {
public:
    TOptionLoop(TGameWnd* window, TMenuTopLoop* top);
    ~TOptionLoop() override;

    // Inspection: the row whose step runs (-1 while sliding), the levels and the switch.
    int GetRow() const;
    int GetLevel(int row) const { return levels_[row - 1]; }
    bool GetMiniMap() const { return miniMap_ != 0; }
    int GetRowY(int row) const { return y_[row].Value(); }

private:
    int StepSlideIn();
    int StepRow0();
    int StepRow1() { return StepLevelRow(1); }
    int StepRow2() { return StepLevelRow(2); }
    int StepRow3() { return StepLevelRow(3); }
    int StepLevelRow(int row);
    int StepClose();
    void GoToRow(int row);
    void WriteMiniMapText();
    void ApplyColours();
    void DrawPage();
    bool Pressed(std::uint32_t mask) const;

    TMenuTopLoop* top_;
    std::array<TLerpInt, 4> x_;
    std::array<TLerpInt, 4> y_;
    TLerpFloat miniMapText_;
    TLerpFloat miniMapWindow_;
    std::array<TLerpFloat, 3> rowAlpha_;
    std::uint8_t miniMap_ = 1;
    std::array<int, 3> levels_{};
    std::array<TSprite8, 4> windows_;
    std::array<TSprite8, 3> knobs_;
    TText8 miniMapLabel_;
};
