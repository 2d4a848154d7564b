/*
 * Runs the script's text window as a small state machine: state_ points at one handler, and Update
 * calls it once per tick. Command sets up the lines and the first handler, then returns kStopped
 * so the script waits. The handlers pass through typing or choosing, and sliding, to Idle, and
 * call Resume when the script may go on (after a cancel, SetEnded instead). Draw only reads the
 * positions, blink and chosen index that the handlers leave.
 */
#include "MainCode/Script/TMessageWindow.h"

#include <algorithm>
#include <cstdlib>

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TInput.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

const char* const kFaceName = "ＭＳ ゴシック";
// The mark that makes a line wait for the confirm button when it is the last text of the line.
const char* const kWaitMark = "／";
// Put before each choice, which indents every option by one full-width space.
const char* const kOptionIndent = "　";

// Pixels per byte of the message text, and per line.
constexpr int kCharWidth = 9;
constexpr int kLineHeight = 20;
constexpr int kPageLines = 3;
// The confirm mark changes after this many ticks.
constexpr int kBlinkTicks = 30;

// These are the Shift_JIS lead-byte ranges: such a byte and the byte after it make one character,
// which is typed in one piece.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

const std::string& Argument(const std::deque<std::string>& args, std::size_t i) {
    static const std::string empty;
    return i < args.size() ? args[i] : empty;
}

int Number(const std::deque<std::string>& args, std::size_t i) { return std::atoi(Argument(args, i).c_str()); }

// Null when there is no script manager; the choice and the cancel flag are then neither written
// nor read.
TScriptVariables* FirstStore() {
    TScriptManager* manager = TScriptManager::GetInstance();
    return manager ? &manager->GetFirstStore() : nullptr;
}

}  // namespace

TMessageWindow::TMessageWindow(TInput* input)
    : TScriptObject("Text"),
      input_(input),
      window_("sprite.ptx/window06", D3DPOOL_MANAGED, 0),
      plate_("sprite.ptx/window16", D3DPOOL_MANAGED, 0),
      messageText_("Message", 512, 64, 255, 255, 255, D3DPOOL_MANAGED, 0),
      nameText_("Name", 128, 16, 255, 255, 255, D3DPOOL_MANAGED, 0),
      markA_("sprite.ptx/button00_a", D3DPOOL_MANAGED, 0),
      markB_("sprite.ptx/button00_b", D3DPOOL_MANAGED, 0),
      cursor_("sprite.ptx/cursor02", D3DPOOL_MANAGED, 0),
      font_(9, 18, kFaceName, 400, 2, 0, 0, 0),
      sounds_(EffectsCache(), GetTableFolder() + "subset/speak_se.tbl") {
    // Step 0 puts both parts at their hidden positions, so the window starts off screen until a
    // slide brings it in.
    windowY_.Set(kWindowHiddenY, kWindowShownY, kSlideSteps, 0);
    plateX_.Set(kPlateHiddenX, kPlateShownX, kSlideSteps, 0);
    cursorBob_.Set(-3, 3, 10, TFloatCycle::kEndless, true);
}

TMessageWindow::~TMessageWindow() = default;

int TMessageWindow::Command(int command, std::deque<std::string>& args, std::deque<int>&) {
    switch (command) {
        case 0:
            // Commands 0 and 1 wipe the previous page first, and the script waits until a handler
            // resumes it.
            Reset();
            SetMessage(Argument(args, 0));
            return kStopped;
        case 1:
            Reset();
            SetChoice(Argument(args, 0));
            return kStopped;
        case 2:
            Slide(Number(args, 0), Number(args, 1));
            return kStopped;
        case 3:
            ClearTexts(Number(args, 0));
            return kDone;
        case 4:
            SetName(Argument(args, 0));
            return kDone;
        default:
            return kDone;
    }
}

void TMessageWindow::Reset() {
    lines_.clear();
    line_ = column_ = blinkTicks_ = choice_ = 0;
    // delay_ is 1 so the first TypeStep types at once: the predecrement reaches 0 straight away.
    delay_ = 1;
    blinkOn_ = false;
    messageText_.Clear(false);
}

