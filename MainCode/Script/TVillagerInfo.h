// "VillagerInfo": command 0 fills a villager's description from the sixteen arguments of its
// description script. Every command stops and blocks the script, which ends the setup run.
#pragma once

#include <deque>
#include <string>

#include "MainCode/Script/TScriptObject.h"

struct TVillagerData;

class TVillagerInfo : public TScriptObject {
public:
    explicit TVillagerInfo(TVillagerData* record);
    ~TVillagerInfo() override;

    // A value that does not parse, or is missing, leaves its field as it was.
    int Command(int command, std::deque<std::string>& args, std::deque<int>& argTypes) override;
    void Update() override;
    void Draw() override;

private:
    TVillagerData* record_;
};
