// content/frames/: one frame hierarchy per file, NAME.json to "data/frm06/NAME.frm". A frame
// has a name, a place ("at"), a mesh described as in content/models ("model"; static: only its
// parts count), an animation and child frames:
//   {"name": "bomb00", "children": [
//      {"name": "bomb00_body", "at": [0, 0.5, 0],
//       "model": {"parts": [{"shape": "sphere", "radius": 0.8, "slices": 8, "stacks": 6}]},
//       "animation": {"length": 12, "scale": [0.1, 1], "turn": 90}}]}
// The animation runs from time 0 to "length": "scale" grows the frame evenly from the first
// factor to the second, "turn" turns it about y by that many degrees, "move" carries it from
// the first place to the second; each is optional.
#include <array>
#include <cmath>

#include "tools/FrameWriter.h"
#include "tools/GameBuild.h"
#include "tools/ModelSource.h"

namespace {

using namespace kvtools;

std::array<float, 3> Vector(const SourceValue& v) {
    if (!v.IsArray() || v.Size() != 3) v.Fail("expected [x, y, z]");
    return {v.At(0).Float(), v.At(1).Float(), v.At(2).Float()};
}

AnimationData Animation(const SourceValue& a) {
    a.AllowOnly({"length", "scale", "turn", "move"});
    const auto length = static_cast<std::uint32_t>(a["length"].Int(1, 1000000));
    AnimationData out;
    if (a.Has("scale")) {
        const SourceValue s = a["scale"];
        if (!s.IsArray() || s.Size() != 2) s.Fail("expected [from, to]");
        const float from = s.At(0).Float(), to = s.At(1).Float();
        out.tracks.push_back({1, {0, length}, {from, from, from, to, to, to}});
    }
    if (a.Has("turn")) {
        // The stored keys are the conjugates of the turns.
        const float half = a["turn"].Float() * 3.14159265f / 360.0f;
        out.tracks.push_back({0, {0, length}, {0, 0, 0, 1, 0, -std::sin(half), 0, std::cos(half)}});
    }
    if (a.Has("move")) {
        const SourceValue m = a["move"];
        if (!m.IsArray() || m.Size() != 2) m.Fail("expected [[x, y, z], [x, y, z]]");
        const auto p = Vector(m.At(0)), q = Vector(m.At(1));
        out.tracks.push_back({2, {0, length}, {p[0], p[1], p[2], q[0], q[1], q[2]}});
    }
    return out;
}

FrameData Frame(const SourceValue& f, int depth) {
    f.AllowOnly({"name", "at", "model", "animation", "children"});
    if (depth > 64) f.Fail("frames nest deeper than 64");
    FrameData out;
    out.name = f["name"].Sjis();
    if (f.Has("at")) {
        const auto at = Vector(f["at"]);
        out.matrix[12] = at[0], out.matrix[13] = at[1], out.matrix[14] = at[2];
    }
    if (f.Has("model")) {
        TMeshFileData mesh = ModelFromSource(f["model"], out.name);
        // Frame files hold static meshes: key 0 alone.
        mesh.vertices.resize(static_cast<std::size_t>(mesh.vertexCount) * TMeshFile::kVertexSize);
        mesh.keyCount = 1;
        mesh.animations.clear();
        out.meshes.push_back(std::move(mesh));
    }
    if (f.Has("animation")) out.animations.push_back(Animation(f["animation"]));
    if (f.Has("children")) {
        const SourceValue children = f["children"];
        if (!children.IsArray()) children.Fail("expected a list of frames");
        for (std::size_t i = 0; i < children.Size(); ++i) out.children.push_back(Frame(children.At(i), depth + 1));
    }
    return out;
}

void BuildFrames(StepContext& step, const std::string& source, const std::string& name) {
    const SourceFile file = step.ReadStructured(source);
    if (file.Size() != 1) throw SourceError(file.Name(), 1, "", "expected one frame hierarchy");
    step.Write("data/frm06/" + name + ".frm", BuildFrameFile(Frame(file.At(0), 0)));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".json", BuildFrames); }

const BuilderRegistration reg({"frames", "frame hierarchies with static meshes and animations (data/frm06/)", Plan});

}  // namespace
