// The OpenGL device's kept frames: a frame that repeats the last one call for call (the title
// menu standing still) is not drawn again, for the back buffer holds its picture already.
//
// What a kept call compares (KeptCall::SameAs). A clear: its rectangles, flags, colour, depth
// and stencil values and the viewport. A draw: its vertices and indices (copied), its
// primitive type, counts, stride and index format, and every state it can read: the render
// and stage states, transforms, material, vertex format and viewport, the textures and the
// version of each of their levels.
//
// When a frame can be kept. Every call goes into the back buffer and is drawn there (neither
// left out nor counted); the frame begins with a clear of the whole colour, so that nothing
// drawn before it shows through; and it is made only of clears of the colour alone and of
// draws from memory that test no depth or stencil and read no texture drawn into. What it
// draws then depends on its calls alone. The first call that breaks this ends the keeping of
// the frame: its calls are made, and the next frame cannot repeat it.
//
// How held calls are drawn. While each call of a kept frame is the same as the last frame's
// call at its place, it is held back and answered as that one was. A call that differs, a
// read of the back buffer, a change of target or a write of what the held calls read makes
// the held calls first, in order, each with the states it was made with. A frame that ends
// having repeated the last one whole is not drawn at all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/internal/d3d8_device.h"

namespace platform::d3d {

// A clear or draw of the back buffer with everything its pixels depend on.
struct KeptCall {
    bool clear = false;
    DeviceState state;
    std::vector<std::uint64_t> textureVersions;  // of each level of each stage's texture
    // A draw from memory, its vertices and indices copied.
    DrawCall call;
    std::vector<BYTE> vertices, indices;
    // A clear.
    std::vector<D3DRECT> rects;
    DWORD flags = 0;
    D3DCOLOR color = 0;
    float z = 0;
    DWORD stencil = 0;
    bool whole = false;  // it reaches every pixel of the back buffer
    HRESULT result = D3D_OK;  // what the call answered

    bool SameAs(const KeptCall& o) const;
    // The draw, reading the copies of its vertices and indices.
    DrawCall Draw() const;
};

class KeptFrames {
public:
    // Makes a held call now, the device's states swapped for the ones it was made with.
    using Maker = std::function<void(KeptCall&)>;
    explicit KeptFrames(Maker make) : make_(std::move(make)) {}

    // A clear or a draw about to be made, while the device's states are the call's; keeps
    // says whether the device can keep calls at all now (into the back buffer, drawn). An
    // answer when the call is held back, empty when it is to be made.
    std::optional<HRESULT> HoldClear(bool keeps, const DeviceState& state, bool whole, DWORD count,
                                     const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    std::optional<HRESULT> HoldDraw(bool keeps, const DeviceState& state, bool depthBound, const DrawCall& call,
                                    UINT usedVertices);
    // What a draw that was not held back answered, kept with it; returned.
    HRESULT Answered(HRESULT result);

    // Makes the calls held back so far.
    void DrawHeld();
    // At a present: whether the frame repeated the last one whole, which leaves it undrawn.
    bool EndFrame();
    // The back buffer no longer holds the last frame, or the frame goes elsewhere.
    void Forget();
    // Lets go of every call without making the held ones: the device goes away.
    void Drop();

private:
    std::optional<HRESULT> Hold(std::optional<KeptCall> call);

    Maker make_;
    std::vector<KeptCall> lastFrame_;  // the calls of the frame in the back buffer, when it can repeat
    std::vector<KeptCall> frame_;      // the calls of this frame so far, while it can repeat
    bool repeatable_ = true;           // every call of this frame so far was kept
    bool holding_ = false;             // the back buffer holds lastFrame_'s picture; frame_ is held back
};

}  // namespace platform::d3d
