// Makes the field scenes: from a save point, from an event's named map, from a map a map
// change has prepared. Each builds the controlled party member first; the scene's kind is
// the map's.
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
    virtual ~TSceneMaker() = default;
    // The map of the prepared data (the map change owns it).
    virtual std::unique_ptr<TFieldScene> MakeFromMap(TMapData* map, TFieldLoop* host);
    virtual std::unique_ptr<TFieldScene> MakeFromEvent(const std::string& map, TFieldLoop* host,
                                                       const D3DXVECTOR3& position, const D3DXVECTOR3& direction,
                                                       const D3DXVECTOR3& cameraEye);
    // The save point's position is the start and the camera's eye; the skill gauge starts at
    // its first slot.
    virtual std::unique_ptr<TFieldScene> MakeFromSavePoint(TFieldLoop* host, const TSvpRecord& record);
};
