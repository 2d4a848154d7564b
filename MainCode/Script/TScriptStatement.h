// Script statements: one per line, chained in source order and joined into blocks by the
// program's linker. Running a statement returns the statement to run next. ELIF, ELSE, CASE
// and END tell from the statement run just before them whether control jumped in from their
// block's head or fell out of the end of a branch.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "pro_common/code/TCommon/TCountedPtr.h"

class TScriptExpr;
class TScriptProgram;
class TScriptVarRef;

class TScriptStatement {
public:
    enum Kind : std::int32_t {
        kReturn, kGoto, kIf, kElif, kElse, kEnd, kSwitch, kCase, kWhile, kRepeat, kTill, kUntil, kCall, kAssign, kLabel,
    };

    TScriptStatement(TScriptProgram* program, std::int32_t kind);
    virtual ~TScriptStatement();
    TScriptStatement(const TScriptStatement&) = delete;
    TScriptStatement& operator=(const TScriptStatement&) = delete;

    // Performs the statement; the statement to run next, or none to end the program.
    virtual TScriptStatement* Execute() = 0;

    // The statement the program ran just before this one; none before the first.
    TScriptStatement* GetPrevious() const;

    TScriptProgram* GetProgram() const { return program_; }
    std::int32_t GetKind() const { return kind_; }
    TScriptStatement* GetNext() const { return next_; }
    void SetNext(TScriptStatement* next) { next_ = next; }
    // The block link (none for the kinds without one).
    virtual TScriptStatement* GetLink() const { return nullptr; }
    virtual void SetLink(TScriptStatement*) {}

private:
    TScriptProgram* program_;
    std::int32_t kind_;
    TScriptStatement* next_ = nullptr;
};

class TScriptLabel {
public:
    TScriptLabel(TScriptProgram* program, const std::string& name, TScriptStatement* target);
    virtual ~TScriptLabel();

    const std::string& GetName() const { return name_; }
    TScriptStatement* GetTarget() const { return target_; }
    void SetTarget(TScriptStatement* target) { target_ = target; }

private:
    TScriptProgram* program_;
    std::string name_;
    TScriptStatement* target_;
};

// The program's label of that name (created on first mention); a given target is stored.
TScriptLabel* FindScriptLabel(const std::string& name, TScriptStatement* target, TScriptProgram* program);

// Tries the fifteen statement forms in order; null when the line matches none.
TScriptStatement* CreateScriptStatement(const std::vector<std::string>& texts, const std::vector<std::int32_t>& codes,
                                        TScriptProgram* program);

// Follows the open blocks over a program's statements in order and refuses those that would
// close or continue a block where none is open (the linker would otherwise take the top of an
// empty stack, and an ELSE, ELIF or CASE run first would have no statement before it to test).
class TScriptBlockDepth {
public:
    // False (and nothing changes) when a statement of this kind may not stand here.
    bool Accept(std::int32_t kind);
    int Depth() const { return depth_; }

private:
    int depth_ = 0;
};

// Kinds with a block link.
class TLinkedStatement : public TScriptStatement {
public:
    using TScriptStatement::TScriptStatement;
    TScriptStatement* GetLink() const override { return link_; }
    void SetLink(TScriptStatement* link) override { link_ = link; }

protected:
    TScriptStatement* link_ = nullptr;
};

// Kinds with an expression (condition, selector or case value) and a link.
class TExprStatement : public TLinkedStatement {
public:
    TExprStatement(TScriptProgram* program, std::int32_t kind, const TCountedPtr<TScriptExpr>& expr);
    ~TExprStatement() override;
    TScriptExpr* GetExpr() const { return expr_.Get(); }

protected:
    // 0 when the expression compiled to nothing.
    std::int32_t Value() const;
    TCountedPtr<TScriptExpr> expr_;
};

class TReturnStatement : public TScriptStatement {
public:
    TReturnStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& value);
    ~TReturnStatement() override;
    TScriptStatement* Execute() override;
    TScriptExpr* GetValue() const { return value_.Get(); }

private:
    TCountedPtr<TScriptExpr> value_;
};

