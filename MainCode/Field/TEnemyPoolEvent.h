// A trigger that watches the scene's enemy pool (battle maps). On a map without a pool it
// never fires.
#pragma once

#include <string>

#include "MainCode/Field/TFieldObject.h"

class TEnemyPool;

class TEnemyPoolEvent : public TFieldObject {
public:
    // The scene's pool is taken now.
    TEnemyPoolEvent(TFieldScene* scene, const std::string& scriptEntry);
    const std::string& GetScriptEntry() const { return scriptEntry_; }

protected:
    std::string scriptEntry_;
    TEnemyPool* pool_;
};
