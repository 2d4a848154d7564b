#include "MainCode/Character/TAfterImage.h"

#include <cstring>
#include <limits>

#include "MainCode/Character/TFighter.h"
#include "MainCode/Field/CreateFrame.h"
#include "pro_common/code/dx/dx8/3d/TMeshFile.h"
#include "pro_common/code/dx/dx8/3d/TShaderDrawer8.h"

namespace {

constexpr int kVerticesPerQuad = 6;
// The edge each vertex of a quad j stands on: j or j + 1. Even vertices hold hilt points,
// odd ones tip points.
constexpr int kQuadEdge[kVerticesPerQuad] = {0, 0, 1, 0, 1, 1};

void PutPosition(BYTE* vertices, std::size_t i, const D3DXVECTOR3& p) {
    std::memcpy(vertices + i * TMeshFile::kVertexSize, &p.x, 4);
    std::memcpy(vertices + i * TMeshFile::kVertexSize + 4, &p.y, 4);
    std::memcpy(vertices + i * TMeshFile::kVertexSize + 8, &p.z, 4);
}

// The cubic Bezier from n to o with m as both middle points, at 1/6, 1/3 and 1/2.
D3DXVECTOR3 SixthOfTheWay(const D3DXVECTOR3& n, const D3DXVECTOR3& m, const D3DXVECTOR3& o) {
    return (n * 125.0f + m * 90.0f + o) / 216.0f;
}
D3DXVECTOR3 ThirdOfTheWay(const D3DXVECTOR3& n, const D3DXVECTOR3& m, const D3DXVECTOR3& o) {
    return (n * 8.0f + m * 18.0f + o) / 27.0f;
}
D3DXVECTOR3 HalfWay(const D3DXVECTOR3& n, const D3DXVECTOR3& m, const D3DXVECTOR3& o) {
    return (n + m * 6.0f + o) / 8.0f;
}

}  // namespace

std::unique_ptr<TAfterImage> TAfterImage::Create(TFrame8* weaponFrame, TFighter* owner) {
    return std::make_unique<TAfterImage>(weaponFrame, owner);
}

TAfterImage::TAfterImage(TFrame8* weaponFrame, TFighter* owner)
    : owner_(owner), weaponFrame_(weaponFrame), ribbonFrame_(CreateFrame("AftImg")) {
    TMesh8 strip = BuildStrip();
    strip.SetMaterialColor(1, 1, 1, 1, -1);
    ribbonFrame_->AddMesh(strip);
    ribbon_ = ribbonFrame_->FindMesh("AftImg", false);
    // The ribbon's colour is its material's, rewritten with every change of the trail.
    ribbon_->SetDrawer(TCountedPtr<TMeshDrawer8>(new TMaterialColorDrawer8));
    tipFrame_ = CreateFrame("AftImgEnd");
    tipFrame_->Translate(0, 0, -bladeLength_, true);
    weaponFrame_->AddChild(tipFrame_);
    const int quads = ribbon_->GetVertexCount() / kVerticesPerQuad;
    hilts_.assign(quads + 1, D3DXVECTOR3());
    tips_.assign(quads + 1, D3DXVECTOR3());
    // A ribbon without a whole quad has no trail to show; its vertices are never written.
    if (quads == 0) return;
    // Bounds over all space: the trail is never culled, wherever the camera looks.
    constexpr float kMax = std::numeric_limits<float>::max();
    BYTE* v = ribbon_->LockVertices(0);
    PutPosition(v, 0, D3DXVECTOR3(kMax, kMax, kMax));
    PutPosition(v, 1, D3DXVECTOR3(-kMax, -kMax, -kMax));
    ribbon_->UnlockVertices(0, true);
    v = ribbon_->LockVertices(0);
    PutPosition(v, 0, D3DXVECTOR3());
    PutPosition(v, 1, D3DXVECTOR3());
    ribbon_->UnlockVertices(0, false);
}

TAfterImage::~TAfterImage() = default;

TMesh8 TAfterImage::BuildStrip() {
    TMesh8 mesh = TMesh8::Load("effect/sword01.msh");
    mesh.MakeGeometryOwn();
    const int vertexCount = mesh.GetVertexCount();
    const int quads = vertexCount / kVerticesPerQuad;
    BYTE* v = mesh.LockVertices(0);
    for (int i = 0; i < quads * kVerticesPerQuad; ++i) {
        const int edge = i / kVerticesPerQuad + kQuadEdge[i % kVerticesPerQuad];
        const float uv[2] = {i % 2 == 0 ? 1.0f : 0.0f,
                             edge == quads ? 1.0f : static_cast<float>(edge) / static_cast<float>(quads + 1)};
        std::memcpy(v + i * TMeshFile::kVertexSize + TMeshFile::kUVOffset, uv, sizeof uv);
    }
    mesh.UnlockVertices(0, false);
    WORD* indices = mesh.LockIndices();
    const int indexCount = mesh.GetFaceCount() * 3;
    for (int i = 0; i < indexCount; ++i) indices[i] = static_cast<WORD>(i < vertexCount ? i : 0);
    mesh.UnlockIndices();
    mesh.SetName("AftImg");
    return mesh;
}

