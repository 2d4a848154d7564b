// Where the map-event object hands on what a script asks for: the
// scene-change state, map changes, the field scene and its music, and the
// played character's costume.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3dx8math.h"

class TGameWnd;
class TFieldLoop;
class TFieldScene;

// A scripted map change: where the party member stands, faces and where the camera eye is on
// the destination map, the fade (0 black, 1 white) and the destination "pack/entry".
struct TMapChange {
    D3DXVECTOR3 position;
    D3DXVECTOR3 direction;
    D3DXVECTOR3 eye;
    std::uint32_t fadeKind = 0;
    std::string destination;
};

// Temporary: the states, the field host with its scenes and map holders and the party member
// are not built yet; the script objects reach them through these hooks (an
// unset hook does nothing, and a field scene without a music hook has no music).
namespace standin {
struct TScriptHooks {
    // window->QueueLoop(TChangeLoop::CreateEvent(window, colour, mode, event, music))
    std::function<void(TGameWnd*, std::int32_t colour, std::int32_t mode, std::uint32_t event, std::int32_t music)>
        queueEvent;
    // host->GetFieldScene()
    std::function<TFieldScene*(TFieldLoop*)> getFieldScene;
    // The id of the scene's music in sound cache 2, -1 when it has none.
    std::function<std::int32_t(TFieldScene*)> getSceneMusic;
    // A TMapExitDoor on the scene, TMapHolder::Create with it, host->SetChild(holder).
    std::function<void(TFieldLoop*, TFieldScene*, const TMapChange&)> changeMap;
    // Replaces scene->GetPlayer()->SetSkinVariant(variant), which runs when it is unset.
    std::function<void(TFieldScene*, std::uint32_t variant)> setPlayerSkin;
};
TScriptHooks& ScriptHooks();
}  // namespace standin
