// Gold, an item, a weapon or an accessory lying on the map (placed by the map, or dropped by
// an enemy): it spins and bobs until the player walks into it, then rises and fades away. A
// dropped one (no flag) fades away by itself after 1000 ticks; a placed one records in its
// game-state flag that it was taken and is not built again.
#pragma once

#include "MainCode/Field/TFieldObject.h"
#include "platform/d3dx8math.h"
#include "pro_common/code/TCommon/TCountedPtr.h"
#include "pro_common/code/TUtility/TLerpFloat.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

class TMesh8;

class TItemPickup : public TFieldObject {
public:
    static constexpr float kPickupRadius = 1.2f;
    static constexpr int kLifetime = 1000;
    static constexpr int kFadeTicks = 100;
    static constexpr int kGoldSe = 217;
    static constexpr int kItemSe = 215;

    // itemId -1 is gold of the amount; flagIndex -1 none (an enemy's drop).
    TItemPickup(TFieldScene* scene, int itemId, int flagIndex, int amount, const D3DXVECTOR3* position);
    ~TItemPickup() override;

    int Update() override;
    void OnRemove() override;

    // The display pose of an item: its rotation and the offset from its position (weapons
    // lie or float by their kind; everything else upright at its position).
    static void MakeItemPose(int itemId, D3DXMATRIX* rotation, D3DXVECTOR3* offset);
    // The gold the amount is worth with the game state's gold bonus, truncated.
    static int GoldWithBonus(int amount);

    enum State { kBobUp, kBobDown, kFadeAfterPickup, kFadeOnExpiry, kIdle };
    State GetState() const { return state_; }
    int GetLifetime() const { return lifetime_; }
    // The item lying here, or -1 for gold of GetAmount.
    int GetItemId() const { return itemId_; }
    int GetAmount() const { return amount_; }
    const D3DXVECTOR3& GetSpot() const { return position_; }
    TFrame8* GetOuterFrame() const { return outer_.Get(); }
    TFrame8* GetShadowFrame() const { return shadow_.Get(); }
    TMesh8* GetItemMesh() const { return mesh_; }

private:
    void Bob(bool up);
    bool TryTake();
    void Fade(bool spin);

    int flagIndex_;
    int itemId_;
    int amount_;
    int lifetime_;
    D3DXVECTOR3 position_;
    float pickupRadius_ = kPickupRadius;
    TCountedPtr<TFrame8> outer_;
    TCountedPtr<TFrame8> shadow_;
    TMesh8* mesh_ = nullptr;
    State state_ = kBobUp;
    int bob_ = 0;
    TLerpFloat fade_;
};
