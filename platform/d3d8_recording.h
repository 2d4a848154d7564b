// A device for tests: it draws nothing, keeps every call with its arguments and the state
// the calls leave, and lets the test decide what the Direct3D object reports (adapters,
// modes, formats, capabilities) and how the device answers TestCooperativeLevel and Reset.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "platform/internal/d3d8_device.h"

namespace platform {

struct RecordedCall {
    std::string name;
    std::vector<std::uint64_t> args;  // integers as given; floats as their bits; pointers as addresses
};

// What one draw call drew with: the texture of stage 0, the blend factors, and the position
// of the first vertex when the caller passed its vertices (screen quads: the top-left corner).
struct RecordedDraw {
    IDirect3DBaseTexture8* texture = nullptr;
    DWORD sourceBlend = 0;
    DWORD destBlend = 0;
    bool hasPosition = false;
    float x = 0, y = 0;
};

class RecordingDevice;

class RecordingDirect3D : public d3d::Direct3DBase {
public:
    // One adapter with the standard facts (d3d::StandardAdapter) and a 640 x 480 desktop.
    RecordingDirect3D();

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

    // Outcomes of the next CreateDevice calls, one each; success once they run out. A failure
    // with lowerBackBufferCount lowers the caller's BackBufferCount to it, as a device does
    // that cannot have as many back buffers.
    struct CreateOutcome {
        HRESULT result = D3D_OK;
        UINT lowerBackBufferCount = 0;
    };
    std::deque<CreateOutcome> createOutcomes;

    struct CreateRecord {
        UINT adapter;
        D3DDEVTYPE type;
        HWND window;
        DWORD flags;
        D3DPRESENT_PARAMETERS parameters;
    };
    std::vector<CreateRecord> creates;

    // The last device made, while it lives.
    RecordingDevice* device = nullptr;
};

class RecordingDevice : public d3d::DeviceBase {
public:
    RecordingDevice(RecordingDirect3D* owner, const D3DDEVICE_CREATION_PARAMETERS& creation,
                    const D3DPRESENT_PARAMETERS& parameters);
    ~RecordingDevice() override;

    std::vector<RecordedCall> calls;
    std::vector<RecordedDraw> draws;
    std::size_t Count(const std::string& name) const;
    std::vector<RecordedCall> CallsNamed(const std::string& name) const;
    std::vector<std::string> Names() const;

    // TestCooperativeLevel answers the scripted results first, then the standing level.
    std::deque<HRESULT> cooperativeScript;
    HRESULT cooperativeLevel = D3D_OK;
    // Reset answers the scripted results first (failures leave the device as it was); a
    // successful Reset makes the standing level D3D_OK.
    std::deque<HRESULT> resetScript;

    void Lose() { cooperativeLevel = D3DERR_DEVICELOST; }
    void ReadyForReset() { cooperativeLevel = D3DERR_DEVICENOTRESET; }
    void FailResets(int times, HRESULT result = D3DERR_INVALIDCALL) {
        for (int i = 0; i < times; ++i) resetScript.push_back(result);
    }

protected:
    void Note(const char* call, std::initializer_list<std::uint64_t> args) override;
    HRESULT CooperativeLevel() override;
    HRESULT ResetDevice(const D3DPRESENT_PARAMETERS& parameters) override;
    HRESULT PresentFrame() override;
    void ClearTarget(DWORD rectCount, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                     DWORD stencil) override;
    HRESULT Draw(const d3d::DrawCall& call) override;
    void ReadBackSurface(d3d::Surface&) override {}

private:
    RecordingDirect3D* owner_;
};

// While a factory is set, Direct3DCreate8 returns what it makes instead of the OpenGL object.
using Direct3DFactory = std::function<IDirect3D8*(UINT sdkVersion)>;
void SetDirect3DFactory(Direct3DFactory factory);

}  // namespace platform
