// The keyboard and one game pad turned into 16 logical buttons, read once per tick. Each
// button is bound to one key and one pad input from "input.ini" (sections "Keyboard" and
// "GamePad"), with built-in defaults. Every tick shifts a short history of button words; a
// button is held when its bit is set in this tick's word, pressed when it is set now and was
// clear the tick before.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TInput;

struct TInputBinding {
    // Decides "down" for this binding; null until set.
    bool (TInput::*test)(std::int32_t parameter) const = nullptr;
    // The key's virtual-key code, the pad button's bit mask, 0 for a stick direction.
    std::int32_t parameter = -1;
};

class TInput {
public:
    static constexpr int kButtonCount = 16;

    // Bits of the button word. A confirms, B cancels.
    static constexpr std::uint32_t kUp = 1u << 0;
    static constexpr std::uint32_t kDown = 1u << 1;
    static constexpr std::uint32_t kLeft = 1u << 2;
    static constexpr std::uint32_t kRight = 1u << 3;
    static constexpr std::uint32_t kA = 1u << 4;
    static constexpr std::uint32_t kB = 1u << 5;
    static constexpr std::uint32_t kC = 1u << 6;
    static constexpr std::uint32_t kD = 1u << 7;
    static constexpr std::uint32_t kE = 1u << 8;
    static constexpr std::uint32_t kF = 1u << 9;
    static constexpr std::uint32_t kG = 1u << 10;
    static constexpr std::uint32_t kH = 1u << 11;
    static constexpr std::uint32_t kI = 1u << 12;
    static constexpr std::uint32_t kJ = 1u << 13;
    static constexpr std::uint32_t kK = 1u << 14;
    static constexpr std::uint32_t kL = 1u << 15;

    // Input codes: 0-255 a virtual-key code; the four stick directions; pad buttons 1-32.
    static constexpr std::int32_t kStickUp = 10000;
    static constexpr std::int32_t kStickDown = 10001;
    static constexpr std::int32_t kStickLeft = 10002;
    static constexpr std::int32_t kStickRight = 10003;
    static constexpr std::int32_t kPadButton1 = 10004;
    static constexpr std::int32_t kPadButton32 = 10035;

    // The ini key of each logical button, in bit order.
    static const char* const kButtonNames[kButtonCount];
    // The built-in bindings the start-up passes.
    static const std::int32_t kDefaultKeys[kButtonCount];
    static const std::int32_t kDefaultPadInputs[kButtonCount];

    TInput(const std::string& path, std::int32_t historyLength, const std::int32_t defaultKeys[kButtonCount],
           const std::int32_t defaultPadInputs[kButtonCount]);
    ~TInput();
    TInput(const TInput&) = delete;
    TInput& operator=(const TInput&) = delete;

    // Calibrates the pad and (re)reads the bindings; the defaults stand in for whatever the
    // file lacks. Does not restart the warm-up.
    void Load();
    // Once per tick. The first five polls only shift the history, so keys held while the game
    // starts are not seen as presses.
    void Poll() { (this->*poll_)(); }
    // Bit 31: every history entry 0. Bit 0: mouse position and buttons 0.
    void Clear(std::uint32_t mask);
    // The buttons set in every entry of the whole history; 0 when frames exceeds its length.
    std::uint16_t GetHeldButtons(std::int32_t frames) const;

    // The virtual-key code of a key name of "input.ini", or -1 for an unknown name.
    static std::int32_t KeyCodeFromName(const std::string& name);
    // The input code of a pad value of "input.ini" (a number from the eleventh character on,
    // 1-4 the stick, 5-36 the buttons), or -1.
    static std::int32_t PadCodeFromName(const std::string& name);
    // The joystick to use, or -1 when the system has none.
    static std::int32_t FindPad();

    // What the states read.
    std::uint32_t GetButtons(int age = 0) const { return age < historyLength_ ? history_[age] : 0; }
    // The party member holds buttons back for the rest of a tick by rewriting recent words.
    void SetButtons(int age, std::uint32_t word) {
        if (age >= 0 && age < historyLength_) history_[age] = word;
    }
    bool IsHeld(std::uint32_t mask) const { return (GetButtons(0) & mask) != 0; }
    bool IsPressed(std::uint32_t mask) const { return (GetButtons(0) & mask) && !(GetButtons(1) & mask); }
    bool IsEnterPressed() const { return enterNow_ == 1 && enterBefore_ == 0; }
    std::uint8_t GetEnterNow() const { return enterNow_; }
    std::uint8_t GetEnterBefore() const { return enterBefore_; }
    std::int32_t GetHistoryLength() const { return historyLength_; }
    std::int32_t GetMouseX() const { return mouseX_; }
    std::int32_t GetMouseY() const { return mouseY_; }
    std::int32_t GetLeftButton() const { return leftButton_; }
    std::int32_t GetRightButton() const { return rightButton_; }

    // Inspection.
    const TInputBinding& GetBinding(int index) const { return bindings_[index]; }
    std::int32_t GetPadId() const { return padId_; }
    const std::uint16_t* GetThresholds() const { return thresholds_; }
    const std::string& GetPath() const { return path_; }

    // The binding tests.
    bool KeyDown(std::int32_t key) const;
    bool StickUp(std::int32_t) const;
    bool StickDown(std::int32_t) const;
    bool StickLeft(std::int32_t) const;
    bool StickRight(std::int32_t) const;
    bool ButtonDown(std::int32_t mask) const;

private:
    void WarmUpPoll();
    void SteadyPoll();
    void ShiftHistory();
    void SetBinding(TInputBinding& binding, std::int32_t code, std::int32_t fallback);

    std::string path_;
    std::int32_t defaultKeys_[kButtonCount];
    std::int32_t defaultPadInputs_[kButtonCount];
    TInputBinding bindings_[2 * kButtonCount];
    void (TInput::*poll_)();
    std::int32_t padId_;
    std::uint16_t thresholds_[4];  // x low, x high, y low, y high
    std::uint8_t keyboard_[256];
    std::int32_t historyLength_;
    std::vector<std::uint32_t> history_;
    std::int32_t mouseX_ = 0;
    std::int32_t mouseY_ = 0;
    std::int32_t leftButton_ = 0;
    std::int32_t rightButton_ = 0;
    std::int32_t warmUpPolls_ = 5;
    std::uint8_t enterNow_ = 0;
    std::uint8_t enterBefore_ = 0;
    // The pad as this tick's poll read it.
    std::uint32_t padX_ = 32768;
    std::uint32_t padY_ = 32768;
    std::uint32_t padButtons_ = 0;
};
