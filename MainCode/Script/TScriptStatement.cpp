/*
 * Turns token lines into statements and runs them. CreateScriptStatement matches a line's texts
 * and codes against each form in turn. Labels are shared per program by name, so a GOTO and its
 * label line meet on one TScriptLabel. TScriptBlockDepth counts open blocks so that misplaced
 * block lines can be refused. At run time each block statement picks what runs next from its
 * condition, its link and the kind of statement the program ran just before it.
 */
#include "MainCode/Script/TScriptStatement.h"

#include "MainCode/Script/TScriptExpr.h"
#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptPackage.h"
#include "MainCode/Script/TScriptProgram.h"
#include "MainCode/Script/TScriptVarRef.h"
#include "MainCode/Script/TScriptVariables.h"

namespace {

// True when s exists and its kind is one of those given; unused slots default to -1, which no Kind
// has.
bool IsKind(const TScriptStatement* s, std::int32_t a, std::int32_t b = -1, std::int32_t c = -1,
            std::int32_t d = -1) {
    if (!s) return false;
    const std::int32_t k = s->GetKind();
    return k == a || k == b || k == c || k == d;
}

// From a branch's end to its block's END: along the links of the continuing kinds.
TScriptStatement* SkipToEnd(TScriptStatement* s, std::int32_t alsoSkip) {
    while (IsKind(s, alsoSkip, TScriptStatement::kElse)) s = s->GetLink();
    return s;
}

}  // namespace

TScriptStatement::TScriptStatement(TScriptProgram* program, std::int32_t kind) : program_(program), kind_(kind) {}
TScriptStatement::~TScriptStatement() = default;

// Asks the program, so this is the statement executed last, not the one before it in the source.
TScriptStatement* TScriptStatement::GetPrevious() const { return program_ ? program_->GetPrevious() : nullptr; }

TScriptLabel::TScriptLabel(TScriptProgram* program, const std::string& name, TScriptStatement* target)
    : program_(program), name_(name), target_(target) {}
TScriptLabel::~TScriptLabel() = default;

// A linear search by name. A null target, as from a GOTO, leaves a found label's target alone,
// while a second label line of the same name moves it. The program's list owns the labels.
TScriptLabel* FindScriptLabel(const std::string& name, TScriptStatement* target, TScriptProgram* program) {
    auto& labels = program->GetLabels();
    for (auto& label : labels) {
        if (label->GetName() != name) continue;
        if (target) label->SetTarget(target);
        return label.Get();
    }
    labels.push_back(TCountedPtr<TScriptLabel>(new TScriptLabel(program, name, target)));
    return labels.back().Get();
}

TExprStatement::TExprStatement(TScriptProgram* program, std::int32_t kind, const TCountedPtr<TScriptExpr>& expr)
    : TLinkedStatement(program, kind), expr_(expr) {}
TExprStatement::~TExprStatement() = default;
std::int32_t TExprStatement::Value() const { return EvaluateScriptExpr(expr_); }

TReturnStatement::TReturnStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& value)
    : TScriptStatement(program, kReturn), value_(value) {}
TReturnStatement::~TReturnStatement() = default;

// The result is stored as "$_" only when a manager exists; a bare RETURN leaves "$_" as it was.
// Either way, null ends the program.
TScriptStatement* TReturnStatement::Execute() {
    if (value_) {
        const std::int32_t v = value_->Evaluate();
        if (TScriptManager* manager = TScriptManager::GetInstance()) manager->GetFirstStore().SetInt("$_", v);
    }
    return nullptr;
}

TGotoStatement::TGotoStatement(TScriptProgram* program, TScriptLabel* label)
    : TScriptStatement(program, kGoto), label_(label) {}

TScriptStatement* TIfStatement::Execute() { return Value() ? GetNext() : link_; }

// After IF or ELIF, control jumped here on a false condition, so this ELIF tests its own. After
// anything else a branch just ended: in IF a / x / ELIF b / END with a true, this ELIF sees x and
// skips along its links.
TScriptStatement* TElifStatement::Execute() {
    if (IsKind(GetPrevious(), kIf, kElif)) return Value() ? GetNext() : link_;
    return SkipToEnd(link_, kElif);
}

// Reached right after IF, ELIF, SWITCH or CASE, it was jumped to and runs its body; otherwise the
// branch above fell into it.
TScriptStatement* TElseStatement::Execute() {
    return IsKind(GetPrevious(), kIf, kElif, kSwitch, kCase) ? GetNext() : link_;
}

// An END with a link follows it, except right after a WHILE: that is the WHILE's false jump, so it
// moves on.
TScriptStatement* TEndStatement::Execute() {
    return (link_ && !IsKind(GetPrevious(), kWhile)) ? link_ : GetNext();
}

// The selector is evaluated once, and each CASE value as it is compared; the first equal one wins.
// For SWITCH x / CASE 1 / CASE 2 / y with x = 1, CASE 2 is skipped and y runs.
TScriptStatement* TSwitchStatement::Execute() {
    const std::int32_t selector = Value();
    TScriptStatement* s = link_;
    while (s && s->GetKind() == kCase) {
        if (static_cast<TCaseStatement*>(s)->CaseValue() == selector) {
            // Consecutive CASE lines (and an ELSE among them) share the body after them.
            TScriptStatement* body = s->GetNext();
            while (IsKind(body, kCase, kElse)) body = body->GetNext();
            return body;
        }
        s = s->GetLink();
    }
    return s;  // the ELSE or END (or whatever ends a damaged chain)
}

// Right after SWITCH it runs on; otherwise a case body ended here, so it skips past further CASE
// and ELSE lines.
TScriptStatement* TCaseStatement::Execute() {
    if (IsKind(GetPrevious(), kSwitch)) return GetNext();
    return SkipToEnd(link_, kCase);
}