void TMessageWindow::SetMessage(const std::string& text) {
    std::size_t start = 0;
    // Splits at each '\n'. "a\nb" gives two lines, a trailing break adds an empty last line, and
    // an empty text gives one empty line.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines_.push_back(text.substr(start, end - start));
    lines_.push_back(text.substr(start));
    state_ = &TMessageWindow::TypeStep;
}

void TMessageWindow::TypeStep() {
    if (--delay_ > 0) return;
    delay_ = 1;
    if (lines_.empty()) {  // nothing to type: the script goes on
        state_ = &TMessageWindow::Idle;
        Resume();
        return;
    }
    std::string& current = lines_.front();
    // Takes one byte, or two when a lead byte has its trail byte in the line. An empty line types
    // nothing and only moves to the next line.
    std::size_t bytes = current.empty() ? 0 : 1;
    if (bytes && IsLeadByte(static_cast<unsigned char>(current[0])) && current.size() >= 2) bytes = 2;
    if (bytes) {
        messageText_.DrawText(column_ * kCharWidth, line_ * kLineHeight, current.substr(0, bytes), font_, true);
        current.erase(0, bytes);
        column_ += static_cast<int>(bytes);
    }
    // When what is left is exactly the wait mark, the mark is dropped without being typed and the
    // window waits for confirm. A full page is then cleared only after the press.
    if (current == kWaitMark) {
        lines_.pop_front();
        ++line_;
        column_ = 0;
        state_ = &TMessageWindow::WaitConfirm;
    } else if (current.empty()) {
        lines_.pop_front();
        ++line_;
        column_ = 0;
        if (lines_.empty()) {
            state_ = &TMessageWindow::Idle;
            Resume();
        } else if (line_ == kPageLines) {
            line_ = 0;
            messageText_.Clear(false);
        }
    }
}

void TMessageWindow::WaitConfirm() {
    // The mark flips every 31 ticks, since the count must pass 30 before it resets.
    if (++blinkTicks_ > kBlinkTicks) {
        blinkTicks_ = 0;
        blinkOn_ = !blinkOn_;
    }
    if (Pressed(TInput::kA)) {
        // If lines are left, typing goes on (a full page is cleared first) and the script stays
        // stopped; if none are left, the script resumes.
        if (!lines_.empty()) {
            if (line_ == kPageLines) {
                line_ = 0;
                messageText_.Clear(false);
            }
            state_ = &TMessageWindow::TypeStep;
        } else {
            state_ = &TMessageWindow::Idle;
            Resume();
        }
        Play(kConfirmSound);
    } else if (Pressed(TInput::kB)) {
        Cancel();
    }
}

void TMessageWindow::SetChoice(const std::string& text) {
    std::string rest = text;
    // After Reset lines_ is empty, so at most three breaks split. "a\nb\nc\nd\ne" gives four
    // options, the last being "d\ne", and a trailing break adds no empty option.
    for (std::size_t end; lines_.size() < 3 && (end = rest.find('\n')) != std::string::npos;) {
        lines_.push_back(kOptionIndent + rest.substr(0, end));
        rest.erase(0, end + 1);
    }
    // Whatever follows the third break is one option, breaks and all.
    if (!rest.empty()) lines_.push_back(kOptionIndent + rest);
    state_ = &TMessageWindow::DrawChoices;
}

void TMessageWindow::DrawChoices() {
    // Every option is drawn once, 20 pixels apart; Choose takes over from the next tick.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        messageText_.DrawText(0, kLineHeight * static_cast<int>(i), lines_[i], font_, true);
    messageText_.Upload();
    state_ = &TMessageWindow::Choose;
}

void TMessageWindow::Choose() {
    cursorBob_.Step();
    const int before = choice_;
    // The highest index stays at least 0 even when there are no options.
    const int last = std::max(static_cast<int>(lines_.size()) - 1, 0);
    if (Pressed(TInput::kUp)) {
        choice_ = std::max(choice_ - 1, 0);
    } else if (Pressed(TInput::kDown)) {
        choice_ = std::min(choice_ + 1, last);
    } else if (Pressed(TInput::kA)) {
        if (TScriptVariables* store = FirstStore()) store->SetInt("$_", choice_);
        messageText_.Clear(false);
        state_ = &TMessageWindow::Idle;
        Resume();
        Play(kConfirmSound);
    } else if (Pressed(TInput::kB)) {
        Cancel();
    }
    // The cursor sound plays only when the index really moved, so pressing Up on the first option
    // is silent.
    if (choice_ != before) Play(kCursorSound);
}

