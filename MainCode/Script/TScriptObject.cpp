/*
 * Forwards an object's stop and end flags to whichever manager is current at the call, and does
 * nothing when there is none.
 */
#include "MainCode/Script/TScriptObject.h"

#include "MainCode/Script/TScriptManager.h"

TScriptObject::TScriptObject(const std::string& name) : name_(name) {}
TScriptObject::~TScriptObject() = default;

void TScriptObject::SetStopped(bool stopped) {
    if (TScriptManager* manager = TScriptManager::GetInstance()) manager->SetStopped(stopped);
}

void TScriptObject::SetEnded(bool ended) {
    if (TScriptManager* manager = TScriptManager::GetInstance()) manager->SetEnded(ended);
}
