// Where the field scenes reach what is not built yet: the enemy pool of battle maps, the
// villagers of towns, the in-game menu and the host's notice window. Each hook
// does what the missing piece would do in its quietest case.
// Temporary: each stand-in goes once its class exists; the scenes then call that class
// directly (the comment on each names the call).
#pragma once

#include <functional>
#include <memory>
#include <string>

class TCharacter;
class TFieldScene;
class TMapData;

namespace standin {

// TEnemyPool (scene, map data): the live enemies of a battle map.
class TEnemyPool {
public:
    virtual ~TEnemyPool() = default;
    virtual void Update() {}
    virtual void UpdateMotion() {}
    virtual void UpdateShadows() {}
    virtual void DrawOverlays() {}
    // The live enemy under the object id, else null.
    virtual TCharacter* GetEnemy(int) { return nullptr; }
};

// TVillager: a town's talking character.
class TVillager {
public:
    virtual ~TVillager() = default;
    virtual void Update() {}
    virtual bool TryTalk() { return false; }
    virtual bool IsTalking() { return false; }
    virtual void EndTalk() {}
    virtual void ApplyGravity() {}
    virtual void UpdateShadow() {}
    virtual void Attach(TFieldScene*) {}
    // The first string of its record: the script its talk starts.
    virtual std::string GetTalkScript() { return {}; }
};

struct TFieldServices {
    // new TEnemyPool (scene, map data).
    std::function<std::unique_ptr<TEnemyPool>(TFieldScene*, const TMapData&)> makeEnemyPool;
    // TMenuTopLoop (window, host) pushed with TGameWnd::PushLoop, then TFieldLoop::SkipNextDraw.
    std::function<void(TFieldScene*)> openMenu;
    // The notice window's TGetRender::Reset, PushWait (25), PushText (display name).
    std::function<void(const std::string&)> showMapName;
};

TFieldServices& FieldServices();

}  // namespace standin
