/*
 * Compiles a range of script tokens into a tree of TScriptExpr nodes and evaluates that tree in
 * 32-bit integers. Compile checks the range and its length. Compiler then decides, with a memo per
 * subrange, whether the tokens form a constant, a variable, a parenthesised group, a unary or a
 * binary expression, and Build turns the chosen reading into nodes. Each node holds exactly one
 * kind, set through Clear. Evaluate walks the tree on every call, so variables are read afresh
 * each time.
 */
#include "MainCode/Script/TScriptExpr.h"

#include <climits>

#include "MainCode/Script/TScriptPackage.h"
#include "MainCode/Script/TScriptVarRef.h"

namespace {

enum Op {
    kNone,
    // Two-operand operators in the order of the compiler's table.
    kMul, kDiv, kMod, kAdd, kSub, kShl, kShr, kLt, kGt, kLe, kGe, kEq, kNe, kAnd, kOr, kLeft, kLogAnd, kLogOr,
    // Unary operators and the grouping of parentheses.
    kNeg, kBitNot, kLogNot, kPlus, kGroup,
};

struct OpName {
    const char* text;
    Op op;
};

// Find compares the whole text, so "<" and "<=" stay apart. "-" and "+" appear in both tables, and
// the caller chooses which table to search.
constexpr OpName kBinary[] = {{"*", kMul},  {"/", kDiv},  {"%", kMod},   {"+", kAdd},     {"-", kSub},    {"<<", kShl},
                              {">>", kShr}, {"<", kLt},   {">", kGt},    {"<=", kLe},     {">=", kGe},    {"==", kEq},
                              {"!=", kNe},  {"&", kAnd},  {"|", kOr},    {"^", kLeft},    {"&&", kLogAnd}, {"||", kLogOr}};
constexpr OpName kUnary[] = {{"-", kNeg}, {"~", kBitNot}, {"!", kLogNot}, {"+", kPlus}, {"()", kGroup}};

template <std::size_t N>
Op Find(const OpName (&table)[N], const std::string& text) {
    for (const auto& e : table)
        if (text == e.text) return e.op;
    return kNone;
}

// The arithmetic runs on unsigned values and is converted back, so overflow wraps: INT_MAX + 1
// gives INT_MIN.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

std::int32_t ApplyBinary(int op, std::int32_t a, std::int32_t b) {
    const auto ua = static_cast<std::uint32_t>(a);
    const auto ub = static_cast<std::uint32_t>(b);
    switch (op) {
        case kMul: return Wrap(ua * ub);
        // Division by 0 gives 0, and the one overflowing quotient keeps the dividend.
        case kDiv: return b == 0 ? 0 : (b == -1 ? Wrap(0u - ua) : a / b);
        // a % -1 is 0 for every a, so it is answered without computing INT_MIN % -1.
        case kMod: return (b == 0 || b == -1) ? 0 : a % b;
        case kAdd: return Wrap(ua + ub);
        case kSub: return Wrap(ua - ub);
        // The shift count is masked to 0–31, so 1 << 33 gives 2.
        case kShl: return Wrap(ua << (ub & 31));
        case kShr: return a >> (ub & 31);
        // Comparisons and logical operators give 1 or 0.
        case kLt: return a < b;
        case kGt: return a > b;
        case kLe: return a <= b;
        case kGe: return a >= b;
        case kEq: return a == b;
        case kNe: return a != b;
        case kAnd: return a & b;
        case kOr: return a | b;
        case kLeft: return a;
        case kLogAnd: return a != 0 && b != 0;
        case kLogOr: return a != 0 || b != 0;
        default: return 0;
    }
}

std::int32_t ApplyUnary(int op, std::int32_t a) {
    switch (op) {
        case kNeg: return Wrap(0u - static_cast<std::uint32_t>(a));
        case kBitNot: return ~a;
        case kLogNot: return a == 0;
        default: return a;  // "+" and "()"
    }
}

// The compiler's rule as a recogniser over token ranges [i, j), remembered per range: a failed
// split makes the original recompile both sides from scratch, which grows steeply.
class Compiler {
public:
    Compiler(const std::vector<std::string>& t, const std::vector<std::int32_t>& c, std::size_t first, std::size_t last,
             TScriptProgram* program)
        : t_(t), c_(c), base_(first), n_(last - first), program_(program), memo_(n_ * (n_ + 1), 0) {}

