#include "MainCode/Menu/TSaveSlotLoop.h"

#include <cstdio>
#include <string>

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Data/TSaveFile.h"
#include "MainCode/Menu/TMenuParts.h"
#include "MainCode/Menu/TRepeatWord.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/3d/TFont8.h"

using menu::Font;
using menu::Pos;

TSaveSlotLoop::TSaveSlotLoop(TGameWnd* window)
    : TStepLoop(window),
      titleWindow_("sprite.ptx/window16", D3DPOOL_MANAGED, 0),
      titleText_("WinTips0", 64, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      pageWindow_("sprite.ptx/window16", D3DPOOL_MANAGED, 0),
      pageText_("PageNum", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      questionSame_("sprite.ptx/window25", D3DPOOL_MANAGED, 0),
      questionOther_("sprite.ptx/window26", D3DPOOL_MANAGED, 0),
      answerPicture_("sprite.ptx/window10", D3DPOOL_MANAGED, 0),
      cursorPicture_("sprite.ptx/cursor02", D3DPOOL_MANAGED, 0) {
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
    HideQuestion();
}

void TSaveSlotLoop::HideQuestion() {
    wobble_.Set(-3, 3, 10, TIntCycle::kEndless, true);
    for (TLerpInt* v : {&questionX_, &questionY_, &answerX_, &answerY_}) v->Set(1000, 1000, 10, 0);
    questionDim_.Set(0.0f, 0.5f, 10, 0);
    questionCover_.SetColor(menu::WhiteAlpha(0.0f), -1);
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

void TSaveSlotLoop::StepHighlightsAndHideQuestion() {
    menu::StepHighlight(rowAlpha_.data(), rowBright_.data(), rowWindows_.data(), rowTexts_.data(), kRows, row_);
    HideQuestion();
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

void TSaveSlotLoop::ShowWriteFailure() {
    char line[96];
    std::snprintf(line, sizeof line, "%2d：セーブデータの書き込みに失敗しました。", Slot());
    rowTexts_[row_]->Clear(false);
    rowTexts_[row_]->DrawText(0, 0, line, Font(), true);
}

void TSaveSlotLoop::AimQuestion() {
    choice_ = 0;
    const int chapter = ProbeSaveChapter(Slot());
    foreign_ = chapter != -1 && chapter != static_cast<int>(GetChapterNumber());
    question_.Assign(foreign_ ? questionOther_ : questionSame_);
    questionX_.Set(64, 64, 10, 0);
    questionY_.Set(foreign_ ? -192 : -128, foreign_ ? 100 : 164, 10, 0);
    answerX_.Set(283, 283, 10, 0);
    answerY_.Set(480, 294, 10, 0);
}

bool TSaveSlotLoop::SlideQuestionIn() {
    answerY_.Step();
    questionY_.Step();
    return questionY_.StepIndex() >= questionY_.Steps();
}

bool TSaveSlotLoop::AnswerQuestion() {
    auto pressed = [this](std::uint32_t mask) { return input_ && input_->IsPressed(mask); };
    wobble_.Step();
    const int before = choice_;
    if (pressed(TInput::kUp) || pressed(TInput::kDown)) {
        choice_ = choice_ == 0 ? 1 : 0;
    } else if (pressed(TInput::kA)) {
        PlayPageSe(choice_ == 0 ? menu::kSeDecide : menu::kSeCancel);
        return true;
    } else if (pressed(TInput::kB)) {
        PlayPageSe(menu::kSeCancel);
        choice_ = 1;
        return true;
    }
    if (choice_ != before) PlayPageSe(menu::kSeListCursor);
    return false;
}

bool TSaveSlotLoop::SlideQuestionOut() {
    answerY_.StepBack();
    questionY_.StepBack();
    return questionY_.StepIndex() == 0;
}

void TSaveSlotLoop::DrawQuestion() {
    TSprite8::SetBlendMode(1);
    questionCover_.DrawRect(0, 0, 640, 480, false);
    question_.DrawAt(Pos(questionX_), Pos(questionY_), false);
    answerPicture_.DrawAt(Pos(answerX_), Pos(answerY_), false);
    cursorPicture_.DrawAt(Pos(answerX_) + 12 + wobble_.Value(), Pos(answerY_) + 16 + 16 * choice_, false);
}
