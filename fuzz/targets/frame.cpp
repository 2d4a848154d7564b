// Frame files (.frm) through the frame loader: the tree with its embedded meshes and animation
// tracks, then animated, cloned and drawn once on the recording device.
#include <cmath>

#include "fuzz/FuzzSupport.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "tools/FrameWriter.h"
#include "tools/ShapeGenerators.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() {
    kvtools::FrameData root;
    root.name = "Scene";
    root.matrix[12] = 2;
    root.meshes.push_back(kvtools::MakeBox("box", 1, 1, 1, {}, "t.ptx/a"));
    kvtools::FrameData arm;
    arm.name = "arm";
    // h and std::cos(0.25f) form the unit quaternion (0, h, 0, cos 0.25), because sin² + cos² = 1.
    const float h = std::sin(0.25f);
    arm.animations.push_back({{{0, {0, 10}, {0, 0, 0, 1, 0, h, 0, std::cos(0.25f)}},
                               {1, {0}, {1, 2, 1}},
                               {2, {0, 5, 10}, {0, 0, 0, 1, 0, 0, 2, 0, 0}}}});
    // Pushing an empty child first and then naming it through children[0] nests "hand" under
    // "arm", so the seed's tree is three levels deep.
    arm.children.push_back({});
    arm.children[0].name = "hand";
    root.children.push_back(arm);
    return {kvtools::BuildFrameFile(root, 1, 2)};
}

void kvfuzz::Init() {
    StartDevice();
    // Run's Put writes into Scratch(), so this makes Load's relative name "f.frm" find the file
    // written for the current input.
    TFrame8::SetFramePath(Scratch() + "/");
}

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    Put("f.frm", data, size);
    try {
        // A malformed file makes the loader throw my_error. The catch drops it, so only a
        // sanitizer report ends a run.
        TCountedPtr<TFrame8> root = TFrame8::Load("f.frm");
        root->SetAnimationIndex(0);
        // 7.5 lies between the seed's key times (0 and 10, and 5 and 10), so the seed's tracks are
        // read between keys rather than at one.
        root->SetAnimationTime(7.5f);
        TCountedPtr<TFrame8> copy = root->Clone(nullptr);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        TCamera8 camera;
        copy->Draw(&camera, &identity);
        TRenderPresetManager8::FlushAll();
    } catch (const my_error&) {
    }
    // This sits outside the try, so textures loaded before a throw are also purged before the next
    // input.
    TTexture8::Purge(2);
}
