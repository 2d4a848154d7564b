// A character as effects see it: found by object id in the field scene, followed, waited on,
// and made to launch attacks and play sounds in the effect's name. Every fighter answers it
// (TFighter::GetEffectLink); effects never keep one past the tick they found it in.
#pragma once

#include <cstdint>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"

class TFieldScene;
class TFrame8;
class THitVolume;

class TEffectCharacter {
public:
    virtual ~TEffectCharacter() = default;
    virtual int GetObjectId() const = 0;
    // The local position of the character's frame.
    virtual D3DXVECTOR3* GetPosition(D3DXVECTOR3* out) const = 0;
    virtual TFrame8* GetFrame() const = 0;
    // The frame the character's attacks are placed in.
    virtual TFrame8* GetReferenceFrame() const = 0;
    // The head height.
    virtual float GetSize() const = 0;
    virtual void PlaySe(int soundId) = 0;
    virtual bool IsHeld() const = 0;
    // out gets the attack's new hit volume; a null frame or position takes the default placement.
    virtual TCountedPtr<THitVolume>& LaunchAttack(TCountedPtr<THitVolume>& out, std::uint16_t attackId,
                                                  TFrame8* frame, const D3DXVECTOR3* position) = 0;
};

// How effects find a character by object id: the scene's answer (TFieldScene::FindEffectCharacter).
// Null for a null scene and for the ids -2 and -1.
TEffectCharacter* FindEffectCharacter(TFieldScene* scene, int objectId);
