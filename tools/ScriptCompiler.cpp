/*
 * Translates between the readable script text and the token lines that script packages store.
 * Lexer splits one text line into (text, code) tokens and converts UTF-8 to Shift-JIS.
 * CompileScriptSource splits a source into [name] entries, lexes each line, and calls CheckEntry,
 * which builds every statement with the game's CreateScriptStatement to check block nesting,
 * expressions, CALL arguments and GOTO targets. EncodeScriptLines and BuildScriptPackage write the
 * entries as a pack with scrambled text bytes, and ReadScriptPackageFile reads a pack back.
 * DisassembleScriptLine prints tokens in readable form and keeps that form only when lexing it
 * gives back the same tokens; otherwise it writes raw {code "text"} tokens.
 */
#include "tools/ScriptCompiler.h"

#include <cstdio>
#include <set>

#include "MainCode/Script/TScriptExpr.h"
#include "MainCode/Script/TScriptProgram.h"
#include "MainCode/Script/TScriptStatement.h"
#include "platform/text.h"
#include "platform/win32_file.h"
#include "pro_common/code/TCommon/TFile.h"
#include "pro_common/code/TCommon/TPackIndex.h"
#include "tools/BinaryWriter.h"
#include "tools/PackWriter.h"

namespace kvtools {

namespace {

// Upper case only, since the lexer rejects any other word. The order matches the first thirteen
// names in KindName.
const char* const kKeywords[] = {"RETURN", "GOTO",   "IF",   "ELIF",  "ELSE", "END",  "SWITCH",
                                 "CASE",   "WHILE", "REPEAT", "TILL", "UNTIL", "CALL"};
// Longest first, so that "<<" wins over "<".
const char* const kOperators[] = {"<<", ">>", "<=", ">=", "==", "!=", "&&", "||", "*", "/", "%", "+",
                                  "-",  "<",  ">",  "&",  "|",  "^",  "=",  "(",  ")", "~", "!"};

bool IsKeyword(const std::string& s) {
    for (const char* k : kKeywords)
        if (s == k) return true;
    return false;
}

bool IsOperator(const std::string& s) {
    for (const char* o : kOperators)
        if (s == o) return true;
    return false;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Bytes from 0x80 up count as name characters so UTF-8 letters can appear in names; whether they
// fit Shift-JIS is decided later by ToSjis.
bool IsNameChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// UTF-8 to Shift-JIS; false when a character has no Shift-JIS code.
bool ToSjis(const std::string& utf8, std::string& out) {
    if (IsAscii(utf8)) {
        out = utf8;
        return true;
    }
    out = platform::Utf8ToSjis(utf8);
    return platform::SjisToUtf8(out) == utf8;
}

// Shift-JIS to UTF-8; false when the bytes are not whole Shift-JIS characters.
bool ToUtf8(const std::string& sjis, std::string& out) {
    if (IsAscii(sjis)) {
        out = sjis;
        return true;
    }
    out = platform::SjisToUtf8(sjis);
    return platform::Utf8ToSjis(out) == sjis;
}

// Writes the low byte as "\xHH" in upper case, the escape Lexer::String reads back.
std::string Hex2(unsigned v) {
    char b[8];
    std::snprintf(b, sizeof b, "\\x%02X", v & 0xFF);
    return b;
}

// Escapes only what the lexer would misread or what cannot be seen: quote and backslash with a
// backslash, control bytes and DEL as \xHH.
void QuoteAscii(char c, std::string& out) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
    } else if (u < 0x20 || u == 0x7F) {
        out += Hex2(u);
    } else {
        out += c;
    }
}

// A quoted text: whole Shift-JIS characters readable, any other byte as an escape.
std::string Quote(const std::string& sjis) {
    std::string out = "\"";
    std::string utf8;
    if (ToUtf8(sjis, utf8)) {
        for (char c : utf8) {
            if (static_cast<unsigned char>(c) >= 0x80) out += c;
            else QuoteAscii(c, out);
        }
        return out + "\"";
    }
    for (std::size_t i = 0; i < sjis.size();) {
        const auto b = static_cast<unsigned char>(sjis[i]);
        if (b < 0x80) {
            QuoteAscii(sjis[i++], out);
            continue;
        }
        // Two bytes only when this is a lead byte and another byte follows; a lead byte at the
        // very end is taken alone and becomes an escape.
        const std::size_t len = platform::IsSjisLeadByte(b) && i + 1 < sjis.size() ? 2 : 1;
        if (ToUtf8(sjis.substr(i, len), utf8)) {
            out += utf8;
            i += len;
        } else {
            out += Hex2(b);
            ++i;
        }
    }
    return out + "\"";
}

// Lexes one line: s_ and out_ are references, so the line and the output must outlive the lexer.
// i_ is the read position, and error_ holds the message of the last Fail.
class Lexer {
public:
    Lexer(const std::string& line, TScriptLine& out) : s_(line), out_(out) {}

