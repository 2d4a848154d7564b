/*
 * Moves each status icon through a small state machine held as a member-function pointer: hidden,
 * moving, shown, leaving. TStatusIcons keeps the list of icons on screen. Each tick,
 * TStatusIcons::Update spins the shared root and places it above the member, runs every listed
 * icon's handler and drops icons whose leave finished. It then compares each status with its icon:
 * icons whose status ended are sent off, and hidden icons whose status began join the list. If the
 * list changed, every listed icon that is not leaving gets a new slot. Position and opacity use
 * two separate interpolators, so an icon can still be fading while it moves.
 */
#include "MainCode/Effect/TStatusIcons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "MainCode/Data/TGameData.h"
#include "MainCode/Effect/THudMember.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"

namespace {

// These are the ticks a move to a slot, or the rise on leaving, takes; the fade has its own count.
constexpr int kMoveSteps = 60;
constexpr int kFadeSteps = 50;
// kRadius is the circle's radius for Place, and kRise is how far an icon climbs from where it was
// when it leaves.
constexpr float kRadius = 0.6f;
constexpr float kRise = 2.0f;

const char* const kMeshes[TStatusIcons::kIcons] = {
    "effect/icon_status_poison.msh", "effect/icon_status_sickness.msh", "effect/icon_status_confusion.msh",
    "effect/icon_status_fear.msh",   "effect/icon_status_slow.msh",     "effect/icon_status_silence.msh",
    "effect/icon_status_boost.msh",
};

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

D3DXVECTOR3 PositionOf(const TFrame8& frame) {
    D3DXVECTOR3 p;
    frame.GetPosition(&p);
    return p;
}

// Indices below THudMember::kStatusCount read the member's status counter. Any other index reads
// the timed item effect of the member's party slot, and missing game data or no effect counts as
// not holding.
bool StatusHolds(const THudMember& member, int index) {
    if (index < THudMember::kStatusCount) return member.GetStatusCounter(index) > 0;
    TGameData* data = GetGameData();
    const TItemEffect* effect = data ? data->GetItemEffect(member.GetPartyIndex()) : nullptr;
    return effect && effect->IsActive();
}

}  // namespace

// The icon starts hidden, with its mesh fully transparent, turned half a turn about Y and shrunk
// to 0.3. Its fade is set to climb from 0 to 1 over kFadeSteps.
TStatusIcon::TStatusIcon(int index, const char* meshName)
    : frame_(new TFrame8("StateContent", Identity(), nullptr)), index_(index) {
    move_.Set(0.0f, 0.0f, 0, 0);
    fade_.Set(0.0f, 1.0f, kFadeSteps, 0);
    TMesh8 mesh = TMesh8::Load(meshName);
    mesh.SetMaterialAlpha(0.0f, -1);
    D3DXMATRIX turn, scale, m;
    D3DXMatrixRotationY(&turn, D3DX_PI);
    D3DXMatrixScaling(&scale, 0.3f, 0.3f, 0.3f);
    D3DXMatrixMultiply(&m, &turn, &scale);
    mesh.TransformVertices(m);
    frame_->AddMesh(mesh);
}

D3DXVECTOR3 TStatusIcon::Place(int count, int position) {
    // A lone icon sits at the centre. Otherwise slots are 360/count degrees apart, starting on +Z:
    // count 4, position 1 gives 90 degrees, so (0.6, 0, 0).
    if (count == 1) return {0, 0, 0};
    const float theta = 360.0f / static_cast<float>(count) * static_cast<float>(position) * D3DX_PI / 180.0f;
    return {kRadius * std::sin(theta), 0.0f, kRadius * std::cos(theta)};
}

// Only the move restarts; the fade keeps its value, so an icon sent off or called back mid-fade
// carries on from its current opacity.
void TStatusIcon::Restart() { move_.Set(0.0f, 1.0f, kMoveSteps, 0); }

void TStatusIcon::Appear(TFrame8* root, int count, int position) {
    handler_ = &TStatusIcon::Moving;
    Restart();
    root->AddChild(frame_);
    to_ = Place(count, position);
    // Several icons fan out from the centre. A lone one moves from where its frame is, which is
    // the origin after a finished leave reset its matrix.
    from_ = count > 1 ? D3DXVECTOR3(0, 0, 0) : PositionOf(*frame_);
}

void TStatusIcon::Relayout(int count, int position) {
    Restart();
    handler_ = &TStatusIcon::Moving;
    to_ = Place(count, position);
    // Starting from the current position lets a settled icon glide to its new slot without a jump.
    from_ = PositionOf(*frame_);
}

