/*
 * Tests the script compiler. It compiles source into named entries of lexed lines, builds packages
 * from them and disassembles entries back to text, and it checks the errors raised for source that
 * cannot run as written. The round trip relies on DisassembleScript producing text that
 * CompileScriptSource accepts and that packages to identical bytes. Package files are also read
 * back from disk and dumped as JSON, and a truncated package must be refused.
 */
#include "tools/ScriptCompiler.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "tools/BinaryWriter.h"

namespace {

using kvtools::ScriptEntry;

// Source text in UTF-8 whatever the tests' own literal charset is.
std::string U8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// Fails the current test, showing only the first error, when the source does not compile; the
// entries are returned either way and may be empty.
std::vector<ScriptEntry> CompileOk(const std::string& source) {
    std::vector<ScriptEntry> entries;
    std::vector<std::string> errors;
    EXPECT_TRUE(kvtools::CompileScriptSource(source, "src", entries, errors)) << (errors.empty() ? "" : errors[0]);
    return entries;
}

// Compiles to two entries, [Main] and a second entry with a non-ASCII name; its nested blocks,
// escapes, non-ASCII text and braced forms must all survive disassembly and recompilation in the
// test below.
const char8_t kSample[] = u8R"(// every form the syntax has
[Main]
$_count = 0
WHILE $_count < 3
  CALL @@SendMsg "Text" 0 "こんにちは\x81" -5 $_x #y $local
  $_count = $_count + 1
END
CALL @t.qksc/Sub 5 0x1F "a \"quoted\" \\ text"
IF $_ == 7
  GOTO :done
ELIF ( 1 + 2 ) * 3 == 9 && ! $a || ~ 0 != - 1
  RETURN
ELSE
END
:done
SWITCH $count << 2 >> 1
  CASE 1
  CASE 2
    $a = 1 % 2 / 3 ^ 4 & 5 | 6 <= 7 >= 8 > 9
  ELSE
    $b = {12 "$_q"} + {13 "$q"}
END
REPEAT
TILL {12 "$_odd"}
REPEAT
UNTIL 1
RETURN $count * 2
[イベント]
CALL @@Wait
)";

// Compile, disassemble, compile again: the second package must equal the first byte for byte, and
// disassembling again must reproduce the same text, so one pass already reaches a fixed point.
TEST(ScriptCompiler, CompileDisassembleCompileGivesTheSamePackage) {
    const auto entries = CompileOk(U8(kSample));
    ASSERT_EQ(entries.size(), 2u);
    const auto bytes = kvtools::BuildScriptPackage(entries);
    const std::string text = kvtools::DisassembleScript(entries);
    const auto again = CompileOk(text);
    EXPECT_EQ(kvtools::BuildScriptPackage(again), bytes) << text;
    EXPECT_EQ(kvtools::DisassembleScript(again), text);
}

// Each token keeps a code and a stored text: the string is stored converted and without quotes,
// the hexadecimal literal without 0x, and the label without its colon.
TEST(ScriptCompiler, TokensGetTheirCodesAndStoredTexts) {
    const auto entries = CompileOk(U8(u8"[E]\nCALL @@SendMsg \"日本\" 0x1f -3 $_a $b #c\n:lbl\n"));
    ASSERT_EQ(entries.size(), 1u);
    const TScriptLine& call = entries[0].lines[0];
    // "日本" in Shift-JIS.
    EXPECT_EQ(call.texts, (std::vector<std::string>{"CALL", "@@SendMsg", "\x93\xFA\x96\x7B", "1f", "-3", "$_a", "$b",
                                                    "#c"}));
    // One code per token in order; renumbering the token kinds in the compiler breaks this line.
    EXPECT_EQ(call.codes, (std::vector<std::int32_t>{1, 6, 4, 3, 2, 10, 11, 9}));
    EXPECT_EQ(entries[0].lines[1].texts, std::vector<std::string>{"lbl"});
    EXPECT_EQ(entries[0].lines[1].codes, std::vector<std::int32_t>{14});
    // Outside CALL arguments a minus is an operator; operators need no spaces.
    TScriptLine line;
    std::string error;
    ASSERT_TRUE(kvtools::LexScriptLine("$a=-3<<($b)", line, error)) << error;
    EXPECT_EQ(line.texts, (std::vector<std::string>{"$a", "=", "-", "3", "<<", "(", "$b", ")"}));
}

// Whatever a package holds, the disassembly compiles back to the same tokens.
TEST(ScriptCompiler, ForeignTokensDisassembleInRawForm) {
    // Texts are paired with codes that do not fit their form, including code 99; the disassembler
    // must write them so that lexing restores both lists exactly.
    TScriptLine odd;
    odd.texts = {"-5", "0x10", "a b", "\x81", "x06.qksc/E", "@@", "$", "#", "if", "$_x", "$x", "=>", "\x01"};
    odd.codes = {2, 3, 14, 4, 7, 6, 11, 9, 1, 11, 10, 5, 99};
    // Entry names holding a closing bracket, a lone high byte and a leading space must also come
    // back unchanged.
    const std::vector<ScriptEntry> entries{{"A]B", {odd}}, {"\x82", {}}, {" x", {}}};
    const std::string text = kvtools::DisassembleScript(entries);
    std::vector<ScriptEntry> back;
    std::vector<std::string> errors;
    kvtools::CompileScriptSource(text, "src", back, errors);  // the line forms no statement: lexing is what counts
    ASSERT_EQ(back.size(), 3u) << text;
    EXPECT_EQ(back[0].name, "A]B");
    EXPECT_EQ(back[1].name, "\x82");
    EXPECT_EQ(back[2].name, " x");
    ASSERT_EQ(back[0].lines.size(), 1u);
    EXPECT_EQ(back[0].lines[0].texts, odd.texts);
    EXPECT_EQ(back[0].lines[0].codes, odd.codes);
}

