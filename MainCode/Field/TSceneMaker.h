// Makes the field scenes: from a save point, from an event's named map.
#pragma once

#include <memory>
#include <string>

#include "platform/d3dx8math.h"

class TFieldLoop;
class TFieldScene;
struct TSvpRecord;

class TSceneMaker {
public:
    std::unique_ptr<TFieldScene> MakeFromSavePoint(TFieldLoop* host, const TSvpRecord& record);
    std::unique_ptr<TFieldScene> MakeFromEvent(const std::string& map, TFieldLoop* host, const D3DXVECTOR3& position,
                                               const D3DXVECTOR3& direction, const D3DXVECTOR3& cameraEye);
};
