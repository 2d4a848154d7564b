/*
 * Checks how script programs are found, loaded and stepped. It covers splitting a "package/entry"
 * path, unscrambling and parsing a package's texts, and reading each entry's token lines. Damaged
 * or missing data must turn into an empty program with exactly one fault. Packages are written
 * with the fixture's WritePackage or WriteLines, or with BuildScriptPackage, and then loaded
 * through MakeScriptProgram or StartScript. Loaded programs step one statement at a time, and each
 * program keeps its own locals.
 */
#include "MainCode/Script/TScriptProgram.h"

#include "ScriptFixture.h"
#include "pro_common/code/TCommon/TFile.h"

namespace {

using kvtest::ScriptTest;

TEST(ScriptPaths, SplitAtTheFirstSlash) {
    std::string out = "x";
    // The text before the first slash is the package, and everything after it, further slashes
    // included, is the entry. With no slash, or no text before the slash, both calls fail and
    // leave an empty string.
    EXPECT_TRUE(TScriptProgram::GetPackName("06.qksc/Event06_00", out));
    EXPECT_EQ(out, "06.qksc");
    EXPECT_TRUE(TScriptProgram::GetEntryName("06.qksc/Event/06", out));
    EXPECT_EQ(out, "Event/06");
    for (const char* bad : {"06.qksc", "/Event"}) {
        out = "x";
        EXPECT_FALSE(TScriptProgram::GetPackName(bad, out)) << bad;
        EXPECT_EQ(out, "");
        out = "x";
        EXPECT_FALSE(TScriptProgram::GetEntryName(bad, out)) << bad;
        EXPECT_EQ(out, "");
    }
    // A trailing slash gives a package but no entry.
    EXPECT_TRUE(TScriptProgram::GetPackName("a/", out));
    EXPECT_FALSE(TScriptProgram::GetEntryName("a/", out));
    TScriptProgram::SetFolder("data/scr06/");
    EXPECT_EQ(TScriptProgram::GetFolder(), "data/scr06/");
    // The folder is a static setting, so it is emptied again for the tests that follow.
    TScriptProgram::SetFolder("");
}

TEST(ScriptPackage, TextBytesAreScrambledByNotAndRotation) {
    EXPECT_EQ(TScriptPackage::Unscramble(0xD6), 'I');
    EXPECT_EQ(TScriptPackage::Unscramble(0x37), 'F');
    // 0x00 and 0xFF trade places. The loop checks that Unscramble undoes Scramble for each of the
    // 256 byte values.
    EXPECT_EQ(TScriptPackage::Unscramble(0x00), 0xFF);
    EXPECT_EQ(TScriptPackage::Unscramble(0xFF), 0x00);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(TScriptPackage::Unscramble(TScriptPackage::Scramble(static_cast<std::uint8_t>(b))), b);
}

TEST(ScriptPackage, NumberTextsReadAsTheCConversions) {
    // ReadScriptDecimal skips leading spaces, takes one sign and stops at the first non-digit,
    // giving 0 when no digit comes first. ReadScriptHex accepts an optional 0x and wraps ffffffff
    // to -1.
    EXPECT_EQ(ReadScriptDecimal("42"), 42);
    EXPECT_EQ(ReadScriptDecimal("  -17x"), -17);
    EXPECT_EQ(ReadScriptDecimal("+5"), 5);
    EXPECT_EQ(ReadScriptDecimal("abc"), 0);
    EXPECT_EQ(ReadScriptDecimal(""), 0);
    EXPECT_EQ(ReadScriptHex("1F"), 31);
    EXPECT_EQ(ReadScriptHex("0x10"), 16);
    EXPECT_EQ(ReadScriptHex("ffffffff"), -1);
    EXPECT_EQ(ReadScriptHex("zz"), 0);
}

TEST_F(ScriptTest, ReaderGivesTokenTextsAndCodesOfEachLine) {
    TScriptLine odd;
    // Covers the reader's edge cases: a text with a zero byte inside, an empty text, a script
    // name, and a token whose code is 8.
    odd.texts = {std::string("AB\0CD", 5), "", "x06.qksc/Event06_01", "Z"};
    odd.codes = {kScriptString, kScriptString, kScriptScriptName, kScriptUnused};
    WriteLines("E", {odd, kvtest::LexLines("IF $_a == 0x1F").at(0)});
    std::vector<TScriptLine> lines;
    std::string error;
    ASSERT_TRUE(TScriptPackage::ReadEntry(dir_ / "t.qksc", "E", lines, error)) << error;
    ASSERT_EQ(lines.size(), 2u);
    // A text ends at its first zero byte; an empty text stays empty; code 8 passes.
    EXPECT_EQ(lines[0].texts, (std::vector<std::string>{"AB", "", "x06.qksc/Event06_01", "Z"}));
    EXPECT_EQ(lines[0].codes, (std::vector<std::int32_t>{4, 4, 7, 8}));
    EXPECT_EQ(lines[1].texts, (std::vector<std::string>{"IF", "$_a", "==", "1F"}));
    // The lexer stores 0x1F as the text "1F" with the hex code 3.
    EXPECT_EQ(lines[1].codes, (std::vector<std::int32_t>{1, 10, 5, 3}));
}

// Records are read through a buffer in chunks: entries and texts larger than one chunk.
TEST_F(ScriptTest, LargeEntriesAndTextsReadWhole) {
    // One text of 100000 bytes and 5000 further statements each run past what a single chunk
    // holds.
    std::string source = "[Main]\nCALL @@SendMsg \"Rec\" 0 \"" + std::string(100000, 'a') + "\"\n";
    for (int i = 0; i < 5000; ++i) source += "$_r = $_r + 1\n";
    WritePackage(source);
    auto* rec = new kvtest::RecordingObject("Rec");
    M().AddObject(rec);
    M().StartScript("t.qksc/Main");
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 5000);
    ASSERT_EQ(rec->calls.size(), 1u);
    EXPECT_EQ(rec->calls[0].args.at(0).size(), 100000u);
}

