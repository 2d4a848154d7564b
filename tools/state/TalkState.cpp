// On a field map: who is talking. The played member's interaction (a save point it stands on
// marks it, with the save point's id as the target; -1 none), the villager whose talk runs (its
// talk script; empty when none) and, on a town map, whether a talk or event script is running
// under the scene. Nothing elsewhere.
#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Character/TVillager.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TLoop.h"
#include "tools/replay/StateDocument.h"

namespace {

void WriteTalk(const kvreplay::StateContext& context, nlohmann::json& document) {
    if (!context.window) return;
    for (const auto& loop : context.window->GetLoops()) {
        const auto* host = dynamic_cast<const TFieldLoop*>(loop.Get());
        TFieldScene* scene = host ? host->GetFieldScene() : nullptr;
        if (!scene) continue;
        nlohmann::json talk;
        if (const TPartyMember* player = scene->GetPlayer()) {
            talk["playerTalking"] = player->IsTalking();
            talk["target"] = player->GetTalkTarget();
        }
        const TVillager* villager = scene->GetTalkingVillager();
        talk["villager"] = villager ? villager->GetTalkScript() : std::string();
        if (const auto* town = dynamic_cast<const TTownScene*>(scene)) talk["script"] = town->IsRunningScript();
        document["talk"] = talk;
        return;
    }
}

const kvreplay::StateFieldRegistration talk("talk", &WriteTalk);

}  // namespace