    // Returns an empty pointer when the range forms nothing. Otherwise it repeats the choice Forms
    // made, in the same order (group, unary, split), and the memo answers those checks at once.
    TCountedPtr<TScriptExpr> Build(std::size_t i, std::size_t j) {
        if (!Forms(i, j)) return TCountedPtr<TScriptExpr>();
        TCountedPtr<TScriptExpr> node(new TScriptExpr);
        const std::size_t len = j - i;
        if (len == 1) {
            const std::int32_t code = C(i);
            if (code == kScriptDecimal) node->SetConstant(ReadScriptDecimal(T(i)));
            else if (code == kScriptHex) node->SetConstant(ReadScriptHex(T(i)));
            else node->SetVariable(TScriptVarRef::Create(T(i), code, program_));
        } else if (GroupForms(i, j)) {
            // A group node keeps "()" as its operator, and evaluation passes the inner value
            // through.
            node->SetUnary("()", Build(i + 1, j - 1));
        } else if (UnaryForms(i, j)) {
            node->SetUnary(T(i), Build(i + 1, j));
        } else {
            const std::size_t k = SplitAt(i, j);
            // Right side first, as the original compiles them.
            TCountedPtr<TScriptExpr> right = Build(k + 1, j);
            node->SetBinary(Build(i, k), T(k), right);
        }
        return node;
    }

private:
    const std::string& T(std::size_t i) const { return t_[base_ + i]; }
    std::int32_t C(std::size_t i) const { return c_[base_ + i]; }

    bool Forms(std::size_t i, std::size_t j) {
        // This guard keeps i < j ≤ n_, so i*(n_+1)+j stays below the memo's n_*(n_+1) entries.
        if (i >= j) return false;
        std::uint8_t& m = memo_[i * (n_ + 1) + j];
        if (m) return m == 1;
        bool r;
        if (j - i == 1) {
            const std::int32_t code = C(i);
            // A single token forms only when it is a decimal, a hex or a variable code.
            r = code == kScriptDecimal || code == kScriptHex || IsScriptVariableCode(code);
        } else {
            r = GroupForms(i, j) || UnaryForms(i, j) || SplitAt(i, j) != kNoSplit;
        }
        // memo_ may not move during the recursion: it is sized once.
        memo_[i * (n_ + 1) + j] = r ? 1 : 2;
        return r;
    }

    // "( inner )" where the depth walk over inner never falls below zero.
    bool GroupForms(std::size_t i, std::size_t j) {
        // Fewer than three tokens cannot hold "(", an operand and ")".
        if (j - i < 3 || T(i) != "(" || T(j - 1) != ")") return false;
        int depth = 0;
        // In "( a ) + ( b )" the walk drops below zero at the first ")", so this is no group and
        // the split at "+" is tried instead.
        for (std::size_t k = i + 1; k + 1 < j; ++k) {
            if (T(k) == "(") ++depth;
            else if (T(k) == ")" && --depth < 0) return false;
        }
        return Forms(i + 1, j - 1);
    }

    bool UnaryForms(std::size_t i, std::size_t j) {
        // The leading token must be coded as an operator and be a unary one other than "()". This
        // is tried before any split, so "- 1 + 2" reads as -(1 + 2) = -3.
        return j - i >= 2 && C(i) == kScriptOperator && TScriptExpr::IsUnaryOperator(T(i)) && Forms(i + 1, j);
    }

    static constexpr std::size_t kNoSplit = static_cast<std::size_t>(-1);

