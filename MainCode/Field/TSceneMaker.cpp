/*
 * Three entry points build a field scene: from a held map description, from a map name with a
 * start position, direction and camera eye, or from a save record. All three end in MakeScene.
 * MakeScene creates the player from the game data's member index, gives it to the host, and then
 * creates the scene.
 */
#include "MainCode/Field/TSceneMaker.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TSvpTable.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMapData.h"
#include "MainCode/TFieldLoop.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

// The controlled member of the party record, then the scene of the map's kind around it.
// Neither may be missing: a field never runs without its player or its scene.
std::unique_ptr<TFieldScene> MakeScene(const TMapData& map, TFieldLoop* host) {
    const int member = GetGameData()->GetMemberIndex();
    TCountedPtr<TPartyMember> player = TPartyMember::Create(host, member);
    // A member that cannot be created throws an error naming the map path and the member index.
    if (!player)
        throw my_error(map.GetPath() + ": party member " + std::to_string(member) + " cannot be played",
                       "MainCode/Field/TSceneMaker", __LINE__);
    // The player is set on the host before the scene is created from the host's scene host.
    host->SetPlayer(player);
    return TFieldScene::Create(map, host->GetSceneHost());
}

}  // namespace

std::unique_ptr<TFieldScene> TSceneMaker::MakeFromMap(TMapData* map, TFieldLoop* host) { return MakeScene(*map, host); }

std::unique_ptr<TFieldScene> TSceneMaker::MakeFromEvent(const std::string& map, TFieldLoop* host,
                                                        const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                                                        const D3DXVECTOR3& cameraEye) {
    // The map description is a local and lives only while MakeScene runs.
    const TMapData data(map, &position, &direction, &cameraEye);
    return MakeScene(data, host);
}

std::unique_ptr<TFieldScene> TSceneMaker::MakeFromSavePoint(TFieldLoop* host, const TSvpRecord& record) {
    const D3DXVECTOR3 position(record.position[0], record.position[1], record.position[2]);
    // A save load faces -z and also passes the saved position as the camera eye.
    const D3DXVECTOR3 direction(0, 0, -1);
    const TMapData data(record.map, &position, &direction, &position);
    // The selected skill slot is reset to 0 on each save load.
    GetGameData()->SetSelectedSkillSlot(0);
    return MakeScene(data, host);
}
