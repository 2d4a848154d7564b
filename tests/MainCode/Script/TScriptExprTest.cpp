/*
 * Tests compile one lexed line of tokens into an expression tree tied to a program, whose locals
 * its $ variables read, then evaluate it to a 32-bit int. Operators group strictly left to right
 * with no precedence, and overflow wraps. Token runs that form no expression give an empty
 * pointer. An expression too long is refused with one report to the fault sink.
 */
#include "MainCode/Script/TScriptExpr.h"

#include "MainCode/Script/TScriptVarRef.h"
#include "ScriptFixture.h"

namespace {

using kvtest::ScriptTest;

class ScriptExpr : public ScriptTest {
protected:
    // Only the first non-blank line is compiled; empty text gives an empty token line.
    TCountedPtr<TScriptExpr> Compile(const std::string& text) {
        const auto lines = kvtest::LexLines(text);
        const TScriptLine line = lines.empty() ? TScriptLine() : lines[0];
        return TScriptExpr::Compile(line.texts, line.codes, &program_);
    }
    TScriptProgram program_;
};

struct ExprCase {
    const char* text;
    std::int32_t value;
};

// No precedence: left to right, a leading unary operator takes the rest.
const ExprCase kCases[] = {
    {"1 + 2 * 3", 9},
    {"2 * 3 + 1", 7},
    {"10 - 4 - 3", 3},
    {"- 2 - 3", 1},
    {"2 - - 3", 5},
    {"2 * - 3", -6},
    {"( 1 + 2 ) * ( 3 + 4 )", 21},
    {"2 * ( 3 + 4 )", 14},
    {"( 1 ) + ( 2 )", 3},
    {"( ( 1 ) )", 1},
    {"6 ^ 3", 6},
    {"1 << 33", 2},
    {"-8 >> 1", -4},
    {"0 - 8 >> 1", -4},
    {"7 % -3", 1},
    {"0 - 7 % 3", -1},
    {"-7 / 2", -3},
    {"3 && 4", 1},
    {"3 && 0", 0},
    {"0 || 0", 0},
    {"0 || 2", 1},
    {"! 5", 0},
    {"! 0", 1},
    {"~ 0", -1},
    {"+ 4", 4},
    {"3 & 6", 2},
    {"3 | 4", 7},
    {"0 - 1 < 0", 1},
    {"2 > 1", 1},
    {"2 <= 2", 1},
    {"1 >= 2", 0},
    {"4 == 4", 1},
    {"4 != 4", 0},
    {"0x10", 16},
    {"{3 \"0x10\"}", 16},
    {"{3 \"10\"}", 16},
    {"0xFFFFFFFF", -1},
    {"4294967295", -1},
    {"2147483647 + 1", INT32_MIN},
    {"65536 * 65536", 0},
    {"$never", 0},
    {"{2 \"abc\"}", 0},
    // Division and remainder by 0 give 0; the smallest value divided by -1 stays itself.
    {"5 / 0", 0},
    {"5 % 0", 0},
    {"( 0 - 2147483647 - 1 ) / - 1", INT32_MIN},
    {"( 0 - 2147483647 - 1 ) % - 1", 0},
};

// With no precedence, "1 + 2 * 3" is (1 + 2) * 3 = 9 and "- 2 - 3" is -(2 - 3) = 1. "2147483647 +
// 1" and "65536 * 65536" wrap around.
TEST_F(ScriptExpr, EvaluatesTheTableOfCases) {
    for (const auto& c : kCases) {
        const auto expr = Compile(c.text);
        ASSERT_TRUE(expr) << c.text;
        EXPECT_EQ(expr->Evaluate(), c.value) << c.text;
    }
}

TEST_F(ScriptExpr, TokensThatFormNoExpressionCompileToNothing) {
    for (const char* text : {"", "$a +", "( $a", "$a $b", "\"text\"", "{1 \"IF\"}", "( )", "1 +", "* 1", "{8 \"1\"}"})
        EXPECT_FALSE(Compile(text)) << text;
    EXPECT_EQ(EvaluateScriptExpr(TCountedPtr<TScriptExpr>()), 0);
}

TEST_F(ScriptExpr, NodesHaveTheShapeOfTheirGrouping) {
    auto e = Compile("1 + 2 * 3");
    // Left-to-right grouping puts the last operator at the root: "*" over ("1 + 2", 3).
    ASSERT_TRUE(e && e->IsBinary());
    EXPECT_EQ(e->GetOperator(), "*");
    EXPECT_TRUE(e->GetOperand1()->IsBinary());
    EXPECT_EQ(e->GetOperand1()->GetOperator(), "+");
    EXPECT_TRUE(e->GetOperand2()->IsConstant());

    e = Compile("- 2 - 3");
    ASSERT_TRUE(e && e->IsUnary());
    EXPECT_EQ(e->GetOperator(), "-");
    EXPECT_TRUE(e->GetOperand1()->IsBinary());

    e = Compile("( 4 )");
    // Brackets become a unary node of their own with the operator "()".
    ASSERT_TRUE(e && e->IsUnary());
    EXPECT_EQ(e->GetOperator(), "()");

    e = Compile("$x");
    ASSERT_TRUE(e && e->IsVariable());
    EXPECT_EQ(e->GetVariable()->GetName(), "$x");
    EXPECT_EQ(e->GetVariable()->GetCode(), kScriptVarLocal);
}

TEST_F(ScriptExpr, ReadsVariablesOfEachStoreAtEveryEvaluation) {
    const auto e = Compile("$_a * 100 + #b * 10 + $c");
    ASSERT_TRUE(e);
    // $_ names read the first store, # names the second, and other $ names the program's locals.
    M().GetFirstStore().SetInt("$_a", 1);
    M().GetSecondStore().SetInt("#b", 2);
    program_.GetLocals().SetInt("$c", 3);
    EXPECT_EQ(e->Evaluate(), 1023);  // ((1 * 100 + 2) * 10) + 3: no precedence
    program_.GetLocals().SetInt("$c", 4);
    EXPECT_EQ(e->Evaluate(), 1024);
}

TEST_F(ScriptExpr, AnOverlongExpressionIsRefusedWithAFault) {
    std::string text = "1";
    // n additions make 2n + 1 tokens, one over the limit here. One fewer addition fits and adds up
    // to kMaxTokens / 2.
    for (std::size_t i = 0; i < TScriptExpr::kMaxTokens / 2; ++i) text += " + 1";
    EXPECT_FALSE(Compile(text));
    ASSERT_EQ(faults.size(), 1u);

    text = "1";
    for (std::size_t i = 0; i < TScriptExpr::kMaxTokens / 2 - 1; ++i) text += " + 1";
    const auto e = Compile(text);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Evaluate(), static_cast<int>(TScriptExpr::kMaxTokens / 2));
}

// Failed splits are remembered per token range: nested groups that fail at every operator
// still compile at once.
TEST_F(ScriptExpr, NestedGroupsCompile) {
    std::string text;
    // Sixty nested "( 1 + " groups around a last 1 add up to 61.
    for (int i = 0; i < 60; ++i) text += "( 1 + ";
    text += "1";
    for (int i = 0; i < 60; ++i) text += " )";
    const auto e = Compile(text);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Evaluate(), 61);
}

}  // namespace