TEST_F(ScriptTest, FirstEntryOfANameWinsAndNamesMatchExactly) {
    // The package holds two entries named Main and one named main. Lookup takes the first Main and
    // treats main as a different name because case counts.
    kvtest::WriteBytes(dir_ / "t.qksc", kvtools::BuildScriptPackage({{"Main", kvtest::LexLines("$_r = 1")},
                                                             {"main", kvtest::LexLines("$_r = 2")},
                                                             {"Main", kvtest::LexLines("$_r = 3")}}));
    M().StartScript("t.qksc/Main");
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
    M().StartScript("t.qksc/main");
    M().Step();
    EXPECT_EQ(First("$_r"), 2);
}

// A missing package or entry, or counts that run past the end of the file, give an empty
// program (it ends at once) and one fault line; never a read at a bad offset.
TEST_F(ScriptTest, DamagedOrMissingEntriesLoadAsEmptyProgramsWithAFault) {
    WritePackage("[Main]\n$_r = 1\n$_r = 2\n");
    const auto good = kvtest::ReadBytes(dir_ / "t.qksc");
    auto put = [&](std::vector<std::uint8_t> bytes) { kvtest::WriteBytes(dir_ / "t.qksc", bytes); };
    std::uint32_t offset;
    std::memcpy(&offset, good.data() + 4 + 4 + 5, 4);  // after the count and the string "Main"

    struct Case {
        const char* what;
        std::string path;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"missing package", "none.qksc/Main", good});
    cases.push_back({"missing entry", "t.qksc/Other", good});
    cases.push_back({"no slash", "t.qksc", good});
    auto truncated = good;
    truncated.resize(good.size() - 3);
    cases.push_back({"truncated records", "t.qksc/Main", truncated});
    auto hugeCount = good;
    // All four bytes at 0xFF make the entry's statement count far larger than the file.
    hugeCount[offset] = hugeCount[offset + 1] = hugeCount[offset + 2] = hugeCount[offset + 3] = 0xFF;
    cases.push_back({"huge statement count", "t.qksc/Main", hugeCount});
    auto hugeTokens = good;
    // A 0x7F in the last byte of the first statement's token count makes that count huge.
    hugeTokens[offset + 4 + 3] = 0x7F;
    cases.push_back({"huge token count", "t.qksc/Main", hugeTokens});
    auto hugeText = good;
    const std::size_t firstText = offset + 4 + 4 + 3 * 4;  // statement count, token count, 3 codes
    // Sets the byte count of the first text to 0xFFFFFFFF.
    for (int i = 0; i < 4; ++i) hugeText[firstText + i] = 0xFF;
    cases.push_back({"text byte count 0xFFFFFFFF", "t.qksc/Main", hugeText});
    auto badOffset = good;
    // A 0x7F in the last byte of the entry's offset points the entry past the end of the file.
    badOffset[4 + 4 + 5 + 3] = 0x7F;
    cases.push_back({"offset past the end", "t.qksc/Main", badOffset});

    for (const auto& c : cases) {
        faults.clear();
        put(c.bytes);
        const auto program = MakeScriptProgram(c.path);
        // Each damaged case must load with no statements, end on its first Step and leave exactly
        // one fault.
        EXPECT_EQ(program->GetStatementCount(), 0) << c.what;
        EXPECT_FALSE(program->Step()) << c.what;
        EXPECT_EQ(faults.size(), 1u) << c.what;
    }
    put(good);
    // The restored file loads both statements again, which shows each case above failed only for
    // its own damage.
    EXPECT_EQ(MakeScriptProgram("t.qksc/Main")->GetStatementCount(), 2);
}

