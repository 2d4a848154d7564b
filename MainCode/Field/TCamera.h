// The game-side camera of a field scene: its own frame "TCamera" under the scene root, looking
// at a target frame that the scene moves onto the player, handing its frame to the engine
// camera as the view, and optionally carrying the sky. Subclasses decide how the frame moves;
// a small shake displaces the target for one tick per step.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

class TCamera8;
class TSkyDome;

class TCamera {
public:
    static constexpr int kFollow = 16;
    static constexpr int kPath = 32;
    // The sky is drawn first, before everything else.
    static constexpr std::uint16_t kSkyPreset = 1100;

    TCamera(int kind, TFrame8* root, TFrame8* target, TCamera8* engineCamera);
    TCamera(const TCamera&) = delete;
    TCamera& operator=(const TCamera&) = delete;

    // Stops the shake, puts the eye and the target in place, then lets the camera settle for
    // the given number of steps.
    virtual void Place(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, int steps);
    virtual void LookAtTarget();
    // Only allows a new shake: a shake in progress runs its cycles out.
    virtual void StopShake();
    // Ignored while a shake runs. Axes: bit 1 x, bit 2 y, bit 4 z.
    virtual void StartShake(int cycles, int ticksPerStep, float amplitude, int axes);
    virtual ~TCamera();
    virtual void UpdateMode();
    virtual void StepShake();

    // Once per tick: shake, move, look, sky.
    void Update();

    // Makes the sky dome (the map's values, or an event scene's) and hangs it under the root.
    void CreateSky(float lookHeight, float skyHeight, float fadeNear, float fadeFar, std::uint32_t fogColour,
                   float uScale, float vScale, float uSpeed, float vSpeed, const std::string& texture);
    // Places the sky in front of the camera; nothing without a sky.
    void UpdateSky();

    int GetKind() const { return kind_; }
    TFrame8* GetCameraFrame() const { return frame_.Get(); }
    TFrame8* GetTargetFrame() const { return target_; }
    TFrame8* GetRootFrame() const { return root_; }
    TCamera8* GetEngineCamera() const { return engineCamera_; }
    TFrame8* GetSkyFrame() const { return skyFrame_.Get(); }
    TSkyDome* GetSkyDome() const { return skyDome_; }
    bool IsShakeIdle() const { return shakeIdle_; }
    int GetShakeCycles() const { return shakeCycles_; }
    const D3DXVECTOR3& GetShakeOffset(int i) const { return shakeOffsets_[i]; }
    float GetLookHeight() const { return lookHeight_; }
    float GetSkyHeight() const { return skyHeight_; }
    float GetFadeNear() const { return fadeNear_; }
    float GetFadeFar() const { return fadeFar_; }

protected:
    // The camera frame's local position.
    D3DXVECTOR3 CameraPosition() const;
    D3DXVECTOR3 TargetPosition() const;
    // Turns the camera frame toward a point given in the root's space.
    void TurnToward(const D3DXVECTOR3& point);

private:
    int kind_;
    TCountedPtr<TFrame8> frame_;
    TFrame8* root_;
    TFrame8* target_;
    TCamera8* engineCamera_;
    D3DXVECTOR3 shakeOffsets_[4];
    int shakeCycles_ = 0;
    int cycleCounter_ = 0;
    int ticksPerStep_ = 0;
    int tickCounter_ = 0;
    bool shakeIdle_ = true;
    float lookHeight_ = 0;
    float skyHeight_ = 0;
    float fadeNear_ = 0;
    float fadeFar_ = 0;
    TSkyDome* skyDome_ = nullptr;
    TCountedPtr<TFrame8> skyFrame_;
};
