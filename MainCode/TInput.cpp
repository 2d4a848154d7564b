/*
 * Turns the keyboard, one joystick and the mouse into 16 logical buttons, kept as bit masks in a
 * history whose entry 0 is the newest. Load builds 32 bindings, 16 for the keyboard and then 16
 * for the pad; each is a pointer to a test member plus its parameter, read from the ini's Keyboard
 * and GamePad sections with the constructor's defaults as fallback. poll_ starts as WarmUpPoll,
 * which records empty frames, and switches to SteadyPoll when warmUpPolls_ runs out. SteadyPoll
 * ORs each binding that tests true into its button's bit of the newest entry, so a key and a pad
 * input bound to one button set the same bit.
 */
#include "MainCode/TInput.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/keys.h"
#include "platform/win32_input.h"
#include "platform/win32_joystick.h"
#include "pro_common/code/TUtility/TIni.h"

// The ini key for each logical button; the index is the button's bit in a history entry, from 0
// for UP to 15 for L.
const char* const TInput::kButtonNames[kButtonCount] = {"UP", "DOWN", "LEFT", "RIGHT", "A", "B", "C", "D",
                                                        "E",  "F",    "G",    "H",     "I", "J", "K", "L"};

// Letter keys use their ASCII codes, which are also their virtual-key codes.
const std::int32_t TInput::kDefaultKeys[kButtonCount] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, 'Z', 'X', 'C', 'V',
                                                         'B',   'A',     'S',     'Q',      'W', 'E', 'R', 'T'};

// An offset k from kPadButton1 is bit k of the joystick's button mask, so E to H take offsets 4,
// 6, 7 and 5 in that order.
const std::int32_t TInput::kDefaultPadInputs[kButtonCount] = {
    kStickUp,          kStickDown,        kStickLeft,        kStickRight,       kPadButton1,       kPadButton1 + 1,
    kPadButton1 + 2,   kPadButton1 + 3,   kPadButton1 + 4,   kPadButton1 + 6,   kPadButton1 + 7,   kPadButton1 + 5,
    kPadButton1 + 8,   kPadButton1 + 9,   kPadButton1 + 10,  kPadButton1 + 11};

namespace {

// The joystick ids 0 to 15 that FindPad scans.
constexpr int kPadIds = 16;

const std::map<std::string, std::int32_t>& KeyNames() {
    // Built on the first call and kept; letters and digits map to their own character codes.
    static const std::map<std::string, std::int32_t> names = [] {
        std::map<std::string, std::int32_t> m;
        for (char c = 'A'; c <= 'Z'; ++c) m[std::string(1, c)] = c;
        for (char c = '0'; c <= '9'; ++c) m[std::string(1, c)] = c;
        for (int i = 0; i <= 9; ++i) m["NUMPAD" + std::to_string(i)] = VK_NUMPAD0 + i;
        m["NUMPAD*"] = VK_MULTIPLY;
        m["NUMPAD+"] = VK_ADD;
        m["NUMPAD-"] = VK_SUBTRACT;
        m["NUMPAD."] = VK_DECIMAL;
        m["NUMPAD/"] = VK_DIVIDE;
        m["BACKSPACE"] = VK_BACK;
        m["ENTER"] = VK_RETURN;
        m["SHIFT"] = VK_SHIFT;
        m["CTRL"] = VK_CONTROL;
        m["ALT"] = VK_MENU;
        m["SPACE"] = VK_SPACE;
        m["LEFT"] = VK_LEFT;
        m["UP"] = VK_UP;
        m["RIGHT"] = VK_RIGHT;
        m["DOWN"] = VK_DOWN;
        // The punctuation keys of the Japanese keyboard.
        m["-"] = VK_OEM_MINUS;
        m["^"] = VK_OEM_7;
        m["\\"] = VK_OEM_5;
        m["@"] = VK_OEM_3;
        m["["] = VK_OEM_4;
        m[";"] = VK_OEM_PLUS;
        m[":"] = VK_OEM_1;
        m["]"] = VK_OEM_6;
        m[","] = VK_OEM_COMMA;
        m["."] = VK_OEM_PERIOD;
        m["/"] = VK_OEM_2;
        m["＼"] = VK_OEM_102;
        return m;
    }();
    return names;
}

}  // namespace

std::int32_t TInput::KeyCodeFromName(const std::string& name) {
    const auto& names = KeyNames();
    const auto it = names.find(name);
    // -1 for a name not in the table, which makes SetBinding use the default.
    return it == names.end() ? -1 : it->second;
}

std::int32_t TInput::PadCodeFromName(const std::string& name) {
    // The first ten characters are skipped unchecked and atoi reads the rest: a tail of "12" gives
    // 9999 + 12 = 10011. A number outside 1 to 36, or a name of ten characters or fewer, gives -1.
    if (name.size() <= 10) return -1;
    const int n = std::atoi(name.c_str() + 10);
    return n >= 1 && n <= 36 ? 9999 + n : -1;
}

