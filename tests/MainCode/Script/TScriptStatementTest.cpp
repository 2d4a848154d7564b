/*
 * Checks each statement kind of the script language. A table of block scripts runs IF, ELIF, ELSE,
 * WHILE, REPEAT with UNTIL or TILL, SWITCH with CASE, GOTO and RETURN, and each must leave a known
 * $_r. Other tests cover which lexed lines the factory turns into which kind, which lines it
 * refuses, and how loading links the lines of a block. They also cover what loading does with
 * lines that fit no open block. TScriptBlockDepth is checked on its own for which block lines it
 * accepts at which depth.
 */
#include "MainCode/Script/TScriptStatement.h"

#include "ScriptFixture.h"

namespace {

using kvtest::ScriptTest;

// One table row: a script that must finish without faults, and the $_r it leaves.
struct BlockCase {
    const char* name;
    const char* body;
    std::int32_t r;  // $_r when the script has finished
};

// Some traces. NestedWhile adds 1 in each of 3 outer by 4 inner rounds, giving 12. SwitchInLoop
// adds 1, 10 and 100 for $i = 0, 1 and 2, giving 111. AssignReadsOldValue gives 4 * 4 + 1 = 17.
// RepeatTill repeats while its condition holds, so it stops at 4, once $_r < 4 is false. UNTIL
// stops once its condition becomes true. SwitchSharedCase matches CASE 2 and then adds 100, giving
// 112.
const BlockCase kBlocks[] = {
    {"IfTrue", "IF 1\n$_r = 1\nELIF 1\n$_r = 2\nELSE\n$_r = 3\nEND\n$_r = $_r + 10", 11},
    {"ElifTrue", "IF 0\n$_r = 1\nELIF 1\n$_r = 2\nELSE\n$_r = 3\nEND\n$_r = $_r + 10", 12},
    {"ElseTaken", "IF 0\n$_r = 1\nELIF 0\n$_r = 2\nELSE\n$_r = 3\nEND\n$_r = $_r + 10", 13},
    {"SecondElif", "IF 0\n$_r = 1\nELIF 0\n$_r = 2\nELIF 1\n$_r = 4\nELSE\n$_r = 3\nEND", 4},
    {"IfWithoutElse", "$_r = 5\nIF 0\n$_r = 1\nEND", 5},
    // An empty branch: the ELSE sees the IF before it whichever way the IF went.
    {"EmptyTrueBranchRunsElse", "IF 1\nELSE\n$_r = 5\nEND", 5},
    {"EmptyFalseBranchRunsElse", "IF 0\nELSE\n$_r = 5\nEND", 5},
    // An IF directly followed by an ELIF tests the ELIF whatever the IF was.
    {"IfTrueThenElifTested", "IF 1\nELIF 0\n$_r = 1\nELSE\n$_r = 2\nEND", 2},
    {"NestedIf", "IF 1\nIF 0\n$_r = 1\nELSE\n$_r = 2\nEND\n$_r = $_r + 10\nEND", 12},
    {"WhileCounts", "$_r = 0\nWHILE $_r < 5\n$_r = $_r + 1\nEND", 5},
    {"WhileFalseAtOnce", "$_r = 7\nWHILE 0\n$_r = 1\nEND", 7},
    // WHILE with an empty body: the END sees the WHILE before it and goes on.
    {"WhileEmptyBodyTestsOnce", "WHILE 1\nEND\n$_r = 9", 9},
    {"NestedWhile",
     "$i = 0\nWHILE $i < 3\n$j = 0\nWHILE $j < 4\n$_r = $_r + 1\n$j = $j + 1\nEND\n$i = $i + 1\nEND", 12},
    {"RepeatUntil", "$_r = 0\nREPEAT\n$_r = $_r + 1\nUNTIL $_r == 3", 3},
    {"RepeatTill", "$_r = 0\nREPEAT\n$_r = $_r + 1\nTILL $_r < 4", 4},
    {"RepeatRunsOnce", "REPEAT\n$_r = $_r + 1\nUNTIL 1", 1},
    {"SwitchSharedCase", "SWITCH 2\nCASE 1\nCASE 2\n$_r = 12\nCASE 3\n$_r = 3\nELSE\n$_r = 99\nEND\n$_r = $_r + 100",
     112},
    {"SwitchLastCase", "SWITCH 3\nCASE 1\nCASE 2\n$_r = 12\nCASE 3\n$_r = 3\nELSE\n$_r = 99\nEND", 3},
    {"SwitchElse", "SWITCH 7\nCASE 1\n$_r = 1\nELSE\n$_r = 99\nEND", 99},
    {"SwitchNoMatchNoElse", "$_r = 4\nSWITCH 7\nCASE 1\n$_r = 1\nEND", 4},
    {"SwitchOnlyElse", "SWITCH 1\nELSE\n$_r = 4\nEND", 4},
    {"SwitchEmpty", "SWITCH 1\nEND\n$_r = 6", 6},
    {"SwitchCaseExpression", "$_k = 5\nSWITCH $_k * 2\nCASE 2 + 8\n$_r = 10\nEND", 10},
    {"SwitchInLoop",
     "$i = 0\nWHILE $i < 3\nSWITCH $i\nCASE 0\n$_r = $_r + 1\nCASE 1\n$_r = $_r + 10\nELSE\n$_r = $_r + 100\nEND\n"
     "$i = $i + 1\nEND",
     111},
    {"GotoForward", "GOTO :a\n$_r = 1\n:a\n$_r = $_r + 10", 10},
    {"GotoBackLoop", "$_r = 0\n:top\n$_r = $_r + 1\nIF $_r < 6\nGOTO :top\nEND", 6},
    // The later of two lines of one label is every GOTO's target.
    {"LabelTwiceLaterWins", "GOTO :a\n:a\n$_r = 1\nRETURN\n:a\n$_r = 2", 2},
    {"AssignReadsOldValue", "$_r = 4\n$_r = $_r * $_r + 1", 17},
    {"ReturnEndsProgram", "$_r = 1\nRETURN\n$_r = 2", 1},
};

// Runs the fixture once for each row of kBlocks.
class ScriptBlocks : public ScriptTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ScriptBlocks, RunsToTheExpectedResult) {
    // Each script must run to its end within one Step.
    EXPECT_EQ(Run(GetParam().body), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), GetParam().r);
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// Each case is named after its row, so a failure names the script that failed.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptBlocks, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, ReturnStoresItsValueOnlyWhenItHasOne) {
    M().GetFirstStore().SetInt("$_", 3);
    // A bare RETURN leaves $_ as it was, while RETURN with an expression sets $_ to its value: 2 +
    // 5 = 7.
    EXPECT_EQ(Run("RETURN"), TScriptManager::kFinished);
    EXPECT_EQ(First("$_"), 3);
    EXPECT_EQ(Run("RETURN 2 + 5"), TScriptManager::kFinished);
    EXPECT_EQ(First("$_"), 7);
}

