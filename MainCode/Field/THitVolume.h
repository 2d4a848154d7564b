// The live hit volume of an attack, as the effects that carry an attack see it: the object id
// of the attacking character and its state (2 while it can hit, 0 once it has hit or its life
// is over).
// Temporary: stands for the hit volume until hit volumes are built; they keep these three
// operations.
#pragma once

class THitVolume {
public:
    static constexpr int kActive = 2;
    static constexpr int kInactive = 0;

    explicit THitVolume(int ownerId) : ownerId_(ownerId) {}
    virtual ~THitVolume() = default;

    int GetOwnerId() const { return ownerId_; }
    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }

private:
    int ownerId_;
    int state_ = kActive;
};
