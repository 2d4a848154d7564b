/*
 * Each test drives one message window frame by frame, through a fake keyboard and a sound mixer
 * advanced by hand. A tick sets the buttons, polls the input, runs the window's Update and reads
 * the first mixed sample, whose value shows which effect played. The fixture writes sprites, a
 * sound pack and its tables into a scratch folder, points the texture, table and sound folders
 * there, and restores them afterwards. Commands go straight to the window's Command. The window
 * holds the script manager stopped while it types, waits, chooses or slides, so tests watch
 * IsStopped to see when the script may go on.
 */
#include "MainCode/Script/TMessageWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "MainCode/Data/TGameTables.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/TInput.h"
#include "ScriptFixture.h"
#include "platform/input_testing.h"
#include "platform/sound_testing.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "support/TestDevice.h"
#include "tools/PseWriter.h"
#include "tools/PtxWriter.h"
#include "tools/TableWriter.h"

namespace {

TEST(LerpInt, MovesInWholeStepsAndStopsAtTheEnd) {
    TLerpInt lerp;
    // The value after step k is start + (end - start) * k / steps, truncated: k = 1 gives 500 +
    // (-156 * 1 / 10) = 500 - 15 = 485, and k = 2 gives 500 - 31 = 469.
    lerp.Set(500, 344, 10, 0);
    EXPECT_EQ(lerp.Value(), 500);
    std::vector<int> values;
    while (lerp.Step()) values.push_back(lerp.Value());
    EXPECT_EQ(values, (std::vector<int>{485, 469, 454, 438, 422, 407, 391, 376, 360, 344}));
    EXPECT_EQ(lerp.Value(), 344);
    // A fourth argument of 3 starts three steps in: -170 + 250 * 3 / 10 = -95.
    lerp.Set(-170, 80, 10, 3);
    EXPECT_EQ(lerp.Value(), -95);
    lerp.Set(0, 7, 2, 0);
    lerp.Step();
    EXPECT_EQ(lerp.Value(), 3) << "truncates toward zero";
    // Starting one step into 0 to -7 in two steps gives -3.5, which truncates to -3, not -4.
    lerp.Set(0, -7, 2, 1);
    EXPECT_EQ(lerp.Value(), -3);
}

TEST(FloatCycle, TurnsBackOrRestartsAndCountsItsRepeats) {
    TFloatCycle bob;
    // Six units in two steps moves 3 per step. The true flag turns it back at each end, so it runs
    // -3, 0, 3, 0, -3 and on without end.
    bob.Set(-3, 3, 2, TFloatCycle::kEndless, true);
    std::vector<float> values;
    for (int i = 0; i < 6; ++i) {
        bob.Step();
        values.push_back(bob.Value());
    }
    EXPECT_EQ(values, (std::vector<float>{0, 3, 0, -3, 0, 3}));

    TFloatCycle twice;
    // With false it jumps back to the start at the end of a run. After the second of its 2 runs it
    // holds the end value.
    twice.Set(0, 4, 2, 2, false);
    values.clear();
    for (int i = 0; i < 8; ++i) {
        twice.Step();
        values.push_back(twice.Value());
    }
    // Restarts at the start once, then stays at the end after the second run.
    EXPECT_EQ(values, (std::vector<float>{2, 4, 0, 2, 4, 4, 4, 4}));
    EXPECT_EQ(twice.GetDone(), 2);
}

// Sound values that tell the three effects apart in the mix.
constexpr std::int16_t kCursor = 1000, kConfirm = 3000, kCancel = 6000;

class MessageWindowTest : public kvtest::ScriptTest {
protected:
    // The old folders are saved before SetUp points them at the scratch folder, so TearDown can
    // put them back.
    void SetUp() override {
        ScriptTest::SetUp();
        oldTables_ = GetTableFolder();
        oldTextures_ = TTexture8::GetFolder();
        oldPse_ = TDSound8::GetInstance()->GetPseFolder();
        TTexture8::SetFolder(files / "");
        SetTableFolder(files / "");
        WriteSprites();
        WriteSounds();
        TDSound8::GetInstance()->SetPseFolder(files / "");
        TDSound8::GetInstance()->Init(nullptr);
        // Loads the effects listed in se.tbl from the pack written by WriteSounds.
        // WithoutTheEffectsCacheItIsSilent shows the window playing nothing when this is released.
        TDSound8::GetInstance()->CreateCache(files / "se.tbl", "se.pse/", 0, -10000, 0);
        input = std::make_unique<TInput>(files / "input.ini", 10, TInput::kDefaultKeys, TInput::kDefaultPadInputs);
        for (int i = 0; i < 5; ++i) input->Poll();  // the warm-up
        window = new TMessageWindow(input.get());
        M().AddObject(window);
        // Tests start with the manager stopped, so a resume by the window shows as IsStopped
        // turning false.
        M().SetStopped(true);
    }
    void TearDown() override {
        // The manager is deleted first, while the sound device and folders are still set up. Then
        // everything SetUp changed is restored.
        TScriptManager::DeleteInstance();
        TDSound8::GetInstance()->Release();
        TDSound8::GetInstance()->SetPseFolder(oldPse_);
        SetTableFolder(oldTables_);
        TTexture8::SetFolder(oldTextures_);
        TSprite8::SetBlendMode(1);
        ScriptTest::TearDown();
    }