class TGotoStatement : public TScriptStatement {
public:
    TGotoStatement(TScriptProgram* program, TScriptLabel* label);
    TScriptStatement* Execute() override { return GetNext(); }
    TScriptLabel* GetLabel() const { return label_; }

private:
    TScriptLabel* label_;
};

class TIfStatement : public TExprStatement {
public:
    TIfStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& condition)
        : TExprStatement(program, kIf, condition) {}
    TScriptStatement* Execute() override;
};

class TElifStatement : public TExprStatement {
public:
    TElifStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& condition)
        : TExprStatement(program, kElif, condition) {}
    TScriptStatement* Execute() override;
};

class TElseStatement : public TLinkedStatement {
public:
    explicit TElseStatement(TScriptProgram* program) : TLinkedStatement(program, kElse) {}
    TScriptStatement* Execute() override;
};

class TEndStatement : public TLinkedStatement {
public:
    explicit TEndStatement(TScriptProgram* program) : TLinkedStatement(program, kEnd) {}
    TScriptStatement* Execute() override;
};

class TSwitchStatement : public TExprStatement {
public:
    TSwitchStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& selector)
        : TExprStatement(program, kSwitch, selector) {}
    TScriptStatement* Execute() override;
};

class TCaseStatement : public TExprStatement {
public:
    TCaseStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& value)
        : TExprStatement(program, kCase, value) {}
    TScriptStatement* Execute() override;
    std::int32_t CaseValue() const { return Value(); }
};

class TWhileStatement : public TExprStatement {
public:
    TWhileStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& condition)
        : TExprStatement(program, kWhile, condition) {}
    TScriptStatement* Execute() override;
};

class TRepeatStatement : public TScriptStatement {
public:
    explicit TRepeatStatement(TScriptProgram* program) : TScriptStatement(program, kRepeat) {}
    TScriptStatement* Execute() override { return GetNext(); }
};

// TILL repeats while its condition holds, UNTIL until it holds; the link leads back to the REPEAT.
class TTillStatement : public TExprStatement {
public:
    TTillStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& condition)
        : TExprStatement(program, kTill, condition) {}
    TScriptStatement* Execute() override;
};

class TUntilStatement : public TExprStatement {
public:
    TUntilStatement(TScriptProgram* program, const TCountedPtr<TScriptExpr>& condition)
        : TExprStatement(program, kUntil, condition) {}
    TScriptStatement* Execute() override;
};

// CALL of a system name (code 6) or of another script (code 7) with single-token arguments.
// Executed by the script manager's rules (TScriptManager.cpp).
class TCallStatement : public TScriptStatement {
public:
    explicit TCallStatement(TScriptProgram* program) : TScriptStatement(program, kCall) {}
    TScriptStatement* Execute() override;

    void SetTarget(const std::string& text, std::int32_t code);
    void AddArgument(const std::string& text, std::int32_t code);
    const std::string& GetTarget() const { return target_; }
    std::int32_t GetTargetCode() const { return targetCode_; }
    const std::deque<std::string>& GetArguments() const { return args_; }
    const std::deque<std::int32_t>& GetArgumentCodes() const { return argCodes_; }

private:
    std::string target_;
    std::int32_t targetCode_ = 0;
    std::deque<std::string> args_;
    std::deque<std::int32_t> argCodes_;
};

class TAssignStatement : public TScriptStatement {
public:
    TAssignStatement(TScriptProgram* program, const TCountedPtr<TScriptVarRef>& target,
                     const TCountedPtr<TScriptExpr>& value);
    ~TAssignStatement() override;
    TScriptStatement* Execute() override;
    TScriptVarRef* GetTarget() const { return target_.Get(); }
    TScriptExpr* GetValue() const { return value_.Get(); }

private:
    TCountedPtr<TScriptVarRef> target_;
    TCountedPtr<TScriptExpr> value_;
};

class TLabelStatement : public TScriptStatement {
public:
    TLabelStatement(TScriptProgram* program, const std::string& name);
    TScriptStatement* Execute() override { return GetNext(); }
    TScriptLabel* GetLabel() const { return label_; }

private:
    TScriptLabel* label_;
};