TEST_F(ScriptTest, FactoryMakesEachKindFromItsLineForm) {
    TScriptProgram program;
    const std::pair<const char*, std::int32_t> forms[] = {
        {"RETURN", TScriptStatement::kReturn},  {"RETURN 1", TScriptStatement::kReturn},
        {"GOTO :x", TScriptStatement::kGoto},   {"IF 1", TScriptStatement::kIf},
        {"ELIF 1", TScriptStatement::kElif},    {"ELSE", TScriptStatement::kElse},
        {"END", TScriptStatement::kEnd},        {"SWITCH 1", TScriptStatement::kSwitch},
        {"CASE 1", TScriptStatement::kCase},    {"WHILE 1", TScriptStatement::kWhile},
        {"REPEAT", TScriptStatement::kRepeat},  {"TILL 1", TScriptStatement::kTill},
        {"UNTIL 1", TScriptStatement::kUntil},  {"CALL @@Wait", TScriptStatement::kCall},
        {"CALL @a/b 1", TScriptStatement::kCall}, {"$x = 1", TScriptStatement::kAssign},
        {"{13 \"$x\"} = 1", TScriptStatement::kAssign}, {":x", TScriptStatement::kLabel},
        // A keyword statement keeps an expression that forms nothing.
        {"IF 1 +", TScriptStatement::kIf},
    };
    // Each listed form, once lexed, must give a statement of the kind beside it.
    for (const auto& [text, kind] : forms) {
        const TScriptLine line = kvtest::LexLines(text).at(0);
        TCountedPtr<TScriptStatement> s(CreateScriptStatement(line.texts, line.codes, &program));
        ASSERT_TRUE(s) << text;
        EXPECT_EQ(s->GetKind(), kind) << text;
    }
    // These lines give no statement: extra tokens after ELSE, END or REPEAT, and a GOTO without
    // exactly one label. So do a keyword without its expression, a CALL without a name target, and
    // incomplete or misplaced assignments. Two labels on a line and lone tokens of code 8 or code
    // 1 give none either.
    for (const char* text : {"ELSE 1", "END 2", "REPEAT 1", "GOTO", "GOTO 1", "GOTO :a :b", "IF", "CALL", "CALL 1",
                             "CALL \"x\"", "$x = ", "$x", "$x == 1", "1 = 2", ":a :b", "{8 \"x\"}", "{1 \"if\"} 1"}) {
        const TScriptLine line = kvtest::LexLines(text).at(0);
        EXPECT_EQ(CreateScriptStatement(line.texts, line.codes, &program), nullptr) << text;
    }
}