    void WriteSprites() {
        std::vector<kvtools::PtxItem> items;
        std::uint32_t width = 4;
        for (const char* name : {"window06", "window16", "button00_a", "button00_b", "cursor02"}) {
            // Widths 4 to 8 give each of the five sprites its own size. Every texel is the same
            // opaque grey.
            const auto image = kvtools::GenerateImage(width++, 2, [](std::uint32_t, std::uint32_t) { return 0xFF808080u; });
            items.push_back({name, kvtools::MakePtxEntry(image, 1)});
        }
        kvtest::WriteBytes(files / "sprite.ptx", kvtools::BuildPtx(items));
    }
    void WriteSounds() {
        std::vector<kvtools::PseSound> pack;
        kvtools::TableWriter list;
        list.Column("id", 0).Column("name", 1);
        kvtools::TableWriter set;
        set.Column("id", 0);
        // Each sound is two samples of its own constant. It gets a row in the id-to-name list and
        // in speak_se.tbl.
        for (auto [id, value] : {std::pair{601u, kCursor}, {603u, kConfirm}, {606u, kCancel}}) {
            kvtools::PseSound s;
            s.name = "s" + std::to_string(id);
            s.samples = kvtools::Pcm16Bytes({value, value});
            pack.push_back(s);
            list.U32(id).String(s.name).EndRecord();
            set.Row(id);
        }
        kvtest::WriteBytes(files / "se.pse", kvtools::BuildPse(pack));
        ASSERT_TRUE(list.Write(files / "se.tbl"));
        std::filesystem::create_directories(files / "subset");
        ASSERT_TRUE(set.Write(files / "subset/speak_se.tbl"));
    }

    int Send(int command, std::deque<std::string> args) {
        // Every argument is sent with type 4, whatever its text.
        std::deque<int> types(args.size(), 4);
        return window->Command(command, args, types);
    }
    // One tick with these buttons down (and every other up); returns the sound it played.
    std::int16_t Tick(std::uint32_t buttons = 0) {
        // Bits 0, 1, 4 and 5 of the mask press the matching default keys. Every other one of the
        // four is released, so held keys never carry over from the last tick.
        for (int bit : {0, 1, 4, 5}) fake.SetKey(TInput::kDefaultKeys[bit], (buttons >> bit) & 1);
        input->Poll();
        window->Update();
        // With one effect playing, the first sample of the one-frame mix is its constant. Silence
        // gives an empty mix or 0.
        const auto mixed = hand.Advance(1);
        return mixed.empty() ? 0 : mixed[0];
    }
    // Ticks without buttons until the script may go on; the ticks it took, or -1.
    int TicksUntilResumed(int limit = 100) {
        // Counting starts at 1, so a window that lets the script go on during its first tick
        // returns 1.
        for (int t = 1; t <= limit; ++t) {
            Tick();
            if (!M().IsStopped()) return t;
        }
        return -1;
    }
    // Lit texels of a text texture inside a rectangle.
    static int Lit(const TText8& text, int x, int y, int w, int h) {
        int n = 0;
        for (int row = y; row < y + h; ++row) {
            // Each row starts at row * stride bytes, and texels are read as 16-bit words. The
            // rectangle must lie inside the texture.
            const auto* p = reinterpret_cast<const WORD*>(text.GetBits() + static_cast<std::size_t>(row) * text.GetStride());
            for (int col = x; col < x + w; ++col) n += p[col] != 0;
        }
        return n;
    }
    static int LeftmostLit(const TText8& text) {
        // Scans columns 0 to 127 over the top 16 rows, the name texture's area.
        for (int col = 0; col < 128; ++col)
            if (Lit(text, col, 0, 1, 16)) return col;
        return -1;
    }
    // The state is the member function the window runs on each tick, compared as a pointer.
    bool InState(TMessageWindow::Handler h) const { return window->GetState() == h; }

