// Everything a map places besides scenery and characters: exits, pickups, save points and
// event triggers. The scene updates them every tick in list order.
#pragma once

class TFieldScene;

class TFieldObject {
public:
    explicit TFieldObject(TFieldScene* scene) : scene_(scene) {}
    virtual ~TFieldObject() = default;
    // Below 10000 to go on; 10001 to 10005 tell the scene what started.
    virtual int Update() = 0;
    // Just before the scene drops an object that is no longer alive.
    virtual void OnRemove() {}
    // The scene removes the object at its next pass.
    virtual void Disable() { alive_ = false; }
    bool IsAlive() const { return alive_; }
    TFieldScene* GetScene() const { return scene_; }

private:
    bool alive_ = true;
    TFieldScene* scene_;
};
