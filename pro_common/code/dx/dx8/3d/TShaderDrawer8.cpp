/*
 * Rewrites a material's faces from key-frame vertex buffers into the mesh's working buffer, then
 * draws them from it. Draw calls the drawer's Prepare, which runs RewriteSingle or RewriteTween
 * with its colour rule. Draw then binds the working buffer, index buffer and texture and issues
 * one indexed draw per face run. Before writing a range, the rewrites call ClaimWorkingRange with
 * the mesh's instance id; the vertex layout comes from the TMeshFile offsets.
 */
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

#include <cstring>
#include <vector>

#include "pro_common/code/dx/dx8/3d/TCamera8.h"
#include "pro_common/code/dx/dx8/3d/TD3D8.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"

namespace {

constexpr std::uint32_t kStride = TMeshFile::kVertexSize;

// Colour values outside [0, 1] (and not-a-number) are clamped, so that a channel never
// spills into its neighbour.
float Unit(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Packs A, R, G, B bytes; for example r = 0.5 gives 0.5 * 255 = 127.5, truncated to 127 (0x7F).
D3DCOLOR EmissiveColour(const TMaterial8& m) {
    const D3DCOLORVALUE& e = m.GetMaterial().Emissive;
    auto ch = [](float v) { return static_cast<std::uint32_t>(Unit(v) * 255.0f) & 0xFF; };
    return ch(e.a) << 24 | ch(e.r) << 16 | ch(e.g) << 8 | ch(e.b);
}

// Per channel of a D3DCOLOR (shift 24, 16, 8, 0): the 8.8 fixed-point emissive factor.
struct Factors {
    std::uint32_t k[4];
    explicit Factors(const TMaterial8& m) {
        const D3DCOLORVALUE& e = m.GetMaterial().Emissive;
        const float c[4] = {e.a, e.r, e.g, e.b};
        // Scaled by 256, not 255, so that a factor of 1 leaves a channel unchanged after the shift
        // by 8 in Apply: 200 * 256 >> 8 = 200. A factor of 0.5 gives 128, turning 200 into 100.
        for (int i = 0; i < 4; ++i) k[i] = static_cast<std::uint32_t>(Unit(c[i]) * 256.0f);
    }
    D3DCOLOR Apply(D3DCOLOR colour) const {
        D3DCOLOR out = 0;
        for (int i = 0; i < 4; ++i) {
            const int shift = 24 - 8 * i;
            out |= (((colour >> shift) & 0xFF) * k[i] >> 8) << shift;
        }
        return out;
    }
};

// memcpy reads the colour field of the packed vertex without an unaligned or type-punned access.
D3DCOLOR ColourOf(const BYTE* vertex) {
    D3DCOLOR c;
    std::memcpy(&c, vertex + TMeshFile::kColourOffset, 4);
    return c;
}

void SetColour(BYTE* vertex, D3DCOLOR c) { std::memcpy(vertex + TMeshFile::kColourOffset, &c, 4); }

// Linear blend per byte, with iw as b's weight in 1/256ths: a = 100, b = 200, iw = 64 gives 100 +
// (100 * 64 >> 8) = 125. The difference is signed, so a falling channel blends too.
D3DCOLOR BlendColour(D3DCOLOR a, D3DCOLOR b, int iw) {
    D3DCOLOR out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        out |= static_cast<D3DCOLOR>((ca + (((cb - ca) * iw) >> 8)) & 0xFF) << shift;
    }
    return out;
}

// Locks a vertex buffer for the length of a scope.
class Locked {
public:
    // With a null buffer or a failed lock, Data stays null and the destructor does not unlock.
    // Callers must check Data before writing.
    Locked(IDirect3DVertexBuffer8* buffer, DWORD flags) : buffer_(buffer) {
        if (buffer_ && FAILED(buffer_->Lock(0, 0, &data_, flags))) data_ = nullptr;
    }
    ~Locked() {
        if (data_) buffer_->Unlock();
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    BYTE* Data() const { return data_; }

private:
    IDirect3DVertexBuffer8* buffer_;
    BYTE* data_ = nullptr;
};

// The colour of a vertex by rule, from its key colour (already blended where asked).
struct Colouring {
    TShaderDrawer8::ColourRule rule;
    D3DCOLOR emissive = 0;
    Factors factors;
    Colouring(TShaderDrawer8::ColourRule r, TMesh8* mesh, std::int32_t material)
        : rule(r), factors(*mesh->GetMaterial(material)) {
        // The material-colour rules fetch the material for editing, which marks the range
        // again: they rewrite at every draw.
        if (rule != TShaderDrawer8::ColourRule::Vertex) emissive = EmissiveColour(*mesh->EditMaterial(material));
    }
    D3DCOLOR Of(D3DCOLOR keyColour) const {
        switch (rule) {
            case TShaderDrawer8::ColourRule::Vertex: return keyColour;
            case TShaderDrawer8::ColourRule::Material: return emissive;
            case TShaderDrawer8::ColourRule::Modulated: return factors.Apply(keyColour);
        }
        // A rule outside the three falls back to the key colour.
        return keyColour;
    }
};

}  // namespace

void TShaderDrawer8::Draw(std::int32_t materialIndex, TMesh8* mesh, const TCamera8* camera, const D3DXMATRIX& world) {
    IDirect3DDevice8* device = TD3D8::GetDevice();
    if (!device) return;
    TMesh8Geometry* g = mesh->GetGeometry();
    const auto& runs = g->GetRangeTable()->GetRuns(materialIndex);
    // The rewrite, and the release of its locks, finishes before the working buffer is bound for
    // drawing.
    Prepare(materialIndex, mesh);
    device->SetVertexShader(TMeshFile::kFVF);
    device->SetTransform(D3DTS_WORLD, &world);
    if (camera) {
        device->SetTransform(D3DTS_PROJECTION, camera->GetProjectionMatrix());
        device->SetTransform(D3DTS_VIEW, camera->GetViewMatrix());
    }
    mesh->GetMaterial(materialIndex)->GetTexture().Bind(0);
    device->SetIndices(g->GetIndexBuffer(), 0);
    device->SetStreamSource(0, g->GetWorkingBuffer(), kStride);
    // A run's start counts faces, so times 3 it gives the first index, and its count is the
    // triangle count. The vertex range covers the whole buffer because rewritten vertices keep
    // their own indices.
    for (const auto& run : runs)
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, g->GetVertexCount(), static_cast<UINT>(run.start) * 3,
                                     static_cast<UINT>(run.count));
}

