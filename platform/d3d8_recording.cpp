/*
 * Implements the test Direct3D object and device. CreateDevice records each request, consumes one
 * scripted outcome per call, checks the adapter, device type and back buffer format, and makes a
 * RecordingDevice that the object remembers as its device. The device keeps every noted call by
 * name, and for each draw the stage 0 texture, blend factors and first position. It answers
 * TestCooperativeLevel and Reset from its scripts and its standing level, and writes cleared
 * colour into the render target's memory.
 */
#include "platform/d3d8_recording.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "platform/internal/d3d8_formats.h"

namespace platform {

RecordingDirect3D::RecordingDirect3D() { adapters.push_back(d3d::StandardAdapter(640, 480)); }

HRESULT RecordingDirect3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND window, DWORD flags,
                                        D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** out) {
    // These calls are rejected before being recorded, so creates holds only calls with both
    // pointers.
    if (!out || !parameters) return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Records the caller's parameters as given, before the defaults below are filled in.
    creates.push_back({adapter, type, window, flags, *parameters});
    if (!createOutcomes.empty()) {
        CreateOutcome o = createOutcomes.front();
        createOutcomes.pop_front();
        // A scripted success falls through to the usual checks below.
        if (FAILED(o.result)) {
            if (o.lowerBackBufferCount) parameters->BackBufferCount = o.lowerBackBufferCount;
            return o.result;
        }
    }
    if (adapter >= adapters.size()) return D3DERR_INVALIDCALL;
    if (std::find(adapters[adapter].deviceTypes.begin(), adapters[adapter].deviceTypes.end(), type) ==
        adapters[adapter].deviceTypes.end())
        return D3DERR_NOTAVAILABLE;
    // Defaults apply to the device's copy, so the caller's parameters keep their zeros.
    D3DPRESENT_PARAMETERS p = *parameters;
    if (p.BackBufferWidth == 0) p.BackBufferWidth = 640;
    if (p.BackBufferHeight == 0) p.BackBufferHeight = 480;
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    // A back buffer format with no known pixel size fails.
    if (d3d::BytesPerPixel(p.BackBufferFormat) == 0) return D3DERR_INVALIDCALL;
    D3DDEVICE_CREATION_PARAMETERS creation{adapter, type, window, flags};
    device = new RecordingDevice(this, creation, p);
    *out = device;
    return D3D_OK;
}

RecordingDevice::RecordingDevice(RecordingDirect3D* owner, const D3DDEVICE_CREATION_PARAMETERS& creation,
                                 const D3DPRESENT_PARAMETERS& parameters)
    : DeviceBase(owner, creation, parameters), owner_(owner) {
    BuildSwapChain(parameters);
}

RecordingDevice::~RecordingDevice() {
    // Clears the owner's pointer only when it still names this device, so an older device dying
    // does not hide a newer one.
    if (owner_->device == this) owner_->device = nullptr;
}

void RecordingDevice::Note(const char* call, std::initializer_list<std::uint64_t> args) {
    calls.push_back({call, std::vector<std::uint64_t>(args)});
}

std::size_t RecordingDevice::Count(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.name == name; }));
}

std::vector<RecordedCall> RecordingDevice::CallsNamed(const std::string& name) const {
    std::vector<RecordedCall> out;
    for (const auto& c : calls)
        if (c.name == name) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingDevice::Names() const {
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.name);
    return out;
}

HRESULT RecordingDevice::CooperativeLevel() {
    if (!cooperativeScript.empty()) {
        HRESULT hr = cooperativeScript.front();
        cooperativeScript.pop_front();
        return hr;
    }
    return cooperativeLevel;
}

