/*
 * Tests TSprite8, a screen-space quad of four vertices with rhw, whose screen sizes and blend mode
 * are static and shared by every sprite. Sprite loads a 4 x 2 texture from a pack written for each
 * test. Each draw call recomputes the corners, which GetVertices exposes, and issues one
 * DrawIndexedPrimitiveUP. Blend modes apply recorded state blocks, mode 5 hides every sprite, and
 * a device reset rebuilds the blocks and returns the mode to 1.
 */
#include "pro_common/code/dx/dx8/3d/TSprite8.h"

#include <gtest/gtest.h>

#include <cstring>

#include "EngineFixture.h"
#include "pro_common/code/TCommon/my_error.h"

namespace {

class SpriteTest : public kvtest::EngineTest {
protected:
    // Logical and back-buffer sizes are equal, so corners map one to one unless a test changes the
    // back buffer.
    void SetUp() override {
        EngineTest::SetUp();
        TSprite8::SetScreenSize(640, 480, 640, 480);
    }
    // Screen size and blend mode are static, so they are restored for the tests that follow.
    void TearDown() override {
        TSprite8::SetScreenSize(640, 480, 640, 480);
        TSprite8::SetBlendMode(1);
        EngineTest::TearDown();
    }
    // A 4 x 2 texture under the name "s.ptx/t".
    TSprite8 Sprite() {
        kvtools::PtxItem item;
        item.name = "t";
        item.entry.kind = 1;
        item.entry.width = 4;
        item.entry.height = 2;
        // Eight pixels, all palette index 1 with alpha 255; only the 4 x 2 size matters here.
        item.entry.indices.assign(8, 1);
        item.entry.alpha.assign(8, 255);
        WritePtx("s.ptx", {item});
        return TSprite8("s.ptx/t", D3DPOOL_MANAGED, 0);
    }
    std::size_t Draws() { return Recorder()->Count("DrawIndexedPrimitiveUP"); }
};

TEST_F(SpriteTest, TakesItsSizeFromTheTexture) {
    TSprite8 sprite = Sprite();
    EXPECT_EQ(sprite.GetWidth(), 4u);
    EXPECT_EQ(sprite.GetHeight(), 2u);
    const TSpriteVertex8* v = sprite.GetVertices();
    // Vertex 1 is top-right and vertex 3 bottom-right, so texture coordinates run 0 to 1 across
    // and down.
    EXPECT_EQ(v[3].u, 1.0f);
    EXPECT_EQ(v[3].v, 1.0f);
    EXPECT_EQ(v[1].u, 1.0f);
    EXPECT_EQ(v[1].v, 0.0f);
    EXPECT_EQ(v[0].rhw, 1.0f);
    EXPECT_EQ(v[2].diffuse, 0xFFFFFFFFu);
    // A default sprite has no texture and a size of zero.
    TSprite8 empty;
    EXPECT_EQ(empty.GetWidth(), 0u);
    TSprite8 missing("s.ptx/none", D3DPOOL_MANAGED, 0);
    // A missing entry in an existing pack leaves the sprite textureless and its draw is skipped,
    // whereas a pack file that does not exist throws.
    missing.DrawAt(0, 0, false);
    EXPECT_EQ(Draws(), 0u) << "a missing entry draws nothing";
    EXPECT_THROW(TSprite8 bad("nopack.ptx/t", D3DPOOL_MANAGED, 0), my_error);
}

TEST_F(SpriteTest, CornersScaleToTheBackBufferWithAHalfPixelShift) {
    TSprite8 sprite = Sprite();
    // Logical 640 x 480 on a 1280 x 960 back buffer scales by 2: x0 = 10 x 2 - 0.5 = 19.5 and x3 =
    // 110 x 2 - 0.5 = 219.5, while unscaled corners take only the half-pixel shift, giving 9.5 and
    // 109.5.
    TSprite8::SetScreenSize(640, 480, 1280, 960);
    struct Case {
        bool unscaled;
        float x0, y0, x3, y3;
    } cases[] = {{false, 19.5f, 39.5f, 219.5f, 139.5f}, {true, 9.5f, 19.5f, 109.5f, 69.5f}};
    for (const Case& c : cases) {
        sprite.Draw(10, 20, 100, 50, c.unscaled);
        const TSpriteVertex8* v = sprite.GetVertices();
        EXPECT_EQ(v[0].x, c.x0);
        EXPECT_EQ(v[0].y, c.y0);
        EXPECT_EQ(v[3].x, c.x3);
        EXPECT_EQ(v[3].y, c.y3);
        EXPECT_EQ(v[1].x, c.x3);
        EXPECT_EQ(v[2].y, c.y3);
        EXPECT_EQ(v[0].z, 1.0f);
    }
    EXPECT_EQ(Draws(), 2u);
    const auto call = Recorder()->CallsNamed("DrawIndexedPrimitiveUP").back().args;
    EXPECT_EQ(call[0], static_cast<std::uint64_t>(D3DPT_TRIANGLELIST));
    EXPECT_EQ(call[2], 4u);  // vertices
    EXPECT_EQ(call[3], 2u);  // triangles
}

TEST_F(SpriteTest, TransformedDrawTurnsAboutTheCentreWithoutTheShift) {
    TSprite8 sprite = Sprite();
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // With identity, the corners sit at (x, y) and (x + w, y + h) exactly, with no half-pixel
    // shift.
    sprite.DrawTransformed(10, 20, 100, 50, &m, false);
    const TSpriteVertex8* v = sprite.GetVertices();
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[0].y, 20);
    EXPECT_FLOAT_EQ(v[3].x, 110);
    EXPECT_FLOAT_EQ(v[3].y, 70);
    D3DXMatrixRotationZ(&m, D3DX_PI);  // half a turn swaps the corners
    sprite.DrawTransformed(10, 20, 100, 50, &m, false);
    // Half a turn about the centre (60, 45) sends corner (10, 20) to (110, 70).
    EXPECT_NEAR(v[0].x, 110, 1e-4f);
    EXPECT_NEAR(v[0].y, 70, 1e-4f);
    TSprite8 untextured;
    // A sprite without a texture still draws, making three draws in all.
    untextured.DrawTransformed(0, 0, 1, 1, &m, false);
    EXPECT_EQ(Draws(), 3u) << "drawn in its vertex colours";
}