    bool Run(std::string& error) {
        // Run clears out_ first, so the output holds only this line's tokens.
        out_.texts.clear();
        out_.codes.clear();
        while (true) {
            while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
            // "//" ends the line: the rest is a comment.
            if (i_ >= s_.size() || s_.compare(i_, 2, "//") == 0) return true;
            if (!Token()) {
                // Token returns false without a message only when the character matches no form.
                error = error_.empty() ? "unexpected character '" + std::string(1, s_[i_]) + "'" : error_;
                return false;
            }
        }
    }

    // A quoted text starting at i_; its UTF-8 runs become Shift-JIS, "\xHH" inserts a byte.
    bool String(std::string& text) {
        // Skips the opening quote; the caller has already checked that s_[i_] is '"'.
        ++i_;
        text.clear();
        std::string run;
        // Converts the UTF-8 gathered so far to Shift-JIS before a raw \x byte is added, so
        // inserted bytes are never converted themselves.
        auto flush = [&] {
            std::string sjis;
            if (!ToSjis(run, sjis)) return Fail("text holds a character that Shift-JIS cannot hold");
            text += sjis;
            run.clear();
            return true;
        };
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] != '\\') {
                run += s_[i_++];
                continue;
            }
            if (i_ + 1 >= s_.size()) return Fail("unfinished escape");
            const char e = s_[i_ + 1];
            if (e == '"' || e == '\\') {
                run += e;
                i_ += 2;
            } else if (e == 'x' && i_ + 3 < s_.size() + 0 && IsHexDigit(s_[i_ + 2]) && IsHexDigit(s_[i_ + 3])) {
                if (!flush()) return false;
                text += static_cast<char>(std::stoi(s_.substr(i_ + 2, 2), nullptr, 16));
                i_ += 4;
            } else {
                return Fail("unknown escape \\" + std::string(1, e));
            }
        }
        // Reached the end of the line with no closing quote.
        if (i_ >= s_.size()) return Fail("text without its closing quote");
        ++i_;
        return flush();
    }

    // Lets CompileScriptSource require that a quoted script name is the whole text between the
    // brackets.
    bool AtEnd() const { return i_ == s_.size(); }

