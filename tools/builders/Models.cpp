// content/models/: one description per mesh, NAME.json to "data/msh06/NAME.msh" (or the
// game file named by "file", e.g. "data/msh06/char06/hero01.tob" for a character model). The
// mesh is made of parts from the shape generators, each with its material; extra keys move
// and scale the whole mesh, and animations step through the keys:
//   {"parts": [
//      {"shape": "sphere", "radius": 0.5, "slices": 12, "stacks": 8, "at": [0, 0.5, 0],
//       "colour": [0.3, 0.8, 0.3, 1], "texture": "chars.ptx/slime", "material": "body"},
//      {"shape": "box", "size": [0.2, 0.2, 0.2], "at": [0, 1, 0]},
//      {"shape": "grid", "size": [4, 4], "cells": [4, 4]},
//      {"shape": "ramp", "size": [4, 2, 4], "at": [0, 0, 6], "turn": 2},
//      {"shape": "trail", "quads": 12}],
//    "keys": [{"scale": [1.1, 0.9, 1.1]}, {"move": [0, 0.1, 0]}],
//    "animations": [{"name": "idle", "keys": [0, 1, 0, 2], "steps": [0.1, 0.1, 0.1, 0.1]}]}
// "vertexColours": true also writes each part's colour into its vertices, for the meshes drawn
// by their vertex colours (the maps, whose lighting is baked into them). With it, "light" bakes
// a sun into those colours: each face is shaded by how squarely it faces "from" (the direction
// toward the sun), never darker than "ambient":
//   {"vertexColours": true, "light": {"from": [0.4, 1, -0.6], "ambient": 0.55}, "parts": [...]}
// A part's "tile" (in world units) maps its texture over it in repeats of that size, projected
// on each face from the axis it faces most, so neighbouring parts' textures meet at one scale.
// Light and tiles give each face vertices of its own.
// A ramp rises toward +z; "turn" gives a part quarter turns about the up axis before "at" places
// it (1: +z toward +x, 2: rising toward -z, 3: toward -x), so every slope can be made.
// Key 0 is the mesh as the parts make it; key n of "keys" is number n + 1. A step is how far
// one game step advances the animation in that frame ("step" gives one for every frame).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "tools/GameBuild.h"
#include "tools/ModelSource.h"
#include "tools/MeshWriter.h"
#include "tools/ShapeGenerators.h"