    std::size_t SplitAt(std::size_t i, std::size_t j) {
        // A binary split needs at least one token on each side of the operator.
        if (j - i <= 2) return kNoSplit;
        // The rightmost operator whose two sides both form wins, so operators have no precedence
        // and chain from the left: "1 + 2 * 3" is (1 + 2) * 3 = 9, and "1 - 2 - 3" is -4. k stops
        // at i + 1, which is at least 1, so the unsigned count never wraps.
        for (std::size_t k = j - 2; k >= i + 1; --k)
            if (TScriptExpr::IsBinaryOperator(T(k)) && Forms(k + 1, j) && Forms(i, k)) return k;
        return kNoSplit;
    }

    const std::vector<std::string>& t_;
    const std::vector<std::int32_t>& c_;
    std::size_t base_;
    std::size_t n_;
    TScriptProgram* program_;
    std::vector<std::uint8_t> memo_;  // 0 unknown, 1 forms, 2 forms nothing
};

}  // namespace

TScriptExpr::TScriptExpr() = default;
TScriptExpr::~TScriptExpr() = default;

bool TScriptExpr::IsBinaryOperator(const std::string& text) { return Find(kBinary, text) != kNone; }
bool TScriptExpr::IsUnaryOperator(const std::string& text) { return text != "()" && Find(kUnary, text) != kNone; }

TCountedPtr<TScriptExpr> TScriptExpr::Compile(const std::vector<std::string>& texts,
                                              const std::vector<std::int32_t>& codes, std::size_t first,
                                              std::size_t last, TScriptProgram* program) {
    // An empty or out-of-range span gives an empty pointer without a report.
    if (last > texts.size() || last > codes.size() || first >= last) return TCountedPtr<TScriptExpr>();
    // The memo takes n × (n + 1) bytes for n tokens, so a longer expression is refused with a
    // report instead.
    if (last - first > kMaxTokens) {
        ReportScriptFault("expression of " + std::to_string(last - first) + " tokens refused");
        return TCountedPtr<TScriptExpr>();
    }
    Compiler compiler(texts, codes, first, last, program);
    // Indices are relative to first; Compiler adds it back through base_.
    return compiler.Build(0, last - first);
}

// Resets every field, so each Set* leaves the node holding one kind only.
void TScriptExpr::Clear() {
    constant_ = 0;
    op_.clear();
    opCode_ = kNone;
    variable_ = TCountedPtr<TScriptVarRef>();
    operand1_ = TCountedPtr<TScriptExpr>();
    operand2_ = TCountedPtr<TScriptExpr>();
}

void TScriptExpr::SetConstant(int value) {
    Clear();
    constant_ = value;
}

void TScriptExpr::SetVariable(const TCountedPtr<TScriptVarRef>& variable) {
    Clear();
    variable_ = variable;
}

void TScriptExpr::SetUnary(const std::string& op, const TCountedPtr<TScriptExpr>& operand) {
    Clear();
    op_ = op;
    // An unknown text gets kNone. Evaluate then passes a single operand through unchanged and
    // turns two operands into 0.
    opCode_ = Find(kUnary, op);
    operand1_ = operand;
}

void TScriptExpr::SetBinary(const TCountedPtr<TScriptExpr>& left, const std::string& op,
                            const TCountedPtr<TScriptExpr>& right) {
    Clear();
    op_ = op;
    opCode_ = Find(kBinary, op);
    operand1_ = left;
    operand2_ = right;
}

std::int32_t TScriptExpr::Evaluate() const {
    // A variable takes priority over everything else; a node with no operands is its constant.
    if (variable_) return variable_->GetValue();
    if (!operand1_) return constant_;
    // The left operand is evaluated before the right one.
    const std::int32_t a = operand1_->Evaluate();
    if (!operand2_) return ApplyUnary(opCode_, a);
    const std::int32_t b = operand2_->Evaluate();
    return ApplyBinary(opCode_, a, b);
}
