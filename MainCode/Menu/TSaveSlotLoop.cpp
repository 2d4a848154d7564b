/*
 * Runs the shared save-slot list as a chain of steps held in step_. The list slides in, then the
 * select step moves the cursor, turns pages, and either loads a slot or writes one. Writing goes
 * through a question first when the slot's status asks for it, and the written row slides out and
 * back in around the write. B slides the list out and hands control to LeaveList. Each tick,
 * UpdateRepeat refreshes the held-direction repeat before running the step. Sounds, page texts,
 * loading, writing and leaving come from the derived screen through its overrides.
 */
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

// The title and page windows come in from the left and right edges over 10 steps. Row k drops from
// -320 + 64k to 80 + 64k, so row 0 goes from -320 to 80 and row 4 from -64 to 336.
TSaveSlotLoop::TSaveSlotLoop(TGameWnd* window, Settle rows, Settle questionDim)
    : TStepLoop(window),
      rowsSettle_(rows),
      questionDimSettle_(questionDim),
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
    // Each row's window is assigned from this one picture.
    TSprite8 rowWindow("sprite.ptx/window11", D3DPOOL_MANAGED, 0);
    for (int k = 0; k < kRows; ++k) {
        rowY_[k].Set(-320 + 64 * k, 80 + 64 * k, 10, 0);
        rowX_[k].Set(64, 64, 10, 0);
        // The last argument sets row 0 at the start of its fade (full alpha and brightness) and
        // the other rows at step 10 (0.5 alpha, 0.3 grey). The colours below are read from those
        // values.
        rowAlpha_[k].Set(1.0f, 0.5f, 10, k == 0 ? 0 : 10);
        rowBright_[k].Set(1.0f, 0.3f, 10, k == 0 ? 0 : 10);
        rowWindows_[k].Assign(rowWindow);
        rowTexts_[k] = std::make_unique<TText8>("SaveNo" + std::to_string(k), 512, 16, 255, 255, 255,
                                                D3DPOOL_MANAGED, 0);
        rowWindows_[k].SetColor(menu::WhiteAlpha(rowAlpha_[k].Value()), -1);
        rowTexts_[k]->SetColor(menu::Grey(rowBright_[k].Value()), -1);
    }
    // The question's parts start parked off screen with their dim at zero.
    HideQuestion();
}

void TSaveSlotLoop::HideQuestion() {
    wobble_.Set(-3, 3, 10, TIntCycle::kEndless, true);
    // 1000 lies outside the 640 x 480 screen on both axes.
    for (TLerpInt* v : {&questionX_, &questionY_, &answerX_, &answerY_}) v->Set(1000, 1000, 10, 0);
    questionDim_.Set(0.0f, 0.5f, 10, 0);
    questionCover_.SetColor(menu::WhiteAlpha(0.0f), -1);
}

TSaveSlotLoop::~TSaveSlotLoop() = default;

bool TSaveSlotLoop::IsSelecting() const {
    // The select and ask checks compare the current step's member pointer against the step
    // functions themselves.
    return step_ == static_cast<UpdateHandler>(&TSaveSlotLoop::StepSaveSelect) ||
           step_ == static_cast<UpdateHandler>(&TSaveSlotLoop::StepLoadSelect);
}

bool TSaveSlotLoop::IsAsking() const {
    return step_ == static_cast<UpdateHandler>(&TSaveSlotLoop::StepQuestionDimIn) ||
           step_ == static_cast<UpdateHandler>(&TSaveSlotLoop::StepQuestionIn) || IsAnswering() ||
           step_ == static_cast<UpdateHandler>(&TSaveSlotLoop::StepQuestionOut) ||
           step_ == static_cast<UpdateHandler>(&TSaveSlotLoop::StepQuestionDimOut);
}

bool TSaveSlotLoop::IsAnswering() const {
    return step_ == static_cast<UpdateHandler>(&TSaveSlotLoop::StepQuestion);
}

