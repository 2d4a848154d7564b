/*
 * Builds a program from an entry's token lines and runs it one statement at a time. Load splits
 * the path at its first slash into pack and entry. LoadLines turns each line into a statement,
 * drops those that match nothing or close no open block, and chains the rest in order. Link then
 * resolves GOTOs and pairs block statements through a stack. Step executes current_ and moves to
 * the statement it returns; the folder set by SetFolder is shared by every program.
 */
#include "MainCode/Script/TScriptProgram.h"

#include "MainCode/Script/TScriptExpr.h"

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

bool IsBlockHead(const TScriptStatement* s) {
    const std::int32_t k = s->GetKind();
    return k == TScriptStatement::kIf || k == TScriptStatement::kElif || k == TScriptStatement::kSwitch ||
           k == TScriptStatement::kCase;
}

}  // namespace

TScriptProgram::TScriptProgram() = default;
TScriptProgram::TScriptProgram(const std::string& path) { Load(path); }

TScriptProgram::~TScriptProgram() {
    // Statements refer to labels and labels to statements; neither deletes the other.
    statements_.clear();
    labels_.clear();
}

void TScriptProgram::SetFolder(const std::string& folder) { Folder() = folder; }
const std::string& TScriptProgram::GetFolder() { return Folder(); }

bool TScriptProgram::GetPackName(const std::string& path, std::string& out) {
    const std::size_t slash = path.find('/');
    // "main/start" gives "main"; a path with no slash, or one starting with "/", gives nothing.
    if (slash == std::string::npos || slash == 0) {
        out.clear();
        return false;
    }
    out = path.substr(0, slash);
    return true;
}

bool TScriptProgram::GetEntryName(const std::string& path, std::string& out) {
    const std::size_t slash = path.find('/');
    // The first slash splits the path, so "a/b/c" gives "b/c", while "a/" gives nothing.
    if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
        out.clear();
        return false;
    }
    out = path.substr(slash + 1);
    return true;
}

void TScriptProgram::Load(const std::string& path) {
    std::string pack, entry, error;
    std::vector<TScriptLine> lines;
    if (!GetPackName(path, pack) || !GetEntryName(path, entry))
        error = "bad script path " + path;
    else
        TScriptPackage::ReadEntry(GetFolder() + pack, entry, lines, error);
    // Every failure leaves lines empty, so the program loads with no statements and its first Step
    // answers false.
    if (!error.empty()) ReportScriptFault(error + ": the script is empty");
    LoadLines(lines, path);
}

void TScriptProgram::LoadLines(const std::vector<TScriptLine>& lines, const std::string& where) {
    Clear();
    // A second load must not leave labels pointing at the statements just erased.
    labels_.clear();
    TScriptBlockDepth depth;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        TScriptStatement* s = CreateScriptStatement(lines[i].texts, lines[i].codes, this);
        const char* fault = nullptr;
        if (!s) fault = "matches no statement";
        else if (!depth.Accept(s->GetKind())) fault = "has no open block";
        if (fault) {
            delete s;
            // Line numbers in the message count from 1.
            ReportScriptFault(where + " line " + std::to_string(i + 1) + " " + fault + ": left out");
            continue;
        }
        AddStatement(s);
    }
    TScriptStatement* last = nullptr;
    // Statements are chained in list order; Link later redirects GOTOs to their labels' targets.
    for (auto& s : statements_) {
        if (!s) continue;
        if (last) last->SetNext(s.Get());
        last = s.Get();
    }
    if (last) last->SetNext(nullptr);
    Link();
    current_ = nullptr;
    // Execution starts at the first statement kept, or nowhere when all lines were left out.
    for (auto& s : statements_)
        if (s) {
            current_ = s.Get();
            break;
        }
    previous_ = nullptr;
}

void TScriptProgram::Clear() {
    statements_.clear();
    current_ = nullptr;
    previous_ = nullptr;
}

void TScriptProgram::AddStatement(TScriptStatement* statement) {
    statements_.push_back(TCountedPtr<TScriptStatement>(statement));
}

TScriptStatement* TScriptProgram::GetStatement(int index) const {
    if (index < 0 || index >= GetStatementCount()) return nullptr;
    return statements_[static_cast<std::size_t>(index)].Get();
}

void TScriptProgram::Link() {
    std::vector<TScriptStatement*> open;
    TScriptStatement* last = nullptr;
    // Takes the top of the stack, linked to s when it is one of the given heads.
    auto close = [&](TScriptStatement* s, bool (*links)(const TScriptStatement*)) {
        if (open.empty()) return;
        if (links(open.back())) open.back()->SetLink(s);
        open.pop_back();
    };
    for (std::size_t i = 0; i < statements_.size(); ++i) {
        TScriptStatement* s = statements_[i].Get();
        if (!s) continue;
        last = s;
        switch (s->GetKind()) {
            case TScriptStatement::kGoto:
                // Replaces the chained next statement with its label's target.
                s->SetNext(static_cast<TGotoStatement*>(s)->GetLabel()->GetTarget());
                break;
            case TScriptStatement::kIf:
            case TScriptStatement::kSwitch:
            case TScriptStatement::kWhile:
            case TScriptStatement::kRepeat:
                open.push_back(s);
                break;
            case TScriptStatement::kElif:
                // For IF a / ELIF b / ELSE / END, the IF links to the ELIF, the ELIF to the ELSE
                // and the ELSE to the END.
                close(s, [](const TScriptStatement* t) {
                    return t->GetKind() == TScriptStatement::kIf || t->GetKind() == TScriptStatement::kElif;
                });
                open.push_back(s);
                break;
            case TScriptStatement::kElse:
                close(s, IsBlockHead);
                open.push_back(s);
                break;
            case TScriptStatement::kCase:
                close(s, [](const TScriptStatement* t) {
                    return t->GetKind() == TScriptStatement::kSwitch || t->GetKind() == TScriptStatement::kCase;
                });
                open.push_back(s);
                break;
            case TScriptStatement::kEnd:
                // A WHILE and its END link to each other: the END back to the WHILE here, and the
                // WHILE forward to the END in close.
                if (!open.empty() && open.back()->GetKind() == TScriptStatement::kWhile) s->SetLink(open.back());
                close(s, [](const TScriptStatement* t) {
                    return IsBlockHead(t) || t->GetKind() == TScriptStatement::kElse ||
                           t->GetKind() == TScriptStatement::kWhile;
                });
                break;
            case TScriptStatement::kTill:
            case TScriptStatement::kUntil:
                if (!open.empty()) {
                    // TILL or UNTIL links back to the open statement on top, whatever its kind.
                    s->SetLink(open.back());
                    open.pop_back();
                }
                break;
            default:
                break;
        }
    }
    // A final CALL gets a RETURN after it, so that its program is still running (its step
    // returns a statement) while the callee runs in front of it.
    if (last && last->GetKind() == TScriptStatement::kCall) {
        // Added after the pass, so the RETURN itself takes no part in linking; its expression is
        // empty.
        auto* ret = new TReturnStatement(this, TCountedPtr<TScriptExpr>());
        last->SetNext(ret);
        AddStatement(ret);
    }
}

bool TScriptProgram::Step() {
    if (!current_) return false;
    TScriptStatement* next = current_->Execute();
    previous_ = current_;
    current_ = next;
    // previous_ keeps the statement just run; false means the program has ended and the manager
    // pops it.
    return next != nullptr;
}

TCountedPtr<TScriptProgram> MakeScriptProgram(const std::string& path) {
    return TCountedPtr<TScriptProgram>(new TScriptProgram(path));
}