TEST_F(ScriptTest, ProgramStepsOneStatementAndTracksThePrevious) {
    WritePackage("[Main]\n$a = 1\n$a = $a + 1\nRETURN $a\n[One]\nRETURN\n");
    const auto program = MakeScriptProgram("t.qksc/Main");
    ASSERT_EQ(program->GetStatementCount(), 3);
    EXPECT_EQ(program->GetPrevious(), nullptr);
    EXPECT_EQ(program->GetCurrent(), program->GetStatement(0));
    // Step runs the current statement and returns whether another follows. The third Step runs
    // RETURN $a, stores 2 in $_ and ends the program.
    EXPECT_TRUE(program->Step());
    EXPECT_EQ(program->GetPrevious(), program->GetStatement(0));
    EXPECT_EQ(program->GetCurrent(), program->GetStatement(1));
    EXPECT_TRUE(program->Step());
    EXPECT_FALSE(program->Step());
    EXPECT_FALSE(program->Step());  // an ended program stays ended
    EXPECT_EQ(program->GetLocals().GetInt("$a", 0), 2);
    EXPECT_EQ(First("$_"), 2);
    // Indexes outside 0 to count - 1 give null.
    EXPECT_EQ(program->GetStatement(3), nullptr);
    EXPECT_EQ(program->GetStatement(-1), nullptr);

    const auto one = MakeScriptProgram("t.qksc/One");
    // An entry whose only statement is a bare RETURN ends on its first Step.
    EXPECT_FALSE(one->Step());
}

TEST_F(ScriptTest, AFinalCallGetsAnImplicitReturn) {
    WritePackage("[Main]\n$a = 1\nCALL @@Wait\n[Mid]\nCALL @@Wait\n$a = 1\n");
    const auto program = MakeScriptProgram("t.qksc/Main");
    // Main ends in a call, so a RETURN is appended and linked as the call's next statement. Mid
    // ends in an assignment and gets nothing appended.
    ASSERT_EQ(program->GetStatementCount(), 3);
    EXPECT_EQ(program->GetStatement(2)->GetKind(), TScriptStatement::kReturn);
    EXPECT_EQ(program->GetStatement(1)->GetNext(), program->GetStatement(2));
    EXPECT_EQ(MakeScriptProgram("t.qksc/Mid")->GetStatementCount(), 2);
}

TEST_F(ScriptTest, ProgramsOfOneEntryHaveSeparateLocals) {
    WritePackage("[Main]\n$x = $x + 1\n{13 \"$x\"} = {13 \"$x\"} + 10\n");
    const auto a = MakeScriptProgram("t.qksc/Main");
    const auto b = MakeScriptProgram("t.qksc/Main");
    // Program a runs $x = 0 + 1 = 1 and then 1 + 10 = 11. Program b is never stepped, so its
    // locals have no $x.
    while (a->Step()) {
    }
    EXPECT_EQ(a->GetLocals().GetInt("$x", 0), 11);  // codes 11 and 13 reach one variable
    EXPECT_EQ(b->GetLocals().GetInt("$x", -1), -1);
}

}  // namespace
