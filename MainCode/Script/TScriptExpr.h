// Integer expressions of scripts, compiled once when a program loads and evaluated on every
// run. There is no precedence: a line splits at the rightmost operator that leaves two
// well-formed sides, so chains group from the left, and a leading unary operator covers all
// that follows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pro_common/code/TCommon/TCountedPtr.h"

class TScriptProgram;
class TScriptVarRef;

class TScriptExpr {
public:
    // Longer expressions are refused (compiled to nothing): the split rule backtracks, and a
    // damaged line must not stall the load.
    static constexpr std::size_t kMaxTokens = 1024;

    TScriptExpr();
    virtual ~TScriptExpr();

    // Compiles tokens [first, last) of a line; empty when they form no expression.
    static TCountedPtr<TScriptExpr> Compile(const std::vector<std::string>& texts, const std::vector<std::int32_t>& codes,
                                            std::size_t first, std::size_t last, TScriptProgram* program);
    static TCountedPtr<TScriptExpr> Compile(const std::vector<std::string>& texts, const std::vector<std::int32_t>& codes,
                                            TScriptProgram* program) {
        return Compile(texts, codes, 0, texts.size(), program);
    }

    std::int32_t Evaluate() const;

    void Clear();
    void SetConstant(int value);
    void SetVariable(const TCountedPtr<TScriptVarRef>& variable);
    void SetUnary(const std::string& op, const TCountedPtr<TScriptExpr>& operand);
    void SetBinary(const TCountedPtr<TScriptExpr>& left, const std::string& op, const TCountedPtr<TScriptExpr>& right);

    bool IsConstant() const { return !variable_ && !operand1_ && !operand2_ && op_.empty(); }
    bool IsVariable() const { return variable_ && !operand1_ && !operand2_ && op_.empty(); }
    bool IsUnary() const { return !variable_ && operand1_ && !operand2_ && !op_.empty(); }
    bool IsBinary() const { return !variable_ && operand1_ && operand2_ && !op_.empty(); }

    std::int32_t GetConstant() const { return constant_; }
    const std::string& GetOperator() const { return op_; }
    TScriptExpr* GetOperand1() const { return operand1_.Get(); }
    TScriptExpr* GetOperand2() const { return operand2_.Get(); }
    TScriptVarRef* GetVariable() const { return variable_.Get(); }

    // Whether a text is one of the 18 two-operand operators / the four unary ones.
    static bool IsBinaryOperator(const std::string& text);
    static bool IsUnaryOperator(const std::string& text);

private:
    std::int32_t constant_ = 0;
    TCountedPtr<TScriptVarRef> variable_;
    TCountedPtr<TScriptExpr> operand1_;
    TCountedPtr<TScriptExpr> operand2_;
    std::string op_;
    int opCode_ = 0;  // op_ decoded once, so evaluation compares no texts
};

// The value of an expression that may have compiled to nothing: an empty one reads 0.
inline std::int32_t EvaluateScriptExpr(const TCountedPtr<TScriptExpr>& expr) { return expr ? expr->Evaluate() : 0; }
