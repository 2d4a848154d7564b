// Everything that stands on a field map: party members, enemies and villagers. A model from a
// ".tob" file in its own frame, a blob shadow lying on the ground, a body size for collision
// and hits, a velocity with gravity and a fall-speed limit, and the ground state the
// collision world writes every tick.
#pragma once

#include <cstdint>
#include <string>

#include "MainCode/Field/TFrameObject.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

class TCamera;
class TCollisionWorld;
class TEffectManager;
class TFieldScene;

class TCharacter : public TFrameObject {
public:
    // Ground height before the first contact.
    static constexpr float kNoGround = 3.4028235e38f;
    // Render presets of the shadow: multiplicative when shown, the hidden preset otherwise.
    static constexpr std::uint16_t kShadowPreset = 3000;
    static constexpr std::uint16_t kHiddenPreset = 0;
    // Characters are drawn with alpha and without culling.
    static constexpr std::uint16_t kModelPreset = 2100;

    // Loads model folder + name + ".tob"; a missing model throws from the mesh loader.
    TCharacter(int kind, float size, float shadowSize, bool shadowShown, bool pushable, float gravity,
               const std::string& name);
    // The copy made for an enemy from its prototype: fresh frame and model, cloned shadow,
    // no ground yet, no scene links.
    TCharacter(const TCharacter& templ);
    ~TCharacter() override = 0;
    TCharacter& operator=(const TCharacter&) = delete;

    // True while the character's own motion carries it upward: a ground contact then is not
    // a landing.
    virtual bool IsAirborne() = 0;
    virtual void Attach(TFieldScene* scene);
    virtual void Detach();
    virtual void OnTouchWall();
    virtual void OnTouchCeiling();
    virtual void OnTouchGround();
    virtual void ApplyGravity();
    virtual void UpdateShadow();
    virtual void PlaySe(int soundId);
    virtual void PlayVoice(int voiceId);
    virtual void SetControlMode(int mode);

    // Frame "shadow" with the shadow mesh flattened to the x-z plane and scaled.
    static TCountedPtr<TFrame8> BuildShadow(float shadowSize);
    void SetShadowVisible(bool shown);

    void SetVerticalSpeed(float vy) { velocity_.y = vy; }
    void GetGroundState(float* groundHeight, bool* groundFound, bool* wallContact, bool* groundContact,
                        bool* ceilingContact, D3DXVECTOR3* groundNormal) const;
    // Stores what the collision found and runs the contact reactions: wall, ceiling, then a
    // landing (which restores the normal gravity) unless the character is airborne.
    void SetGroundState(float groundHeight, bool groundFound, bool wallContact, bool groundContact,
                        bool ceilingContact, const D3DXVECTOR3& normal);

    static void SetFolder(const std::string& folder);
    static const std::string& GetFolder();

    int GetControlMode() const { return controlMode_; }
    bool IsShadowShown() const { return shadowShown_; }
    float GetShadowSize() const { return shadowSize_; }
    TCountedPtr<TFrame8> GetShadowFrame() const { return shadowFrame_; }
    float GetSize() const { return size_; }
    float GetFallSpeedLimit() const { return fallSpeedLimit_; }
    float GetGroundHeight() const { return groundHeight_; }
    bool IsGroundFound() const { return groundFound_; }
    bool HasWallContact() const { return wallContact_; }
    bool HasGroundContact() const { return groundContact_; }
    bool HasCeilingContact() const { return ceilingContact_; }
    const D3DXVECTOR3& GetGroundNormal() const { return groundNormal_; }
    bool IsPushable() const { return pushable_; }
    void SetPushable(bool pushable) { pushable_ = pushable; }
    float GetGravity() const { return gravity_; }
    float GetCurrentGravity() const { return currentGravity_; }
    void SetCurrentGravity(float g) { currentGravity_ = g; }
    const D3DXVECTOR3& GetVelocity() const { return velocity_; }
    void SetVelocity(const D3DXVECTOR3& v) { velocity_ = v; }
    std::uint32_t GetSurfaceCode() const { return surfaceCode_; }
    void SetSurfaceCode(std::uint32_t code) { surfaceCode_ = code; }
    int GetVoiceCoolDown() const { return voiceCoolDown_; }
    void SetVoiceCoolDown(int ticks) { voiceCoolDown_ = ticks; }
    int GetNeighbourCount() const { return neighbourCount_; }
    void SetNeighbourCount(int n) { neighbourCount_ = n; }
    TMesh8* GetModel() const { return model_; }
    TCollisionWorld* GetCollisionWorld() const { return collisionWorld_; }
    TEffectManager* GetEffectManager() const { return effectManager_; }
    TCamera* GetCamera() const { return camera_; }
    TFieldScene* GetScene() const { return scene_; }

protected:
    int controlMode_ = 0;
    bool shadowShown_;
    float shadowSize_;
    TCountedPtr<TFrame8> shadowFrame_;
    float size_;
    float fallSpeedLimit_;
    float groundHeight_ = kNoGround;
    bool groundFound_ = false;
    bool wallContact_ = false;
    bool groundContact_ = false;
    bool ceilingContact_ = false;
    D3DXVECTOR3 groundNormal_;
    bool pushable_;
    float gravity_;
    float currentGravity_;
    D3DXVECTOR3 velocity_;
    std::uint32_t surfaceCode_ = 0;
    int voiceCoolDown_ = 0;
    int neighbourCount_ = 0;
    TMesh8* model_ = nullptr;
    TCollisionWorld* collisionWorld_ = nullptr;
    TEffectManager* effectManager_ = nullptr;
    TCamera* camera_ = nullptr;
    TFieldScene* scene_ = nullptr;

private:
    // Own frame under the name and the model from model folder + name + ".tob".
    void LoadModel(const std::string& name);
};
