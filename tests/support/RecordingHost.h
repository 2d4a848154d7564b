// Makes Direct3DCreate8 hand out recording Direct3D objects for as long as it lives; each new
// object is first shaped by `configure` (adapters, modes, formats, creation outcomes).
#pragma once

#include <functional>

#include "platform/d3d8_recording.h"

namespace kvtest {

class RecordingHost {
public:
    RecordingHost() {
        platform::SetDirect3DFactory([this](UINT) {
            auto* d3d = new platform::RecordingDirect3D;
            if (configure) configure(*d3d);
            direct3d = d3d;
            return d3d;
        });
    }
    ~RecordingHost() { platform::SetDirect3DFactory({}); }
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    // The adapter facts of the one adapter, before anything enumerates them.
    platform::d3d::AdapterInfo& Adapter() { return direct3d->adapters[0]; }

    std::function<void(platform::RecordingDirect3D&)> configure;
    // The last object made; it lives as long as its user holds it.
    platform::RecordingDirect3D* direct3d = nullptr;
};

}  // namespace kvtest
