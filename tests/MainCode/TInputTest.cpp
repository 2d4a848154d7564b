/*
 * Tests TInput: reading key and pad names, building bindings from input.ini over built-in
 * defaults, and polling each tick into a history of button words. Each TInput is built on
 * input.ini in a temporary folder, and FakeInput provides the keyboard, mouse, cursor and pads
 * along with counts of how often each is read. The first five polls are a warm-up that reads no
 * keyboard; after it, the tests check held and pressed buttons, the history, the Enter and mouse
 * edges, the stick thresholds taken from the pad's range, and which pad is chosen.
 */
#include "MainCode/TInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input_testing.h"
#include "platform/keys.h"
#include "platform/win32_input.h"
#include "support/TestSupport.h"

namespace {

class TInputTest : public ::testing::Test {
protected:
    // A file is written only when ini text is given, so the default empty string means there is no
    // file and the defaults apply; the history is 10 ticks unless set.
    std::unique_ptr<TInput> Make(const std::string& ini = std::string(), std::int32_t history = 10) {
        if (!ini.empty()) kvtest::WriteText(dir / "input.ini", ini);
        return std::make_unique<TInput>(dir / "input.ini", history, TInput::kDefaultKeys, TInput::kDefaultPadInputs);
    }
    static void PollTimes(TInput& input, int n) {
        for (int i = 0; i < n; ++i) input.Poll();
    }
    // Polls past the warm-up.
    static void WarmUp(TInput& input) { PollTimes(input, 5); }

