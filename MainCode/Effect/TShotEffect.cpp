/*
 * Runs a shot as a chain of bullets: every tick the mover drives the head, and each later bullet,
 * tail first, follows the one before it. Update counts lifetime_ down. Once the shot is finished,
 * it lets the chain drain for drain_ more ticks before calling OnDrained. A lifetime of -1 never
 * finishes on its own. Start attaches and tints the bullets, and SpawnEndEffects places the end
 * effects around the head.
 */
#include "MainCode/Effect/TShotEffect.h"

#include <algorithm>

#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TFieldScene.h"

TShotEffect::TShotEffect(int lifetime, unsigned bulletCount, bool hideAtStart)
    : TEffect(CreateFrame("ShotRoot")),
      lifetime_(lifetime),
      drain_(static_cast<int>(bulletCount)),
      hideAtStart_(hideAtStart) {}

TShotEffect::TShotEffect(const TShotEffect& prototype)
    : TEffect(prototype.GetRoot()->Clone(nullptr)),
      lifetime_(prototype.lifetime_),
      drain_(prototype.drain_),
      hideAtStart_(prototype.hideAtStart_) {}

TShotEffect::~TShotEffect() = default;

void TShotEffect::SetMover(TFrameMover* mover) {
    // A null mover leaves the current one in place.
    if (mover) mover_.reset(mover);
}

void TShotEffect::SetMover(TFrameMoverHandle& handle) { mover_.reset(handle.Release()); }

void TShotEffect::Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
                        TFieldScene* scene, const float colour[4]) {
    TEffect::Start(serial, position, direction, parent, scene, colour);
    scene_ = scene;
    sceneFrame_ = scene ? scene->GetSceneFrame() : nullptr;
    cameraFrame_ = effect_util::CameraFrameOf(scene);
    const std::size_t n = GetBulletCount();
    if (n == 0) return;
    float c[4], step[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = colour_[i];
        // Colour fades along the chain: with 4 bullets and alpha 1, the bullets get alphas of 1,
        // 0.75, 0.5 and 0.25.
        step[i] = colour_[i] * (1.0f / static_cast<float>(n));
    }
    for (std::size_t b = 0; b < n; ++b) {
        TShotBullet* bullet = GetBullet(b);
        bullet->Attach(GetRoot().Get(), position, direction, c);
        for (int i = 0; i < 4; ++i) c[i] -= step[i];
        if (hideAtStart_) bullet->Hide();
    }
}

void TShotEffect::SpawnEndEffects() {
    TEffectManager* manager = scene_ ? scene_->GetEffectManager() : nullptr;
    if (!manager || GetBulletCount() == 0) return;
    const TFrame8* head = GetBullet(0)->GetFrame();
    const D3DXVECTOR3 direction = effect_util::WorldAxis(head, 3);
    const TEndEffects& e = endEffects_;
    for (std::size_t i = 0; i < e.Size(); ++i) {
        // Each end effect is placed at its offset along the head's own axes, all facing along the
        // axis WorldAxis gives for index 3.
        const D3DXVECTOR3 position = effect_util::OffsetAlongAxes(head, e.offsets[i]);
        const float colour[4] = {e.colours[i].r, e.colours[i].g, e.colours[i].b, e.colours[i].a};
        manager->Spawn(e.ids[i], &position, &direction, sceneFrame_, scene_, colour, &e.scales[i]);
    }
}

void TShotEffect::MoveHead() {
    if (!mover_ || GetBulletCount() == 0) return;
    mover_->Update(GetBullet(0), sceneFrame_, cameraFrame_);
    mover_->Aim(GetBullet(0), sceneFrame_, cameraFrame_);
}

bool TShotEffect::Update() {
    // From the tail forward, so every bullet takes the place its leader had before this tick.
    for (std::size_t i = GetBulletCount(); i-- > 1;) {
        TShotBullet* bullet = GetBullet(i);
        bullet->Tick();
        if (mover_) {
            mover_->Follow(bullet, GetBullet(i - 1));
            mover_->Aim(bullet, sceneFrame_, cameraFrame_);
        }
    }
    if (lifetime_ == -1) {
        MoveHead();
        return IsAlive();
    }
    if (finishing_) {
        // Post-decrement: with drain_ 3, the ticks after finishing return true twice and the shot
        // ends on the third, when drain_ was 1.
        if (drain_-- <= 1) {
            OnDrained();
            return false;
        }
        return IsAlive();
    }
    MoveHead();
    // With lifetime_ 5 the head moves for five ticks and the fifth finishes the shot; KeepsFlying
    // returning false finishes it earlier.
    const bool ranOut = lifetime_-- <= 1;
    if (!ranOut && KeepsFlying()) return IsAlive();
    finishing_ = true;
    OnFinish();
    // Only the head is hidden; the followers go on taking their leader's place during the drain.
    if (GetBulletCount() > 0) GetBullet(0)->Hide();
    return IsAlive();
}