int TSaveSlotLoop::UpdateRepeat() {
    // The repeat word is refreshed before the step so that Direction sees this tick's word.
    repeat_.Update(input_);
    return CallStep();
}

bool TSaveSlotLoop::Pressed(std::uint32_t mask) const { return input_ && input_->IsPressed(mask); }
bool TSaveSlotLoop::Direction(std::uint32_t mask) const { return Pressed(mask) || repeat_.Has(mask); }

bool TSaveSlotLoop::RowsSettled(menu::Cascade c) const {
    // kOnArrival accepts any cascade state IsDone accepts, while kTickAfter waits for kResting, so
    // a kTickAfter screen moves on one tick later.
    return rowsSettle_ == Settle::kOnArrival ? menu::IsDone(c) : c == menu::Cascade::kResting;
}

bool TSaveSlotLoop::CascadeRowX() { return RowsSettled(menu::CascadeIn(rowX_.data(), kRows)); }

void TSaveSlotLoop::SetSelectStep() {
    if (SavesSlots()) {
        SetStep(&TSaveSlotLoop::StepSaveSelect);
    } else {
        SetStep(&TSaveSlotLoop::StepLoadSelect);
    }
}

int TSaveSlotLoop::StepListSlideIn() {
    // The title and page windows step alongside the rows, but only the rows' cascade decides when
    // the select step begins.
    titleX_.Step();
    pageX_.Step();
    if (RowsSettled(menu::CascadeIn(rowY_.data(), kRows))) SetSelectStep();
    return kContinue;
}

// Only the first matching input acts, in the order up, down, left, right, then B. Rows and pages
// wrap: up on row 0 goes to row 4, and left on page 0 goes to page 19.
bool TSaveSlotLoop::Navigate() {
    if (Direction(TInput::kUp)) {
        row_ = row_ == 0 ? kRows - 1 : row_ - 1;
        PlayPageSe(menu::kSeListCursor);
    } else if (Direction(TInput::kDown)) {
        row_ = row_ == kRows - 1 ? 0 : row_ + 1;
        PlayPageSe(menu::kSeListCursor);
    } else if (Direction(TInput::kLeft)) {
        // The old page leaves to the right, the new one comes in from the left.
        page_ = page_ == 0 ? kPages - 1 : page_ - 1;
        PlayPageSe(menu::kSeListCursor);
        AimRows(64, 1152);
        pageInFrom_ = -512;
        SetStep(&TSaveSlotLoop::StepPageOut);
    } else if (Direction(TInput::kRight)) {
        page_ = page_ == kPages - 1 ? 0 : page_ + 1;
        PlayPageSe(menu::kSeListCursor);
        // The old page leaves to the left and the new one comes in from the right.
        AimRows(64, -512);
        pageInFrom_ = 1152;
        SetStep(&TSaveSlotLoop::StepPageOut);
    } else if (Pressed(TInput::kB)) {
        PlayPageSe(menu::kSeCancel);
        // The rows' x is held at 64 so that only their vertical slide moves on the way out.
        AimRows(64, 64);
        SetStep(&TSaveSlotLoop::StepListSlideOut);
    } else {
        return false;
    }
    return true;
}

int TSaveSlotLoop::StepSaveSelect() {
    // A counts only on a tick when Navigate did nothing. A status of 1 writes at once, sliding the
    // row out to the right, and any other status asks first.
    if (!Navigate() && Pressed(TInput::kA)) {
        PlayPageSe(menu::kSeDecide);
        if (status_[row_] == 1) {
            rowX_[row_].Set(64, 1152, 10, 0);
            SetStep(&TSaveSlotLoop::StepWriteOut);
        } else {
            SetStep(&TSaveSlotLoop::StepQuestionDimIn);
        }
    }
    // This runs even on a tick that has just changed the step, so the question is parked again
    // before a new question aims it.
    StepHighlightsAndHideQuestion();
    return kContinue;
}

