// Makes the field scenes: from a save point, from an event's named map.
#pragma once

#include <memory>
#include <string>

#include "platform/d3dx8math.h"

class TFieldLoop;
class TFieldScene;
class TMapData;
struct TSvpRecord;

class TSceneMaker {
public:
    // The map of the prepared data (the map change owns it).
    std::unique_ptr<TFieldScene> MakeFromMap(TMapData* map, TFieldLoop* host);
    std::unique_ptr<TFieldScene> MakeFromSavePoint(TFieldLoop* host, const TSvpRecord& record);
    std::unique_ptr<TFieldScene> MakeFromEvent(const std::string& map, TFieldLoop* host, const D3DXVECTOR3& position,
                                               const D3DXVECTOR3& direction, const D3DXVECTOR3& cameraEye);
};
