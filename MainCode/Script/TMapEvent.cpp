#include "MainCode/Script/TMapEvent.h"

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Script/TScriptArgs.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/TMapExitDoor.h"
#include "MainCode/Field/TMapHolder.h"
#include "MainCode/Menu/TChangeLoop.h"
#include "MainCode/Menu/TDieLoop.h"
#include "MainCode/SoundCaches.h"
#include "MainCode/TFieldLoop.h"
#include "MainCode/TInput.h"
#include "MainCode/Script/TScriptStandIn.h"
#include "MainCode/TGameWnd.h"
#include "pro_common/code/dx/dx8/sound/TDSound8.h"
#include "pro_common/code/dx/dx8/sound/TSoundCache.h"

namespace {

std::uint32_t ArgUnsigned(const std::deque<std::string>& args, std::size_t index) {
    std::uint32_t v = 0;
    ScanScriptUnsigned(GetScriptArg(args, index), v);
    return v;
}

float ArgFloat(const std::deque<std::string>& args, std::size_t index) {
    float v = 0.0f;
    ScanScriptFloat(GetScriptArg(args, index), v);
    return v;
}

D3DXVECTOR3 ArgVector(const std::deque<std::string>& args, std::size_t first) {
    return D3DXVECTOR3(ArgFloat(args, first), ArgFloat(args, first + 1), ArgFloat(args, first + 2));
}

}  // namespace

TMapEvent::TMapEvent(TGameWnd* window, TFieldLoop* host)
    : TScriptObject("MapEvent"), window_(window), host_(host), scene_(nullptr) {
    const standin::TScriptHooks& hooks = standin::ScriptHooks();
    if (host_) scene_ = hooks.getFieldScene ? hooks.getFieldScene(host_) : host_->GetFieldScene();
}

namespace {

// The map change a script asks for: an exit that is never walked into, handed to the
// transition, which the host then runs in the scene's place.
void ChangeMap(TFieldLoop* host, TFieldScene* scene, const TMapChange& change) {
    const D3DXVECTOR3 nowhere(0, 0, 0);
    TMapExitDoor exit(scene, &nowhere, 0.0f, &change.position, &change.direction, &change.eye,
                      static_cast<int>(change.fadeKind), change.destination);
    TCountedPtr<TMapHolder> holder;
    TMapHolder::Create(holder, exit, static_cast<int>(change.fadeKind));
    host->SetChild(TCountedPtr<TFieldChild>(holder));
}

}  // namespace

TMapEvent::~TMapEvent() = default;

int TMapEvent::Command(int command, std::deque<std::string>& args, std::deque<int>&) {
    result_ = kNothing;
    const standin::TScriptHooks& hooks = standin::ScriptHooks();
    switch (command) {
        case 0: {
            TMapChange change;
            change.position = ArgVector(args, 0);
            change.direction = ArgVector(args, 3);
            change.eye = ArgVector(args, 6);
            change.fadeKind = ArgUnsigned(args, 9);
            change.destination = GetScriptArg(args, 10);
            // Any fade other than white goes through black: the field host must never be left
            // without the transition it was promised.
            if (host_) {
                if (hooks.changeMap)
                    hooks.changeMap(host_, scene_, change);
                else
                    ChangeMap(host_, scene_, change);
            }
            result_ = kMapChange;
            return kStopAndBlock;
        }
        case 1: {
            const std::int32_t music = HoldSceneMusic();
            if (window_) window_->QueueLoop(new TDieLoop(window_, music));
            result_ = kGameOver;
            return kStopAndBlock;
        }
        case 2: {
            const std::uint32_t event = ArgUnsigned(args, 0);
            const std::uint32_t white = ArgUnsigned(args, 1);
            const std::int32_t music = HoldSceneMusic();
            const std::int32_t colour = white != 0 ? 240 : 15;
            if (hooks.queueEvent)
                hooks.queueEvent(window_, colour, 0xF000, event, music);
            else if (window_)
                window_->QueueLoop(TChangeLoop::CreateEvent(window_, colour, 0xF000, static_cast<int>(event), music));
            result_ = kEventScene;
            return kDone;
        }
        case 3:
            result_ = kRunAgain;
            return kStopAndBlock;
        case 4:
            if (scene_ && hooks.setPlayerSkin)
                hooks.setPlayerSkin(scene_, ArgUnsigned(args, 0));
            else if (TPartyMember* player = scene_ ? scene_->GetPlayer() : nullptr)
                player->SetSkinVariant(static_cast<int>(ArgUnsigned(args, 0)));
            return kDone;
        default:
            return kStopAndBlock;
    }
}

void TMapEvent::Update() {}
void TMapEvent::Draw() {}

std::int32_t TMapEvent::HoldSceneMusic() {
    const standin::TScriptHooks& hooks = standin::ScriptHooks();
    std::int32_t music = -1;
    if (scene_) music = hooks.getSceneMusic ? hooks.getSceneMusic(scene_) : scene_->GetMusicId();
    return HoldMusic(music);
}
