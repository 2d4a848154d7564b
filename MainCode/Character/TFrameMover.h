// What moves an effect's frame: a shot's head (straight, drifting, shaking, along a curve,
// homing) and, through it, the trail that follows. The shot owns its mover.
// Temporary: the abstract operations that shots call, until the movers are built on them.
#pragma once

class TFrame8;
class TShotBullet;

class TFrameMover {
public:
    virtual ~TFrameMover() = default;
    // Turns the bullet's frame as the mover wants it seen (toward the camera frame).
    virtual void Attach(TShotBullet* bullet, TFrame8* sceneFrame, TFrame8* cameraFrame) = 0;
    // Moves the head bullet one tick.
    virtual void Update(TShotBullet* head, TFrame8* sceneFrame, TFrame8* cameraFrame) = 0;
    // Puts the bullet at its leader's position plus the mover's offset.
    virtual void ApplyOffset(TShotBullet* bullet, TShotBullet* leader) = 0;
};
