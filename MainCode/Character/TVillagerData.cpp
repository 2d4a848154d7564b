#include "MainCode/Character/TVillagerData.h"

#include "MainCode/Script/TScriptManager.h"
#include "MainCode/Script/TVillagerInfo.h"

TVillagerData TVillagerData::Load(const std::string& entry) {
    TVillagerData record;
    record.scriptEntry = entry;
    TScriptManager* scripts = TScriptManager::GetInstance();
    if (!scripts) return record;
    scripts->AddObject(new TVillagerInfo(&record));
    scripts->StartScript(entry);
    scripts->SetStopped(false);
    scripts->SetBlocked(false);
    // A description ends in its "VillagerInfo" command, which blocks it; a script that ends
    // without one (or is abandoned) ends the run as well, leaving the record as it is.
    for (;;) {
        const int step = scripts->Step();
        if ((step & 3) != 0 || step == TScriptManager::kFinished || step == TScriptManager::kAbandoned) break;
    }
    scripts->ClearPrograms();
    scripts->RemoveObject("VillagerInfo");
    return record;
}