TEST_F(ScriptTest, CallKeepsItsTargetAndSingleTokenArguments) {
    TScriptProgram program;
    // Every token after the target becomes one argument, kept with its own lexer code. The hex
    // 0x1F stays "1F" with code 3, and a parenthesis is kept as an argument as well.
    const TScriptLine line = kvtest::LexLines("CALL @@SendMsg \"Text\" 0 -1 0x1F $a ( {8 \"z\"}").at(0);
    TCountedPtr<TScriptStatement> s(CreateScriptStatement(line.texts, line.codes, &program));
    ASSERT_TRUE(s);
    const auto* call = static_cast<TCallStatement*>(s.Get());
    EXPECT_EQ(call->GetTarget(), "@@SendMsg");
    EXPECT_EQ(call->GetTargetCode(), kScriptSystemName);
    EXPECT_EQ(call->GetArguments(), (std::deque<std::string>{"Text", "0", "-1", "1F", "$a", "(", "z"}));
    EXPECT_EQ(call->GetArgumentCodes(), (std::deque<std::int32_t>{4, 2, 2, 3, 11, 5, 8}));
}

TEST_F(ScriptTest, LinkerJoinsEachBlock) {
    TScriptProgram program;
    // The lines form an IF chain, a SWITCH with two CASEs and an ELSE, a WHILE, and two REPEAT
    // blocks, one closed by UNTIL and one by TILL, then a RETURN.
    program.LoadLines(kvtest::LexLines("IF 1\nELIF 1\nELSE\nEND\nSWITCH 1\nCASE 1\nCASE 2\nELSE\nEND\n"
                                       "WHILE 1\nEND\nREPEAT\nUNTIL 1\nREPEAT\nTILL 1\nRETURN"));
    auto at = [&](int i) { return program.GetStatement(i); };
    EXPECT_EQ(at(0)->GetLink(), at(1));   // IF -> ELIF
    EXPECT_EQ(at(1)->GetLink(), at(2));   // ELIF -> ELSE
    EXPECT_EQ(at(2)->GetLink(), at(3));   // ELSE -> END
    EXPECT_EQ(at(3)->GetLink(), nullptr); // END of an IF
    EXPECT_EQ(at(4)->GetLink(), at(5));   // SWITCH -> first CASE
    EXPECT_EQ(at(5)->GetLink(), at(6));   // CASE -> CASE
    EXPECT_EQ(at(6)->GetLink(), at(7));   // CASE -> ELSE
    EXPECT_EQ(at(7)->GetLink(), at(8));   // ELSE -> END
    EXPECT_EQ(at(9)->GetLink(), at(10));  // WHILE -> END
    EXPECT_EQ(at(10)->GetLink(), at(9));  // END -> WHILE
    EXPECT_EQ(at(12)->GetLink(), at(11)); // UNTIL -> REPEAT
    EXPECT_EQ(at(14)->GetLink(), at(13)); // TILL -> REPEAT
    // Apart from the block links, every statement's next is the line after it, whatever its kind.
    for (int i = 0; i + 1 < program.GetStatementCount(); ++i) EXPECT_EQ(at(i)->GetNext(), at(i + 1));
}