// Each source must fail to compile, and its first error must contain the expected phrase and begin
// with the shown name.
TEST(ScriptCompiler, RefusesWhatWouldNotRunAsWritten) {
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"[E]\nEND", "END with no open block"},
        {"[E]\nTILL 1", "TILL with no open block"},
        {"[E]\nELSE", "ELSE with no open block"},
        {"[E]\nCASE 1", "CASE with no open block"},
        {"[E]\nIF 1\nCASE 1\nEND", "CASE does not fit the IF of line 2"},
        {"[E]\nREPEAT\nEND", "END does not fit the REPEAT"},
        {"[E]\nWHILE 1\nUNTIL 1", "UNTIL does not fit the WHILE"},
        {"[E]\nIF 1", "block left open"},
        {"[E]\nIF 1 +\nEND", "the expression forms nothing"},
        {"[E]\n$a = ( 1", "the expression forms nothing"},
        {"[E]\nRETURN 1 2", "the expression forms nothing"},
        {"[E]\n$a", "matches no statement form"},
        {"[E]\nELSE 1", "matches no statement form"},
        {"[E]\nGOTO :x", "GOTO to a label no line defines"},
        {"[E]\nCALL @@X (", "a CALL argument is a number, a text or a variable"},
        {"[E]\nCALL @nopath", "a script name is @pack/entry"},
        {"[E]\nif 1", "unknown word if"},
        {"[E]\n$a = 12ab", "a number runs into a name"},
        {"[E]\nCALL @@X \"open", "closing quote"},
        {"[E]\nCALL @@X \"\\q\"", "unknown escape"},
        {"$a = 1", "a line before the first [name]"},
        {"[E]\n[E]", "a second script named E"},
        {"[]", "a script starts with [name]"},
        {"[E]\n$a = 1 ?", "unexpected character '?'"},
    };
    for (const auto& c : cases) {
        std::vector<ScriptEntry> entries;
        std::vector<std::string> errors;
        EXPECT_FALSE(kvtools::CompileScriptSource(c.source, "src", entries, errors)) << c.source;
        ASSERT_FALSE(errors.empty()) << c.source;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << c.source << " -> " << errors[0];
        // rfind starting at position 0 tests for a prefix: the error must start with "src:".
        EXPECT_EQ(errors[0].rfind("src:", 0), 0u) << errors[0];
    }
}

// A character that Shift-JIS cannot hold inside a CALL text is refused with exactly one error
// naming the charset.
TEST(ScriptCompiler, TextsShiftJisCannotHoldAreRefused) {
    std::vector<ScriptEntry> entries;
    std::vector<std::string> errors;
    EXPECT_FALSE(kvtools::CompileScriptSource(std::string("[E]\nCALL @@X \"\xF0\x9F\x98\x80\""), "src", entries, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Shift-JIS"), std::string::npos);
}

// A two-entry package written to disk reads back entry by entry. Dumping entry B gives the exact
// JSON of each line's source and tokens, and an entry name that is not in the package fails.
TEST(ScriptCompiler, PackageFileReadsBackAndDumpsAsJson) {
    kvtest::TempDir dir;
    const auto entries = CompileOk("[A]\nRETURN 1\n[B]\nIF $_x\nEND\n");
    kvtest::WriteBytes(dir / "s.qksc", kvtools::BuildScriptPackage(entries));
    std::vector<ScriptEntry> read;
    std::string error;
    ASSERT_TRUE(kvtools::ReadScriptPackageFile(dir / "s.qksc", read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].lines[0].texts, entries[1].lines[0].texts);

    kvtools::Json out;
    ASSERT_TRUE(kvtools::DumpScriptPackage(dir / "s.qksc", "B", out, error)) << error;
    EXPECT_EQ(out.dump(), "{\"file\":\"" + (dir / "s.qksc") +
                              "\",\"entries\":[{\"name\":\"B\",\"lines\":["
                              "{\"source\":\"IF $_x\",\"tokens\":[{\"code\":1,\"text\":\"IF\"},{\"code\":10,\"text\":\"$_x\"}]},"
                              "{\"source\":\"END\",\"tokens\":[{\"code\":1,\"text\":\"END\"}]}]}]}");
    kvtools::Json missing;
    EXPECT_FALSE(kvtools::DumpScriptPackage(dir / "s.qksc", "C", missing, error));

    auto bytes = kvtest::ReadBytes(dir / "s.qksc");
    // With two bytes cut off the end, the read must fail.
    bytes.resize(bytes.size() - 2);
    kvtest::WriteBytes(dir / "s.qksc", bytes);
    EXPECT_FALSE(kvtools::ReadScriptPackageFile(dir / "s.qksc", read, error));
}

}  // namespace
