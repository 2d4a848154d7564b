// One script entry loaded and compiled for running: its statements, labels and local
// variables, and the position of execution. A step runs one statement.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "MainCode/Script/TScriptPackage.h"
#include "MainCode/Script/TScriptStatement.h"
#include "MainCode/Script/TScriptVariables.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TScriptProgram {
public:
    // An empty program; Load or LoadLines fills it.
    TScriptProgram();
    // Loads the entry that the path names ("pack/entry" within the script folder).
    explicit TScriptProgram(const std::string& path);
    virtual ~TScriptProgram();
    TScriptProgram(const TScriptProgram&) = delete;
    TScriptProgram& operator=(const TScriptProgram&) = delete;

    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();
    // The text before / after the first '/'; false with out = "" when there is none.
    static bool GetPackName(const std::string& path, std::string& out);
    static bool GetEntryName(const std::string& path, std::string& out);

    // A missing package or entry, or records that run past the end of the file, leave the
    // program empty (it ends on its first step) and report a fault.
    void Load(const std::string& path);
    // Compiles token lines: each becomes a statement, is chained after the one before, and
    // the blocks are linked. Lines that match no statement form, and block lines with no
    // block open, are left out with a fault report naming where.
    void LoadLines(const std::vector<TScriptLine>& lines, const std::string& where = std::string());

    void Clear();
    void AddStatement(TScriptStatement* statement);
    // Null for an index outside the list.
    TScriptStatement* GetStatement(int index) const;
    int GetStatementCount() const { return static_cast<int>(statements_.size()); }
    void Link();
    bool Step();

    TScriptStatement* GetCurrent() const { return current_; }
    TScriptStatement* GetPrevious() const { return previous_; }
    TScriptVariables& GetLocals() { return locals_; }
    std::vector<TCountedPtr<TScriptLabel>>& GetLabels() { return labels_; }

private:
    std::vector<TCountedPtr<TScriptLabel>> labels_;
    std::deque<TCountedPtr<TScriptStatement>> statements_;
    TScriptStatement* current_ = nullptr;
    TScriptStatement* previous_ = nullptr;
    TScriptVariables locals_;
};

TCountedPtr<TScriptProgram> MakeScriptProgram(const std::string& path);