void TStatusIcon::Leave() {
    // A second call while leaving would restart the rise from a higher point, so leaving and
    // hidden icons ignore it.
    if (handler_ == &TStatusIcon::Leaving || handler_ == &TStatusIcon::Hidden) return;
    handler_ = &TStatusIcon::Leaving;
    Restart();
    from_ = PositionOf(*frame_);
    to_ = from_ + D3DXVECTOR3(0, kRise, 0);
}

void TStatusIcon::Follow() {
    frame_->SetPosition(from_ + move_.Value() * (to_ - from_));
    frame_->SetMaterialAlpha(fade_.Value(), true, false);
}

bool TStatusIcon::Hidden(const THudMember&) { return true; }

// The fade steps every tick whatever the move does; once the move reports it is finished, the icon
// switches to Shown.
bool TStatusIcon::Moving(const THudMember&) {
    Follow();
    fade_.Step();
    if (!move_.Step()) handler_ = &TStatusIcon::Shown;
    return true;
}

// Shown only advances the fade, so an icon that arrived before reaching full opacity still
// finishes it.
bool TStatusIcon::Shown(const THudMember&) {
    fade_.Step();
    frame_->SetMaterialAlpha(fade_.Value(), true, false);
    return true;
}

bool TStatusIcon::Leaving(const THudMember&) {
    Follow();
    // Both interpolators are stepped before either is tested, so neither waits on the other. The
    // icon detaches only when fade and rise are both done, and it resets its matrix for a later
    // lone Appear. Returning false makes Update erase it.
    const bool faded = !fade_.StepBack();
    const bool arrived = !move_.Step();
    if (!arrived || !faded) return true;
    frame_->Detach();
    frame_->SetMatrix(Identity());
    handler_ = &TStatusIcon::Hidden;
    return false;
}

TStatusIcons::TStatusIcons() : root_(new TFrame8("StateRoot", Identity(), nullptr)) {
    for (int k = 0; k < kIcons; ++k) icons_[k] = TCountedPtr<TStatusIcon>(new TStatusIcon(k, kMeshes[k]));
}

TStatusIcons::~TStatusIcons() {
    // The list is cleared before the root leaves the scene.
    active_.clear();
    Detach();
}

void TStatusIcons::Attach(const THudMember& member) {
    TFrame8* frame = member.GetFrame();
    // The root becomes a sibling of the member's frame, in its parent's space; without a frame or
    // a parent nothing is attached.
    if (frame && frame->GetParent()) frame->GetParent()->AddChild(root_);
}

void TStatusIcons::Detach() { root_->Detach(); }

void TStatusIcons::Update(const THudMember& member, const TFrame8* space, const TFrame8* target) {
    // The whole circle turns one degree per tick and is kept the member's size plus one unit above
    // the member's frame.
    root_->Rotate(D3DXVECTOR3(0, 1, 0), D3DX_PI / 180.0f, true);
    if (const TFrame8* frame = member.GetFrame())
        root_->SetPosition(PositionOf(*frame) + D3DXVECTOR3(0, member.GetSize() + 1.0f, 0));

    std::size_t removed = 0;
    for (auto it = active_.begin(); it != active_.end();) {
        TStatusIcon& icon = **it;
        const bool keep = icon.Run(member);
        // Every listed icon, leaving ones included, is turned toward the target.
        if (target) icon.GetFrame()->LookAtFrame(space, target, 12);
        if (keep) {
            ++it;
        } else {
            it = active_.erase(it);
            ++removed;
        }
    }

    // An icon joins the list only from hidden, and a hidden icon is never on it: an icon that
    // finished leaving has just been taken off above.
    std::vector<TStatusIcon*> appended;
    int count = 0;
    for (int k = 0; k < kIcons; ++k) {
        TStatusIcon& icon = *icons_[k];
        const bool holds = StatusHolds(member, k);
        if (!icon.IsHidden()) {
            if (!holds) icon.Leave();
        } else if (holds) {
            active_.push_back(icons_[k]);
            appended.push_back(&icon);
        }
        // Icons appended in this pass are still hidden here, so this count misses them and their
        // number is added after the loop.
        if (!icon.IsHidden() && !icon.IsLeaving()) ++count;
    }
    count += static_cast<int>(appended.size());

    // Laid out whenever the list changed, also when one icon left as another came.
    if (removed == 0 && appended.empty()) return;
    int position = 0;
    for (const auto& entry : active_) {
        TStatusIcon& icon = *entry;
        // Appended icons fly out to their slot, settled ones glide from where they are, and
        // leaving ones keep rising untouched.
        if (std::find(appended.begin(), appended.end(), &icon) != appended.end()) {
            icon.Appear(root_.Get(), count, position);
        } else if (!icon.IsLeaving()) {
            icon.Relayout(count, position);
        }
        ++position;
    }
}
