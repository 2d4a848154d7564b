// Where a test puts its own enemy pool in place of the map's: an unset hook leaves the real
// one, so a scene's tick can be watched without the enemies the map would bring.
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
};

TFieldServices& FieldServices();

}  // namespace standin
