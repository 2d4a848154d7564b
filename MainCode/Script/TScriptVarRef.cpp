/*
 * Picks a token's store once, at creation, from its code: the manager's second or first store, or
 * the program's locals. Reads and writes then go to that store by name. Any other code leaves the
 * reference with no store.
 */
#include "MainCode/Script/TScriptVarRef.h"

#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TScriptPackage.h"
#include "MainCode/Script/TScriptProgram.h"
#include "MainCode/Script/TScriptVariables.h"

// The manager is looked up now, so the reference keeps the store it found at this point.
TCountedPtr<TScriptVarRef> TScriptVarRef::Create(const std::string& name, int code, TScriptProgram* program) {
    TScriptVariables* store = nullptr;
    TScriptManager* manager = TScriptManager::GetInstance();
    switch (code) {
        case kScriptVarSecond:
            if (manager) store = &manager->GetSecondStore();
            break;
        case kScriptVarFirst:
        case kScriptVarFirstAlt:
            if (manager) store = &manager->GetFirstStore();
            break;
        case kScriptVarLocal:
        case kScriptVarLocalAlt:
            if (program) store = &program->GetLocals();
            break;
        default:
            break;
    }
    return TCountedPtr<TScriptVarRef>(new TScriptVarRef(name, code, store));
}

TScriptVarRef::TScriptVarRef(const std::string& name, int code, TScriptVariables* store)
    : name_(name), code_(code), store_(store) {}

TScriptVarRef::~TScriptVarRef() = default;

// A name missing from the store reads 0 and is not created.
int TScriptVarRef::GetValue() const { return store_ ? store_->GetInt(name_, 0) : 0; }

void TScriptVarRef::SetValue(int value) const {
    if (store_) store_->SetInt(name_, value);
}
