// The engine's graphics on a recording device: a scratch folder that is both the texture and
// the mesh folder, writers for packs and meshes into it, and the log lines the engine noted.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pro_common/code/TCommon/TDebugLog.h"
#include "pro_common/code/dx/dx8/3d/TMesh8.h"
#include "pro_common/code/dx/dx8/3d/TTexture8.h"
#include "support/TestDevice.h"
#include "support/TestSupport.h"
#include "tools/BinaryWriter.h"
#include "tools/MeshWriter.h"
#include "tools/PackWriter.h"
#include "tools/PtxWriter.h"

namespace kvtest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        TTexture8::SetFolder(dir.Path() + "/");
        TMesh8::SetMeshPath(dir.Path() + "/");
        SetDebugLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { SetDebugLogSink(nullptr); }

    void WritePtx(const std::string& name, const std::vector<kvtools::PtxItem>& items) {
        ASSERT_TRUE(kvtools::WriteFileBytes(dir / name, kvtools::BuildPtx(items)));
    }
    TMesh8 MakeMesh(const TMeshFileData& data) {
        EXPECT_TRUE(kvtools::WriteFileBytes(dir / "made.msh", kvtools::BuildMesh(data)));
        return TMesh8::Load("made.msh");
    }
    platform::RecordingDevice* Recorder() { return device.Recorder(); }

    // Vertex i of the mesh's working buffer: position, colour, uv.
    static kvtools::MeshVertex Working(const TMesh8& mesh, std::uint32_t i) {
        IDirect3DVertexBuffer8* b = mesh.GetGeometry()->GetWorkingBuffer();
        BYTE* data = nullptr;
        b->Lock(0, 0, &data, D3DLOCK_READONLY);
        kvtools::MeshVertex v;
        std::memcpy(&v, data + i * sizeof v, sizeof v);
        b->Unlock();
        return v;
    }

    TempDir dir;
    TestDevice device;
    std::vector<std::string> log;
};

}  // namespace kvtest
