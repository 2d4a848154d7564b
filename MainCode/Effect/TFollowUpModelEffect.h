// Timeline models that belong to a character: they play the owner's sounds while they run and,
// when their timeline ends, spawn a follow-up effect (usually a mesh effect carrying the
// owner's attack) in the owner's name.
#pragma once

#include "MainCode/Effect/TTimelineEffect.h"

class TEffectCharacter;
class TEffectManager;

// What the follow-up models and the earth fang share: the scene they play in and their owner.
template <class Base>
class TFollowUpBranch : public Base {
public:
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override;
    void SetOwnerCharacterId(int objectId) { ownerId_ = objectId; }
    int GetOwnerId() const { return ownerId_; }

protected:
    TFollowUpBranch(const std::string& model, float fadeInEnd, float fadeInStep, float holdEnd, float holdStep)
        : Base(model, fadeInEnd, fadeInStep, holdEnd, holdStep) {}
    TFollowUpBranch(const TFollowUpBranch& prototype) : Base(prototype) {}

    TEffectCharacter* FindOwner() const;
    // Plays sound once on entering a time window while the owner exists; leaving every window
    // arms it again.
    void SoundInWindow(bool inWindow, TEffectCharacter* owner, int soundId);
    // Spawns the effect id at the root in the owner's name; null when nothing was spawned.
    TEffect* SpawnInOwnersName(int effectId, const D3DXVECTOR3& direction, TEffectCharacter* owner);

    TEffectManager* manager_ = nullptr;
    TFieldScene* scene_ = nullptr;
    int ownerId_ = -2;
    bool soundPlayed_ = false;
};

extern template class TFollowUpBranch<TModelEffect>;
extern template class TFollowUpBranch<TAddModelEffect>;

class TFollowUpModelEffect : public TFollowUpBranch<TModelEffect> {
public:
    TFollowUpModelEffect(const std::string& modelName, int followUpId);
    TFollowUpModelEffect(const TFollowUpModelEffect& prototype);
    TEffect* Clone() const override { return new TFollowUpModelEffect(*this); }
    void OnTick() override;

private:
    int followUpId_;
};

class TAddFollowUpModelEffect : public TFollowUpBranch<TAddModelEffect> {
public:
    TAddFollowUpModelEffect(const std::string& modelName, int followUpId);
    // The short form: a quicker fade in and hold (the third argument is not used).
    TAddFollowUpModelEffect(const std::string& modelName, int followUpId, int);
    TAddFollowUpModelEffect(const TAddFollowUpModelEffect& prototype);
    TEffect* Clone() const override { return new TAddFollowUpModelEffect(*this); }
    void OnTick() override;

private:
    int followUpId_;
};