HRESULT RecordingDevice::ResetDevice(const D3DPRESENT_PARAMETERS& p) {
    if (!resetScript.empty()) {
        HRESULT hr = resetScript.front();
        resetScript.pop_front();
        // A scripted success falls through to the checks below, so it can still fail.
        if (FAILED(hr)) return hr;
    }
    // A lost device stays lost; the standing level must first leave D3DERR_DEVICELOST, for example
    // through ReadyForReset.
    if (cooperativeLevel == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
    // Unlike CreateDevice, zero sizes are not defaulted here but rejected.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || d3d::BytesPerPixel(p.BackBufferFormat) == 0)
        return D3DERR_INVALIDCALL;
    cooperativeLevel = D3D_OK;
    return D3D_OK;
}

HRESULT RecordingDevice::PresentFrame() { return cooperativeLevel == D3DERR_DEVICELOST ? D3DERR_DEVICELOST : D3D_OK; }

void RecordingDevice::ClearTarget(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float, DWORD) {
    // The colour lands in the target's memory, so that a test can look at a cleared frame.
    d3d::Surface* rt = RenderTarget();
    // Depth and stencil are ignored, and only a colour clear of a target with memory is written.
    if (!(flags & D3DCLEAR_TARGET) || !rt || rt->bits.empty()) return;
    const D3DVIEWPORT8& vp = State().viewport;
    D3DRECT whole{static_cast<LONG>(vp.X), static_cast<LONG>(vp.Y), static_cast<LONG>(vp.X + vp.Width),
                  static_cast<LONG>(vp.Y + vp.Height)};
    const UINT bpp = d3d::BytesPerPixel(rt->desc.Format);
    // The colour as the target stores it, made once (a format it cannot be written in is left
    // as it is), then copied row by row: the screens' tests clear a whole frame every tick.
    std::array<BYTE, 16> pixel{}, check{};
    // WritePixel runs once on a buffer of zeros and once on one of 0xFF. Only when both come out
    // alike over the pixel's bytes did it write every byte; otherwise the format is one it does
    // not write and nothing is copied.
    check.fill(0xFF);
    d3d::WritePixel(rt->desc.Format, pixel.data(), color);
    d3d::WritePixel(rt->desc.Format, check.data(), color);
    const bool written = bpp > 0 && bpp <= pixel.size() && std::memcmp(pixel.data(), check.data(), bpp) == 0;
    std::vector<BYTE> span;
    // A count of 0 clears the whole viewport.
    for (DWORD i = 0; written && i < (count ? count : 1); ++i) {
        D3DRECT r = count ? rects[i] : whole;
        // Example: with a viewport at 0,0 of 640 x 480, a rect from (-10,20) to (100,40) clips to
        // (0,20)-(100,40), which is 100 pixels in each of 20 rows. An empty height simply skips
        // the row loop.
        LONG x1 = std::max(r.x1, whole.x1), y1 = std::max(r.y1, whole.y1);
        LONG x2 = std::min(r.x2, whole.x2), y2 = std::min(r.y2, whole.y2);
        if (x1 >= x2) continue;
        span.resize(static_cast<std::size_t>(x2 - x1) * bpp);
        for (std::size_t at = 0; at < span.size(); at += bpp) std::memcpy(span.data() + at, pixel.data(), bpp);
        for (LONG y = y1; y < y2; ++y)
            std::memcpy(rt->bits.data() + static_cast<std::size_t>(y) * rt->pitch + static_cast<std::size_t>(x1) * bpp,
                        span.data(), span.size());
    }
    // The version is counted even when the format could not be written, for every colour clear of
    // a target with memory.
    ++rt->version;
}

// Draws nothing and reads the texture and blend factors from the state current at the draw.
HRESULT RecordingDevice::Draw(const d3d::DrawCall& call) {
    RecordedDraw draw;
    draw.texture = State().textures[0].Get();
    draw.sourceBlend = State().renderStates[D3DRS_SRCBLEND];
    draw.destBlend = State().renderStates[D3DRS_DESTBLEND];
    // Takes the first two floats of the first vertex as x and y; with no caller vertices, or a
    // stride under two floats, hasPosition stays false.
    if (call.userVertices && call.stride >= 2 * sizeof(float)) {
        draw.hasPosition = true;
        std::memcpy(&draw.x, call.userVertices, sizeof(float));
        std::memcpy(&draw.y, call.userVertices + sizeof(float), sizeof(float));
    }
    draws.push_back(draw);
    return D3D_OK;
}

}  // namespace platform