private:
    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    void Add(const std::string& text, std::int32_t code) {
        out_.texts.push_back(text);
        out_.codes.push_back(code);
    }

    // The name characters from i_ on (possibly none), as Shift-JIS.
    bool Name(std::string& sjis) {
        const std::size_t start = i_;
        while (i_ < s_.size() && IsNameChar(s_[i_])) ++i_;
        if (!ToSjis(s_.substr(start, i_ - start), sjis)) return Fail("name holds a character that Shift-JIS cannot hold");
        return true;
    }

    // True once the line starts with CALL and its target has been lexed, so a minus before a digit
    // reads as a negative number only from the first argument on; anywhere else '-' is the
    // operator.
    bool InCallArguments() const {
        return out_.codes.size() >= 2 && out_.codes[0] == kScriptWord && out_.texts[0] == "CALL";
    }

    bool Number() {
        std::string text;
        // The sign is reached only through the CALL-argument case in Token.
        if (s_[i_] == '-') text += s_[i_++];
        if (s_.compare(i_, 2, "0x") == 0 || s_.compare(i_, 2, "0X") == 0) {
            if (!text.empty()) return Fail("a hexadecimal number takes no sign");
            i_ += 2;
            while (i_ < s_.size() && IsHexDigit(s_[i_])) text += s_[i_++];
            if (text.empty()) return Fail("0x without hexadecimal digits");
            Add(text, kScriptHex);
        } else {
            while (i_ < s_.size() && IsDigit(s_[i_])) text += s_[i_++];
            Add(text, kScriptDecimal);
        }
        // Rejects "12ab" rather than splitting it into a number and a name.
        if (i_ < s_.size() && IsNameChar(s_[i_])) return Fail("a number runs into a name");
        return true;
    }

    bool Token() {
        const char c = s_[i_];
        std::string text;
        if (c == '"') {
            if (!String(text)) return false;
            Add(text, kScriptString);
            return true;
        }
        if (c == '{') return Raw();
        if (c == '@' && i_ + 1 < s_.size() && s_[i_ + 1] == '@') {
            i_ += 2;
            if (!Name(text)) return false;
            if (text.empty()) return Fail("@@ without a name");
            Add("@@" + text, kScriptSystemName);
            return true;
        }
        if (c == '@') {
            // A script path runs up to a space or a quote and keeps its '@'; "@" alone is too
            // short.
            const std::size_t start = i_;
            while (i_ < s_.size() && !IsSpace(s_[i_]) && s_[i_] != '"') ++i_;
            if (i_ - start < 2) return Fail("@ without a script path");
            if (!ToSjis(s_.substr(start, i_ - start), text)) return Fail("script path that Shift-JIS cannot hold");
            Add(text, kScriptScriptName);
            return true;
        }
        // '#' and '$' stay in the stored text; a label is stored without its ':', which is also
        // how GOTO targets are compared in CheckEntry.
        if (c == '#' || c == '$' || c == ':') {
            ++i_;
            if (!Name(text)) return false;
            if (c == ':') {
                if (text.empty()) return Fail("label without a name");
                Add(text, kScriptLabel);
            } else if (c == '#') {
                if (text.empty()) return Fail("# without a name");
                Add("#" + text, kScriptVarSecond);
            } else {
                if (text.empty()) return Fail("$ without a name");
                // A leading underscore chooses between the two variable codes; RenderToken checks
                // the same split.
                Add("$" + text, text[0] == '_' ? kScriptVarFirst : kScriptVarLocal);
            }
            return true;
        }
        // A minus starts a number only inside CALL arguments; elsewhere it falls through to the
        // operators.
        if (IsDigit(c) || (c == '-' && InCallArguments() && i_ + 1 < s_.size() && IsDigit(s_[i_ + 1])))
            return Number();
        // Operators are tried before words, longest first.
        for (const char* op : kOperators) {
            const std::string o = op;
            if (s_.compare(i_, o.size(), o) == 0) {
                i_ += o.size();
                Add(o, kScriptOperator);
                return true;
            }
        }
        // A bare word must be a keyword; names need a prefix such as $, # or :.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
            const std::size_t start = i_;
            while (i_ < s_.size() && IsNameChar(s_[i_])) ++i_;
            text = s_.substr(start, i_ - start);
            if (!IsKeyword(text)) return Fail("unknown word " + text + " (keywords are upper case)");
            Add(text, kScriptWord);
            return true;
        }
        return false;
    }

    // {code "text"}: any token, for what the readable forms cannot say.
    bool Raw() {
        ++i_;
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
        const std::size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        while (i_ < s_.size() && IsDigit(s_[i_])) ++i_;
        if (i_ == start) return Fail("{ without a token code");
        const std::int32_t code = ReadScriptDecimal(s_.substr(start, i_ - start));
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
        std::string text;
        // When String fails, its own message is kept.
        if (i_ >= s_.size() || s_[i_] != '"' || !String(text)) return error_.empty() ? Fail("{code \"text\"} expected") : false;
        while (i_ < s_.size() && IsSpace(s_[i_])) ++i_;
        if (i_ >= s_.size() || s_[i_] != '}') return Fail("{code \"text\"} without its }");
        ++i_;
        Add(text, code);
        return true;
    }

    const std::string& s_;
    TScriptLine& out_;
    std::size_t i_ = 0;
    std::string error_;
};

// True for an empty range, so callers check for emptiness themselves.
bool AllOf(const std::string& s, std::size_t from, bool (*pred)(char)) {
    for (std::size_t i = from; i < s.size(); ++i)
        if (!pred(s[i])) return false;
    return true;
}