int TSaveSlotLoop::StepLoadSelect() {
    if (!Navigate() && Pressed(TInput::kA)) {
        // Only status 0 loads; any other status plays the refusal sound and the cursor stays.
        if (status_[row_] != 0) {
            PlayPageSe(menu::kSeRefused);
        } else {
            LoadSlot();
            return kFinished;
        }
    }
    StepHighlightsAndHideQuestion();
    return kContinue;
}

int TSaveSlotLoop::StepPageOut() {
    if (!CascadeRowX()) return kContinue;
    // page_ changed in Navigate, so the new texts are written while the rows are off screen, and
    // then they come back from pageInFrom_.
    RefreshPage();
    AimRows(pageInFrom_, 64);
    SetStep(&TSaveSlotLoop::StepPageIn);
    return kContinue;
}

int TSaveSlotLoop::StepPageIn() {
    if (CascadeRowX()) SetSelectStep();
    return kContinue;
}

int TSaveSlotLoop::StepListSlideOut() {
    titleX_.StepBack();
    pageX_.StepBack();
    if (menu::IsDone(menu::CascadeOut(rowY_.data(), kRows))) LeaveList();
    return kContinue;
}

int TSaveSlotLoop::StepQuestionDimIn() {
    questionCover_.SetColor(menu::BlackAlpha(questionDim_.Value()), -1);
    const bool moved = questionDim_.Step();
    // With kOnArrival the dim is over on the tick its step index reaches the step count; otherwise
    // it waits for the tick on which Step reports no movement.
    const bool over = questionDimSettle_ == Settle::kOnArrival ? questionDim_.StepIndex() >= questionDim_.Steps()
                                                              : !moved;
    if (!over) return kContinue;
    AimQuestion();
    SetStep(&TSaveSlotLoop::StepQuestionIn);
    return kContinue;
}

int TSaveSlotLoop::StepQuestionIn() {
    if (SlideQuestionIn()) SetStep(&TSaveSlotLoop::StepQuestion);
    return kContinue;
}

int TSaveSlotLoop::StepQuestion() {
    if (AnswerQuestion()) SetStep(&TSaveSlotLoop::StepQuestionOut);
    return kContinue;
}

int TSaveSlotLoop::StepQuestionOut() {
    if (SlideQuestionOut()) SetStep(&TSaveSlotLoop::StepQuestionDimOut);
    return kContinue;
}

int TSaveSlotLoop::StepQuestionDimOut() {
    questionCover_.SetColor(menu::BlackAlpha(questionDim_.Value()), -1);
    if (questionDim_.StepBack()) return kContinue;
    // A choice of 1 (no) returns to the select step, and 0 (yes) slides the row out to be written.
    if (choice_ != 0) {
        SetStep(&TSaveSlotLoop::StepSaveSelect);
    } else {
        rowX_[row_].Set(64, 1152, 10, 0);
        SetStep(&TSaveSlotLoop::StepWriteOut);
    }
    return kContinue;
}

bool TSaveSlotLoop::SlideWrittenRow() {
    TLerpInt& x = rowX_[row_];
    x.Step();
    // With 10 steps this is true on the tenth call.
    return x.StepIndex() >= x.Steps();
}

int TSaveSlotLoop::StepWriteOut() {
    if (!SlideWrittenRow()) return kContinue;
    // The write happens only once the row is off screen to the right. The texts are then rebuilt,
    // and a failure message overwrites the row's new text.
    writeResult_ = WriteSlot();
    RefreshPage();
    if (writeResult_ != 0) ShowWriteFailure();
    // The row comes back in from the left edge to its resting x.
    rowX_[row_].Set(-512, 64, 10, 0);
    SetStep(&TSaveSlotLoop::StepWriteIn);
    return kContinue;
}

