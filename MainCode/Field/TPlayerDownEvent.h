// What happens when the player's death has finished: the map's down script, or, for a map
// whose down event is "non", game over (with the map's music held for it).
#pragma once

#include <string>

#include "MainCode/Field/TFieldObject.h"

class TPlayerDownEvent : public TFieldObject {
public:
    TPlayerDownEvent(TFieldScene* scene, const std::string& scriptEntry)
        : TFieldObject(scene), scriptEntry_(scriptEntry) {}
    int Update() override;

private:
    std::string scriptEntry_;
};
