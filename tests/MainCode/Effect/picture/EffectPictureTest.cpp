// A few effects of the catalogue mid-flight, seen by the field camera and drawn through the
// render presets on the OpenGL device (Mesa's software rasteriser, no display): an ice burst,
// a growing ring, an ice pillar, the thunder with its particles and a standing ring mesh.
// Compared with a small picture kept beside this file; KV_UPDATE_GOLDEN=1 writes it anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "MainCode/Character/TRandom.h"
#include "MainCode/Effect/SampleEffectFiles.h"
#include "MainCode/Effect/TEffectManager.h"
#include "MainCode/Effect/TJitterParticleEffect.h"
#include "MainCode/Effect/TThunderEffect.h"
#include "MainCode/Field/CreateFrame.h"
#include "MainCode/Field/TCamera.h"
#include "MainCode/Field/TFieldScene.h"
#include "platform/screenshot.h"
#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TRenderPresetManager8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "pro_common/code/dx/dx8/3d/picture/PictureDevice.h"
#include "support/TestSupport.h"

namespace {

// Picture size in pixels; the device and the projection both take it, and the golden picture must
// have the same width and height or the size assertions stop the test.
constexpr UINT kWidth = 320;
constexpr UINT kHeight = 240;
// The golden picture lives in the source tree, not in the temporary folder, so writing it anew
// changes the checked-in file.
const std::string kGolden = std::string(KV_SOURCE_DIR) + "/tests/MainCode/Effect/picture/effects.png";

// A field scene whose update, draw and player set-up do nothing. Only the effect manager and the
// frames under the root move, while the scene supplies the effects with a scene and a camera.
class PictureScene : public TFieldScene {
public:
    PictureScene(TFrame8* root, TEffectManager* effects) : TFieldScene(root, effects) {
        // The camera hangs on the root and follows the scene's own target frame; the test then
        // takes this camera's frame as the eye.
        camera_ = TCountedPtr<TCamera>(new TCamera(0, root, cameraTarget_.Get(), nullptr));
    }
    bool Update() override { return true; }
    void Draw() override {}
    void SetupPlayer() override {}
};

// One 8-bit channel of a packed pixel, e.g. shift 8 on 0x00101828 gives 0x18 = 24.
int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

TEST(EffectPicture, EffectsMidFlightMatchTheGoldenPicture) {
    kvtest::TempDir dir;
    kvtest::PictureDevice device("KvEffectPicture", kWidth, kHeight);
    ASSERT_TRUE(device.Ready());
    // The four global folders are saved here and put back at the end, because the test points them
    // all at its temporary folder.
    const std::string oldMesh = TMesh8::GetMeshPath(), oldFrame = TFrame8::GetFramePath(),
                      oldTexture = TTexture8::GetFolder(), oldEffect = TEffect::GetFolder();
    TMesh8::SetMeshPath(dir.Path() + "/");
    TFrame8::SetFramePath(dir.Path() + "/");
    TTexture8::SetFolder(dir.Path() + "/");
    TEffect::SetFolder("effect/");
    // The sample effect files go into the same temporary folder the mesh, frame and texture paths
    // now name.
    kvtest::CopySampleEffects(dir.Path());
    // A fixed seed makes any random spread in the effects land the same way on every run, which
    // the pixel comparison needs.
    TRandom::Seed(6);
    {
        // The scope makes the scene, the manager and the root go before the folders are restored
        // below.
        TCountedPtr<TFrame8> root = CreateFrame("Scene");
        TEffectManager manager;
        PictureScene scene(root.Get(), &manager);
        TFrame8* eye = scene.GetCamera()->GetCameraFrame();
        // The eye sits 7 units back and 2.5 up, looking at (0, 1, 0), the middle of the spawned
        // effects.
        eye->SetPositionXYZ(0, 2.5f, -7);
        ASSERT_TRUE(eye->LookAtPoint(nullptr, D3DXVECTOR3(0, 1, 0), 12));
        TCamera8 camera;
        // Near plane 0.1, far plane 60, 45 degrees, with the aspect taken from the 320 x 240
        // picture.
        camera.SetProjection(0.1f, 60.0f, 45.0f, kWidth, kHeight);
        ASSERT_TRUE(camera.SetViewFrame(eye));

        const float white[4] = {1, 1, 1, 1};
        const D3DXVECTOR3 forward(0, 0, 1), unit(1, 1, 1);
        // Every effect gets the same forward direction, white colour and unit scale, hangs on the
        // root and the scene, and the spawned effect's pointer is returned.
        auto spawn = [&](int id, D3DXVECTOR3 at) {
            return manager.Spawn(id, &at, &forward, root.Get(), &scene, white, &unit);
        };
        spawn(22, D3DXVECTOR3(-2.5f, 1.5f, 0));
        spawn(103, D3DXVECTOR3(2.5f, 0.2f, 0));
        spawn(201, D3DXVECTOR3(-1, 0, 1.5f));
        spawn(700, D3DXVECTOR3(1.5f, 0.5f, 2));
        // The cast assumes effect 121 spawns a TThunderEffect; its hit volume and particles are
        // then set by hand.
        auto* thunder = static_cast<TThunderEffect*>(spawn(121, D3DXVECTOR3(0, 0, 3)));
        const D3DXVECTOR3 origin(0, 0, 0);
        thunder->SetHitVolume(TCountedPtr<THitVolume>(
            new THitVolumeTimed(-2, root.Get(), &origin, 0, 0, 0, 0, 0, 0, 0, 1, 0.5f, 1, 1, 0, 0)));
        // Effect 122's particles are spawned separately and handed to the thunder.
        thunder->SetParticles(static_cast<TJitterParticleEffect*>(spawn(122, D3DXVECTOR3(0, 2, 3))));
        for (int tick = 0; tick < 12; ++tick) manager.Update();
        // All six spawned effects are still alive after 12 updates, so each is drawn mid-flight.
        EXPECT_EQ(manager.GetLiveCount(), 6u);

        TD3D8* d3d = TD3D8::GetInstance();
        // The device must report itself usable before anything is cleared or drawn.
        ASSERT_TRUE(d3d->CheckLostDevice());
        // The opaque clear colour 0x101828 is the background that the lit count below tests
        // against.
        d3d->Clear(0xFF101828, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 1.0f, 0, 0, nullptr);
        d3d->BeginScene();
        d3d->ApplyDefaultStates(false);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        // The root draws every frame under it, with the identity as the parent world matrix.
        root->Draw(&camera, &identity);
        // Presets may hold draws back; flushing before EndScene puts them into this picture.
        TRenderPresetManager8::FlushAll();
        d3d->EndScene();

        platform::Image image;
        ASSERT_TRUE(platform::ReadBackBuffer(TD3D8::GetDevice(), image));
        // With the variable set, the current picture is written as the golden one first, so the
        // comparison that follows passes by construction.
        if (std::getenv("KV_UPDATE_GOLDEN")) {
            ASSERT_TRUE(platform::SavePng(image, kGolden));
        }
        platform::Image golden;
        ASSERT_TRUE(platform::LoadPng(kGolden, golden)) << kGolden;
        ASSERT_EQ(golden.width, image.width);
        ASSERT_EQ(golden.height, image.height);
        int differing = 0, lit = 0;
        for (UINT y = 0; y < image.height; ++y) {
            for (UINT x = 0; x < image.width; ++x) {
                const std::uint32_t a = image.At(x, y), b = golden.At(x, y);
                // A pixel counts as lit when its RGB differs from the clear colour; alpha is
                // ignored.
                if ((a & 0xFFFFFF) != 0x101828) ++lit;
                // Only blue, green and red (shifts 0, 8, 16) are compared. A pixel counts once if
                // any channel is off by more than 2, e.g. 0x28 against 0x2B differs by 3.
                for (int shift = 0; shift < 24; shift += 8) {
                    if (std::abs(Channel(a, shift) - Channel(b, shift)) > 2) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        // The actual picture goes one level above the temporary folder, outside it, for
        // inspection.
        if (differing) platform::SavePng(image, dir.Path() + "/../effects_actual.png");
        EXPECT_EQ(differing, 0) << "pixels unlike the golden picture";
        // At least 2000 of the 76800 pixels must be lit, so a blank picture fails even against a
        // blank golden one.
        EXPECT_GT(lit, 2000) << "the effects cover a good part of the picture";
        // The effects are cleared while the scene and the root they were spawned on still exist.
        manager.Clear();
    }
    TMesh8::SetMeshPath(oldMesh);
    TFrame8::SetFramePath(oldFrame);
    TTexture8::SetFolder(oldTexture);
    TEffect::SetFolder(oldEffect);
}

}  // namespace
