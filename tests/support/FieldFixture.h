// The field on a recording device: the engine fixture's scratch mesh folder holding the
// shadow mesh and character models, a bare scene to attach characters to, and a character
// whose airborne test the test sets.
#pragma once

#include <filesystem>
#include <string>

#include "MainCode/Character/TCharacter.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TFieldScene.h"
#include "pro_common/code/dx/dx8/3d/EngineFixture.h"
#include "tools/ShapeGenerators.h"

namespace kvtest {

// A scene with nothing of a map: a root frame and a collision world.
class BareScene : public TFieldScene {
public:
    explicit BareScene(TFrame8* root, TEffectManager* effects = nullptr) : TFieldScene(root, effects) {}
    bool Update() override { return true; }
    void Draw() override {}
    void SetupPlayer() override {}
    void SetNoticeWindow(TGetRender* notices) { host_.notices = notices; }
};

class TestCharacter : public TCharacter {
public:
    TestCharacter(const std::string& name, float size = 1.0f, bool pushable = true, float gravity = -0.05f)
        : TCharacter(0, size, 1.0f, true, pushable, gravity, name) {}
    void Update() override {}
    bool IsAirborne() override { return airborne; }
    void OnTouchWall() override {
        ++walls;
        TCharacter::OnTouchWall();
    }
    bool airborne = false;
    int walls = 0;
};

class FieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        oldFolder_ = TCharacter::GetFolder();
        std::filesystem::create_directories(dir / "effect");
        std::filesystem::create_directories(dir / "char06");
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / "effect/shadow01_mesh.msh",
                                            kvtools::BuildMesh(kvtools::MakePlaneGrid("shadow01", 1, 1, 1, 1))));
        WriteModel("hero");
    }
    void TearDown() override {
        TCharacter::SetFolder(oldFolder_);
        EngineTest::TearDown();
    }
    void WriteModel(const std::string& name) {
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / ("char06/" + name + ".tob"),
                                            kvtools::BuildMesh(kvtools::MakeBox(name + "_box", 1, 2, 1))));
    }

    TCountedPtr<TFrame8> root = CreateFrame("Scene");

private:
    std::string oldFolder_;
};

}  // namespace kvtest
