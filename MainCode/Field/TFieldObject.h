// Everything a map places besides scenery and characters: exits, pickups, save points and
// event triggers. The scene updates them every tick in list order.
#pragma once

#include <string>

class TFieldLoop;
class TFieldScene;
class TGameWnd;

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
    // Runs the event script at once, without a message window, to learn what it asks for
    // (the map event's result word). When it asks for 10003 it is started again from its
    // beginning, with the message window and the shop, for the scene to step over the
    // following ticks. Replaces the current script manager.
    virtual int RunEvent(const std::string& scriptEntry);
    bool IsAlive() const { return alive_; }
    TFieldScene* GetScene() const { return scene_; }

protected:
    // The field host the scene runs in and its window; null for a scene without a host.
    TFieldLoop* GetHost() const;
    TGameWnd* GetWindow() const;

private:
    bool alive_ = true;
    TFieldScene* scene_;
};