// A name of the readable forms: name characters that are whole Shift-JIS characters.
bool ReadableName(const std::string& sjis, std::size_t from, std::string& utf8) {
    return AllOf(sjis, from, IsNameChar) && ToUtf8(sjis.substr(from), utf8);
}

std::string RawToken(const std::string& text, std::int32_t code) {
    return "{" + std::to_string(code) + " " + Quote(text) + "}";
}

// A token is written in readable form only when its text matches what the lexer makes for that
// code; otherwise it is written as a raw token. callArgument permits negative decimals, as in the
// lexer.
std::string RenderToken(const std::string& t, std::int32_t code, bool callArgument) {
    std::string name;
    switch (code) {
        case kScriptWord:
            if (IsKeyword(t)) return t;
            break;
        case kScriptDecimal:
            if (!t.empty() && AllOf(t, 0, IsDigit)) return t;
            if (callArgument && t.size() >= 2 && t[0] == '-' && AllOf(t, 1, IsDigit)) return t;
            break;
        case kScriptHex:
            if (!t.empty() && AllOf(t, 0, IsHexDigit)) return "0x" + t;
            break;
        case kScriptString:
            return Quote(t);
        case kScriptOperator:
            if (IsOperator(t)) return t;
            break;
        case kScriptSystemName:
            if (t.size() > 2 && t.compare(0, 2, "@@") == 0 && ReadableName(t, 2, name)) return "@@" + name;
            break;
        case kScriptScriptName: {
            // Plain only if it starts with a single '@' and contains no space, quote or control
            // byte, which would end or break the path when lexed.
            bool plain = t.size() >= 2 && t[0] == '@' && t[1] != '@';
            for (char c : t) plain = plain && !IsSpace(c) && c != '"' && static_cast<unsigned char>(c) >= 0x20;
            if (plain && ToUtf8(t, name)) return name;
            break;
        }
        case kScriptVarSecond:
            if (t.size() > 1 && t[0] == '#' && ReadableName(t, 1, name)) return "#" + name;
            break;
        case kScriptVarFirst:
            if (t.size() > 1 && t[0] == '$' && t[1] == '_' && ReadableName(t, 1, name)) return "$" + name;
            break;
        case kScriptVarLocal:
            if (t.size() > 1 && t[0] == '$' && t[1] != '_' && ReadableName(t, 1, name)) return "$" + name;
            break;
        case kScriptLabel:
            if (!t.empty() && ReadableName(t, 0, name)) return ":" + name;
            break;
        default:
            break;
    }
    return RawToken(t, code);
}

bool SameTokens(const TScriptLine& a, const TScriptLine& b) { return a.texts == b.texts && a.codes == b.codes; }

// Kinds 0 to 14 have a name; any other gives "?".
std::string KindName(std::int32_t kind) {
    static const char* const names[] = {"RETURN", "GOTO",  "IF",    "ELIF", "ELSE", "END",  "SWITCH", "CASE",
                                        "WHILE",  "REPEAT", "TILL", "UNTIL", "CALL", "assignment", "label"};
    return kind >= 0 && kind < 15 ? names[kind] : "?";
}

// The expression a statement holds, and whether it has one to check.
bool StatementExpr(const TScriptStatement* s, const TScriptLine& line, TScriptExpr*& expr) {
    switch (s->GetKind()) {
        case TScriptStatement::kReturn:
            expr = static_cast<const TReturnStatement*>(s)->GetValue();
            return line.texts.size() >= 2;
        case TScriptStatement::kAssign:
            expr = static_cast<const TAssignStatement*>(s)->GetValue();
            return true;
        case TScriptStatement::kIf: case TScriptStatement::kElif: case TScriptStatement::kSwitch:
        case TScriptStatement::kCase: case TScriptStatement::kWhile: case TScriptStatement::kTill:
        case TScriptStatement::kUntil:
            expr = static_cast<const TExprStatement*>(s)->GetExpr();
            return true;
        default:
            return false;
    }
}