namespace {

using namespace kvtools;

std::array<float, 3> Vector(const SourceValue& v) {
    if (!v.IsArray() || v.Size() != 3) v.Fail("expected [x, y, z]");
    return {v.At(0).Float(), v.At(1).Float(), v.At(2).Float()};
}

float Positive(const SourceValue& v) {
    const float f = v.Float();
    if (!(f > 0)) v.Fail("expected more than 0");
    return f;
}

// How far a game step advances the animation; 0 holds the frame.
float Step(const SourceValue& v) {
    const float f = v.Float();
    if (!(f >= 0)) v.Fail("expected 0 or more");
    return f;
}

std::uint32_t Packed(const ShapeColour& c) {
    const auto channel = [](float f) { return static_cast<std::uint32_t>(static_cast<int>(f * 255.0f) & 0xFF); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

struct Sun {
    bool on = false;
    std::array<float, 3> from{0, 1, 0};  // unit length
    float ambient = 1;
};

Sun ReadSun(const SourceValue& light) {
    light.AllowOnly({"from", "ambient"});
    Sun sun;
    sun.on = true;
    const auto from = Vector(light["from"]);
    const float length = std::sqrt(from[0] * from[0] + from[1] * from[1] + from[2] * from[2]);
    if (!(length > 0)) light["from"].Fail("expected a direction, not [0, 0, 0]");
    sun.from = {from[0] / length, from[1] / length, from[2] / length};
    sun.ambient = light.Has("ambient") ? light["ambient"].Float() : 0.5f;
    if (!(sun.ambient >= 0 && sun.ambient <= 1)) light["ambient"].Fail("expected 0 to 1");
    return sun;
}

// Gives every face three vertices of its own, so that each can carry the face's shade and
// texture coordinates projected along the face's own axis.
void SplitFaces(TMeshFileData& mesh, const ShapeColour& colour, bool vertexColours, const Sun& sun, float tile) {
    std::vector<MeshVertex> split;
    std::vector<std::uint16_t> indices;
    split.reserve(mesh.faceCount * 3);
    for (std::uint32_t f = 0; f < mesh.faceCount; ++f) {
        MeshVertex corner[3];
        for (int k = 0; k < 3; ++k) corner[k] = GetVertex(mesh, 0, mesh.indices[3 * f + k]);
        // The writer winds each face so that this cross product points out of it.
        const float ux = corner[1].x - corner[0].x, uy = corner[1].y - corner[0].y, uz = corner[1].z - corner[0].z;
        const float vx = corner[2].x - corner[0].x, vy = corner[2].y - corner[0].y, vz = corner[2].z - corner[0].z;
        float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0) n[0] /= length, n[1] /= length, n[2] /= length;
        const float facing = std::max(0.0f, n[0] * sun.from[0] + n[1] * sun.from[1] + n[2] * sun.from[2]);
        const float shade = sun.on ? sun.ambient + (1 - sun.ambient) * facing : 1.0f;
        for (MeshVertex& v : corner) {
            if (vertexColours) v.colour = Packed({colour.r * shade, colour.g * shade, colour.b * shade, colour.a});
            if (tile > 0) {
                const float ax = std::fabs(n[0]), ay = std::fabs(n[1]), az = std::fabs(n[2]);
                if (ay >= ax && ay >= az)
                    v.u = v.x / tile, v.v = -v.z / tile;
                else if (ax >= az)
                    v.u = v.z / tile, v.v = -v.y / tile;
                else
                    v.u = v.x / tile, v.v = -v.y / tile;
            }
            indices.push_back(static_cast<std::uint16_t>(split.size()));
            split.push_back(v);
        }
    }
    TMeshFileData out;
    out.name = mesh.name;
    out.materials = mesh.materials;
    AddKey(out, split);
    for (std::uint32_t f = 0; f < mesh.faceCount; ++f)
        AddFace(out, indices[3 * f], indices[3 * f + 1], indices[3 * f + 2], mesh.faceMaterials[f]);
    mesh = std::move(out);
}

TMeshFileData Part(const SourceValue& part, const std::string& name, bool vertexColours, const Sun& sun) {
    part.AllowOnly({"shape", "size", "radius", "height", "slices", "stacks", "cells", "joints", "quads", "at", "turn", "colour",
                    "texture", "material", "tile"});
    ShapeColour colour;
    if (part.Has("colour")) {
        const SourceValue c = part["colour"];
        if (!c.IsArray() || c.Size() != 4) c.Fail("expected [r, g, b, a], each 0 to 1");
        colour = {c.At(0).Float(), c.At(1).Float(), c.At(2).Float(), c.At(3).Float()};
    }
    const std::string texture = part.Has("texture") ? part["texture"].Sjis() : std::string();
    const std::string shape = part["shape"].Text();
    TMeshFileData mesh;
    if (shape == "box") {
        const auto size = Vector(part["size"]);
        mesh = MakeBox(name, size[0], size[1], size[2], colour, texture);
    } else if (shape == "ramp") {
        const auto size = Vector(part["size"]);
        mesh = MakeRamp(name, size[0], size[1], size[2], colour, texture);
    } else if (shape == "sphere") {
        mesh = MakeSphere(name, Positive(part["radius"]), static_cast<std::uint32_t>(part["slices"].Int(3, 128)),
                          static_cast<std::uint32_t>(part["stacks"].Int(2, 128)), colour, texture);
    } else if (shape == "grid") {
        const SourceValue size = part["size"], cells = part["cells"];
        if (!size.IsArray() || size.Size() != 2) size.Fail("expected [width, depth]");
        if (!cells.IsArray() || cells.Size() != 2) cells.Fail("expected [across, deep]");
        mesh = MakePlaneGrid(name, Positive(size.At(0)), Positive(size.At(1)),
                             static_cast<std::uint32_t>(cells.At(0).Int(1, 128)),
                             static_cast<std::uint32_t>(cells.At(1).Int(1, 128)), colour, texture);
    } else if (shape == "cone") {
        mesh = MakeCone(name, Positive(part["radius"]), Positive(part["height"]),
                        static_cast<std::uint32_t>(part["slices"].Int(3, 128)), colour, texture);
    } else if (shape == "quad") {
        const SourceValue size = part["size"];
        if (!size.IsArray() || size.Size() != 2) size.Fail("expected [width, height]");
        mesh = MakeQuad(name, Positive(size.At(0)), Positive(size.At(1)), colour, texture);
    } else if (shape == "ribbon") {
        mesh = MakeRibbon(name, static_cast<std::uint32_t>(part["joints"].Int(2, 2048)), colour, texture);
    } else if (shape == "trail") {
        mesh = MakeTrailStrip(name, static_cast<std::uint32_t>(part["quads"].Int(1, 10000)), colour, texture);
    } else {
        part["shape"].Fail("expected box, ramp, sphere, grid, cone, quad, ribbon or trail");
    }
    if (part.Has("material")) mesh.materials[0].name = part["material"].Sjis();
    const auto at = part.Has("at") ? Vector(part["at"]) : std::array<float, 3>{0, 0, 0};
    const int turn = part.Has("turn") ? static_cast<int>(part["turn"].Int(0, 3)) : 0;
    for (std::uint32_t i = 0; i < mesh.vertexCount; ++i) {
        MeshVertex v = GetVertex(mesh, 0, i);
        // A rotation keeps every face's winding, so the faces still look outward.
        for (int q = 0; q < turn; ++q) v = MeshVertex{v.z, v.y, -v.x, v.colour, v.u, v.v};
        v.x += at[0], v.y += at[1], v.z += at[2];
        if (vertexColours) v.colour = Packed(colour);
        std::memcpy(mesh.vertices.data() + i * sizeof v, &v, sizeof v);
    }
    const float tile = part.Has("tile") ? Positive(part["tile"]) : 0.0f;
    if (sun.on || tile > 0) {
        if (mesh.faceCount * 3 > 0xFFFF) part.Fail("too many faces to give each its own vertices");
        SplitFaces(mesh, colour, vertexColours, sun, tile);
    }
    return mesh;
}

TMeshFileData Model(const SourceValue& model, const std::string& name) {
    const SourceValue parts = model["parts"];
    if (!parts.IsArray() || parts.Size() == 0) parts.Fail("expected a list of parts");
    TMeshFileData mesh;
    mesh.name = name;
    std::vector<MeshVertex> base;
    const bool vertexColours = model.Has("vertexColours") && model["vertexColours"].Bool();
    Sun sun;
    if (model.Has("light")) {
        if (!vertexColours) model["light"].Fail("a light is baked into vertex colours: give \"vertexColours\": true");
        sun = ReadSun(model["light"]);
    }
    for (std::size_t p = 0; p < parts.Size(); ++p) {
        const TMeshFileData part = Part(parts.At(p), name + "_" + std::to_string(p), vertexColours, sun);
        if (base.size() + part.vertexCount > 0xFFFF) parts.At(p).Fail("the mesh holds more than 65535 vertices");
        if (mesh.faceCount + part.faceCount > 0xFFFF) parts.At(p).Fail("the mesh holds more than 65535 faces");
        const auto first = static_cast<std::uint16_t>(base.size());
        for (std::uint32_t i = 0; i < part.vertexCount; ++i) base.push_back(GetVertex(part, 0, i));
        for (std::uint32_t f = 0; f < part.faceCount; ++f)
            AddFace(mesh, static_cast<std::uint16_t>(first + part.indices[3 * f]),
                    static_cast<std::uint16_t>(first + part.indices[3 * f + 1]),
                    static_cast<std::uint16_t>(first + part.indices[3 * f + 2]),
                    static_cast<std::uint32_t>(mesh.materials.size() + part.faceMaterials[f]));
        mesh.materials.insert(mesh.materials.end(), part.materials.begin(), part.materials.end());
    }
    AddKey(mesh, base);
    if (model.Has("keys")) {
        const SourceValue keys = model["keys"];
        for (std::size_t k = 0; k < keys.Size(); ++k) {
            const SourceValue key = keys.At(k);
            key.AllowOnly({"scale", "move"});
            const auto scale = key.Has("scale") ? Vector(key["scale"]) : std::array<float, 3>{1, 1, 1};
            const auto move = key.Has("move") ? Vector(key["move"]) : std::array<float, 3>{0, 0, 0};
            std::vector<MeshVertex> moved = base;
            for (auto& v : moved) {
                v.x = v.x * scale[0] + move[0];
                v.y = v.y * scale[1] + move[1];
                v.z = v.z * scale[2] + move[2];
            }
            AddKey(mesh, moved);
        }
    }
    if (model.Has("animations")) {
        const SourceValue animations = model["animations"];
        for (std::size_t a = 0; a < animations.Size(); ++a) {
            const SourceValue animation = animations.At(a);
            animation.AllowOnly({"name", "keys", "steps", "step"});
            TMeshFileAnimation out;
            out.name = animation["name"].Sjis();
            const SourceValue frames = animation["keys"];
            if (!frames.IsArray() || frames.Size() == 0) frames.Fail("expected a list of key numbers");
            for (std::size_t f = 0; f < frames.Size(); ++f)
                out.keyIndices.push_back(static_cast<std::uint32_t>(frames.At(f).Int(0, mesh.keyCount - 1)));
            if (animation.Has("steps")) {
                const SourceValue steps = animation["steps"];
                if (!steps.IsArray() || steps.Size() != frames.Size()) steps.Fail("expected one step per key");
                for (std::size_t f = 0; f < steps.Size(); ++f) out.steps.push_back(Step(steps.At(f)));
            } else {
                out.steps.assign(frames.Size(), Step(animation["step"]));
            }
            mesh.animations.push_back(std::move(out));
        }
    }
    return mesh;
}

}  // namespace

namespace kvtools {

TMeshFileData ModelFromSource(const SourceValue& model, const std::string& name) { return Model(model, name); }

}  // namespace kvtools

namespace {

using namespace kvtools;

void BuildModel(StepContext& step, const std::string& source, const std::string& name) {
    const SourceFile file = step.ReadStructured(source);
    if (file.Size() != 1) throw SourceError(file.Name(), 1, "", "expected one model description");
    const SourceValue model = file.At(0);
    model.AllowOnly({"name", "file", "parts", "keys", "animations", "vertexColours", "light"});
    std::string out = "data/msh06/" + name + ".msh";
    if (model.Has("file")) {
        out = model["file"].Sjis();
        const bool mesh = out.size() > 4 && (out.compare(out.size() - 4, 4, ".msh") == 0 || out.compare(out.size() - 4, 4, ".tob") == 0);
        if (!mesh || out.find("..") != std::string::npos || out[0] == '/')
            model["file"].Fail("expected a path in the game folder ending in .msh or .tob");
    }
    const std::string meshName = model.Has("name") ? model["name"].Sjis() : name.substr(name.rfind('/') + 1);
    step.Write(out, BuildMesh(Model(model, meshName)));
}

std::vector<BuildStep> Plan(const ContentFolder& folder) { return OneStepPerFile(folder, ".json", BuildModel); }

const BuilderRegistration reg({"models", "meshes and character models from shape generators (data/msh06/)", Plan});

}  // namespace
