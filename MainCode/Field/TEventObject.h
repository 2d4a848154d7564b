// A placed trigger that runs a map script (package name, slash, entry name) when its
// condition holds; it keeps no memory of having fired and runs again on every such tick.
#pragma once

#include <string>

#include "MainCode/Field/TFieldObject.h"

class TPartyMember;

class TEventObject : public TFieldObject {
public:
    TEventObject(TFieldScene* scene, const std::string& scriptEntry) : TFieldObject(scene), scriptEntry_(scriptEntry) {}
    const std::string& GetScriptEntry() const { return scriptEntry_; }

protected:
    TPartyMember* Player() const;
    // The script's result, or 1 when the condition does not hold.
    int RunIf(bool condition) { return condition ? RunEvent(scriptEntry_) : 1; }

    std::string scriptEntry_;
};
