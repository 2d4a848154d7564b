/*
 * Holds one hook set, built on first call and shared by every caller.
 */
#include "MainCode/Script/TScriptStandIn.h"

namespace standin {
TScriptHooks& ScriptHooks() {
    static TScriptHooks hooks;
    return hooks;
}
}  // namespace standin
