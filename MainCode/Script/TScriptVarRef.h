// A variable token bound, when its program is loaded, to the store its code selects.
#pragma once

#include <cstdint>
#include <string>

#include "pro_common/code/TCommon/TCountedPtr.h"

class TScriptProgram;
class TScriptVariables;

class TScriptVarRef {
public:
    // Codes 9, 10 and 12 bind to the stores of the current manager, 11 and 13 to the program's
    // locals. Without a current manager (or program) the reference has no store: it reads 0
    // and ignores writes.
    static TCountedPtr<TScriptVarRef> Create(const std::string& name, int code, TScriptProgram* program);

    TScriptVarRef(const std::string& name, int code, TScriptVariables* store);
    virtual ~TScriptVarRef();

    int GetValue() const;
    void SetValue(int value) const;

    const std::string& GetName() const { return name_; }
    int GetCode() const { return code_; }
    TScriptVariables* GetStore() const { return store_; }

private:
    std::string name_;
    std::int32_t code_;
    TScriptVariables* store_;  // outlives the reference: the manager's or the program's
};