// The statement checks of one entry: each line must make a statement, block lines need an
// open block, expressions must form, CALL arguments must give values, labels must exist.
void CheckEntry(const ScriptEntry& entry, const std::vector<int>& lineNumbers, const std::string& where,
                std::vector<std::string>& errors) {
    // A throwaway program that the checked statements are created against.
    TScriptProgram scratch;
    std::set<std::string> labels;
    std::vector<std::pair<std::string, int>> gotos;
    // Stack of open blocks; ELIF, ELSE and CASE replace the top entry, and END, TILL and UNTIL pop
    // it.
    std::vector<std::pair<std::int32_t, int>> open;  // the open blocks' last head line: kind, line
    using S = TScriptStatement;
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
        const TScriptLine& line = entry.lines[i];
        const std::string at = where + ":" + std::to_string(lineNumbers[i]) + ": ";
        // Every line must build a statement; a line that does not gets one error, and its other
        // checks are skipped.
        TCountedPtr<TScriptStatement> s(CreateScriptStatement(line.texts, line.codes, &scratch));
        if (!s) {
            errors.push_back(at + "the line matches no statement form");
            continue;
        }
        const std::int32_t kind = s->GetKind();
        // Which open block each block line may continue or close.
        bool (*fits)(std::int32_t) = nullptr;
        bool continues = false;
        switch (kind) {
            case S::kElif: fits = [](std::int32_t k) { return k == S::kIf || k == S::kElif; }; continues = true; break;
            case S::kElse:
                fits = [](std::int32_t k) { return k == S::kIf || k == S::kElif || k == S::kSwitch || k == S::kCase; };
                continues = true;
                break;
            case S::kCase: fits = [](std::int32_t k) { return k == S::kSwitch || k == S::kCase; }; continues = true; break;
            // END closes any block but REPEAT, which only TILL or UNTIL close.
            case S::kEnd: fits = [](std::int32_t k) { return k != S::kRepeat; }; break;
            case S::kTill: case S::kUntil: fits = [](std::int32_t k) { return k == S::kRepeat; }; break;
            default: break;
        }
        if (fits) {
            // With nothing open, the line's other checks are skipped.
            if (open.empty()) {
                errors.push_back(at + KindName(kind) + " with no open block");
                continue;
            }
            if (!fits(open.back().first))
                errors.push_back(at + KindName(kind) + " does not fit the " + KindName(open.back().first) +
                                 " of line " + std::to_string(open.back().second));
            // The top entry is popped even on a mismatch, so one wrong closer does not set off
            // errors on every later line.
            open.pop_back();
            if (continues) open.emplace_back(kind, lineNumbers[i]);
        }
        // Openers are pushed after the closing step, so an opener line only ever adds a block.
        if (kind == S::kIf || kind == S::kSwitch || kind == S::kWhile || kind == S::kRepeat)
            open.emplace_back(kind, lineNumbers[i]);
        TScriptExpr* expr = nullptr;
        if (StatementExpr(s.Get(), line, expr) && !expr) errors.push_back(at + "the expression forms nothing");
        if (kind == TScriptStatement::kCall) {
            const auto* call = static_cast<const TCallStatement*>(s.Get());
            // A script-name target must be "@pack/entry"; one without '/' is reported.
            if (call->GetTargetCode() == kScriptScriptName && call->GetTarget().find('/') == std::string::npos)
                errors.push_back(at + "a script name is @pack/entry");
            for (std::int32_t code : call->GetArgumentCodes())
                if (code != kScriptDecimal && code != kScriptHex && code != kScriptString && !IsScriptVariableCode(code))
                    errors.push_back(at + "a CALL argument is a number, a text or a variable");
        }
        if (kind == TScriptStatement::kLabel) labels.insert(line.texts[0]);
        if (kind == TScriptStatement::kGoto) gotos.emplace_back(line.texts[1], lineNumbers[i]);
    }
    // GOTOs are checked after the whole entry is read, so a jump forward is fine; labels belong to
    // one entry only.
    for (const auto& [label, lineNo] : gotos)
        if (!labels.count(label)) errors.push_back(where + ":" + std::to_string(lineNo) + ": GOTO to a label no line defines");
    // Anything still open is reported at its last head line.
    for (const auto& [kind, lineNo] : open) errors.push_back(where + ":" + std::to_string(lineNo) + ": block left open at the end of the script");
}

}  // namespace

bool LexScriptLine(const std::string& line, TScriptLine& out, std::string& error) {
    Lexer lexer(line, out);
    return lexer.Run(error);
}