TEST_F(ScriptTest, GotoToALabelNoLineDefinesEndsTheProgram) {
    WriteLines("Main", kvtest::LexLines("$_r = 1\nGOTO :nowhere\n$_r = 2"));
    M().StartScript("t.qksc/Main");
    // A GOTO to an undefined label ends the program there, so $_r = 2 never runs.
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
}

TEST_F(ScriptTest, FalseConditionOfABlockLeftOpenEndsTheProgram) {
    WriteLines("Main", kvtest::LexLines("$_r = 1\nIF 0\n$_r = 2"));
    M().StartScript("t.qksc/Main");
    // IF 0 with no END to jump to ends the program instead of skipping ahead.
    EXPECT_EQ(M().Step(), TScriptManager::kFinished);
    EXPECT_EQ(First("$_r"), 1);
}

// Lines that make no statement, and block lines with no block open, are left out when the
// program loads, with a fault each; the lines around them still chain.
TEST_F(ScriptTest, LoaderLeavesOutLinesThatMakeNoStatementOrFitNoBlock) {
    // Each row gives the lines, the number of statements that load, and the $_r the run leaves. In
    // the last row the second END finds no open block, so four statements load and $_r = 1 + 4 =
    // 5.
    const struct {
        const char* lines;
        int statements;
        std::int32_t r;
    } cases[] = {
        {"ELSE\n$_r = 1", 1, 1},
        {"ELIF 1\n$_r = 1", 1, 1},
        {"CASE 1\n$_r = 1", 1, 1},
        {"END\n$_r = 1", 1, 1},
        {"$_r = 1\nTILL 1\n$_r = $_r + 1", 2, 2},
        {"$_r = 1\nUNTIL 0\n$_r = $_r + 1", 2, 2},
        {"$_r = 1\n{8 \"x\"}\n$_r = $_r + 2", 2, 3},
        {"IF 1\n$_r = 1\nEND\nEND\n$_r = $_r + 4", 4, 5},
    };
    for (const auto& c : cases) {
        faults.clear();
        M().GetFirstStore().Clear();
        WriteLines("Main", kvtest::LexLines(c.lines));
        const auto program = MakeScriptProgram("t.qksc/Main");
        EXPECT_EQ(program->GetStatementCount(), c.statements) << c.lines;
        EXPECT_EQ(faults.size(), 1u) << c.lines;
        // PushProgram queues the program already loaded, so the run uses exactly the statements
        // counted above.
        M().PushProgram(program);
        EXPECT_EQ(M().Step(), TScriptManager::kFinished) << c.lines;
        EXPECT_EQ(First("$_r"), c.r) << c.lines;
    }
}

// Refused lines do not count as blocks: the following END closes the block that is open.
TEST_F(ScriptTest, BlockDepthRefusesOnlyWhereNoBlockIsOpen) {
    TScriptBlockDepth depth;
    // ELSE is refused with no block open. REPEAT opens a block, CASE inside it is accepted without
    // changing the depth, and UNTIL closes the block. The END after that finds nothing open.
    EXPECT_FALSE(depth.Accept(TScriptStatement::kElse));
    EXPECT_TRUE(depth.Accept(TScriptStatement::kAssign));
    EXPECT_TRUE(depth.Accept(TScriptStatement::kRepeat));
    EXPECT_TRUE(depth.Accept(TScriptStatement::kCase));
    EXPECT_EQ(depth.Depth(), 1);
    EXPECT_TRUE(depth.Accept(TScriptStatement::kUntil));
    EXPECT_FALSE(depth.Accept(TScriptStatement::kEnd));
    EXPECT_EQ(depth.Depth(), 0);
}

}  // namespace
