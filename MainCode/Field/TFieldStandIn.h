// Where the field scenes reach what is not built yet: the in-game menu. Each hook
// does what the missing piece would do in its quietest case.
// Temporary: each stand-in goes once its class exists; the scenes then call that class
// directly (the comment on each names the call).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pro_common/code/TCommon/TCountedPtr.h"

class TCharacter;
class TEnemyPool;
class TFieldScene;
class TMapData;

namespace standin {

struct TFieldServices {
    // A test's enemy pool in place of the map's own (new TEnemyPool (scene, map data)).
    std::function<TCountedPtr<::TEnemyPool>(TFieldScene*, const TMapData&)> makeEnemyPool;
    // A test's menu in place of TMenuTopLoop::Open (host).
    std::function<void(TFieldScene*)> openMenu;
};

TFieldServices& FieldServices();

}  // namespace standin
