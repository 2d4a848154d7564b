/*
 * Turns a frame file, loaded with TFrame8::ReadFrameFile, into a JSON tree. Frame recurses depth
 * first through the children. For each frame it records the name, the 16 matrix floats, the mesh
 * names and, for each animation, the tracks that are present. Track lists each key's time and
 * float values. DumpFrameFile wraps the root with the path and turns a my_error into a message.
 */
#include "tools/FrameDump.h"

#include "pro_common/code/TCommon/my_error.h"
#include "tools/ErrorText.h"
#include "pro_common/code/dx/dx8/3d/TAnimTrack8.h"
#include "pro_common/code/dx/dx8/3d/TFrame8.h"

namespace kvtools {

namespace {

// Frame passes only kinds 0 to 2, which index kNames. Each key contributes GetFloatsPerKey floats.
Json Track(const TAnimTrack8& track, int kind) {
    static const char* const kNames[] = {"rotation", "scale", "translation"};
    Json keys = Json::array();
    for (std::uint32_t k = 0; k < track.GetKeyCount(); ++k) {
        Json value = Json::array();
        for (std::uint32_t i = 0; i < track.GetFloatsPerKey(); ++i) value.push_back(Number(track.GetKey(k)[i]));
        keys.push_back({{"time", track.GetTime(k)}, {"value", std::move(value)}});
    }
    return {{"kind", kind}, {"type", kNames[kind]}, {"keys", std::move(keys)}};
}

Json Frame(const TFrame8& frame) {
    Json matrix = Json::array();
    // Read from _11 onward as 16 consecutive floats, row by row.
    const float* m = &frame.GetMatrix()._11;
    for (int i = 0; i < 16; ++i) matrix.push_back(Number(m[i]));
    Json meshes = Json::array();
    for (const TMesh8& mesh : frame.GetMeshes()) meshes.push_back({{"name", SjisText(mesh.GetName())}});
    Json animations = Json::array();
    for (const auto& animation : frame.GetAnimations()) {
        Json tracks = Json::array();
        for (int kind = 0; kind < 3; ++kind)
            if (const TAnimTrack8* track = animation->GetTrack(kind)) tracks.push_back(Track(*track, kind));
        animations.push_back({{"tracks", std::move(tracks)}});
    }
    Json children = Json::array();
    for (const auto& child : frame.GetChildren()) children.push_back(Frame(*child));
    return {{"name", SjisText(frame.GetName())},
            {"matrix", std::move(matrix)},
            {"meshes", std::move(meshes)},
            {"animations", std::move(animations)},
            {"children", std::move(children)}};
}

}  // namespace

// out changes only on success. Exceptions other than my_error pass to the caller.
bool DumpFrameFile(const std::string& path, Json& out, std::string& error) {
    try {
        const TCountedPtr<TFrame8> root = TFrame8::ReadFrameFile(path);
        out = {{"file", path}, {"root", Frame(*root)}};
        return true;
    } catch (const my_error& e) {
        error = ErrorText(e);
        return false;
    }
}

}  // namespace kvtools
