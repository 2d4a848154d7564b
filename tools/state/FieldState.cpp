// The field, while a field host runs: the map, the controlled member (position, whether it
// stands on found ground and that ground's height, HP and MP, control mode and action state), the camera's eye, the
// number of live effects and the skill gauge's selected slot. Lengths are written to a thousandth so that a document reads the
// same wherever the last bits of a float land.
#include <cmath>

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TSkillGauge.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TGameWnd.h"
#include "MainCode/TLoop.h"
#include "tools/replay/StateDocument.h"

namespace {

double Rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

nlohmann::json Point(const D3DXVECTOR3& p) { return nlohmann::json::array({Rounded(p.x), Rounded(p.y), Rounded(p.z)}); }

TFieldLoop* FindField(const kvreplay::StateContext& context) {
    if (!context.window) return nullptr;
    for (const auto& loop : context.window->GetLoops())
        if (auto* field = dynamic_cast<TFieldLoop*>(loop.Get())) return field;
    return nullptr;
}

void WriteField(const kvreplay::StateContext& context, nlohmann::json& document) {
    TFieldLoop* host = FindField(context);
    TFieldScene* scene = host ? host->GetFieldScene() : nullptr;
    if (!scene) return;
    nlohmann::json field;
    field["map"] = scene->GetMapPath();
    if (TPartyMember* player = scene->GetPlayer()) {
        nlohmann::json member;
        member["position"] = Point(player->GetPosition());
        member["groundFound"] = player->IsGroundFound();
        if (player->IsGroundFound()) member["groundHeight"] = Rounded(player->GetGroundHeight());
        member["hp"] = player->GetHp();
        member["mp"] = player->GetMp();
        member["controlMode"] = player->GetControlMode();
        member["actionState"] = player->GetActionState();
        field["player"] = member;
    }
    if (TCamera* camera = scene->GetCamera()) {
        D3DXVECTOR3 eye;
        camera->GetCameraFrame()->GetPosition(&eye);
        field["cameraEye"] = Point(eye);
    }
    if (TEffectManager* effects = scene->GetEffectManager()) field["effects"] = effects->GetLiveCount();
    if (TSkillGauge* gauge = host->GetSkillGauge()) field["skillSlot"] = gauge->GetSelected();
    document["field"] = field;
}

const kvreplay::StateFieldRegistration field("field", &WriteField);

}  // namespace