int TSaveSlotLoop::StepWriteIn() {
    if (!SlideWrittenRow()) return kContinue;
    // The row is set at rest, so later page turns start from x = 64. The sound reports the write:
    // start when it succeeded, refused when it failed.
    rowX_[row_].Set(64, 64, 10, 0);
    PlayPageSe(writeResult_ == 0 ? menu::kSeStart : menu::kSeRefused);
    SetStep(&TSaveSlotLoop::StepSaveSelect);
    return kContinue;
}

void TSaveSlotLoop::WriteSlotRows(bool showForeign, int chapter) {
    char line[32];
    // Page 0 shows as "PAGE :  1 / 20".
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
    // The last argument 0 starts each row at from.
    for (TLerpInt& x : rowX_) x.Set(from, to, 10, 0);
}

void TSaveSlotLoop::DrawSlotRows() {
    // Windows are drawn in whatever blend mode the caller set, then the texts in mode 3, 28 px
    // right of and 22 px below their windows.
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
    // The message replaces the row's text until the next refresh of the page.
    std::snprintf(line, sizeof line, "%2d：セーブデータの書き込みに失敗しました。", Slot());
    rowTexts_[row_]->Clear(false);
    rowTexts_[row_]->DrawText(0, 0, line, Font(), true);
}

void TSaveSlotLoop::AimQuestion() {
    choice_ = 0;
    // A probe answer of -1 does not count as another chapter; only a real chapter different from
    // the current one picks the other picture.
    const int chapter = ProbeSaveChapter(Slot());
    foreign_ = chapter != -1 && chapter != static_cast<int>(GetChapterNumber());
    question_.Assign(foreign_ ? questionOther_ : questionSame_);
    questionX_.Set(64, 64, 10, 0);
    // The other chapter's picture starts and ends 64 px higher. Both travel 292 px, and the
    // answers rise from the bottom edge to 294.
    questionY_.Set(foreign_ ? -192 : -128, foreign_ ? 100 : 164, 10, 0);
    answerX_.Set(283, 283, 10, 0);
    answerY_.Set(480, 294, 10, 0);
}

bool TSaveSlotLoop::SlideQuestionIn() {
    answerY_.Step();
    questionY_.Step();
    // The answers step with the question over the same number of steps, so the question alone
    // decides the end.
    return questionY_.StepIndex() >= questionY_.Steps();
}

bool TSaveSlotLoop::AnswerQuestion() {
    // Only fresh presses count here; the repeat word is not read, so a held direction does not
    // keep swapping the answer.
    auto pressed = [this](std::uint32_t mask) { return input_ && input_->IsPressed(mask); };
    wobble_.Step();
    const int before = choice_;
    if (pressed(TInput::kUp) || pressed(TInput::kDown)) {
        choice_ = choice_ == 0 ? 1 : 0;
    } else if (pressed(TInput::kA)) {
        // A plays the decide sound for yes and the cancel sound for no.
        PlayPageSe(choice_ == 0 ? menu::kSeDecide : menu::kSeCancel);
        return true;
    } else if (pressed(TInput::kB)) {
        PlayPageSe(menu::kSeCancel);
        choice_ = 1;
        return true;
    }
    // Any swap changes the choice, so every up or down plays the cursor sound.
    if (choice_ != before) PlayPageSe(menu::kSeListCursor);
    return false;
}

bool TSaveSlotLoop::SlideQuestionOut() {
    answerY_.StepBack();
    questionY_.StepBack();
    // The question is out once its step index has returned to 0.
    return questionY_.StepIndex() == 0;
}

void TSaveSlotLoop::DrawQuestion() {
    TSprite8::SetBlendMode(1);
    questionCover_.DrawRect(0, 0, 640, 480, false);
    question_.DrawAt(Pos(questionX_), Pos(questionY_), false);
    answerPicture_.DrawAt(Pos(answerX_), Pos(answerY_), false);
    // The cursor sways 3 px either way and sits 16 px lower for no than for yes.
    cursorPicture_.DrawAt(Pos(answerX_) + 12 + wobble_.Value(), Pos(answerY_) + 16 + 16 * choice_, false);
}