// Appends to entries and errors. Names already in entries count for duplicates, but only entries
// added by this source are checked, and success means this source added no error.
bool CompileScriptSource(const std::string& source, const std::string& sourceName, std::vector<ScriptEntry>& entries,
                         std::vector<std::string>& errors) {
    const std::size_t firstError = errors.size();
    std::set<std::string> names;
    for (const auto& e : entries) names.insert(e.name);
    // Kept index-aligned with entries; entries that were already there get empty vectors.
    std::vector<std::vector<int>> lineNumbers(entries.size());
    const std::size_t firstNew = entries.size();
    std::size_t pos = 0;
    int lineNo = 0;
    // <= so a last line with no newline is read; a trailing newline gives an empty last line that
    // is skipped as blank.
    while (pos <= source.size()) {
        std::size_t end = source.find('\n', pos);
        if (end == std::string::npos) end = source.size();
        const std::string line = source.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        const std::string at = sourceName + ":" + std::to_string(lineNo) + ": ";
        std::size_t first = line.find_first_not_of(" \t\r");
        // A header is [name] or ["quoted name"], with surrounding blanks allowed.
        if (first != std::string::npos && line[first] == '[') {
            const std::size_t last = line.find_last_not_of(" \t\r");
            std::string name;
            bool ok = line[last] == ']';
            std::string inner = ok ? line.substr(first + 1, last - first - 1) : std::string();
            if (ok && !inner.empty() && inner[0] == '"') {
                TScriptLine unused;
                Lexer lexer(inner, unused);
                // A quoted name goes through Lexer::String so escapes work, and it must end right
                // at the closing quote.
                ok = lexer.String(name) && lexer.AtEnd();
            } else if (ok) {
                ok = ToSjis(inner, name) && !name.empty();
            }
            if (!ok) {
                errors.push_back(at + "a script starts with [name]");
                continue;
            }
            // A duplicate is reported but still added, so its lines are still collected and
            // checked.
            if (!names.insert(name).second) errors.push_back(at + "a second script named " + inner);
            entries.push_back({name, {}});
            lineNumbers.emplace_back();
            continue;
        }
        TScriptLine tokens;
        std::string error;
        if (!LexScriptLine(line, tokens, error)) {
            errors.push_back(at + error);
            continue;
        }
        if (tokens.texts.empty()) continue;  // blank or comment
        // Lines before this source's first header are rejected, even when entries already held
        // earlier scripts.
        if (entries.size() == firstNew) {
            errors.push_back(at + "a line before the first [name]");
            continue;
        }
        entries.back().lines.push_back(std::move(tokens));
        lineNumbers.back().push_back(lineNo);
    }
    for (std::size_t e = firstNew; e < entries.size(); ++e) CheckEntry(entries[e], lineNumbers[e], sourceName, errors);
    return errors.size() == firstError;
}

// Layout: u32 line count; for each line, a u32 token count, that many i32 codes, then each text as
// a u32 length followed by its scrambled bytes. Only the code count is stored, so each line needs
// as many texts as codes.
std::vector<std::uint8_t> EncodeScriptLines(const std::vector<TScriptLine>& lines) {
    BinaryWriter w;
    w.U32(static_cast<std::uint32_t>(lines.size()));
    for (const auto& line : lines) {
        w.U32(static_cast<std::uint32_t>(line.codes.size()));
        for (std::int32_t c : line.codes) w.I32(c);
        for (const auto& text : line.texts) {
            w.U32(static_cast<std::uint32_t>(text.size()));
            for (char c : text) w.U8(TScriptPackage::Scramble(static_cast<std::uint8_t>(c)));
        }
    }
    return w.Data();
}

std::vector<std::uint8_t> BuildScriptPackage(const std::vector<ScriptEntry>& entries) {
    std::vector<PackItem> items;
    for (const auto& e : entries) items.push_back({e.name, EncodeScriptLines(e.lines)});
    return BuildPack(items);
}

