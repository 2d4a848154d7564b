// "MapEvent": changes the map (0), ends the game (1), starts an event scene (2), asks its owner
// to run the map's event again (3) or changes the played character's costume (4). It leaves a
// result word that its owner reads once the script has stopped.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "MainCode/Script/TScriptObject.h"
#include "platform/d3dx8math.h"

class TGameWnd;
class TFieldLoop;
class TFieldScene;

// A scripted map change: where the party member stands, faces and where the camera eye is on
// the destination map, the fade (0 black, 1 white) and the destination "pack/entry".
struct TMapChange {
    D3DXVECTOR3 position;
    D3DXVECTOR3 direction;
    D3DXVECTOR3 eye;
    std::uint32_t fadeKind = 0;
    std::string destination;
};

// What the map event's commands reach. The game's (TMapEvent(window, host)) is the field host,
// the scene it has when the map event is made and the window's queue of states; a runner of
// scripts outside the field hands in its own.
class TMapEventWorld {
public:
    virtual ~TMapEventWorld() = default;
    // The id of the scene's music in the music cache, -1 for none.
    virtual std::int32_t GetSceneMusic() = 0;
    // The transition to the destination takes the scene's place.
    virtual void ChangeMap(const TMapChange& change) = 0;
    // Game over follows the field, playing on with the music.
    virtual void QueueGameOver(std::int32_t music) = 0;
    // The event scene follows the field through a fade of the colour.
    virtual void QueueEvent(std::int32_t colour, std::int32_t mode, std::uint32_t event, std::int32_t music) = 0;
    virtual void SetPlayerSkin(std::uint32_t variant) = 0;
};

class TMapEvent : public TScriptObject {
public:
    // Result words; from 10000 up all carry the bits kSceneEnds, and a town scene ends when
    // (word AND kSceneEnds) == kSceneEnds.
    static constexpr std::uint32_t kNothing = 1;
    static constexpr std::uint32_t kMapChange = 10001;
    static constexpr std::uint32_t kRunAgain = 10003;
    static constexpr std::uint32_t kGameOver = 10004;
    static constexpr std::uint32_t kEventScene = 10005;
    static constexpr std::uint32_t kSceneEnds = 0x2710;

    // The host's field scene is taken now.
    TMapEvent(TGameWnd* window, TFieldLoop* host);
    explicit TMapEvent(std::unique_ptr<TMapEventWorld> world);
    ~TMapEvent() override;

    int Command(int command, std::deque<std::string>& args, std::deque<int>& argTypes) override;
    void Update() override;
    void Draw() override;

    std::uint32_t GetResult() const { return result_; }
    // The script that gave the command can never go on: it asked to be run again (already
    // running where it would be) or for game over, and waits blocked for ever. Whoever steps
    // it counts it as over.
    bool HoldsScriptForGood() const { return result_ == kRunAgain || result_ == kGameOver; }
    // The field must end once the script is over: game over or an event scene was queued to
    // follow it. A run again queues nothing, and a map change's transition takes the field's
    // place by itself.
    bool EndsField() const { return result_ == kGameOver || result_ == kEventScene; }

private:
    // The scene's music, kept loaded once more for the state that follows; -1 for none.
    std::int32_t HoldSceneMusic();

    std::unique_ptr<TMapEventWorld> world_;
    std::uint32_t result_ = kNothing;
};
