/*
 * Builds and runs one pickup on the field. The constructor skips an item whose game-state flag
 * says it was taken. Otherwise it builds an outer frame (position, bob and spin) holding an inner
 * frame (the item's display rotation), plus a ground shadow and the item mesh. Update drives a
 * small state machine: bobbing up and down while checking the player's distance, then a fade after
 * pickup or after a drop's lifetime ends, then idle. TryTake hands gold or the item to the game
 * state, and OnRemove detaches the frames built here.
 */
#include "MainCode/Field/TItemPickup.h"

#include <cmath>
#include <limits>

#include "MainCode/Character/TPartyMember.h"
#include "MainCode/Data/TGameData.h"
#include "MainCode/Data/TItemTable.h"
#include "MainCode/Data/TWeponTable.h"
#include "MainCode/Effect/TGetRender.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCollisionWorld.h"
#include "MainCode/Field/TFieldScene.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

namespace {

// Material presets for the item mesh and the shadow mesh.
constexpr std::uint16_t kItemPreset = 2000;
constexpr std::uint16_t kShadowPreset = 3000;
const D3DXVECTOR3 kUp(0, 1, 0);

// A weapon's display axes: the local y and z rows of the inner frame and the offset added to the
// position. MakeItemPose derives the x row from them.
struct WeaponPose {
    D3DXVECTOR3 y, z, offset;
};

// Rows 1 and 2 of the rotation and the offset, by weapon kind.
WeaponPose PoseOfKind(int kind) {
    switch (kind) {
        // Kind 0 lays the weapon along minus z with its z axis up. MakeItemPose then derives x = y
        // × z = (1, 0, 0).
        case 0: return {{0, 0, -1}, {0, 1, 0}, {0, 1, 0}};
        case 1: return {{0, 0, -1}, {0, -1, 0}, {0, 0, 0}};
        case 2: return {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
        case 6: case 7: case 9: return {{0, 0, -1}, {0, -1, 0}, {0, 0, 0}};
        case 11: return {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
        default: return {{0, 0, -1}, {0, 1, 0}, {0, 1, 0}};  // 3, 4, 5, 8, 10
    }
}

// Writes only the first three columns, so column 3 keeps what the matrix had: 0 in rows 0 to 2 and
// 1 in row 3 after D3DXMatrixIdentity.
void SetRow(D3DXMATRIX& m, int row, const D3DXVECTOR3& v) {
    m(row, 0) = v.x;
    m(row, 1) = v.y;
    m(row, 2) = v.z;
}

// The blob on the ground under the item, lying along the ground's slope.
TCountedPtr<TFrame8> MakeShadowFrame(const D3DXVECTOR3& position, float groundHeight, const D3DXVECTOR3& normal) {
    TCountedPtr<TFrame8> frame = CreateFrame("shadow");
    TMesh8 mesh = TMesh8::Load("effect/shadow01_mesh.msh");
    mesh.SetName("shadow");
    mesh.SetMaterialPreset(kShadowPreset);
    // A y scale of 0 flattens the blob onto its plane; x and z shrink to 0.8.
    mesh.ScaleVertices(D3DXVECTOR3(0.8f, 0.0f, 0.8f));
    frame->AddMesh(mesh);
    const D3DXVECTOR3 xAxis(1, 0, 0);
    D3DXVECTOR3 row2, row0;
    // The basis comes from the ground normal. On flat ground (0, 1, 0) the rows come out (-1, 0,
    // 0), (0, 1, 0) and (0, 0, -1).
    D3DXVec3Cross(&row2, &normal, &xAxis);
    D3DXVec3Normalize(&row2, &row2);
    D3DXVec3Cross(&row0, &normal, &row2);
    D3DXVec3Normalize(&row0, &row0);
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    SetRow(m, 0, row0);
    SetRow(m, 1, normal);
    SetRow(m, 2, row2);
    // Placed at the item's x and z, 0.01 above the ground height found under it.
    SetRow(m, 3, D3DXVECTOR3(position.x, groundHeight + 0.01f, position.z));
    frame->SetMatrix(m);
    return frame;
}

// The item's mesh path; empty for a record kind without a model.
std::string ItemMeshPath(int itemId) {
    // Gold (-1) never reaches FindItem. Record kinds other than 0, 1 and 2 give an empty path, and
    // the constructor then adds no mesh.
    if (itemId == -1) return "item/coin00.msh";
    const TItemRecord& record = FindItem(itemId);
    switch (record.kind) {
        case 0: return "item/hukuro00.msh";
        case 1: return "wepon/" + record.model + ".msh";
        case 2: return "item/ring00.msh";
        default: return {};
    }
}

// The -1 test comes first so gold never reaches FindItem.
bool IsWeaponItem(int itemId) { return itemId != -1 && FindItem(itemId).kind == 1; }

}  // namespace

void TItemPickup::MakeItemPose(int itemId, D3DXMATRIX* rotation, D3DXVECTOR3* offset) {
    D3DXMatrixIdentity(rotation);
    *offset = D3DXVECTOR3(0, 0, 0);
    // Everything but a weapon keeps the identity rotation and a zero offset.
    if (!IsWeaponItem(itemId)) return;
    // The pose comes from the weapon table's kind; the item record's kind only said that this is a
    // weapon.
    const WeaponPose pose = PoseOfKind(FindWepon(itemId).kind);
    D3DXVECTOR3 x;
    D3DXVec3Cross(&x, &pose.y, &pose.z);
    D3DXVec3Normalize(&x, &x);
    SetRow(*rotation, 0, x);
    SetRow(*rotation, 1, pose.y);
    SetRow(*rotation, 2, pose.z);
    *offset = pose.offset;
}

int TItemPickup::GoldWithBonus(int amount) {
    const float rate = GetGameData()->GetSkillBonus(TGameData::kBonusGold);
    // An amount of 150 with a bonus rate of 0.2 gives 150 + 30 = 180. An amount of 10 with 0.25
    // gives 12.5, truncated to 12.
    const float gold = std::trunc(static_cast<float>(amount) + static_cast<float>(amount) * rate);
    // A negative amount (or a damaged rate) gives nothing; a huge one stops at what an int holds.
    if (!(gold > 0.0f)) return 0;
    // 2147483648 is 2^31, one past the largest int, so the cast only sees values an int can hold.
    return gold < 2147483648.0f ? static_cast<int>(gold) : std::numeric_limits<int>::max();
}

TItemPickup::TItemPickup(TFieldScene* scene, int itemId, int flagIndex, int amount, const D3DXVECTOR3* position)
    : TFieldObject(scene),
      flagIndex_(flagIndex),
      itemId_(itemId),
      amount_(amount),
      lifetime_(flagIndex == -1 ? kLifetime : -1),
      position_(*position) {
    fade_.Set(1.0f, 0.0f, kFadeTicks, 0);
    D3DXMATRIX rotation;
    D3DXVECTOR3 offset;
    MakeItemPose(itemId, &rotation, &offset);
    // A flagged item already taken builds no frames or mesh, so outer_, shadow_ and mesh_ stay
    // empty, and later steps check for that.
    if (flagIndex_ != -1 && GetGameData()->GetVariable(flagIndex_) != 0) {
        // Taken before.
        Disable();
        state_ = kIdle;
        return;
    }
    // The inner frame holds the display rotation and the outer one the position, so spinning and
    // bobbing the outer frame keeps the weapon's pose.
    TCountedPtr<TFrame8> inner = CreateFrame("innerItem", rotation);
    outer_ = CreateFrame("outerItem");
    outer_->AddChild(inner);
    outer_->SetPosition(position_ + offset);

    TFrame8* root = scene ? scene->GetSceneFrame() : nullptr;
    if (scene) {
        bool found = false;
        float height = 0.0f;
        D3DXVECTOR3 normal(0, 1, 0);
        // The shadow uses position_ without the weapon offset, and is built only when ground is
        // found below it.
        scene->GetCollisionWorld()->FindGround(&position_, &found, &height, &normal);
        if (found) {
            shadow_ = MakeShadowFrame(position_, height, normal);
            if (root) root->AddChild(shadow_);
        }
    }
    const std::string path = ItemMeshPath(itemId);
    if (!path.empty()) {
        TMesh8 mesh = TMesh8::Load(path);
        // Weapons keep the drawer their mesh loads with; every other item gets a material-colour
        // drawer.
        if (!IsWeaponItem(itemId)) mesh.SetDrawer(TCountedPtr<TMeshDrawer8>(new TMaterialColorDrawer8()));
        mesh.SetName("Item");
        inner->AddMesh(mesh);
        // mesh_ is looked up by name inside inner, and the fade steps change its alpha. It stays
        // null if the lookup fails.
        mesh_ = inner->FindMesh("Item", false);
        if (mesh_) mesh_->SetMaterialPreset(kItemPreset);
    }
    // The item joins the scene only after its mesh is in place.
    if (root) root->AddChild(outer_);
}

TItemPickup::~TItemPickup() = default;

int TItemPickup::Update() {
    // At 0 the state becomes the expiry fade and this tick does nothing else. The next tick takes
    // the count to -1, which stops it, so expiry fires once. The countdown runs in every state, so
    // a drop taken just before expiry is switched to the expiry fade, which does not spin.
    if (lifetime_ != -1) {
        --lifetime_;
        if (lifetime_ == 0) {
            state_ = kFadeOnExpiry;
            return 1;
        }
    }
    switch (state_) {
        case kBobUp: Bob(true); break;
        case kBobDown: Bob(false); break;
        case kFadeAfterPickup: Fade(true); break;
        case kFadeOnExpiry: Fade(false); break;
        case kIdle: break;
    }
    return 1;
}

void TItemPickup::Bob(bool up) {
    if (!outer_) return;
    // Ticks 1 to 100 move 0.001 each, 0.1 in all. Tick 101 resets the count and reverses the
    // direction without moving.
    if (++bob_ > 100) {
        bob_ = 0;
        state_ = up ? kBobDown : kBobUp;
    } else {
        outer_->Translate(0.0f, up ? 0.001f : -0.001f, 0.0f, true);
    }
    // The spin of 0.04 a tick runs on every tick, including the turning one.
    outer_->Rotate(kUp, 0.04f, true);
    TPartyMember* player = GetScene() ? GetScene()->GetPlayer() : nullptr;
    if (!player) return;
    const D3DXVECTOR3 d = position_ - player->GetPosition();
    // Distance is measured from position_, not from the offset display spot. When TryTake refuses,
    // the item keeps bobbing and is tried again next tick.
    if (D3DXVec3Length(&d) < pickupRadius_ && TryTake()) {
        // The flag is set only after a successful take, so a refused item is still built on a
        // later visit.
        if (flagIndex_ != -1) GetGameData()->SetVariable(flagIndex_, 1);
        state_ = kFadeAfterPickup;
    }
}

bool TItemPickup::TryTake() {
    TPartyMember* player = GetScene()->GetPlayer();
    TGetRender* notices = GetScene()->GetNoticeWindow();
    if (itemId_ == -1) {
        const int gold = GoldWithBonus(amount_);
        // GoldWithBonus never returns below 0, so the unsigned cast keeps the value.
        GetGameData()->AddGold(static_cast<std::uint32_t>(gold));
        if (notices) notices->PushMoneyGot(gold);
        player->PlaySe(kGoldSe);
        return true;
    }
    // A full stack leaves the item lying.
    if (!GetGameData()->TryAddItem(itemId_, 1)) return false;
    if (notices) notices->PushItemGot(itemId_);
    player->PlaySe(kItemSe);
    return true;
}

void TItemPickup::Fade(bool spin) {
    // While the fade still steps, its current value becomes the mesh's alpha. The pickup fade also
    // spins at twice the bob speed and rises 0.01 a tick.
    if (fade_.Step()) {
        if (mesh_) mesh_->SetMaterialAlpha(fade_.Value());
        if (spin && outer_) {
            outer_->Rotate(kUp, 0.08f, true);
            outer_->Translate(0.0f, 0.01f, 0.0f, true);
        }
        return;
    }
    // Once the fade has run out, the item leaves the scene and is disabled. The shadow stays until
    // OnRemove.
    if (outer_) outer_->Detach();
    Disable();
    state_ = kIdle;
}

void TItemPickup::OnRemove() {
    // Either frame may be empty, when the item was built as already taken or over no ground.
    if (outer_) outer_->Detach();
    if (shadow_) shadow_->Detach();
}
