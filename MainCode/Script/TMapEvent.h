// "MapEvent": changes the map (0), ends the game (1), starts an event scene (2), asks its owner
// to run the map's event again (3) or changes the played character's costume (4). It leaves a
// result word that its owner reads once the script has stopped.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "MainCode/Script/TScriptObject.h"

class TGameWnd;
class TFieldLoop;
class TFieldScene;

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

    TGameWnd* window_;
    TFieldLoop* host_;
    TFieldScene* scene_;
    std::uint32_t result_ = kNothing;
};