    kvtest::TempDir files;
    platform::FakeInput fake;
    platform::SoundByHand hand;
    kvtest::TestDevice device;
    std::unique_ptr<TInput> input;
    TMessageWindow* window = nullptr;

private:
    std::string oldTables_, oldPse_, oldTextures_;
};

TEST_F(MessageWindowTest, TypesOneCharacterPerTickAndWaitsForConfirmAtTheMark) {
    // Command 0 types a message. The full-width slash ending "cd" is a mark that makes the window
    // wait for confirm after that line.
    EXPECT_EQ(Send(0, {"ab\ncd／\nef"}), TScriptObject::kStopped);
    EXPECT_EQ(Tick(), 0);
    // The first tick only types 'a'. The second types 'b' and moves past the line break.
    EXPECT_EQ(window->GetColumn(), 1);
    Tick();
    EXPECT_EQ(window->GetLine(), 1);
    Tick();
    Tick();
    ASSERT_TRUE(InState(&TMessageWindow::WaitConfirm));
    EXPECT_EQ(window->GetLine(), 2);
    const TText8& text = window->GetMessageText();
    EXPECT_GT(Lit(text, 0, 0, 18, 20), 0);
    EXPECT_GT(Lit(text, 0, 20, 18, 20), 0);
    EXPECT_EQ(Lit(text, 18, 20, 40, 20), 0) << "the mark is not drawn";
    EXPECT_EQ(Lit(text, 0, 40, 100, 20), 0);

    // The confirm mark changes every 31 ticks while waiting.
    for (int t = 0; t < 30; ++t) Tick();
    EXPECT_FALSE(window->IsBlinkOn());
    Tick();
    EXPECT_TRUE(window->IsBlinkOn());
    // Down is not confirm, so the window keeps waiting and plays nothing.
    EXPECT_EQ(Tick(TInput::kDown), 0);
    EXPECT_TRUE(M().IsStopped());

    // A plays the confirm effect and goes back to typing "ef" one character per tick.
    EXPECT_EQ(Tick(TInput::kA), kConfirm);
    EXPECT_TRUE(InState(&TMessageWindow::TypeStep));
    Tick();
    EXPECT_TRUE(M().IsStopped());
    Tick();
    EXPECT_FALSE(M().IsStopped()) << "the script goes on after the last character";
    EXPECT_TRUE(InState(&TMessageWindow::Idle));
    EXPECT_GT(Lit(text, 0, 40, 18, 20), 0);
}

TEST_F(MessageWindowTest, LinesPagesAndMarksThatDoNotWait) {
    struct Case {
        const char* message;
        int ticks;
    } cases[] = {
        {"ab\ncd", 4},
        {"a／b", 3},               // a mark inside a line is typed
        {"／", 1},                  // a line of the mark alone types it
        {"a\n", 2},                 // the last, empty line takes a tick of its own
        {"\x82", 1},                // a lead byte at the end is typed alone
        {"", 1},
        {"a\nb\nc\nd\ne", 5},
    };
    // Each case starts with the manager stopped and counts ticks until the window lets the script
    // go on. The loop gives up at 20 ticks.
    for (const Case& c : cases) {
        M().SetStopped(true);
        Send(0, {c.message});
        int t = 0;
        while (M().IsStopped() && t < 20) {
            Tick();
            ++t;
            EXPECT_FALSE(InState(&TMessageWindow::WaitConfirm)) << c.message;
        }
        EXPECT_EQ(t, c.ticks) << c.message;
    }
    // After the third of five lines the page starts afresh, and the fourth and fifth lines
    // stand at its top.
    const TText8& text = window->GetMessageText();
    // Only "d" and "e" remain, on rows 0 and 1 of the fresh page; row 2 is empty.
    EXPECT_GT(Lit(text, 0, 0, 9, 20), 0);
    EXPECT_GT(Lit(text, 0, 20, 9, 20), 0);
    EXPECT_EQ(Lit(text, 0, 40, 9, 20), 0);
    M().SetStopped(true);
    Send(0, {"a\nb\nc\nd"});
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(window->GetLine(), 0);
    EXPECT_EQ(Lit(text, 0, 0, 512, 64), 0) << "the page is cleared without waiting";
}

TEST_F(MessageWindowTest, ChoicesMoveTheCursorAndAnswerInTheResult) {
    EXPECT_EQ(Send(1, {"はい\nいいえ"}), TScriptObject::kStopped);
    // Command 1 puts a full-width space before each option, the cursor's place.
    EXPECT_EQ(window->GetLines(), (std::deque<std::string>{"　はい", "　いいえ"}));
    Tick();
    ASSERT_TRUE(InState(&TMessageWindow::Choose));
    // After one tick the whole choice is drawn, so the second option's row is already lit.
    EXPECT_GT(Lit(window->GetMessageText(), 0, 20, 60, 20), 0);
    EXPECT_EQ(Tick(TInput::kUp), 0) << "nothing above the first option";
    EXPECT_EQ(window->GetChoice(), 0);
    // Down moves the cursor to the second option and plays the cursor effect.
    EXPECT_EQ(Tick(TInput::kDown), kCursor);
    EXPECT_EQ(window->GetChoice(), 1);
    // A tick with nothing held comes before the second Down. That Down, at the last option, moves
    // nothing and plays nothing.
    Tick();
    EXPECT_EQ(Tick(TInput::kDown), 0);
    EXPECT_EQ(window->GetChoice(), 1);
    EXPECT_TRUE(M().IsStopped());
    EXPECT_EQ(Tick(TInput::kA), kConfirm);
    // The chosen option's zero-based index goes to $_ in the first store, and the message page is
    // cleared.
    EXPECT_EQ(First("$_"), 1);
    EXPECT_FALSE(M().IsStopped());
    EXPECT_EQ(Lit(window->GetMessageText(), 0, 0, 512, 64), 0);

    Send(1, {"1\n2\n3\n4\n5"});
    // Only four options are made; the fourth keeps the rest of the text, line break included.
    EXPECT_EQ(window->GetLines(), (std::deque<std::string>{"　1", "　2", "　3", "　4\n5"}));
    EXPECT_EQ(window->GetChoice(), 0) << "a new choice starts at the top";
    Send(1, {""});
    Tick();
    Tick(TInput::kDown);
    // An empty choice has no option to move to, so Down leaves the cursor at 0.
    EXPECT_EQ(window->GetChoice(), 0) << "no options: the cursor stays";
}

TEST_F(MessageWindowTest, CancelSlidesOutAndEndsTheScriptUnlessForbidden) {
    // Direction 0 and target 2 slide both parts in: ten steps, then a tick to resume.
    Send(2, {"0", "2"});
    EXPECT_EQ(TicksUntilResumed(), 11);
    M().SetStopped(true);
    Send(0, {"a／\nb"});
    Tick();
    ASSERT_TRUE(InState(&TMessageWindow::WaitConfirm));
    // A nonzero $_CancelScript makes B do nothing and play nothing while waiting.
    M().GetFirstStore().SetInt("$_CancelScript", 1);
    EXPECT_EQ(Tick(TInput::kB), 0);
    EXPECT_TRUE(InState(&TMessageWindow::WaitConfirm));
    M().GetFirstStore().SetInt("$_CancelScript", 0);
    // An empty tick comes before the next B.
    Tick();
    // B plays the cancel effect, marks the window cancelled and slides both parts out.
    EXPECT_EQ(Tick(TInput::kB), kCancel);
    EXPECT_TRUE(window->IsCancelled());
    for (int t = 0; t < 10; ++t) Tick();
    // After ten steps the window is at y 500 and the plate at x -170, the slid-out places. The
    // script ends on the eleventh tick.
    EXPECT_EQ(window->GetWindowY(), 500);
    EXPECT_EQ(window->GetPlateX(), -170);
    EXPECT_FALSE(M().IsEnded());
    Tick();
    EXPECT_TRUE(M().IsEnded());
    EXPECT_TRUE(M().IsStopped()) << "the script is ended, not resumed";

    // In a choice as well.
    Send(1, {"x\ny"});
    Tick();
    // B cancels from a choice too, going straight to sliding.
    EXPECT_EQ(Tick(TInput::kB), kCancel);
    EXPECT_TRUE(InState(&TMessageWindow::SlideStep));
}

TEST_F(MessageWindowTest, SlidesMoveTheChosenPartsInTenSteps) {
    // Right after construction an unknown direction runs the movement set up by the constructor.
    Send(2, {"5", "0"});
    // Halfway through, 500 - 156 * 5 / 10 = 422 and -170 + 250 * 5 / 10 = -45.
    for (int t = 0; t < 5; ++t) Tick();
    EXPECT_EQ(window->GetWindowY(), 422);
    EXPECT_EQ(window->GetPlateX(), -45);
    for (int t = 0; t < 5; ++t) Tick();
    EXPECT_EQ(window->GetWindowY(), 344);
    EXPECT_EQ(window->GetPlateX(), 80);
    EXPECT_TRUE(M().IsStopped());
    Tick();
    EXPECT_FALSE(M().IsStopped());

    struct Case {
        const char* direction;
        const char* target;
        int windowY, plateX, ticks;
    } cases[] = {
        {"5", "0", 344, 80, 1},     // after a finished slide: nothing moves
        {"1", "0", 500, 80, 11},    // the window only
        {"1", "1", 500, -170, 11},  // the plate only
        {"0", "0", 344, -170, 11},
        {"0", "1", 344, 80, 11},
        {"1", "2", 500, -170, 11},
        {"0", "2", 344, 80, 11},
        {"1", "7", 344, 80, 11},  // an unknown target keeps both where they are
    };
    // Direction 0 moves the chosen part in (window y 344, plate x 80), and 1 moves it out (500,
    // -170). Target 0 is the window, 1 the plate and 2 both. Each row starts from where the row
    // before left the parts, and 11 ticks means ten steps plus the resume.
    for (const Case& c : cases) {
        M().SetStopped(true);
        EXPECT_EQ(Send(2, {c.direction, c.target}), TScriptObject::kStopped);
        EXPECT_EQ(TicksUntilResumed(), c.ticks) << c.direction << " " << c.target;
        EXPECT_EQ(window->GetWindowY(), c.windowY) << c.direction << " " << c.target;
        EXPECT_EQ(window->GetPlateX(), c.plateX) << c.direction << " " << c.target;
    }
}

TEST_F(MessageWindowTest, NamesAreCentredAndClearingAndOtherCommandsDoNotStop) {
    struct Case {
        const char* name;
        int x;
    } cases[] = {{"abcd", 48}, {"abcdefgh", 32}, {"あいうえおかきく", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Send(4, {c.name}), TScriptObject::kDone);
        const int left = LeftmostLit(window->GetNameText());
        // A glyph may have blank columns on its left, so the first lit column may fall up to 7
        // past the computed start.
        EXPECT_GE(left, c.x) << c.name;
        EXPECT_LT(left, c.x + 8) << c.name;
    }
    Send(0, {"a"});
    Tick();
    // Command 3 with 0 clears the message and leaves the name. With 2 it clears the name. Neither
    // stops the script.
    EXPECT_EQ(Send(3, {"0"}), TScriptObject::kDone);
    EXPECT_EQ(Lit(window->GetMessageText(), 0, 0, 512, 64), 0);
    EXPECT_GT(Lit(window->GetNameText(), 0, 0, 128, 16), 0);
    Send(3, {"2"});
    EXPECT_EQ(Lit(window->GetNameText(), 0, 0, 128, 16), 0);
    // Missing arguments read as empty texts and 0; other commands answer 4.
    EXPECT_EQ(Send(2, {}), TScriptObject::kStopped);
    // A slide with no arguments still starts sliding and stops the script.
    EXPECT_TRUE(InState(&TMessageWindow::SlideStep));
    EXPECT_EQ(Send(9, {"x"}), TScriptObject::kDone);
    EXPECT_EQ(Send(-1, {}), TScriptObject::kDone);
}

TEST_F(MessageWindowTest, DrawsWindowPlateMarkAndCursorBlendedAndTextsAdded) {
    Send(2, {"0", "2"});
    TicksUntilResumed();
    Send(0, {"a／"});
    Tick();
    ASSERT_TRUE(InState(&TMessageWindow::WaitConfirm));
    auto* recorder = device.Recorder();
    recorder->draws.clear();
    window->Draw();
    // Window, plate, the confirm mark's button, message text and name text, in that order.
    ASSERT_EQ(recorder->draws.size(), 5u);
    auto texture = [](const char* name) -> IDirect3DBaseTexture8* { return TTexture8::Find(name)->GetTexture(); };
    struct Expected {
        IDirect3DBaseTexture8* texture;
        float x, y;
    } expected[] = {
        {texture("sprite.ptx/window06"), 64, 344},   {texture("sprite.ptx/window16"), 80, 326},
        {texture("sprite.ptx/button00_b"), 508, 422}, {texture("Message"), 118, 378},
        {texture("Name"), 96, 334},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& d = recorder->draws[i];
        EXPECT_EQ(d.texture, expected[i].texture) << i;
        // Every sprite is drawn half a texel up and left of its place.
        EXPECT_EQ(d.x, expected[i].x - 0.5f) << i;
        EXPECT_EQ(d.y, expected[i].y - 0.5f) << i;
    }
    // The window is alpha-blended, while both text textures are added onto what is below.
    EXPECT_EQ(recorder->draws[0].destBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(recorder->draws[3].destBlend, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(recorder->draws[4].destBlend, static_cast<DWORD>(D3DBLEND_ONE));

    Send(1, {"x\ny"});
    Tick();
    Tick(TInput::kDown);
    recorder->draws.clear();
    window->Draw();
    ASSERT_EQ(recorder->draws.size(), 5u);
    EXPECT_EQ(recorder->draws[2].texture, texture("sprite.ptx/cursor02"));
    // In a choice the third draw is the cursor. It stands at the second option's row, y 400,
    // shifted by the window's cursor offset.
    EXPECT_EQ(recorder->draws[2].x, 104 + window->GetCursorOffset() - 0.5f);
    EXPECT_EQ(recorder->draws[2].y, 400 - 0.5f);
}

// The way scripts use it: slide in, name, a message, a choice, slide out.
TEST_F(MessageWindowTest, AScriptTalksThroughIt) {
    const char8_t source[] =
        u8"[Main]\n"
        u8"CALL @@SendMsg \"Text\" 2 0 2\n"
        u8"CALL @@SendMsg \"Text\" 4 \"アルト\"\n"
        u8"CALL @@SendMsg \"Text\" 0 \"やあ／\\x0Aどうする？\"\n"
        u8"CALL @@SendMsg \"Text\" 1 \"行く\\x0A行かない\"\n"
        u8"$_answer = $_\n"
        u8"CALL @@SendMsg \"Text\" 2 1 2\n"
        u8"$_done = 1\n";
    WritePackage(reinterpret_cast<const char*>(source));
    M().StartScript("t.qksc/Main");
    M().SetStopped(false);
    // Two hundred frames is the time limit. Presses at frames 20, 40 and 42 answer the one wait
    // and the one choice.
    std::vector<std::uint32_t> buttons(200, 0);
    buttons[20] = TInput::kA;   // confirms the first line
    buttons[40] = TInput::kDown;
    buttons[42] = TInput::kA;   // chooses the second option
    int result = 0;
    for (std::uint32_t b : buttons) {
        for (int bit : {0, 1, 4, 5}) fake.SetKey(TInput::kDefaultKeys[bit], (b >> bit) & 1);
        input->Poll();
        result = M().Step();
        // Objects only update while the script is paused, so the window runs only when the manager
        // waits for it.
        if (result == TScriptManager::kPaused) M().UpdateObjects();
        if (result == TScriptManager::kFinished) break;
    }
    EXPECT_EQ(result, TScriptManager::kFinished);
    // The second option, "行かない", was chosen, so $_answer is 1. The final slide-out leaves the
    // window at y 500.
    EXPECT_EQ(First("$_answer"), 1);
    EXPECT_EQ(First("$_done"), 1);
    EXPECT_EQ(window->GetWindowY(), 500);
}

}  // namespace

namespace {

TEST_F(MessageWindowTest, WithoutTheEffectsCacheItIsSilent) {
    M().RemoveObject("Text");
    // The sound device is released before the new window is made, so that window has no effects
    // cache. The choice must still work silently.
    TDSound8::GetInstance()->Release();
    auto* quiet = new TMessageWindow(input.get());
    M().AddObject(quiet);
    window = quiet;
    Send(1, {"a\nb"});
    Tick();
    Tick(TInput::kDown);
    Tick();
    Tick(TInput::kA);
    EXPECT_EQ(First("$_"), 1);
    EXPECT_FALSE(M().IsStopped());
}

}  // namespace