// Copies each vertex named by the material's index list whole from the key buffer, then replaces
// its colour by the rule. A vertex shared by several faces is simply written again with the same
// data.
void TShaderDrawer8::RewriteSingle(ColourRule rule, std::int32_t material, TMesh8* mesh, std::int32_t key,
                                   bool forced) {
    TMesh8Geometry* g = mesh->GetGeometry();
    // The claim is evaluated first even when forced.
    if (!g->ClaimWorkingRange(material, mesh->GetInstanceId()) && !forced) return;
    const Colouring colouring(rule, mesh, material);
    Locked working(g->GetWorkingBuffer(), 0);
    Locked source(g->GetVertexBuffer(key), D3DLOCK_READONLY);
    // If either lock fails, nothing is written; leaving the scope unlocks the one that succeeded.
    if (!working.Data() || !source.Data()) return;
    const auto& list = g->GetRangeTable()->GetIndexList(material);
    const std::int32_t n = g->GetRangeTable()->GetFaceCount(material) * 3;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(list[static_cast<std::size_t>(i)]) * kStride;
        std::memcpy(working.Data() + at, source.Data() + at, kStride);
        SetColour(working.Data() + at, colouring.Of(ColourOf(source.Data() + at)));
    }
}

// A changed animation claims and rewrites every material's range, since all hold the old frame's
// positions. Otherwise only this material is rewritten, and only when its claim succeeds.
void TShaderDrawer8::RewriteTween(ColourRule rule, std::uint32_t flags, std::int32_t material, TMesh8* mesh) {
    TMesh8Geometry* g = mesh->GetGeometry();
    std::vector<std::int32_t> ranges;
    if (mesh->IsAnimationChanged()) {
        for (std::int32_t r = 0; r < g->GetRangeTable()->GetMaterialCount(); ++r) {
            g->ClaimWorkingRange(r, mesh->GetInstanceId());
            ranges.push_back(r);
        }
    } else if (g->ClaimWorkingRange(material, mesh->GetInstanceId())) {
        ranges.push_back(material);
    }
    if (ranges.empty()) return;

    // Without an animation the base shape is shown.
    std::int32_t keyA = 0, keyB = 0;
    float w = 0;
    if (mesh->GetAnimationCount() > 0) {
        const TMeshAnimation& a = g->GetAnimation(mesh->GetAnimationIndex());
        const float t = mesh->GetAnimationTime();
        std::int32_t i = 0, j = 0;
        // t = 0 keeps both keys at frame 0. Otherwise i is the whole frame clamped to the last
        // frame, and j the next one, or i itself at the end. With 4 frames, t = 2.25 gives i = 2,
        // j = 3, w = 0.25; t = 3.5 gives i = j = 3.
        if (t != 0) {
            i = static_cast<std::int32_t>(t);
            i = i < 0 ? 0 : (i > a.frameCount - 1 ? a.frameCount - 1 : i);
            j = i + 1 == a.frameCount ? i : i + 1;
        }
        keyA = a.keyIndices[static_cast<std::size_t>(i)];
        keyB = a.keyIndices[static_cast<std::size_t>(j)];
        w = t - static_cast<float>(i);
    }
    // Equal keys need no blend: each range is copied from the one key, forced because its claim
    // was already taken above.
    if (keyA == keyB) {
        for (std::int32_t r : ranges) RewriteSingle(rule, r, mesh, keyA, true);
        return;
    }
    // w in 1/256ths for the integer colour blend; w = 0.25 gives 64.
    const int iw = static_cast<int>(w * 256.0f);
    // The Material rule discards the key colour, so blending it is skipped.
    const bool blendColour = (flags & kBlendColour) != 0 && rule != ColourRule::Material;
    const bool blendTexture = (flags & kBlendTexture) != 0;
    Locked working(g->GetWorkingBuffer(), 0);
    Locked sourceA(g->GetVertexBuffer(keyA), D3DLOCK_READONLY);
    Locked sourceB(g->GetVertexBuffer(keyB), D3DLOCK_READONLY);
    if (!working.Data() || !sourceA.Data() || !sourceB.Data()) return;
    for (std::int32_t r : ranges) {
        const Colouring colouring(rule, mesh, r);
        const auto& list = g->GetRangeTable()->GetIndexList(r);
        const std::int32_t n = g->GetRangeTable()->GetFaceCount(r) * 3;
        for (std::int32_t k = 0; k < n; ++k) {
            const std::size_t at = static_cast<std::size_t>(list[static_cast<std::size_t>(k)]) * kStride;
            const BYTE* a = sourceA.Data() + at;
            const BYTE* b = sourceB.Data() + at;
            BYTE* out = working.Data() + at;
            float pa[5], pb[5], po[5];
            std::memcpy(pa, a, 12);
            std::memcpy(pa + 3, a + TMeshFile::kUVOffset, 8);
            std::memcpy(pb, b, 12);
            std::memcpy(pb + 3, b + TMeshFile::kUVOffset, 8);
            // x, y, z are always tweened; u, v only with the texture flag, else taken from key A.
            for (int c = 0; c < 5; ++c) po[c] = (c < 3 || blendTexture) ? pa[c] + (pb[c] - pa[c]) * w : pa[c];
            std::memcpy(out, po, 12);
            std::memcpy(out + TMeshFile::kUVOffset, po + 3, 8);
            const D3DCOLOR key = blendColour ? BlendColour(ColourOf(a), ColourOf(b), iw) : ColourOf(a);
            SetColour(out, colouring.Of(key));
        }
    }
}

// The single-key drawers read key 0 and rewrite only when the claim calls for it.
void TVertexColorDrawer8::Prepare(std::int32_t m, TMesh8* mesh) { RewriteSingle(ColourRule::Vertex, m, mesh, 0, false); }
void TMaterialColorDrawer8::Prepare(std::int32_t m, TMesh8* mesh) {
    RewriteSingle(ColourRule::Material, m, mesh, 0, false);
}
void TModulatedColorDrawer8::Prepare(std::int32_t m, TMesh8* mesh) {
    RewriteSingle(ColourRule::Modulated, m, mesh, 0, false);
}
// Only bits 0 and 1 of the flags are tested, so the high bit set by TMorphDrawer8 changes nothing
// here.
void TVertexColorMorphDrawer8::Prepare(std::int32_t m, TMesh8* mesh) {
    RewriteTween(ColourRule::Vertex, flags_, m, mesh);
}
void TMaterialColorMorphDrawer8::Prepare(std::int32_t m, TMesh8* mesh) {
    RewriteTween(ColourRule::Material, flags_, m, mesh);
}
void TMorphDrawer8::Prepare(std::int32_t m, TMesh8* mesh) { RewriteTween(ColourRule::Modulated, flags_, m, mesh); }