void TMessageWindow::Cancel() {
    TScriptVariables* store = FirstStore();
    if (store && store->GetInt("$_CancelScript", 0) != 0) return;
    cancelled_ = true;
    // Both parts slide out, and cancelled_ makes SlideStep end the script instead of resuming it.
    Slide(1, 2);
    Play(kCancelSound);
}

void TMessageWindow::Slide(int direction, int target) {
    if (direction == 0 || direction == 1) {
        const bool in = direction == 0;
        const bool window = target == 0 || target == 2;
        const bool plate = target == 1 || target == 2;
        // A part that is not a target gets its current value as both ends, so it stands still. The
        // step count stays kSlideSteps from the constructor.
        const int windowFrom = window ? (in ? kWindowHiddenY : kWindowShownY) : windowY_.Value();
        const int windowTo = window ? (in ? kWindowShownY : kWindowHiddenY) : windowY_.Value();
        const int plateFrom = plate ? (in ? kPlateHiddenX : kPlateShownX) : plateX_.Value();
        const int plateTo = plate ? (in ? kPlateShownX : kPlateHiddenX) : plateX_.Value();
        // Example: the window sliding in goes from 500 to 344 over 10 steps; step 1 is 500 + (-156
        // × 1) / 10 = 485, because the division truncates toward zero.
        windowY_.Set(windowFrom, windowTo, windowY_.Steps(), 0);
        plateX_.Set(plateFrom, plateTo, plateX_.Steps(), 0);
    }
    // A direction other than 0 or 1 leaves both lerps as they are but still waits in SlideStep.
    state_ = &TMessageWindow::SlideStep;
}

void TMessageWindow::SlideStep() {
    plateX_.Step();
    // Only the window's lerp decides the end; both parts share the step count, so the plate
    // finishes with it. Step returns false on the tick after the last step, the 11th tick of a
    // 10-step slide.
    if (windowY_.Step()) return;
    state_ = &TMessageWindow::Idle;
    if (cancelled_)
        SetEnded(true);
    else
        Resume();
}

void TMessageWindow::ClearTexts(int which) {
    if (which == 0 || which == 2) messageText_.Clear(true);
    if (which == 1 || which == 2) nameText_.Clear(true);
}

void TMessageWindow::SetName(const std::string& name) {
    nameText_.Clear(false);
    TFont8 font(0, 16, kFaceName, 400, 2, 0, 0, 0);
    // Centred on the 128-pixel plate at 8 pixels per byte.
    const auto length = static_cast<int>(name.size());
    // Example: a 6-byte name starts at (8 - 3) × 8 = 40, which leaves 40 pixels on each side of
    // its 48.
    nameText_.DrawText((8 - length / 2) * 8, 0, name, font, true);
}

void TMessageWindow::Draw() {
    TSprite8::SetBlendMode(1);
    window_.DrawAt(64, static_cast<float>(windowY_.Value()), false);
    plate_.DrawAt(static_cast<float>(plateX_.Value()), 326, false);
    // The mark is drawn only while waiting for confirm and the cursor only while choosing; the
    // cursor's y follows the chosen line.
    if (state_ == &TMessageWindow::WaitConfirm) (blinkOn_ ? markA_ : markB_).DrawAt(508, 422, false);
    if (state_ == &TMessageWindow::Choose)
        cursor_.DrawAt(104 + cursorBob_.Value(), static_cast<float>(380 + kLineHeight * choice_), false);
    // Added to the picture: the texts' black background leaves it as it was.
    TSprite8::SetBlendMode(3);
    // The message moves with the window, 34 pixels below its top, and the name moves with the
    // plate.
    messageText_.DrawAt(118, static_cast<float>(windowY_.Value() + 34), false);
    nameText_.DrawAt(static_cast<float>(plateX_.Value() + 16), 334, false);
}

// With no input, no button counts as pressed.
bool TMessageWindow::Pressed(std::uint32_t button) const { return input_ && input_->IsPressed(button); }

void TMessageWindow::Play(unsigned id) {
    if (TSoundCache* cache = sounds_.GetCache()) cache->Restart(id);
}

void TMessageWindow::Resume() { SetStopped(false); }
