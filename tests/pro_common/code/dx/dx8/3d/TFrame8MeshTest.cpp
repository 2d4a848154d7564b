// Frames with meshes: searching, material propagation, file round trips and drawing into the
// render presets' queues, on the recording device.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TDrawQueue8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "tools/FrameWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

// Elements 12 to 14 of the matrix hold the translation, so each frame sits at (x, y, z) relative
// to its parent, with one unit box per name.
kvtools::FrameData Frame(const std::string& name, float x, float y, float z, std::vector<std::string> boxes) {
    kvtools::FrameData f;
    f.name = name;
    f.matrix[12] = x;
    f.matrix[13] = y;
    f.matrix[14] = z;
    for (const auto& b : boxes) f.meshes.push_back(kvtools::MakeBox(b, 1, 1, 1));
    return f;
}

class FrameMeshTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The trailing slash matters because Load is given bare file names, which resolve inside
        // the test directory.
        TFrame8::SetFramePath(dir.Path() + "/");
    }
    void TearDown() override {
        TFrame8::SetFramePath("");
        EngineTest::TearDown();
    }
    // root ("a") -> child ("b", "a2") -> grandchild ("b"), each a unit box.
    TCountedPtr<TFrame8> Tree() {
        // World depths add up along the tree: root at 10, child at 12 and grandchild at 14, the
        // last checked in the draw queue.
        kvtools::FrameData root = Frame("root", 0, 0, 10, {"a"});
        root.children.push_back(Frame("child", 0, 0, 2, {"b", "a2"}));
        root.children[0].children.push_back(Frame("grandchild", 0, 0, 2, {"b"}));
        EXPECT_TRUE(kvtools::WriteFileBytes(dir / "tree.frm", kvtools::BuildFrameFile(root)));
        return TFrame8::Load("tree.frm");
    }
    static TFrame8* Child(TFrame8* f) { return f->GetChildren()[0].Get(); }
    // The test reads the material colour back from the first material's emissive red.
    static float Red(const TMesh8& m) { return m.GetMaterial(0)->GetMaterial().Emissive.r; }
    // A preset code names a render preset, which for these codes is a draw queue.
    static TDrawQueue8* Queue(std::uint16_t code) { return static_cast<TDrawQueue8*>(TRenderPresetManager8::GetPreset(code)); }
};

TEST_F(FrameMeshTest, MeshesSurviveTheFileAndAreFoundDepthFirst) {
    auto root = Tree();
    ASSERT_EQ(root->GetMeshes().size(), 1u);
    EXPECT_EQ(root->GetMeshes()[0].GetName(), "a");
    EXPECT_EQ(root->GetMeshes()[0].GetVertexCount(), kvtools::MakeBox("x", 1, 1, 1).vertexCount);
    EXPECT_TRUE(log.empty());
    TFrame8* child = Child(root.Get());
    // A non-recursive search sees only the frame's own meshes. A recursive one goes depth first,
    // so "b" is found on the child before the grandchild.
    EXPECT_EQ(root->FindMesh("b", false), nullptr);
    EXPECT_EQ(root->FindMesh("b", true), &child->GetMeshes()[0]);
    EXPECT_EQ(root->FindMesh("a2", true), &child->GetMeshes()[1]);
    EXPECT_EQ(root->FindMesh("a", true), &root->GetMeshes()[0]);
    // Names must match exactly; a trailing space finds nothing.
    EXPECT_EQ(root->FindMesh("b ", true), nullptr);

    // Removing by address keeps the order of the others; copies share the geometry.
    EXPECT_FALSE(child->RemoveMesh(&root->GetMeshes()[0]));
    EXPECT_TRUE(child->RemoveMesh(&child->GetMeshes()[0]));
    ASSERT_EQ(child->GetMeshes().size(), 1u);
    EXPECT_EQ(child->GetMeshes()[0].GetName(), "a2");
    auto copy = root->Clone(nullptr);
    // The clone shares the geometry object rather than copying it.
    EXPECT_EQ(copy->GetMeshes()[0].GetGeometry(), root->GetMeshes()[0].GetGeometry());
    child->ClearMeshes();
    EXPECT_TRUE(child->GetMeshes().empty());
}

