// Effects on a recording device: the sample game's effect files copied into the engine
// fixture's scratch folder (mesh, frame and texture folder at once), a field scene with a
// camera, and characters the effects find by object id, which record the sounds they play and
// the attacks they launch.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Effect/TEffectCharacter.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "MainCode/Field/THitVolume.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "SampleEffectFiles.h"

namespace kvtest {

class EffectScene : public TFieldScene {
public:
    EffectScene(TFrame8* root, TEffectManager* effects) : TFieldScene(root, effects) {
        camera_ = TCountedPtr<TCamera>(new TCamera(0, root, cameraTarget_.Get(), nullptr));
        camera_->GetCameraFrame()->SetPositionXYZ(0, 2, -8);
    }
    bool Update() override { return true; }
    void Draw() override {}
    void SetupPlayer() override {}
    // The test's own characters first, then the scene's fighters.
    TEffectCharacter* FindEffectCharacter(int objectId) const override;
};

// A hit volume of the owner hanging under the frame, live until it is switched off.
inline TCountedPtr<THitVolume> MakeVolume(int ownerId, TFrame8* parent) {
    const D3DXVECTOR3 at(0, 0, 0);
    return TCountedPtr<THitVolume>(new THitVolumeTimed(ownerId, parent, &at, 0, 0, 0, 0, 0, 0, 0, 1, 0.5f, 1, 1, 0, 0));
}

struct Attack {
    int attackId;
    TFrame8* frame;
    D3DXVECTOR3 position;
};

class FakeCharacter : public TEffectCharacter {
public:
    explicit FakeCharacter(int id) : id_(id), frame_(CreateFrame("fake")) { Registry()[id] = this; }
    ~FakeCharacter() override { Registry().erase(id_); }

    int GetObjectId() const override { return id_; }
    D3DXVECTOR3* GetPosition(D3DXVECTOR3* out) const override {
        frame_->GetPosition(out);
        return out;
    }
    TFrame8* GetFrame() const override { return frame_.Get(); }
    TFrame8* GetReferenceFrame() const override { return reference; }
    float GetSize() const override { return size; }
    void PlaySe(int soundId) override { sounds.push_back(soundId); }
    bool IsHeld() const override { return held; }
    TCountedPtr<THitVolume>& LaunchAttack(TCountedPtr<THitVolume>& out, std::uint16_t attackId, TFrame8* frame,
                                          const D3DXVECTOR3* position) override {
        attacks.push_back({attackId, frame, position ? *position : D3DXVECTOR3()});
        out = MakeVolume(id_, frame_.Get());
        return out;
    }

    static std::map<int, FakeCharacter*>& Registry() {
        static std::map<int, FakeCharacter*> registry;
        return registry;
    }
    static TEffectCharacter* Find(TFieldScene*, int id) {
        auto it = Registry().find(id);
        return it == Registry().end() ? nullptr : it->second;
    }

    float size = 1.5f;
    bool held = false;
    TFrame8* reference = nullptr;
    std::vector<int> sounds;
    std::vector<Attack> attacks;

private:
    int id_;
    TCountedPtr<TFrame8> frame_;
};

inline TEffectCharacter* EffectScene::FindEffectCharacter(int objectId) const {
    if (TEffectCharacter* fake = FakeCharacter::Find(nullptr, objectId)) return fake;
    return TFieldScene::FindEffectCharacter(objectId);
}

class EffectTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        oldEffectFolder_ = TEffect::GetFolder();
        oldFramePath_ = TFrame8::GetFramePath();
        TFrame8::SetFramePath(dir.Path() + "/");
        TEffect::SetFolder("effect/");
        CopySampleEffects(dir.Path());
    }
    void TearDown() override {
        scene.reset();
        manager.reset();
        TEffect::SetFolder(oldEffectFolder_);
        TFrame8::SetFramePath(oldFramePath_);
        EngineTest::TearDown();
    }

    // The whole catalogue, or an empty manager to register probes in.
    void MakeManager(bool catalogue = true) {
        manager = catalogue ? std::make_unique<TEffectManager>() : std::make_unique<TEffectManager>(TEffectManager::Empty{});
        scene = std::make_unique<EffectScene>(root.Get(), manager.get());
    }
    TEffect* Spawn(int id, D3DXVECTOR3 position = D3DXVECTOR3(0, 0, 0), D3DXVECTOR3 scale = D3DXVECTOR3(1, 1, 1),
                   const float* colour = nullptr) {
        const D3DXVECTOR3 forward(0, 0, 1);
        static const float kWhite[4] = {1, 1, 1, 1};
        return manager->Spawn(id, &position, &forward, root.Get(), scene.get(), colour ? colour : kWhite, &scale);
    }
    // Updates the effect alone until it reports false; the number of updates (0: still alive
    // after limit).
    static int UpdatesUntilEnd(TEffect* effect, int limit = 5000) {
        for (int i = 1; i <= limit; ++i)
            if (!effect->Update()) return i;
        return 0;
    }
    // Manager ticks until nothing is live; the number of ticks (0: still alive after limit).
    int TicksUntilEmpty(int limit = 5000) {
        for (int i = 1; i <= limit; ++i) {
            manager->Update();
            if (manager->GetLiveCount() == 0) return i;
        }
        return 0;
    }

    TCountedPtr<TFrame8> root = CreateFrame("Scene");
    std::unique_ptr<TEffectManager> manager;
    std::unique_ptr<EffectScene> scene;

private:
    std::string oldEffectFolder_;
    std::string oldFramePath_;
};

}  // namespace kvtest
