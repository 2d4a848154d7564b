// A townsperson: a character standing where its description puts it, playing its model's
// animation in a loop, who starts a talk when the player presses confirm close to it and
// facing it. Its description script is also its talk script.
#pragma once

#include <cstdint>
#include <string>

#include "MainCode/Character/TCharacter.h"
#include "MainCode/Character/TVillagerData.h"

class TVillager : public TCharacter {
public:
    // Half the cone the player must face the villager within: 30 degrees.
    static constexpr float kTalkCone = 0.5235988f;
    // Beyond the two bodies' sizes.
    static constexpr float kTalkReach = 0.5f;

    explicit TVillager(const TVillagerData& record);
    ~TVillager() override;

    void Update() override { (this->*handler_)(); }
    bool IsAirborne() override { return false; }
    // Stands at its position, facing its direction (a random one between +x and +z when the
    // description gave none).
    void Attach(TFieldScene* scene) override;
    // Modes 0 and 1 animate; 2 animates and turns toward the player.
    void SetControlMode(int mode) override;
    // Called once per tick by the town scene: the player pressed confirm close enough and
    // facing this villager, who was not talking yet.
    virtual bool TryTalk();
    virtual bool IsTalking() const { return talking_; }
    virtual void EndTalk();

    const std::string& GetTalkScript() const { return talkScript_; }
    const D3DXVECTOR3& GetDirection() const { return direction_; }
    std::uint32_t GetFacesTalker() const { return facesTalker_; }

private:
    void Animate();
    void AnimateFacingPlayer();

    std::string talkScript_;
    D3DXVECTOR3 position_;
    D3DXVECTOR3 direction_;
    std::uint32_t spareWord_;
    std::uint32_t facesTalker_;
    float spareFloat_;
    bool talking_ = false;
    void (TVillager::*handler_)() = &TVillager::Animate;
};
