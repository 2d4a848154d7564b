#include "MainCode/Menu/TSaveSlotLoop.h"

#include <cstdio>
#include <string>

#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

namespace {

const TFont8& Font() {
    static const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    return font;
}

float Pos(const TLerpInt& v) { return static_cast<float>(v.Value()); }

}  // namespace

TSaveSlotLoop::TSaveSlotLoop(TGameWnd* window)
    : TStepLoop(window),
      titleWindow_("sprite.ptx/window16", D3DPOOL_MANAGED, 0),
      titleText_("WinTips0", 64, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      pageWindow_("sprite.ptx/window16", D3DPOOL_MANAGED, 0),
      pageText_("PageNum", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0) {
    titleX_.Set(-170, 72, 10, 0);
    pageX_.Set(640, 408, 10, 0);
    TSprite8 rowWindow("sprite.ptx/window11", D3DPOOL_MANAGED, 0);
    for (int k = 0; k < kRows; ++k) {
        rowY_[k].Set(-320 + 64 * k, 80 + 64 * k, 10, 0);
        rowX_[k].Set(64, 64, 10, 0);
        rowAlpha_[k].Set(1.0f, 0.5f, 10, k == 0 ? 0 : 10);
        rowBright_[k].Set(1.0f, 0.3f, 10, k == 0 ? 0 : 10);
        rowWindows_[k].Assign(rowWindow);
        rowTexts_[k] = std::make_unique<TText8>("SaveNo" + std::to_string(k), 512, 16, 255, 255, 255,
                                                D3DPOOL_MANAGED, 0);
        rowWindows_[k].SetColor(menu::WhiteAlpha(rowAlpha_[k].Value()), -1);
        rowTexts_[k]->SetColor(menu::Grey(rowBright_[k].Value()), -1);
    }
}

TSaveSlotLoop::~TSaveSlotLoop() = default;

void TSaveSlotLoop::WriteSlotRows(bool showForeign, int chapter) {
    char line[32];
    std::snprintf(line, sizeof line, "PAGE : %2d / 20", page_ + 1);
    pageText_.Clear(false);
    pageText_.DrawText(0, 0, line, Font(), true);
    for (int k = 0; k < kRows; ++k)
        status_[k] = BuildSaveSlotText(page_ * kRows + k, *rowTexts_[k], showForeign, chapter);
}

void TSaveSlotLoop::UpdateHighlights() {
    for (int k = 0; k < kRows; ++k) {
        if (k == row_) {
            rowAlpha_[k].StepBack();
            rowBright_[k].StepBack();
        } else {
            rowAlpha_[k].Step();
            rowBright_[k].Step();
        }
        rowWindows_[k].SetColor(menu::WhiteAlpha(rowAlpha_[k].Value()), -1);
        rowTexts_[k]->SetColor(menu::Grey(rowBright_[k].Value()), -1);
    }
}

void TSaveSlotLoop::AimRows(int from, int to) {
    for (TLerpInt& x : rowX_) x.Set(from, to, 10, 0);
}

void TSaveSlotLoop::DrawSlotRows() {
    for (int k = 0; k < kRows; ++k) rowWindows_[k].DrawAt(Pos(rowX_[k]), Pos(rowY_[k]), false);
    titleWindow_.DrawAt(Pos(titleX_), 54, false);
    pageWindow_.DrawAt(Pos(pageX_), 394, false);
    TSprite8::SetBlendMode(3);
    titleText_.DrawAt(Pos(titleX_) + 54, 62, false);
    pageText_.DrawAt(Pos(pageX_) + 28, 402, false);
    for (int k = 0; k < kRows; ++k) rowTexts_[k]->DrawAt(Pos(rowX_[k]) + 28, Pos(rowY_[k]) + 22, false);
}