    platform::FakeInput fake;
    kvtest::TempDir dir;
};

// 26 letters, 10 digits, 10 numpad digits and 27 other names make 73. Matching is exact, so a
// lowercase name, a leading space or an unlisted key gives -1.
TEST(TInputNames, The73KeyNames) {
    std::vector<std::pair<std::string, int>> names;
    for (char c = 'A'; c <= 'Z'; ++c) names.emplace_back(std::string(1, c), c);
    for (char c = '0'; c <= '9'; ++c) names.emplace_back(std::string(1, c), c);
    for (int i = 0; i <= 9; ++i) names.emplace_back("NUMPAD" + std::to_string(i), 96 + i);
    const std::vector<std::pair<std::string, int>> rest = {
        {"NUMPAD*", 106}, {"NUMPAD+", 107}, {"NUMPAD-", 109}, {"NUMPAD.", 110}, {"NUMPAD/", 111},
        {"BACKSPACE", 8}, {"ENTER", 13},    {"SHIFT", 16},    {"CTRL", 17},     {"ALT", 18},
        {"SPACE", 32},    {"LEFT", 37},     {"UP", 38},       {"RIGHT", 39},    {"DOWN", 40},
        {"-", 189},       {"^", 222},       {"\\", 220},      {"@", 192},       {"[", 219},
        {";", 187},       {":", 186},       {"]", 221},       {",", 188},       {".", 190},
        {"/", 191},       {"\x81\x5F", 226}};
    names.insert(names.end(), rest.begin(), rest.end());
    ASSERT_EQ(names.size(), 73u);
    for (const auto& [name, code] : names) EXPECT_EQ(TInput::KeyCodeFromName(name), code) << name;
    EXPECT_EQ(std::string("＼"), "\x81\x5F") << "the full-width backslash is Shift-JIS 815F";
    for (const char* unknown : {"enter", "a", "", "F1", "NUMPAD=", "ESC", " A", "NUMPAD10"})
        EXPECT_EQ(TInput::KeyCodeFromName(unknown), -1) << unknown;
}

// The number from index 10 on, n from 1 to 36, gives 10000 + n - 1. For example "~~~~~~~~~~36"
// gives 10035 whatever the first ten characters are, and " 7x" gives 10006. A missing number, 0,
// 37, a minus sign or a letter gives -1.
TEST(TInputNames, PadValuesAreReadFromTheEleventhCharacter) {
    struct Case {
        const char* value;
        std::int32_t code;
    };
    const Case cases[] = {
        {"PAD_INPUT_1", 10000}, {"PAD_INPUT_4", 10003}, {"abcdefghij5", 10004}, {"~~~~~~~~~~36", 10035},
        {"0123456789 7x", 10006}, {"PAD_INPUT_37", -1},  {"PAD_INPUT_0", -1},   {"PAD_INPUT_", -1},
        {"PAD_INPUT", -1},      {"1234567890", -1},     {"", -1},              {"PAD_INPUT_-3", -1},
        {"PAD_INPUT_x", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(TInput::PadCodeFromName(c.value), c.code) << c.value;
}

// Indices 0 to 15 are the keyboard bindings and 16 on are the pad ones. The rows show PAD_INPUT_5
// binding to pad button 1 (bit 0) and PAD_INPUT_1 binding to the stick's up test, while any value
// that cannot be read keeps that slot's default.
TEST_F(TInputTest, BindingsComeFromTheFileWithDefaultsForTheRest) {
    const auto input = Make(
        "[Keyboard]\r\nB=ENTER\r\nC=enter\r\nD=SPACE\r\nUP=W\r\n"
        "[GamePad]\r\nA=abcdefghij5\r\nB=0123456789\r\nC=PAD_INPUT_37\r\nD=PAD_INPUT_0\r\nE=PAD_INPUT_1\r\n");
    EXPECT_EQ(input->GetBinding(5).parameter, VK_RETURN) << "B on Enter";
    EXPECT_EQ(input->GetBinding(6).parameter, 'C') << "an unknown name keeps the default";
    EXPECT_EQ(input->GetBinding(7).parameter, VK_SPACE);
    EXPECT_EQ(input->GetBinding(0).parameter, 'W');
    EXPECT_EQ(input->GetBinding(1).parameter, VK_DOWN) << "absent key";
    EXPECT_EQ(input->GetBinding(16 + 4).parameter, 1) << "A on pad button 1";
    EXPECT_EQ(input->GetBinding(16 + 5).parameter, 1 << 1) << "ten characters or fewer: default button 2";
    EXPECT_EQ(input->GetBinding(16 + 6).parameter, 1 << 2) << "37: default button 3";
    EXPECT_EQ(input->GetBinding(16 + 7).parameter, 1 << 3) << "0: default button 4";
    EXPECT_EQ(input->GetBinding(16 + 8).test, &TInput::StickUp) << "E on the stick";

    // Enter now acts as B, and X no longer does.
    WarmUp(*input);
    // After the warm-up, a newly bound key counts for its button, and the key it replaced no
    // longer does.
    fake.SetKey(VK_RETURN, true);
    input->Poll();
    EXPECT_TRUE(input->IsPressed(TInput::kB));
    fake.SetKey(VK_RETURN, false);
    fake.SetKey('X', true);
    input->Poll();
    EXPECT_FALSE(input->IsHeld(TInput::kB));
}

TEST_F(TInputTest, MissingFileGivesTheBuiltInDefaults) {
    const auto input = Make();
    // Defaults for pad slots 4 to 15: note that slots 9, 10 and 11 take bits 6, 7 and 5, out of
    // order. Slots 0 to 3 use the stick tests with parameter 0.
    const std::int32_t pads[16] = {0, 0, 0, 0, 1 << 0, 1 << 1, 1 << 2, 1 << 3, 1 << 4, 1 << 6, 1 << 7, 1 << 5,
                                   1 << 8, 1 << 9, 1 << 10, 1 << 11};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(input->GetBinding(i).test, &TInput::KeyDown) << i;
        EXPECT_EQ(input->GetBinding(i).parameter, TInput::kDefaultKeys[i]) << i;
        EXPECT_EQ(input->GetBinding(16 + i).parameter, pads[i]) << i;
    }
    EXPECT_EQ(input->GetBinding(16 + 0).test, &TInput::StickUp);
    EXPECT_EQ(input->GetBinding(16 + 3).test, &TInput::StickRight);
    EXPECT_EQ(input->GetBinding(16 + 9).test, &TInput::ButtonDown);
}

TEST_F(TInputTest, WindowsStylePathInTheWorkingFolder) {
    kvtest::WriteText(dir / "input.ini", "[Keyboard]\nA=SPACE\n");
    kvtest::WorkingFolder in(dir.Path());
    // A Windows-style relative path is resolved against the working folder.
    TInput input(".\\input.ini", 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs);
    EXPECT_EQ(input.GetBinding(4).parameter, VK_SPACE);
}

// A key already down at start stays unseen through the five warm-up polls. The sixth poll makes it
// held and pressed, and the seventh only held.
TEST_F(TInputTest, KeysHeldAtStartAreNotSeenDuringTheWarmUp) {
    fake.SetKey('Z', true);
    const auto input = Make();
    for (int tick = 1; tick <= 5; ++tick) {
        input->Poll();
        EXPECT_FALSE(input->IsHeld(TInput::kA)) << "tick " << tick;
    }
    EXPECT_EQ(fake.keyboardReads, 0) << "the warm-up reads no keyboard";
    input->Poll();
    EXPECT_TRUE(input->IsHeld(TInput::kA));
    EXPECT_TRUE(input->IsPressed(TInput::kA)) << "pressed on the sixth tick";
    input->Poll();
    EXPECT_TRUE(input->IsHeld(TInput::kA));
    EXPECT_FALSE(input->IsPressed(TInput::kA));
}

// Held means down in every tick of the history: nine ticks are not enough for a history of 10. The
// frames argument changes nothing up to the history length and gives 0 above it. Clear with the
// top bit empties both the current word and the history.
TEST_F(TInputTest, HeldButtonsNeedTheWholeHistory) {
    const auto input = Make();
    WarmUp(*input);
    fake.SetKey('Z', true);
    PollTimes(*input, 9);
    EXPECT_EQ(input->GetHeldButtons(10) & TInput::kA, 0u);
    input->Poll();
    EXPECT_EQ(input->GetHeldButtons(10), TInput::kA);
    EXPECT_EQ(input->GetHeldButtons(3), TInput::kA) << "the whole history, whatever frames is";
    EXPECT_EQ(input->GetHeldButtons(11), 0u);
    input->Clear(0x80000000u);
    EXPECT_EQ(input->GetButtons(0), 0u);
    EXPECT_EQ(input->GetHeldButtons(10), 0u);
}

// Index 0 is the newest tick; each poll moves older words one step further, and indices past the
// history read 0.
TEST_F(TInputTest, HistoryShiftsOneTickAtATime) {
    const auto input = Make(std::string(), 3);
    WarmUp(*input);
    fake.SetKey(VK_UP, true);
    input->Poll();
    fake.SetKey(VK_UP, false);
    fake.SetKey(VK_LEFT, true);
    input->Poll();
    EXPECT_EQ(input->GetButtons(0), TInput::kLeft);
    EXPECT_EQ(input->GetButtons(1), TInput::kUp);
    EXPECT_EQ(input->GetButtons(2), 0u);
    fake.SetKey(VK_LEFT, false);
    input->Poll();
    EXPECT_EQ(input->GetButtons(2), TInput::kUp);
    EXPECT_EQ(input->GetButtons(3), 0u) << "beyond the history";
}

// Enter held through the warm-up counts as pressed on the first poll after it. With now and before
// both 1 it is no longer pressed, and a release followed by a press counts again.
TEST_F(TInputTest, EnterEdge) {
    const auto input = Make();
    fake.SetKey(VK_RETURN, true);
    WarmUp(*input);
    EXPECT_FALSE(input->IsEnterPressed());
    input->Poll();
    EXPECT_TRUE(input->IsEnterPressed());
    input->Poll();
    EXPECT_EQ(input->GetEnterNow(), 1);
    EXPECT_EQ(input->GetEnterBefore(), 1);
    EXPECT_FALSE(input->IsEnterPressed());
    fake.SetKey(VK_RETURN, false);
    input->Poll();
    fake.SetKey(VK_RETURN, true);
    input->Poll();
    EXPECT_TRUE(input->IsEnterPressed());
}

// Unlike the keyboard, the cursor is read even on the first warm-up poll. A mouse button reads 1
// only on the tick it goes down, and Clear(1) zeroes the cursor and the buttons.
TEST_F(TInputTest, MouseButtonsCountOnlyFreshPresses) {
    const auto input = Make();
    fake.SetCursor(120, 45);
    input->Poll();
    EXPECT_EQ(input->GetMouseX(), 120) << "the warm-up reads the cursor";
    EXPECT_EQ(input->GetMouseY(), 45);
    PollTimes(*input, 4);
    fake.SetKey(VK_LBUTTON, true);
    input->Poll();
    EXPECT_EQ(input->GetLeftButton(), 1);
    EXPECT_EQ(input->GetRightButton(), 0);
    input->Poll();
    EXPECT_EQ(input->GetLeftButton(), 0) << "still down, but not pressed again";
    fake.SetKey(VK_RBUTTON, true);
    fake.SetCursor(7, 8);
    input->Poll();
    EXPECT_EQ(input->GetRightButton(), 1);
    input->Clear(1);
    EXPECT_EQ(input->GetMouseX(), 0);
    EXPECT_EQ(input->GetMouseY(), 0);
    EXPECT_EQ(input->GetRightButton(), 0);
}

// After the warm-up, one poll reads the keyboard once, asynchronous keys twice, the cursor once
// and the pad once.
TEST_F(TInputTest, OneTickReadsEachDeviceOnce) {
    fake.pads.push_back({});
    const auto input = Make();
    WarmUp(*input);
    fake.keyboardReads = fake.asyncReads = fake.cursorReads = fake.padReads = 0;
    input->Poll();
    EXPECT_EQ(fake.keyboardReads, 1);
    EXPECT_EQ(fake.asyncReads, 2);
    EXPECT_EQ(fake.cursorReads, 1);
    EXPECT_EQ(fake.padReads, 1);
}

TEST_F(TInputTest, PadStickAndButtonsAddToTheKeys) {
    platform::FakePad pad;
    fake.pads.push_back(pad);
    const auto input = Make();
    EXPECT_EQ(input->GetPadId(), 0);
    const std::uint16_t* t = input->GetThresholds();
    // With no range set, the fake pad's thresholds are a third and two thirds of 0 to 65535: 65535
    // / 3 = 21845 and twice that is 43690.
    EXPECT_EQ(t[0], 21845);
    EXPECT_EQ(t[1], 43690);
    EXPECT_EQ(t[2], 21845);
    EXPECT_EQ(t[3], 43690);
    WarmUp(*input);

    struct Case {
        DWORD x, y, buttons;
        std::uint32_t word;
    };
    // A direction counts only strictly past a threshold, so 21844 is left but 21845 is not. Pad
    // button bits 5, 6 and 11 map to H, F and L, and bit 12 maps to nothing.
    const Case cases[] = {
        {32768, 32768, 0, 0},
        {21845, 43690, 0, 0},  // on the thresholds: not past them
        {21844, 32768, 0, TInput::kLeft},
        {43691, 32768, 0, TInput::kRight},
        {32768, 0, 0, TInput::kUp},
        {32768, 65535, 0, TInput::kDown},
        {0, 0, 0, TInput::kUp | TInput::kLeft},
        {32768, 32768, 1u << 0, TInput::kA},
        {32768, 32768, 1u << 5, TInput::kH},
        {32768, 32768, 1u << 6, TInput::kF},
        {32768, 32768, 1u << 11, TInput::kL},
        {32768, 32768, 1u << 12, 0},
    };
    for (const auto& c : cases) {
        fake.pads[0].x = c.x;
        fake.pads[0].y = c.y;
        fake.pads[0].buttonMask = c.buttons;
        input->Poll();
        EXPECT_EQ(input->GetButtons(0), c.word) << c.x << "," << c.y << " buttons " << c.buttons;
    }
    fake.pads[0].buttonMask = 1u << 0;
    fake.SetKey('X', true);
    input->Poll();
    // The pad's word and the keyboard's word are ORed, and an unplugged pad adds nothing.
    EXPECT_EQ(input->GetButtons(0), TInput::kA | TInput::kB);
    fake.pads[0].attached = false;  // unplugged: the keys alone
    input->Poll();
    EXPECT_EQ(input->GetButtons(0), TInput::kB);
}

TEST_F(TInputTest, PadCalibrationFollowsItsRange) {
    platform::FakePad pad;
    pad.xMin = 300;
    pad.xMax = 900;
    pad.yMin = 0;
    pad.yMax = 255;
    fake.pads.push_back(pad);
    const auto input = Make("[GamePad]\nA=PAD_INPUT_5\n");
    const std::uint16_t* t = input->GetThresholds();
    // The thresholds follow the pad's own range: a span of 600 from 300 gives thirds at 500 and
    // 700, and 0 to 255 gives 85 and 170.
    EXPECT_EQ(t[0], 500);
    EXPECT_EQ(t[1], 700);
    EXPECT_EQ(t[2], 85);
    EXPECT_EQ(t[3], 170);
}

TEST_F(TInputTest, WithoutAPadOnlyTheKeyboardCounts) {
    const auto input = Make();
    // Without a pad the id is -1 and the thresholds fall back to 10000 and 50000.
    EXPECT_EQ(input->GetPadId(), -1);
    const std::uint16_t* t = input->GetThresholds();
    EXPECT_EQ(t[0], 10000);
    EXPECT_EQ(t[1], 50000);
    EXPECT_EQ(t[2], 10000);
    EXPECT_EQ(t[3], 50000);
    WarmUp(*input);
    fake.SetKey('C', true);
    input->Poll();
    EXPECT_EQ(input->GetButtons(0), TInput::kC);
}

TEST(TInputFindPad, ChoosesByAxesAndButtons) {
    struct PadSpec {
        UINT axes, buttons;
        bool attached = true;
    };
    struct Case {
        const char* what;
        std::vector<PadSpec> pads;
        std::int32_t id;
    };
    // A two-axis pad with 16 buttons is preferred, then one with 8, then the two-axis pad with the
    // most buttons, the first on a tie. With no two-axis pad, pad 0 is chosen, and unplugged pads
    // are skipped.
    const Case cases[] = {
        {"none", {}, -1},
        {"two axes and 16 buttons first", {{4, 16}, {2, 8}, {2, 16}}, 2},
        {"then two axes and 8 buttons", {{2, 6}, {2, 8}, {2, 12}}, 1},
        {"then the most buttons", {{2, 4}, {2, 6}, {2, 6}}, 1},
        {"no pad with two axes", {{4, 16}, {6, 20}}, 0},
        {"an unplugged pad has nothing", {{2, 16, false}, {2, 16}}, 1},
    };
    for (const auto& c : cases) {
        platform::FakeInput fake;
        for (const auto& p : c.pads) {
            platform::FakePad pad;
            pad.axes = p.axes;
            pad.buttons = p.buttons;
            pad.attached = p.attached;
            fake.pads.push_back(pad);
        }
        EXPECT_EQ(TInput::FindPad(), c.id) << c.what;
    }
}

}  // namespace
