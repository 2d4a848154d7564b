// Meshes (.msh) and character models (.tob) through the mesh loader, with their textures; the
// mesh is then animated, queued and drawn once on the recording device.
#include "fuzz/FuzzSupport.h"
#include "pro_common/code/TCommon/my_error.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"

std::vector<kvfuzz::Bytes> kvfuzz::Seeds() { return MeshSeeds(); }

void kvfuzz::Init() { StartDevice(); }

void kvfuzz::Run(const std::uint8_t* data, std::size_t size) {
    Put("m.tob", data, size);
    try {
        TMesh8 mesh = TMesh8::Load("m.tob");
        for (std::int32_t a = 0; a < mesh.GetAnimationCount() && a < 4; ++a) {
            mesh.SetAnimation(a);
            mesh.SetAnimationTime(0.75f);
            mesh.AdvanceAnimation(true, 0.5f);
        }
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 0, 0, 5);
        TCamera8 camera;
        mesh.QueueDraw(world, &camera);
        TRenderPresetManager8::FlushAll();
    } catch (const my_error&) {
    }
    TTexture8::Purge(2);
}
