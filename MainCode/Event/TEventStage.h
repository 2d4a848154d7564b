// What every event scene with a 3D stage does the same way: its actors and map meshes, the
// camera aimed at its target frame, the black overlay and its fade, the cancel-button skip
// with the music fading out, the script of the scene, and the three ways a scene ends.
#pragma once

#include <string>
#include <vector>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundFade.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TGameWnd;
class TInput;
class TMesh8;
class TSoundCache;

namespace event {

constexpr int kFirstEvent = 500;
constexpr int kLastEvent = 511;

// Loads an actor model, names it and gives it the actors' preset and tween drawer, on its
// first motion, in a new frame added to the scene. Hero and heroine models also get the
// costume chosen by the game data.
TCountedPtr<TFrame8> AddActor(TFrame8* scene, const std::string& model, const std::string& meshName,
                              const std::string& frameName, bool costume);
// Loads a map mesh with the map preset and a vertex-colour drawer, in the frame "MapFrame" (or
// the frame named).
TCountedPtr<TFrame8> AddMap(TFrame8* scene, const std::string& mesh, const std::string& frameName = "MapFrame");
// Loads a frame file whose meshes named get a vertex-colour drawer each, moved before its
// matrix, and hangs it under the scene.
TCountedPtr<TFrame8> AddDoors(TFrame8* scene);
// A cache of the sound system, or null without one.
TSoundCache* Cache(int id);
// A colour of the given alpha (0 to 1, truncated to 0 to 255) over the colour's other channels.
D3DCOLOR WithAlpha(float alpha, D3DCOLOR rgb);
// Queues the frames under the root, seen through the camera, and draws every queue.
void DrawFrames(TFrame8* root, TCamera8* camera);
// The scene's music fading out over 50 ticks; none when the music is missing.
TCountedPtr<TSoundFade> FadeOutMusic(int musicId);
// One tick of a skip: the music fade steps, then the picture's own step (true while it moves);
// true once neither runs any more, the music then stopped and rewound.
template <class PictureStep>
bool SkipTick(TCountedPtr<TSoundFade>& musicFade, PictureStep picture) {
    const bool running = musicFade ? musicFade->Step() : false;
    if (picture() || running) return false;
    if (musicFade) {
        musicFade->Stop(true);
        musicFade = TCountedPtr<TSoundFade>();
    }
    return true;
}

// The scene's stage: camera, frames, overlay, fade, music fade and the two sound sets.
struct TEventStage {
    TEventStage();
    ~TEventStage();

    // Projection and fog; "Camera" and "CameraTarget" placed under "Scene".
    void Setup(bool fogOn, float fogStart, float fogEnd, D3DCOLOR fogColour, float farZ, const D3DXVECTOR3& eye,
               const D3DXVECTOR3& target, float fieldOfView = 45.0f);
    // The projection of the stage's far plane and field of view.
    void Project(float farZ, float fieldOfView);
    // Turns "Camera" toward "CameraTarget" and views through it.
    void AimCamera();
    // The overlay's alpha from the fade's value, over black or another colour.
    void ShadeOverlay(D3DCOLOR rgb = 0);
    // One fade step toward clear; false once clear.
    bool FadeInStep(D3DCOLOR rgb = 0);
    // One fade step back toward black; false once black.
    bool FadeOutStep();
    // Black at once and the music fading out over 50 ticks.
    void BeginSkip(int musicId);
    // One skip tick; true when the scene may finish.
    bool SkipStep();
    // Clears, draws the scene, then a cover over it in its blend mode when given, the script
    // objects, the overlay when asked, and presents.
    void Draw(bool withOverlay, TSprite8* cover = nullptr, int coverBlend = 1);

    TCamera8 camera;
    TCountedPtr<TFrame8> scene;
    TCountedPtr<TFrame8> cameraFrame;
    TCountedPtr<TFrame8> targetFrame;
    TCountedPtr<TSoundFade> musicFade;
    TSprite8 overlay;
    TLerpFloat fade;
    TSoundSet seSet;
    TSoundSet musicSet;
};

// The actors of a scene: the hero and the heroine, whose motions pace the script, a third
// actor that plays the motions with them up to its last one ("Red"), and those who repeat
// their one motion beside them (villagers, the golem). Each tick the third actor, the others,
// the hero and the heroine are stepped in this order.
struct TActorCast {
    struct Extra {
        TMesh8* mesh;
        bool loop;
        // The handshakes it is stepped in, by the motion they start; the hold after the last
        // handshake counts as the one of the motion after the last.
        int firstMotion = 0;
        int lastMotion = 0x7FFFFFFF;
    };
    struct Stepped {
        TMesh8* mesh;
        bool loop;
    };

    // Calls f with each actor this tick steps, in order: the third actor (up to its last
    // motion), the others whose handshakes these are, the hero, and last the heroine, whose
    // motion paces.
    template <class F>
    void ForEachStepped(F&& f) const {
        if (third && third->GetAnimationIndex() <= thirdLastMotion) f(Stepped{third, false});
        for (const Extra& extra : extras)
            if (nextMotion >= extra.firstMotion && nextMotion <= extra.lastMotion) f(Stepped{extra.mesh, extra.loop});
        f(Stepped{hero, false});
        f(Stepped{heroine, false});
    }
    std::vector<Stepped> StepOrder() const;
    // Steps every actor; true while the heroine's motion plays.
    bool Step() const;
    // The actors that start the motion, in order: the heroine, the hero and the third actor
    // (up to its last motion); motion 0 starts on the hero first when the scene says so.
    std::vector<TMesh8*> StartOrder(int motion) const;
    void Start(int motion) const;
    // The actors' part of one tick of the wait handshake: they are stepped; when the heroine's
    // motion has ended, the script waits and the scene is ready, every actor starts the next
    // motion and the script goes on. True on that tick.
    bool Advance(bool ready);
    // One tick of the hold on the last motion; true once the script has waited past the limit
    // on that motion's last frame (the wait is then cleared).
    bool Hold(TEventStage& stage, unsigned limit);

    TMesh8* hero = nullptr;
    TMesh8* heroine = nullptr;
    std::vector<Extra> extras;
    TMesh8* third = nullptr;
    // The third actor's last motion, whose last frame it holds from then on.
    int thirdLastMotion = 0x7FFFFFFF;
    int nextMotion = 1;
    bool heroStartsFirstMotion = false;
    unsigned holdCount = 0;
};

// The up-and-down of the camera target in the boss scenes: its height runs from the start to
// the end and back, a step a tick.
struct TSway {
    TSway(float low, float high, float depth);
    // One tick of it; the target is placed at (0, height, depth).
    void Step(TFrame8* target);

    bool forward = false;
    TLerpFloat height;
    float z;
};

// One step of the script; its objects update while it waits. The step's result.
int StepScript();
// One step of the script; true once it has ended or has nothing left to run.
bool ScriptEnded();

// A fresh script manager with "Text" and "Flag", running the entry.
void StartSceneScript(TGameWnd* window, TInput* input, const std::string& entry);
// Stops the music and plays it from its start.
void RestartMusic(int musicId);
// True when the cancel button is held in this tick.
bool SkipHeld(const TInput* input);

// The endings. Each queues the successor at the bottom of the window's stack.
void EndIntoField(TGameWnd* window, const std::string& mapScript, const D3DXVECTOR3& position,
                  const D3DXVECTOR3& direction);
void EndIntoEvent(TGameWnd* window, int nextEvent, int musicId);
void EndIntoSave(TGameWnd* window, int musicId);

}  // namespace event
