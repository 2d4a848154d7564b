/*
 * Tests the effect manager with ProbeEffect prototypes that log each start, scale, update and
 * detach into a shared Journal, so that the order of the manager's calls can be compared as
 * strings. The tests check that spawns are cloned from the registered prototypes and numbered by a
 * serial that Clear does not reset. The clones are placed under the fixture root and updated in
 * spawn order, including effects spawned during that same pass. Killed effects are detached and
 * dropped, after which their handles read null, and ending the scene ends every live effect. A
 * final test checks which names make LoadModel replace the root.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EffectFixture.h"
#include "pro_common/code/TCommon/my_error.h"

namespace kvtest {
namespace {

// An effect whose update runs a script; it records what happened to it, in order.
struct Journal {
    std::vector<std::string> lines;
};

class ProbeEffect : public TEffect {
public:
    // The root is a new frame with this name. The journal is not owned and must outlive every
    // clone.
    ProbeEffect(Journal* journal, std::string name) : TEffect(CreateFrame(name)), journal_(journal), name_(name) {}
    // Each clone gets its own copy of the root but shares the journal, the name and the onUpdate
    // script.
    ProbeEffect(const ProbeEffect& p)
        : TEffect(p.GetRoot()->Clone(nullptr)), onUpdate(p.onUpdate), journal_(p.journal_), name_(p.name_) {}
    bool Update() override {
        journal_->lines.push_back("update " + name_);
        if (onUpdate) onUpdate(this);
        // Returning IsAlive lets a Kill inside onUpdate end the effect in this same update.
        return IsAlive();
    }
    void Start(int serial, const D3DXVECTOR3* position, const D3DXVECTOR3* direction, TFrame8* parent,
               TFieldScene* scene, const float colour[4]) override {
        journal_->lines.push_back("start " + name_);
        TEffect::Start(serial, position, direction, parent, scene, colour);
    }
    void Detach() override {
        journal_->lines.push_back("detach " + name_);
        TEffect::Detach();
    }
    // Only logs the call; TEffect::SetScale is not called.
    void SetScale(const D3DXVECTOR3*) override { journal_->lines.push_back("scale " + name_); }
    TEffect* Clone() const override { return new ProbeEffect(*this); }

    std::function<void(ProbeEffect*)> onUpdate;

private:
    Journal* journal_;
    std::string name_;
};

class EffectManagerTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        MakeManager(false);
    }
    ProbeEffect* Probe(int id, const std::string& name) {
        auto* p = new ProbeEffect(&journal, name);
        // The manager receives the prototype. The raw pointer lets a test set onUpdate, which
        // later clones copy.
        manager->Register(id, p);
        return p;
    }
    Journal journal;
};

TEST_F(EffectManagerTest, SpawnsNumberedClonesUnderTheParentAndSkipsUnitScales) {
    Probe(1, "a");
    TEffect* first = Spawn(1, D3DXVECTOR3(1, 2, 3));
    // A z scale of 1.0001 is not unit, so this spawn calls SetScale, while the first spawn's unit
    // scale does not.
    TEffect* second = Spawn(1, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1.0001f));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSerial(), 0);
    EXPECT_EQ(second->GetSerial(), 1);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start a", "scale a", "start a"}));
    EXPECT_EQ(first->GetRoot()->GetParent(), root.Get());
    EXPECT_FALSE(first->GetRoot()->IsEnabled()) << "kept out of the parent's colour changes";
    D3DXVECTOR3 p;
    first->GetRoot()->GetWorldPosition(&p);
    EXPECT_EQ(p, D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(manager->Create(7).Get(), nullptr);
    EXPECT_EQ(Spawn(7), nullptr) << "an id without a prototype spawns nothing";
    EXPECT_EQ(manager->GetPrototypeCount(), 1u);
    manager->Clear();
    EXPECT_TRUE(root->GetChildren().size() == 1u) << "only the camera frame stays";
    // Serials 0 and 1 were used before Clear, so the next spawn is numbered 2.
    EXPECT_EQ(Spawn(1)->GetSerial(), 2) << "clearing keeps the serial count";
}

TEST_F(EffectManagerTest, UpdatesInSpawnOrderIncludingEffectsSpawnedOnTheWay) {
    ProbeEffect* a = Probe(1, "a");
    Probe(2, "b");
    Probe(3, "c");
    // Only the clone with serial 0 spawns effect 3, so the spawned c, which runs no script, cannot
    // start a chain.
    a->onUpdate = [this](ProbeEffect* self) {
        if (self->GetSerial() == 0) Spawn(3);
        self->Kill();
    };
    Spawn(1);
    Spawn(2);
    journal.lines.clear();
    manager->Update();
    // c starts inside a's update and is updated after b in the same pass; a is detached straight
    // after its own update.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"update a", "start c", "detach a", "update b", "update c"}));
    EXPECT_EQ(manager->GetLiveCount(), 2u);
    manager->Clear();
    manager->Update();
    EXPECT_EQ(manager->GetLiveCount(), 0u);
}

TEST_F(EffectManagerTest, TheEndOfTheSceneEndsItsEffects) {
    Probe(1, "a");
    TEffect* effect = Spawn(1);
    TEffectHandle<TEffect> handle(effect);
    const TFrame8* effectRoot = effect->GetRoot().Get();
    // Dropping the scene must end its live effects and remove their frames while keeping the
    // prototypes.
    scene.reset();
    EXPECT_EQ(manager->GetLiveCount(), 0u);
    EXPECT_EQ(handle.Get(), nullptr);
    for (const auto& child : root->GetChildren()) EXPECT_NE(child.Get(), effectRoot);
    EXPECT_EQ(manager->GetPrototypeCount(), 1u);
}

TEST_F(EffectManagerTest, HandlesKnowWhenTheirEffectIsGone) {
    Probe(1, "a");
    TEffect* effect = Spawn(1);
    TEffectHandle<TEffect> handle(effect);
    EXPECT_EQ(handle.Get(), effect);
    effect->Kill();
    manager->Update();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(TEffectHandle<TEffect>(nullptr).Get(), nullptr);
}

TEST_F(EffectManagerTest, LoadsModelsByTheirEnding) {
    // Makes the protected LoadModel callable.
    struct Model : ProbeEffect {
        using ProbeEffect::ProbeEffect;
        using TEffect::LoadModel;
    };
    Journal j;
    Model model(&j, "before");
    TFrame8* before = model.GetRoot().Get();
    // None of these names ends in a mesh or frame ending, so the root must stay the same.
    for (const char* name : {"", "ab", "flash00.png", "effect.ptx/fire"}) {
        model.LoadModel(name);
        EXPECT_EQ(model.GetRoot().Get(), before) << name;
    }
    // The ending is matched without regard to case.
    model.LoadModel("FLASH00.FRM");
    EXPECT_NE(model.GetRoot().Get(), before);
    model.LoadModel("rock01_mesh.msh");
    EXPECT_EQ(model.GetRoot()->GetName(), "EffectRoot");
    ASSERT_EQ(model.GetRoot()->GetMeshes().size(), 1u);
    EXPECT_EQ(model.GetRoot()->GetMeshes()[0].GetName(), "EffectTob");
    // An empty name loads the four-vertex particle quad, while a missing file throws my_error.
    EXPECT_EQ(TEffect::LoadMesh("").GetVertexCount(), 4) << "the particle quad";
    EXPECT_THROW(TEffect::LoadMesh("missing.msh"), my_error);
    EXPECT_FALSE(TEffect::LoadFrame(""));
}

}  // namespace
}  // namespace kvtest