// entries is cleared first; after a failure it holds the entries read so far.
bool ReadScriptPackageFile(const std::string& path, std::vector<ScriptEntry>& entries, std::string& error) {
    entries.clear();
    TFile file;
    if (!file.Open(true, GENERIC_READ, path)) {
        error = "cannot open";
        return false;
    }
    std::vector<TPackEntry> index;
    if (!ReadPackIndex(file, index)) {
        error = "damaged pack index";
        return false;
    }
    for (const auto& e : index) {
        ScriptEntry entry{e.name, {}};
        if (!TScriptPackage::ReadLines(file, e.offset, entry.lines)) {
            error = "entry runs past the end of the file";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

std::string DisassembleScriptLine(const TScriptLine& line) {
    // Uses only the first n pairs when a line has more texts than codes or the reverse.
    const std::size_t n = std::min(line.texts.size(), line.codes.size());
    const bool call = n >= 1 && line.codes[0] == kScriptWord && line.texts[0] == "CALL";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        // For a CALL line, tokens from index 2 on (after CALL and its target) are arguments.
        out += RenderToken(line.texts[i], line.codes[i], call && i >= 2);
    }
    // Whatever the readable forms would lex differently is written token by token in raw form.
    TScriptLine back;
    std::string error;
    // If the readable line fails to lex, or lexes to different tokens, the whole line is written
    // again with every token raw.
    if (!LexScriptLine(out, back, error) || !SameTokens(back, line)) {
        out.clear();
        for (std::size_t i = 0; i < n; ++i) out += (i ? " " : "") + RawToken(line.texts[i], line.codes[i]);
    }
    return out;
}

std::string DisassembleScript(const std::vector<ScriptEntry>& entries) {
    std::string out;
    for (const auto& entry : entries) {
        if (!out.empty()) out += "\n";
        std::string name;
        // A name is written plain only when the header parser will read it back unchanged: not
        // empty, no ']', no leading quote, no space at either end.
        const bool plain = ToUtf8(entry.name, name) && !name.empty() && name.find(']') == std::string::npos &&
                           name[0] != '"' && !IsSpace(name.front()) && !IsSpace(name.back());
        out += "[" + (plain ? name : Quote(entry.name)) + "]\n";
        int depth = 0;
        for (const auto& line : entry.lines) {
            // A line with no tokens cannot be written as code; it becomes a comment, so
            // recompiling the text drops it.
            if (line.texts.empty()) {
                out += "// (a line record without tokens)\n";
                continue;
            }
            const std::string head = line.codes[0] == kScriptWord ? line.texts[0] : std::string();
            int indent = depth;
            // Indentation: IF at depth 0 prints flush, its body two spaces in, ELSE back at the
            // IF's level, and END closes the level before it prints, so it lines up with the IF.
            if (head == "ELIF" || head == "ELSE" || head == "CASE") indent = depth - 1;
            // Depth never goes below zero, even with stray closers.
            if (head == "END" || head == "TILL" || head == "UNTIL") indent = depth = depth > 0 ? depth - 1 : 0;
            if (head == "IF" || head == "SWITCH" || head == "WHILE" || head == "REPEAT") ++depth;
            out += std::string(static_cast<std::size_t>(indent > 0 ? indent * 2 : 0), ' ') +
                   DisassembleScriptLine(line) + "\n";
        }
    }
    return out;
}

Json ScriptLinesJson(const std::vector<TScriptLine>& lines) {
    Json out = Json::array();
    for (const auto& line : lines) {
        Json tokens = Json::array();
        for (std::size_t i = 0; i < line.texts.size(); ++i)
            tokens.push_back({{"code", line.codes[i]}, {"text", SjisText(line.texts[i])}});
        out.push_back({{"source", DisassembleScriptLine(line)}, {"tokens", std::move(tokens)}});
    }
    return out;
}

// An empty entry name dumps every entry; otherwise only the first entry with that name.
bool DumpScriptPackage(const std::string& path, const std::string& entry, Json& out, std::string& error) {
    std::vector<ScriptEntry> entries;
    if (!ReadScriptPackageFile(path, entries, error)) return false;
    bool found = entry.empty();
    out = {{"file", path}, {"entries", Json::array()}};
    for (const auto& e : entries) {
        if (!entry.empty() && (found || e.name != entry)) continue;  // the first of a name wins
        found = true;
        out["entries"].push_back({{"name", SjisText(e.name)}, {"lines", ScriptLinesJson(e.lines)}});
    }
    if (!found) {
        error = "no entry " + entry;
        return false;
    }
    return true;
}

}  // namespace kvtools