std::int32_t TInput::FindPad() {
    // With no joystick devices the result is -1.
    if (joyGetNumDevs() == 0) return -1;
    UINT axes[kPadIds] = {};
    UINT buttons[kPadIds] = {};
    for (int id = 0; id < kPadIds; ++id) {
        JOYCAPSA caps{};
        // An id whose caps cannot be read keeps 0 axes and 0 buttons and so is never chosen.
        if (joyGetDevCapsA(static_cast<std::uintptr_t>(id), &caps, sizeof caps) == JOYERR_NOERROR) {
            axes[id] = caps.wNumAxes;
            buttons[id] = caps.wNumButtons;
        }
    }
    // Prefers a two-axis pad with at least 16 buttons, then one with at least 8, taking the lowest
    // id in each pass. Otherwise it takes the two-axis pad with the most buttons, the lower id on
    // a tie, and id 0 when none has two axes.
    for (UINT least : {16u, 8u})
        for (int id = 0; id < kPadIds; ++id)
            if (axes[id] == 2 && buttons[id] >= least) return id;
    int best = -1;
    for (int id = 0; id < kPadIds; ++id)
        if (axes[id] == 2 && (best < 0 || buttons[id] > buttons[best])) best = id;
    return best < 0 ? 0 : best;
}

// history_ is made with at least one entry, even for a length of 0 or less, so entry 0 can always
// be written; the warm-up poll runs first.
TInput::TInput(const std::string& path, std::int32_t historyLength, const std::int32_t defaultKeys[kButtonCount],
               const std::int32_t defaultPadInputs[kButtonCount])
    : path_(path),
      poll_(&TInput::WarmUpPoll),
      padId_(FindPad()),
      thresholds_{10000, 50000, 10000, 50000},
      keyboard_{},
      historyLength_(historyLength),
      history_(historyLength > 0 ? static_cast<std::size_t>(historyLength) : 1, 0) {
    // Copies kButtonCount values from each default array, so the caller's arrays need not outlive
    // the input.
    std::memcpy(defaultKeys_, defaultKeys, sizeof defaultKeys_);
    std::memcpy(defaultPadInputs_, defaultPadInputs, sizeof defaultPadInputs_);
    Load();
}

TInput::~TInput() = default;

void TInput::Load() {
    JOYCAPSA caps{};
    // The thresholds sit at one and two thirds of each axis: an axis from 0 to 65535 gives 21845
    // and 43690.
    if (joyGetDevCapsA(static_cast<std::uintptr_t>(static_cast<UINT>(padId_)), &caps, sizeof caps) == JOYERR_NOERROR) {
        // The stick must leave the middle third of its range.
        thresholds_[0] = static_cast<std::uint16_t>((caps.wXmax + 2 * caps.wXmin) / 3);
        thresholds_[1] = static_cast<std::uint16_t>((caps.wXmin + 2 * caps.wXmax) / 3);
        thresholds_[2] = static_cast<std::uint16_t>((caps.wYmax + 2 * caps.wYmin) / 3);
        thresholds_[3] = static_cast<std::uint16_t>((caps.wYmin + 2 * caps.wYmax) / 3);
    } else {
        // Without caps the fixed values 10000 and 50000 are used.
        thresholds_[0] = 10000;
        thresholds_[1] = 50000;
        thresholds_[2] = 10000;
        thresholds_[3] = 50000;
    }
    // Bit 31 clears the history and bit 0 clears the mouse state.
    Clear(0x80000001u);

    TIni ini(path_, 4096, 4096, 1024);
    // Without a readable ini, every binding takes its default.
    if (!ini.Load()) {
        for (int i = 0; i < kButtonCount; ++i) {
            SetBinding(bindings_[i], defaultKeys_[i], defaultKeys_[i]);
            SetBinding(bindings_[kButtonCount + i], defaultPadInputs_[i], defaultPadInputs_[i]);
        }
        return;
    }
    for (int i = 0; i < kButtonCount; ++i) {
        std::string name;
        ini.GetString("Keyboard", kButtonNames[i], name);
        // Keyboard bindings fill slots 0 to 15 and pad bindings fill 16 to 31; SteadyPoll sets bit
        // i for either binding i or binding 16 + i.
        SetBinding(bindings_[i], KeyCodeFromName(name), defaultKeys_[i]);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        std::string name;
        ini.GetString("GamePad", kButtonNames[i], name);
        SetBinding(bindings_[kButtonCount + i], PadCodeFromName(name), defaultPadInputs_[i]);
    }
}

