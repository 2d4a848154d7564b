// What every event scene with a 3D stage does the same way: its actors and map meshes, the
// camera aimed at its target frame, the black overlay and its fade, the cancel-button skip
// with the music fading out, the script of the scene, and the three ways a scene ends.
#pragma once

#include <string>

#include "MainCode/Field/TLerpFloat.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TSprite8.h"
#include "pro_common/code/dx/dx8/sound/TSoundSet.h"

class TFrame8;
class TGameWnd;
class TInput;
class TMesh8;
class TSoundFade;

namespace event {

constexpr int kFirstEvent = 500;
constexpr int kLastEvent = 511;

// Loads an actor model, names it and gives it the actors' preset and tween drawer, on its
// first motion, in a new frame added to the scene. Hero and heroine models also get the
// costume chosen by the game data.
TCountedPtr<TFrame8> AddActor(TFrame8* scene, const std::string& model, const std::string& meshName,
                              const std::string& frameName, bool costume);
// Loads a map mesh with the map preset and a vertex-colour drawer, in the frame "MapFrame".
TCountedPtr<TFrame8> AddMap(TFrame8* scene, const std::string& mesh);

// The scene's stage: camera, frames, overlay, fade, music fade and the two sound sets.
struct TEventStage {
    TEventStage();
    ~TEventStage();

    // Projection and fog; "Camera" and "CameraTarget" placed under "Scene".
    void Setup(bool fogOn, float fogStart, float fogEnd, D3DCOLOR fogColour, float farZ, const D3DXVECTOR3& eye,
               const D3DXVECTOR3& target);
    // Turns "Camera" toward "CameraTarget" and views through it.
    void AimCamera();
    // The overlay's alpha from the fade's value.
    void ShadeOverlay();
    // One fade step toward clear; false once clear.
    bool FadeInStep();
    // One fade step back toward black; false once black.
    bool FadeOutStep();
    // Black at once and the music fading out over 50 ticks.
    void BeginSkip(int musicId);
    // One skip tick; true when the scene may finish.
    bool SkipStep();
    // Clears, draws the scene and the script objects, the overlay when asked, and presents.
    void Draw(bool withOverlay);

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
