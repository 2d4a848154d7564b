// Where a test puts its own pieces in place of the field scene's real ones: an unset hook
// leaves the real call (the map's TEnemyPool, TMenuTopLoop::Open on the host).
// Temporary: openMenu goes once the field scene tests run their scenes on a real TFieldLoop host,
// which TMenuTopLoop::Open needs.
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
