/*
 * Keeps the clears and draws of each frame so that a frame repeating the last one need not be
 * drawn again. HoldClear and HoldDraw copy each call, with the state and the vertex and index
 * bytes it reads, into a KeptCall. Hold then compares it by position with the last frame's call,
 * and while every call so far matches it holds the call back and returns the last frame's answer
 * in its place. On the first mismatch DrawHeld hands the held calls to make_ in order. EndFrame
 * moves the frame into lastFrame_ and reports whether every call matched.
 */
#include "platform/internal/d3d8_gl_kept_frames.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/internal/d3d8_formats.h"

namespace platform::d3d {

namespace {

// Compares the objects' bytes, padding included, so floats of equal value with other bits, such as
// 0 and -0, differ.
template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The version of each level of each stage's texture.
std::vector<std::uint64_t> TextureVersions(const DeviceState& state) {
    // The versions are flattened over all stages, so they do not say which stage each came from;
    // SameAs also compares each stage's texture pointer.
    std::vector<std::uint64_t> versions;
    for (const auto& t : state.textures)
        if (auto* tex = static_cast<Texture*>(t.Get()))
            for (const auto& level : tex->levels) versions.push_back(level->version);
    return versions;
}

// A draw that samples a render target depends on pixels that earlier calls left, which comparing
// the draw's own inputs cannot see, so HoldDraw keeps no such draw.
bool ReadsATarget(const DeviceState& state) {
    return std::any_of(state.textures.begin(), state.textures.end(), [](const auto& t) {
        auto* tex = static_cast<Texture*>(t.Get());
        return tex && std::any_of(tex->levels.begin(), tex->levels.end(),
                                  [](const auto& level) { return level->IsRenderTarget(); });
    });
}

}  // namespace

// Two calls match only when everything they read is equal byte for byte. The pointers to caller
// memory are not compared; the kept vertex and index copies stand in for them.
bool KeptCall::SameAs(const KeptCall& o) const {
    const DeviceState& s = state;
    const DeviceState& t = o.state;
    if (clear != o.clear || !SameBytes(s.viewport, t.viewport)) return false;
    // A clear of the colour reads no other state.
    if (clear)
        return rects.size() == o.rects.size() &&
               std::equal(rects.begin(), rects.end(), o.rects.begin(), SameBytes<D3DRECT>) && flags == o.flags &&
               color == o.color && SameBytes(z, o.z) && stencil == o.stencil;
    if (vertices != o.vertices || indices != o.indices || textureVersions != o.textureVersions ||
        s.renderStates != t.renderStates || s.stageStates != t.stageStates || !SameBytes(s.transforms, t.transforms) ||
        !SameBytes(s.material, t.material) || s.fvf != t.fvf)
        return false;
    for (std::size_t i = 0; i < s.textures.size(); ++i)
        if (s.textures[i].Get() != t.textures[i].Get()) return false;
    const DrawCall& c = call;
    const DrawCall& d = o.call;
    return c.type == d.type && c.primitiveCount == d.primitiveCount && c.stride == d.stride && c.indexed == d.indexed &&
           c.indexFormat == d.indexFormat && c.minIndex == d.minIndex && c.vertexCount == d.vertexCount;
}

// The returned call points into this KeptCall's vectors, so it holds only while this object lives
// unchanged.
DrawCall KeptCall::Draw() const {
    DrawCall c = call;
    c.userVertices = vertices.data();
    c.userIndices = c.indexed ? indices.data() : nullptr;
    return c;
}

std::optional<HRESULT> KeptFrames::HoldClear(bool keeps, const DeviceState& state, bool whole, DWORD count,
                                             const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                                             DWORD stencil) {
    // Outside a repeatable frame nothing is kept and none is returned, without ending anything.
    if (!repeatable_) return std::nullopt;
    // A clear that also touches depth or stencil, or one the caller marks as not kept, ends
    // keeping for the rest of this frame.
    if (!keeps || flags != D3DCLEAR_TARGET) return Hold(std::nullopt);
    std::optional<KeptCall> c(std::in_place);
    c->clear = true;
    c->state = state;
    // A count of 0 leaves rects empty, and SameAs then matches it only against another clear with
    // no rects.
    if (count) c->rects.assign(rects, rects + count);
    c->flags = flags;
    c->color = color;
    c->z = z;
    c->stencil = stencil;
    c->whole = whole;
    return Hold(std::move(c));
}

std::optional<HRESULT> KeptFrames::HoldDraw(bool keeps, const DeviceState& state, bool depthBound,
                                            const DrawCall& call, UINT usedVertices) {
    if (!repeatable_) return std::nullopt;
    // Each of these cases makes the picture depend on more than the kept bytes: no caller vertices
    // to copy, stencil, a depth test on a bound depth buffer, or sampling a target.
    if (!keeps || !call.userVertices || state.renderStates[D3DRS_STENCILENABLE] ||
        (depthBound && state.renderStates[D3DRS_ZENABLE] != D3DZB_FALSE) || ReadsATarget(state))
        return Hold(std::nullopt);
    std::optional<KeptCall> c(std::in_place);
    c->state = state;
    c->textureVersions = TextureVersions(state);
    c->call = call;
    // Keeps usedVertices times stride bytes; for example, 4 vertices of stride 28 keep 112 bytes.
    c->vertices.assign(call.userVertices, call.userVertices + static_cast<std::size_t>(usedVertices) * call.stride);
    if (call.indexed) {
        const auto* indices = static_cast<const BYTE*>(call.userIndices);
        // Indices are 2 bytes each unless the format is 32-bit.
        const std::size_t size = call.indexFormat == D3DFMT_INDEX32 ? 4 : 2;
        c->indices.assign(indices, indices + VerticesForPrimitives(call.type, call.primitiveCount) * size);
    }
    // The kept call must not point at caller memory that may change after this returns; Draw
    // points it at the copies instead.
    c->call.userVertices = nullptr;
    c->call.userIndices = nullptr;
    return Hold(std::move(c));
}

// Stores the answer of the call just made in the last kept call, for a repeating frame to return
// later. Once keeping has ended frame_ is empty and nothing is stored.
HRESULT KeptFrames::Answered(HRESULT result) {
    if (!frame_.empty()) frame_.back().result = result;
    return result;
}

// Keeps a call of a frame that can repeat; while the frame repeats the last one, holds it
// back and answers what the last frame's answered. None (a call that cannot be kept) ends
// the keeping of the frame, and so does a first call other than a whole clear: what the
// frame draws would then also depend on the pixels before it.
std::optional<HRESULT> KeptFrames::Hold(std::optional<KeptCall> call) {
    if (!call || (frame_.empty() && !(call->clear && call->whole))) {
        DrawHeld();
        holding_ = false;
        frame_.clear();
        repeatable_ = false;
        return std::nullopt;
    }
    const std::size_t i = frame_.size();
    // The i-th call of this frame is compared with the i-th call of the last frame, and holding
    // lasts only while every earlier call matched.
    if (holding_ && i < lastFrame_.size() && call->SameAs(lastFrame_[i])) {
        call->result = lastFrame_[i].result;
        frame_.push_back(std::move(*call));
        return frame_.back().result;
    }
    // On the first mismatch the calls held so far are drawn first, so they stay in order before
    // this call. This call is kept but left for the caller to make, and nothing later in the frame
    // is held.
    DrawHeld();
    holding_ = false;
    frame_.push_back(std::move(*call));
    return std::nullopt;
}

void KeptFrames::DrawHeld() {
    if (!holding_ || frame_.empty()) return;
    holding_ = false;
    for (KeptCall& c : frame_) make_(c);
}

// Example: the last frame was a whole clear, then A, then B. This frame's clear and A match and
// are held, then C differs, so DrawHeld draws the clear and A. EndFrame returns false and keeps
// the clear, A and C as the last frame. A frame that matched only a prefix is drawn here.
bool KeptFrames::EndFrame() {
    const bool repeated = holding_ && frame_.size() == lastFrame_.size();
    if (!repeated) DrawHeld();
    lastFrame_.clear();
    // A frame whose keeping ended leaves lastFrame_ empty, so the next frame holds nothing.
    if (repeatable_) std::swap(lastFrame_, frame_);
    frame_.clear();
    repeatable_ = true;
    holding_ = !lastFrame_.empty();
    return repeated;
}

// Draws whatever is held before forgetting; keeping starts again only at the next EndFrame.
void KeptFrames::Forget() {
    DrawHeld();
    Drop();
    repeatable_ = false;
}

// Unlike Forget, drops held calls without drawing them and leaves repeatable_ as it is.
void KeptFrames::Drop() {
    lastFrame_.clear();
    frame_.clear();
    holding_ = false;
}

}  // namespace platform::d3d