void TAfterImage::SetColour(float r, float g, float b, float a) { ribbon_->SetMaterialColor(r, g, b, a, -1); }

void TAfterImage::SetStyle(float bladeLength, float r, float g, float b, int style) {
    if (style <= 6) renderPreset_ = kAdditivePreset;
    // Fading to black fades the additive trail out.
    red_.Set(r, 0, kFadeTicks, 0);
    green_.Set(g, 0, kFadeTicks, 0);
    blue_.Set(b, 0, kFadeTicks, 0);
    alpha_.Set(1, 1, kFadeTicks, 0);
    bladeLength_ = bladeLength;
    tipFrame_->SetPosition(D3DXVECTOR3(0, 0, -bladeLength));
}

void TAfterImage::Show(TFrame8* sceneRoot) {
    attackingLastTick_ = false;
    ribbon_->SetMaterialPreset(kHiddenPreset, -1);
    sceneRoot->AddChild(ribbonFrame_);
}

void TAfterImage::Hide() {
    attackingLastTick_ = false;
    ribbon_->SetMaterialPreset(kHiddenPreset, -1);
    ribbonFrame_->Detach();
}

void TAfterImage::Update() {
    if (GetEdgeCount() < 2) return;
    const bool attacking = owner_->IsAttacking();
    if ((attackingLastTick_ && !attacking) || (fadeCounter_ >= 0 && fadeCounter_ <= kFadeTicks)) {
        if (fadeCounter_ == -1) {
            // The attack has just ended: the fade starts from the style's colour.
            for (TLerpFloat* c : {&red_, &green_, &blue_, &alpha_}) c->Set(c->Start(), c->End(), c->Steps(), 0);
            fadeCounter_ = kFadeTicks;
        } else {
            for (TLerpFloat* c : {&red_, &green_, &blue_, &alpha_}) c->Step();
            SetColour(red_.Value(), green_.Value(), blue_.Value(), alpha_.Value());
            if (--fadeCounter_ == 0) {
                fadeCounter_ = -1;
                ribbon_->SetMaterialPreset(kHiddenPreset, -1);
            }
        }
        UpdateStrip(false);
    }
    if (attacking) {
        fadeCounter_ = -1;
        UpdateStrip(true);
    }
    attackingLastTick_ = attacking;
}

void TAfterImage::UpdateStrip(bool starting) {
    D3DXVECTOR3 hilt, tip;
    weaponFrame_->GetWorldPosition(&hilt);
    tipFrame_->GetWorldPosition(&tip);
    const int last = GetEdgeCount() - 1;
    if (starting && !attackingLastTick_) {
        // The first tick of an attack: the ribbon collapses onto the blade.
        hilts_.assign(hilts_.size(), hilt);
        tips_.assign(tips_.size(), tip);
        ribbon_->SetMaterialPreset(static_cast<std::uint16_t>(renderPreset_), -1);
        SetColour(red_.Start(), green_.Start(), blue_.Start(), alpha_.Start());
        WriteVertices();
        return;
    }
    // Three new edges a tick: the sample and two smoothed points toward the last one, which
    // is itself pulled onto the curve.
    for (int e = last; e >= 3; --e) {
        hilts_[e] = hilts_[e - 3];
        tips_[e] = tips_[e - 3];
    }
    hilts_[0] = hilt;
    tips_[0] = tip;
    for (std::vector<D3DXVECTOR3>* points : {&hilts_, &tips_}) {
        std::vector<D3DXVECTOR3>& p = *points;
        if (last < 3) continue;
        const D3DXVECTOR3 n = p[0], m = p[3], o = last >= 6 ? p[6] : m;
        p[1] = SixthOfTheWay(n, m, o);
        p[2] = ThirdOfTheWay(n, m, o);
        p[3] = HalfWay(n, m, o);
    }
    WriteVertices();
}

void TAfterImage::WriteVertices() {
    const int quads = GetEdgeCount() - 1;
    BYTE* v = ribbon_->LockVertices(0);
    for (int i = 0; i < quads * kVerticesPerQuad; ++i) {
        const int edge = i / kVerticesPerQuad + kQuadEdge[i % kVerticesPerQuad];
        PutPosition(v, i, i % 2 == 0 ? hilts_[edge] : tips_[edge]);
    }
    ribbon_->UnlockVertices(0, false);
}
