// The root of every game object that owns a frame on the field: characters and, through them,
// fighters, party members, enemies and villagers. Objects name each other by their object id,
// never by pointer, so a hit volume or the collision world can outlive the object it names
// and simply find it gone.
#pragma once

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

// Process-wide object ids: 0, 1, 2, ... in order; an id still live is skipped, so no two
// live objects share one. The counter never goes back.
int AllocObjectId();
// Gives an id back; an id that is not live changes nothing.
void FreeObjectId(int id);
// Whether the id is held by a live object.
bool IsObjectIdLive(int id);

class TFrameObject {
public:
    explicit TFrameObject(int kind);
    virtual void Update() = 0;
    virtual ~TFrameObject();
    TFrameObject(const TFrameObject&) = delete;
    TFrameObject& operator=(const TFrameObject&) = delete;

    // A shared copy of the own frame pointer.
    TCountedPtr<TFrame8> GetFrame() const { return frame_; }
    TFrame8* GetFramePtr() const { return frame_.Get(); }
    int GetKind() const { return kind_; }
    int GetObjectId() const { return objectId_; }
    TFrame8* GetReferenceFrame() const { return referenceFrame_; }
    void SetReferenceFrame(TFrame8* frame) { referenceFrame_ = frame; }

    // The frame's local translation.
    D3DXVECTOR3 GetPosition() const;
    void SetPosition(const D3DXVECTOR3& p);
    void Move(float dx, float dy, float dz);

    // Turns the own frame to face the target (space null: the reference frame). The model
    // looks along minus z while the engine's look-at aims plus z, hence the half turn after.
    void FaceToward(TFrameObject* target, TFrame8* space, int mode);
    // Steers ten degrees per unit of lateral offset toward the target; true when the target
    // lies on the left or straight ahead. Overshooting faces the target exactly.
    bool TurnToward(TFrameObject* target);
    bool TurnTowardFrame(TFrame8* target);

    // Minus the normalised local x axis, and minus the normalised local z axis (the facing).
    D3DXVECTOR3 GetSideVector() const;
    D3DXVECTOR3 GetFrontVector() const;

protected:
    TCountedPtr<TFrame8> frame_;

private:
    // The shared steering of both turning operations; faceExactly turns the frame straight at
    // the target.
    template <class FaceExactly>
    bool Steer(const TFrame8* target, FaceExactly faceExactly);

    int kind_;
    int objectId_;
    TFrame8* referenceFrame_ = nullptr;
};
