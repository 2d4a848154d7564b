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

// A test's answers in place of the real states, field host and scene: an unset hook leaves the
// call to the real one (TChangeLoop::CreateEvent, TFieldLoop::GetFieldScene,
// TFieldScene::GetMusicId, a TMapHolder on the host).
namespace standin {
struct TScriptHooks {
    // In place of window->QueueLoop(TChangeLoop::CreateEvent(window, colour, mode, event, music)).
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