TEST_F(SpriteTest, ColoursByVertex) {
    TSprite8 sprite = Sprite();
    // Index -1 colours all four vertices; an index from 0 to 3 colours just that one.
    sprite.SetColor(0x80FF0000, -1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sprite.GetVertices()[i].diffuse, 0x80FF0000u);
    sprite.SetColor(0x12345678, 2);
    EXPECT_EQ(sprite.GetVertices()[2].diffuse, 0x12345678u);
    EXPECT_EQ(sprite.GetVertices()[3].diffuse, 0x80FF0000u);
    // Indices 4 and -2 lie outside 0 to 3, and the loop shows they change no vertex.
    sprite.SetColor(0, 4);
    sprite.SetColor(0, -2);
    for (int i = 0; i < 4; ++i) EXPECT_NE(sprite.GetVertices()[i].diffuse, 0u);
}

TEST_F(SpriteTest, BlendModesApplyTheirBlocksAndModeFiveHides) {
    TSprite8 sprite = Sprite();
    Recorder()->calls.clear();
    TSprite8::SetBlendMode(3);
    // A visible mode applies its block immediately, once per change.
    EXPECT_EQ(Recorder()->Count("ApplyStateBlock"), 1u);
    TSprite8::SetBlendMode(5);
    EXPECT_TRUE(TSprite8::IsHidden());
    EXPECT_EQ(Recorder()->Count("ApplyStateBlock"), 1u) << "hiding changes no device state";
    // While hidden, all three draw methods return without drawing.
    sprite.DrawAt(0, 0, false);
    sprite.DrawRect(0, 0, 5, 5, false);
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    sprite.DrawTransformed(0, 0, 5, 5, &m, false);
    EXPECT_EQ(Draws(), 0u);
    TSprite8::SetBlendMode(9);
    EXPECT_TRUE(TSprite8::IsHidden()) << "an unknown mode changes nothing";
    // Mode 0 is a visible mode, and it clears the hidden state.
    TSprite8::SetBlendMode(0);
    EXPECT_FALSE(TSprite8::IsHidden());
    sprite.DrawRect(0, 0, 5, 5, false);
    EXPECT_EQ(Draws(), 1u);
    // The rectangle's last SetTexture binds null on stage 0.
    const auto textures = Recorder()->CallsNamed("SetTexture");
    ASSERT_FALSE(textures.empty());
    EXPECT_EQ(textures.back().args[1], 0u) << "a rectangle draws without the texture";
}

TEST_F(SpriteTest, StateBlocksAreRebuiltAroundAResetInModeOne) {
    TSprite8::SetBlendMode(4);
    Recorder()->calls.clear();
    // The reset releases and re-records every block: five sprite modes, the device defaults and
    // the twelve presets.
    Recorder()->ReadyForReset();
    EXPECT_FALSE(TD3D8::GetInstance()->CheckLostDevice());
    // Whatever mode was set before the reset, it reads 1 afterwards.
    EXPECT_EQ(TSprite8::GetBlendMode(), 1);
    EXPECT_EQ(Recorder()->Count("BeginStateBlock"), 5u + 1u + 12u) << "five sprite modes, the defaults, the presets";
    // Every sprite block turns depth, culling and fog off and clamps the texture.
    DWORD value = 1;
    Recorder()->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    Recorder()->GetRenderState(D3DRS_SRCBLEND, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    Recorder()->GetRenderState(D3DRS_DESTBLEND, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    Recorder()->GetTextureStageState(0, D3DTSS_ADDRESSU, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTADDRESS_CLAMP));
    TSprite8::ReleaseStateBlocks();
    TSprite8::ReleaseStateBlocks();  // twice is harmless
}

}  // namespace
