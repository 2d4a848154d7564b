#include "tools/FrameDump.h"

#include "pro_common/code/TCommon/my_error.h"
#include "tools/ErrorText.h"
#include "pro_common/code/dx/dx8/3d/TAnimTrack8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

namespace kvtools {

namespace {

void PutTrack(const TAnimTrack8& track, int kind, Json& out) {
    static const char* const kNames[] = {"rotation", "scale", "translation"};
    out.BeginObject().Field("kind", kind).Field("type", kNames[kind]).Key("keys").BeginArray();
    for (std::uint32_t k = 0; k < track.GetKeyCount(); ++k) {
        out.BeginObject().Key("time").UInt(track.GetTime(k)).Key("value").BeginArray();
        for (std::uint32_t i = 0; i < track.GetFloatsPerKey(); ++i) out.Number(track.GetKey(k)[i]);
        out.EndArray().EndObject();
    }
    out.EndArray().EndObject();
}

void PutFrame(const TFrame8& frame, Json& out) {
    out.BeginObject().Key("name").SjisString(frame.GetName()).Key("matrix").BeginArray();
    const float* m = &frame.GetMatrix()._11;
    for (int i = 0; i < 16; ++i) out.Number(m[i]);
    out.EndArray().Key("meshes").BeginArray();
    for (const TMesh8& mesh : frame.GetMeshes()) out.BeginObject().Key("name").SjisString(mesh.GetName()).EndObject();
    out.EndArray().Key("animations").BeginArray();
    for (const auto& animation : frame.GetAnimations()) {
        out.BeginObject().Key("tracks").BeginArray();
        for (int kind = 0; kind < 3; ++kind)
            if (const TAnimTrack8* track = animation->GetTrack(kind)) PutTrack(*track, kind, out);
        out.EndArray().EndObject();
    }
    out.EndArray().Key("children").BeginArray();
    for (const auto& child : frame.GetChildren()) PutFrame(*child, out);
    out.EndArray().EndObject();
}

}  // namespace

bool DumpFrameFile(const std::string& path, Json& out, std::string& error) {
    try {
        const TCountedPtr<TFrame8> root = TFrame8::ReadFrameFile(path);
        out.BeginObject().Field("file", path).Key("root");
        PutFrame(*root, out);
        out.EndObject();
        return true;
    } catch (const my_error& e) {
        error = ErrorText(e);
        return false;
    }
}

}  // namespace kvtools