TEST_F(FrameMeshTest, AMissingTexturePackOfAMeshInTheFileIsAnError) {
    kvtools::FrameData root = Frame("root", 0, 0, 0, {});
    root.children.push_back(Frame("child", 0, 0, 0, {"skin"}));
    root.children[0].meshes[0].materials[0].textureName = "nopack.ptx/skin";
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "skinned.frm", kvtools::BuildFrameFile(root)));
    // A texture pack that cannot be found throws my_error, both when the mesh comes inside a frame
    // and when it is loaded alone.
    EXPECT_THROW(TFrame8::Load("skinned.frm"), my_error);
    // The same mesh on its own raises the same error.
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "skin.msh", kvtools::BuildMesh(root.children[0].meshes[0])));
    EXPECT_THROW(TMesh8::Load("skin.msh"), my_error);
}

TEST_F(FrameMeshTest, MaterialChangesFollowTheEnabledRules) {
    struct Case {
        const char* what;
        void (*apply)(TFrame8&);
        bool root, child, grandchild;
    } cases[] = {
        {"colour", [](TFrame8& f) { f.SetMaterialColor(0.5f, 0, 0, 1, true, true); }, true, true, false},
        {"rgb", [](TFrame8& f) { f.SetMaterialRGB(0.5f, 0, 0, true, true); }, true, false, false},
        {"rgb, not only enabled", [](TFrame8& f) { f.SetMaterialRGB(0.5f, 0, 0, true, false); }, true, false, false},
        {"colour, not recursive", [](TFrame8& f) { f.SetMaterialColor(0.5f, 0, 0, 1, false, true); }, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = Tree();
        TFrame8* child = Child(root.Get());
        TFrame8* grandchild = Child(child);
        // In every case the child is disabled before the change is applied to the root.
        child->SetEnabled(false);
        c.apply(*root);
        // Per the table, only the recursive colour call changes the disabled child's own mesh, and
        // none of the calls reaches the grandchild below it.
        EXPECT_EQ(Red(root->GetMeshes()[0]) == 0.5f, c.root);
        EXPECT_EQ(Red(child->GetMeshes()[1]) == 0.5f, c.child);
        EXPECT_EQ(Red(grandchild->GetMeshes()[0]) == 0.5f, c.grandchild);
    }
    auto root = Tree();
    TFrame8* grandchild = Child(Child(root.Get()));
    // With every frame enabled, a recursive preset or alpha change reaches the grandchild.
    root->SetMaterialPreset(4000, true, false);
    root->SetMaterialAlpha(0.25f, true, false);
    EXPECT_EQ(grandchild->GetMeshes()[0].GetMaterial(0)->GetPresetCode(), 4000);
    EXPECT_EQ(grandchild->GetMeshes()[0].GetMaterial(0)->GetMaterial().Emissive.a, 0.25f);
    root->SetEnabled(false);
    root->SetMaterialPreset(1200, true, true);
    EXPECT_EQ(root->GetMeshes()[0].GetMaterial(0)->GetPresetCode(), 4000) << "a disabled frame is skipped whole";
}

TEST_F(FrameMeshTest, DrawQueuesVisibleMeshesChildrenFirst) {
    auto root = Tree();
    // A mesh behind the camera, which must not be queued.
    kvtools::FrameData behind = Frame("behind", 0, 0, -30, {"hidden"});
    ASSERT_TRUE(kvtools::WriteFileBytes(dir / "behind.frm", kvtools::BuildFrameFile(behind)));
    // The extra frame sits 30 units behind the camera's origin and must be culled.
    root->AddChild(TFrame8::Load("behind.frm"));
    // Applied recursively, so every mesh, the hidden one included, is bound for queue 1200.
    root->SetMaterialPreset(1200, true, false);

    TCamera8 camera;
    // Near 0.1 and far 40 keep the tree's depths from 10 to 14 in view.
    camera.SetProjection(0.1f, 40.0f, 45.0f, 640, 480);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    auto eye = TCountedPtr<TFrame8>(new TFrame8("TCamera", identity, nullptr));
    ASSERT_TRUE(camera.SetViewFrame(eye.Get()));
    root->Draw(&camera, &identity);

    const auto& queue = Queue(1200)->GetQueue();
    std::vector<std::string> names;
    for (const auto& e : queue) names.push_back(e.mesh->GetName());
    // Children are queued before their parent's own meshes: the grandchild's "b", then the child's
    // "b" and "a2", then the root's "a", with the culled mesh absent.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "b", "a2", "a"}));
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_FLOAT_EQ(queue[0].world._43, 14.0f) << "the grandchild's world matrix";
    EXPECT_EQ(queue[0].camera, &camera);
    EXPECT_TRUE(Recorder()->CallsNamed("DrawIndexedPrimitive").empty()) << "drawing only queues";
}

}  // namespace