// A false WHILE jumps along its link; the END it reaches sees the WHILE before it and leaves the
// loop.
TScriptStatement* TWhileStatement::Execute() { return Value() ? GetNext() : link_; }
TScriptStatement* TTillStatement::Execute() { return Value() ? link_ : GetNext(); }
TScriptStatement* TUntilStatement::Execute() { return Value() ? GetNext() : link_; }

void TCallStatement::SetTarget(const std::string& text, std::int32_t code) {
    target_ = text;
    targetCode_ = code;
}

void TCallStatement::AddArgument(const std::string& text, std::int32_t code) {
    args_.push_back(text);
    argCodes_.push_back(code);
}

TAssignStatement::TAssignStatement(TScriptProgram* program, const TCountedPtr<TScriptVarRef>& target,
                                   const TCountedPtr<TScriptExpr>& value)
    : TScriptStatement(program, kAssign), target_(target), value_(value) {}
TAssignStatement::~TAssignStatement() = default;

// The value is computed before the write, so x = x + 1 reads the old x.
TScriptStatement* TAssignStatement::Execute() {
    const std::int32_t v = EvaluateScriptExpr(value_);
    target_->SetValue(v);
    return GetNext();
}

// Naming itself as the target lets GOTOs compiled earlier, whose label had no target, reach this
// line.
TLabelStatement::TLabelStatement(TScriptProgram* program, const std::string& name)
    : TScriptStatement(program, kLabel), label_(FindScriptLabel(name, this, program)) {}

// IF, SWITCH, WHILE and REPEAT open a block. ELIF, ELSE and CASE need an open block but leave the
// depth unchanged. END, TILL and UNTIL close a block and are refused at depth 0. Only the count is
// kept. For END then IF, the END is refused at 0 and the IF raises the depth to 1.
bool TScriptBlockDepth::Accept(std::int32_t kind) {
    switch (kind) {
        case TScriptStatement::kIf:
        case TScriptStatement::kSwitch:
        case TScriptStatement::kWhile:
        case TScriptStatement::kRepeat:
            ++depth_;
            return true;
        case TScriptStatement::kElif:
        case TScriptStatement::kElse:
        case TScriptStatement::kCase:
            return depth_ > 0;
        case TScriptStatement::kEnd:
        case TScriptStatement::kTill:
        case TScriptStatement::kUntil:
            if (depth_ == 0) return false;
            --depth_;
            return true;
        default:
            return true;
    }
}

namespace {

using Texts = std::vector<std::string>;
using Codes = std::vector<std::int32_t>;

// Callers ensure at least one token; the match is exact, case-sensitive and needs the word code.
bool IsKeyword(const Texts& t, const Codes& c, const char* word) { return c[0] == kScriptWord && t[0] == word; }

TCountedPtr<TScriptExpr> Rest(const Texts& t, const Codes& c, std::size_t from, TScriptProgram* p) {
    return TScriptExpr::Compile(t, c, from, t.size(), p);
}

}  // namespace

// The first matching form wins. ELSE, END and REPEAT must stand alone, the condition forms need a
// token after the keyword, and GOTO needs exactly a label token. Unequal text and code counts give
// null, as an empty line does.
TScriptStatement* CreateScriptStatement(const Texts& t, const Codes& c, TScriptProgram* p) {
    const std::size_t n = t.size();
    if (n == 0 || c.size() != n) return nullptr;
    if (IsKeyword(t, c, "RETURN")) return new TReturnStatement(p, n >= 2 ? Rest(t, c, 1, p) : TCountedPtr<TScriptExpr>());
    if (n == 2 && IsKeyword(t, c, "GOTO") && c[1] == kScriptLabel)
        return new TGotoStatement(p, FindScriptLabel(t[1], nullptr, p));
    if (n >= 2 && IsKeyword(t, c, "IF")) return new TIfStatement(p, Rest(t, c, 1, p));
    if (n >= 2 && IsKeyword(t, c, "ELIF")) return new TElifStatement(p, Rest(t, c, 1, p));
    if (n == 1 && IsKeyword(t, c, "ELSE")) return new TElseStatement(p);
    if (n == 1 && IsKeyword(t, c, "END")) return new TEndStatement(p);
    if (n >= 2 && IsKeyword(t, c, "SWITCH")) return new TSwitchStatement(p, Rest(t, c, 1, p));
    if (n >= 2 && IsKeyword(t, c, "CASE")) return new TCaseStatement(p, Rest(t, c, 1, p));
    if (n >= 2 && IsKeyword(t, c, "WHILE")) return new TWhileStatement(p, Rest(t, c, 1, p));
    if (n == 1 && IsKeyword(t, c, "REPEAT")) return new TRepeatStatement(p);
    if (n >= 2 && IsKeyword(t, c, "TILL")) return new TTillStatement(p, Rest(t, c, 1, p));
    if (n >= 2 && IsKeyword(t, c, "UNTIL")) return new TUntilStatement(p, Rest(t, c, 1, p));
    if (n >= 2 && IsKeyword(t, c, "CALL") && (c[1] == kScriptSystemName || c[1] == kScriptScriptName)) {
        auto* call = new TCallStatement(p);
        call->SetTarget(t[1], c[1]);
        for (std::size_t i = 2; i < n; ++i) call->AddArgument(t[i], c[i]);
        return call;
    }
    if (n >= 3 && IsScriptVariableCode(c[0]) && c[1] == kScriptOperator && t[1] == "=")
        return new TAssignStatement(p, TScriptVarRef::Create(t[0], c[0], p), Rest(t, c, 2, p));
    if (n == 1 && c[0] == kScriptLabel) return new TLabelStatement(p, t[0]);
    return nullptr;
}