void TInput::SetBinding(TInputBinding& binding, std::int32_t code, std::int32_t fallback) {
    static bool (TInput::*const sticks[4])(std::int32_t) const = {&TInput::StickUp, &TInput::StickDown,
                                                                   &TInput::StickLeft, &TInput::StickRight};
    // code is tried first, then fallback. A value from 0 to 255 becomes a key for KeyDown, a stick
    // code becomes a stick test with parameter 0, and a pad button code becomes ButtonDown with
    // one bit, e.g. kPadButton1 + 3 gives mask 8.
    for (std::int32_t c : {code, fallback}) {
        if (c >= 0 && c <= 255) {
            binding = {&TInput::KeyDown, c};
            return;
        }
        if (c >= kStickUp && c <= kStickRight) {
            binding = {sticks[c - kStickUp], 0};
            return;
        }
        if (c >= kPadButton1 && c <= kPadButton32) {
            binding = {&TInput::ButtonDown, static_cast<std::int32_t>(1u << (c - kPadButton1))};
            return;
        }
    }
    // Neither code is valid (the game's fallbacks always are): a binding that is never down.
    binding = TInputBinding();
}

void TInput::Clear(std::uint32_t mask) {
    // Other bits of the mask are ignored.
    if (mask & 0x80000000u) std::fill(history_.begin(), history_.end(), 0u);
    if (mask & 1u) {
        mouseX_ = 0;
        mouseY_ = 0;
        leftButton_ = 0;
        rightButton_ = 0;
    }
}

std::uint16_t TInput::GetHeldButtons(std::int32_t frames) const {
    // Zero when frames exceeds the history length; otherwise the bits set in all historyLength_
    // entries, e.g. a button down for each of the last 10 polls of a 10-entry history.
    if (frames > historyLength_ || historyLength_ <= 0) return 0;
    std::uint32_t held = 0xFFFF;
    for (std::int32_t k = 0; k < historyLength_; ++k) held &= history_[k];
    return static_cast<std::uint16_t>(held);
}

void TInput::ShiftHistory() {
    // Each entry moves one older and the oldest drops off; entry 0 then keeps only its upper 16
    // bits, ready for this poll's buttons.
    for (std::int32_t k = historyLength_ - 2; k >= 0; --k) history_[k + 1] = history_[k];
    history_[0] &= ~0xFFFFu;
}

// Records the mouse position but no buttons, shifts in an empty frame and clears the Enter flags,
// so nothing held from before counts as pressed. It hands over to SteadyPoll once warmUpPolls_
// reaches 0.
void TInput::WarmUpPoll() {
    POINT pt;
    GetCursorPos(&pt);
    mouseX_ = pt.x;
    mouseY_ = pt.y;
    leftButton_ = 0;
    rightButton_ = 0;
    ShiftHistory();
    enterNow_ = 0;
    enterBefore_ = 0;
    if (--warmUpPolls_ <= 0) poll_ = &TInput::SteadyPoll;
}

void TInput::SteadyPoll() {
    GetKeyboardState(keyboard_);
    // enterBefore_ and enterNow_ hold Enter's last two states, so a new press shows as enterNow_ 1
    // with enterBefore_ 0.
    enterBefore_ = enterNow_;
    enterNow_ = (keyboard_[VK_RETURN] & 0x80) ? 1 : 0;
    POINT pt;
    GetCursorPos(&pt);
    mouseX_ = pt.x;
    mouseY_ = pt.y;
    // Masking with 0x8001 requires both bits: the button is down now and was pressed since the
    // last GetAsyncKeyState call.
    leftButton_ = (GetAsyncKeyState(VK_LBUTTON) & 0x8001) == 0x8001 ? 1 : 0;
    rightButton_ = (GetAsyncKeyState(VK_RBUTTON) & 0x8001) == 0x8001 ? 1 : 0;
    ShiftHistory();
    for (int i = 0; i < kButtonCount; ++i) {
        const TInputBinding& b = bindings_[i];
        if (b.test && (this->*b.test)(b.parameter)) history_[0] |= 1u << i;
    }
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    // If the pad cannot be read, pad bindings add nothing this poll and padX_, padY_ and
    // padButtons_ keep their last values; the keyboard bits above are already set.
    if (joyGetPosEx(static_cast<UINT>(padId_), &info) != JOYERR_NOERROR) return;
    padX_ = info.dwXpos;
    padY_ = info.dwYpos;
    padButtons_ = info.dwButtons;
    for (int i = 0; i < kButtonCount; ++i) {
        const TInputBinding& b = bindings_[kButtonCount + i];
        if (b.test && (this->*b.test)(b.parameter)) history_[0] |= 1u << i;
    }
}

// The key is masked to 0 to 255, and bit 0x80 of its byte means down.
bool TInput::KeyDown(std::int32_t key) const { return (keyboard_[key & 0xFF] & 0x80) != 0; }
// The stick tests compare the last pad position with Load's thresholds and ignore their parameter.
bool TInput::StickUp(std::int32_t) const { return padY_ < thresholds_[2]; }
bool TInput::StickDown(std::int32_t) const { return padY_ > thresholds_[3]; }
bool TInput::StickLeft(std::int32_t) const { return padX_ < thresholds_[0]; }
bool TInput::StickRight(std::int32_t) const { return padX_ > thresholds_[1]; }
bool TInput::ButtonDown(std::int32_t mask) const { return (padButtons_ & static_cast<std::uint32_t>(mask)) != 0; }
