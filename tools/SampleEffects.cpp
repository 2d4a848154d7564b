/*
 * Generates the sample game's effect assets from three tables: standalone meshes, frame files
 * whose single child grows and turns, and coloured looks drawn as spots and packed into one
 * effect.ptx. Each table is a function-local static built on first use, and the name lists and the
 * writer read the same tables, so the names reported always match the files written.
 * WriteEffectFiles creates the folders, then writes every mesh, every frame file and finally the
 * texture pack, stopping at the first failed write with its path in error.
 */
#include "tools/SampleEffects.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "MainCode/Effect/TThunderEffect.h"
#include "tools/BinaryWriter.h"
#include "tools/FrameWriter.h"
#include "tools/MeshWriter.h"
#include "tools/PtxWriter.h"
#include "tools/ShapeGenerators.h"

namespace kvtools {

namespace {

// The quad every particle and textured bullet copies: vertex 0 at uv (1, 1), 1 (1, 0), 2 (0, 0),
// 3 (0, 1), facing minus z (toward a camera it is turned to).
TMeshFileData ParticleQuad() {
    TMeshFileData mesh;
    mesh.name = "particle";
    mesh.materials.push_back(MakeMaterial("particle_mat", 1, 1, 1, 1));
    // The four corners of a unit square centred on the origin; the two faces 0-1-2 and 0-2-3 cover
    // it.
    AddKey(mesh, {{0.5f, -0.5f, 0, 0xFFFFFFFF, 1, 1},
                  {0.5f, 0.5f, 0, 0xFFFFFFFF, 1, 0},
                  {-0.5f, 0.5f, 0, 0xFFFFFFFF, 0, 0},
                  {-0.5f, -0.5f, 0, 0xFFFFFFFF, 0, 1}});
    AddFace(mesh, 0, 1, 2, 0);
    AddFace(mesh, 0, 2, 3, 0);
    return mesh;
}

// A vertical ribbon of joints - 1 quads, two triangles each, three vertices per triangle,
// laid out as the ribbon effects expect: joint k's left and right vertices at height k.
TMeshFileData Ribbon(const std::string& name, int joints, ShapeColour colour) {
    TMeshFileData mesh;
    mesh.name = name;
    mesh.materials.push_back(MakeMaterial(name + "_mat", colour.r, colour.g, colour.b, colour.a));
    // Six vertices per quad, e.g. 16 joints give 15 quads, 90 vertices and 30 faces; joints of at
    // least two keep the divisor below nonzero.
    const int c = 6 * (joints - 1);
    std::vector<MeshVertex> vertices(static_cast<std::size_t>(c));
    // Vertices are placed through the joint map rather than in order, so the layout the ribbon
    // effects read is set by RibbonJoints alone.
    const auto map = effect_util::RibbonJoints(joints, c);
    for (int k = 0; k < joints; ++k) {
        for (int side = 0; side < 6; ++side) {
            MeshVertex& v = vertices[map[k][side]];
            // Sides 0 to 2 are the left edge (x -0.2, u 0) and sides 3 to 5 the right edge (x 0.2,
            // u 1).
            const bool left = side < 3;
            v.x = left ? -0.2f : 0.2f;
            // Height runs from 0 at the first joint to 1 at the last, and the texture's v follows
            // it.
            v.y = static_cast<float>(k) / static_cast<float>(joints - 1);
            v.u = left ? 0.0f : 1.0f;
            v.v = v.y;
        }
    }
    AddKey(mesh, vertices);
    // Each face takes the next three vertices, so no vertex is shared between triangles.
    for (int f = 0; f < 2 * (joints - 1); ++f)
        AddFace(mesh, static_cast<std::uint16_t>(3 * f), static_cast<std::uint16_t>(3 * f + 1),
                static_cast<std::uint16_t>(3 * f + 2), 0);
    return mesh;
}

// A cone: a fan of triangles from a tip above a ring on the ground.
TMeshFileData Cone(const std::string& name, float radius, float height, std::uint32_t slices, ShapeColour colour) {
    TMeshFileData mesh;
    mesh.name = name;
    mesh.materials.push_back(MakeMaterial(name + "_mat", colour.r, colour.g, colour.b, colour.a));
    std::vector<MeshVertex> vertices;
    for (std::uint32_t i = 0; i < slices; ++i) {
        const float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(slices);
        const float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / static_cast<float>(slices);
        // Each slice has its own tip, next-ring and current-ring vertices, so 6 slices give 18
        // vertices; the tip sits at uv (0.5, 0) and the ring at v 1.
        vertices.push_back({0, height, 0, 0xFFFFFFFF, 0.5f, 0});
        vertices.push_back({radius * std::cos(a1), 0, radius * std::sin(a1), 0xFFFFFFFF, 1, 1});
        vertices.push_back({radius * std::cos(a0), 0, radius * std::sin(a0), 0xFFFFFFFF, 0, 1});
        AddFace(mesh, static_cast<std::uint16_t>(3 * i), static_cast<std::uint16_t>(3 * i + 1),
                static_cast<std::uint16_t>(3 * i + 2), 0);
    }
    AddKey(mesh, vertices);
    return mesh;
}

struct MeshMaker {
    const char* file;
    std::function<TMeshFileData()> make;
};

const std::vector<MeshMaker>& Meshes() {
    // The makers are lambdas, so each mesh is generated only when it is written.
    static const std::vector<MeshMaker> meshes = {
        {"particle_mesh.msh", [] { return ParticleQuad(); }},
        {"arw00.msh", [] { return MakeBox("arrow", 0.05f, 0.05f, 1.2f, {0.8f, 0.7f, 0.5f, 1}); }},
        {"ice01_mesh.msh", [] { return Cone("ice01", 0.6f, 2.0f, 6, {0.6f, 0.8f, 1, 1}); }},
        {"edge01_mesh.msh", [] { return MakeBox("edge01", 0.1f, 1.8f, 0.6f, {0.9f, 0.9f, 1, 1}); }},
        {"edge02_mesh.msh", [] { return MakeBox("edge02", 0.1f, 2.4f, 0.8f, {1, 0.9f, 0.9f, 1}); }},
        {"earthfang.msh", [] { return Cone("earthfang", 0.5f, 1.5f, 5, {0.6f, 0.45f, 0.3f, 1}); }},
        {"icefield00_m.msh", [] { return MakePlaneGrid("icefield00", 4, 4, 4, 4, {0.5f, 0.7f, 1, 1}); }},
        {"icefield01_m.msh", [] { return MakePlaneGrid("icefield01", 6, 6, 6, 6, {0.5f, 0.7f, 1, 1}); }},
        {"icefield02_m.msh", [] { return MakePlaneGrid("icefield02", 8, 8, 4, 4, {0.5f, 0.8f, 1, 1}); }},
        {"wind01.msh", [] { return MakeSphere("wind01", 0.4f, 8, 4, {0.6f, 1, 0.7f, 1}); }},
        {"rock01_mesh.msh", [] { return MakeSphere("rock01", 0.8f, 6, 4, {0.5f, 0.4f, 0.3f, 1}); }},
        {"gareki00.msh", [] { return MakeBox("gareki00", 1.2f, 0.6f, 1.0f, {0.45f, 0.4f, 0.35f, 1}); }},
        {"meteo.msh", [] { return MakeSphere("meteo", 1.2f, 8, 6, {1, 0.5f, 0.2f, 1}); }},
        {"ring02_mesh.msh", [] { return MakePlaneGrid("ring02", 2, 2, 4, 4, {1, 0.9f, 0.5f, 1}); }},
        {"board01.msh", [] { return MakeBox("board01", 2, 1.5f, 0.05f, {0.9f, 0.9f, 0.9f, 1}); }},
        {"sword01.msh", [] { return Ribbon("sword01", 16, {1, 1, 1, 1}); }},
        {"thunder.msh", [] { return Ribbon("thunder", 12, {0.8f, 0.8f, 1, 1}); }},
    };
    return meshes;
}

// A root frame holding one child that grows from a tenth of its size and turns about y over
// the given time, with the mesh.
FrameData Grower(const std::string& name, const TMeshFileData& mesh, std::uint32_t length) {
    FrameData root;
    root.name = name;
    FrameData body;
    body.name = name + "_body";
    body.meshes.push_back(mesh);
    // s and c come from a quarter turn halved, as a rotation quaternion needs.
    const float s = std::sin(0.5f * 3.14159265f * 0.5f), c = std::cos(0.5f * 3.14159265f * 0.5f);
    // The first key set runs from 0.1 to 1 on each axis and the second from the identity
    // quaternion to (0, -s, 0, c), both over frames 0 to length.
    body.animations.push_back({{{1, {0, length}, {0.1f, 0.1f, 0.1f, 1, 1, 1}},
                                {0, {0, length}, {0, 0, 0, 1, 0, -s, 0, c}}}});
    root.children.push_back(body);
    return root;
}

struct FrameMaker {
    const char* file;
    std::function<FrameData()> make;
};

const std::vector<FrameMaker>& Frames() {
    const auto sphere = [](const char* n, ShapeColour c) { return MakeSphere(n, 0.8f, 8, 6, c); };
    const auto ring = [](const char* n, ShapeColour c) { return MakePlaneGrid(n, 2, 2, 2, 2, c); };
    // The entries that build their mesh inline give it a distinct name (such as "ice01a"), so the
    // embedded mesh is not named like the standalone mesh file.
    static const std::vector<FrameMaker> frames = {
        {"attack01_anim.frm", [=] { return Grower("attack01", ring("attack01", {1, 0.9f, 0.6f, 1}), 20); }},
        {"impact01_anim.frm", [=] { return Grower("impact01", sphere("impact01", {1, 0.8f, 0.4f, 1}), 20); }},
        {"impact02_anim.frm", [=] { return Grower("impact02", sphere("impact02", {1, 0.6f, 0.3f, 1}), 20); }},
        {"impact03_anim.frm", [=] { return Grower("impact03", sphere("impact03", {0.8f, 0.8f, 1, 1}), 30); }},
        {"impact04_anim.frm", [=] { return Grower("impact04", sphere("impact04", {0.9f, 0.7f, 1, 1}), 30); }},
        {"ring01_anim.frm", [=] { return Grower("ring01", ring("ring01", {1, 1, 0.6f, 1}), 20); }},
        {"flash01.frm", [=] { return Grower("flash01", sphere("flash01", {1, 1, 1, 1}), 20); }},
        {"flash01_2.frm", [=] { return Grower("flash01_2", sphere("flash01_2", {1, 1, 0.8f, 1}), 20); }},
        {"flash00.frm", [=] { return Grower("flash00", sphere("flash00", {1, 1, 0.9f, 1}), 8); }},
        {"bomb00.frm", [=] { return Grower("bomb00", sphere("bomb00", {1, 0.5f, 0.2f, 1}), 12); }},
        {"bomb01.frm", [=] { return Grower("bomb01", sphere("bomb01", {0.7f, 0.7f, 0.7f, 1}), 5); }},
        {"shiningring.frm", [=] { return Grower("shiningring", ring("shiningring", {1, 1, 0.7f, 1}), 4); }},
        {"tornado00.frm", [] { return Grower("tornado00", Cone("tornado00", 1.2f, 3, 8, {0.7f, 1, 0.8f, 1}), 4); }},
        {"ice01_anim.frm", [] { return Grower("ice01", Cone("ice01a", 0.6f, 2.0f, 6, {0.6f, 0.8f, 1, 1}), 5); }},
        {"edge01_anim.frm", [] { return Grower("edge01", MakeBox("edge01a", 0.1f, 1.8f, 0.6f, {0.9f, 0.9f, 1, 1}), 29); }},
        {"edge02_anim.frm", [] { return Grower("edge02", MakeBox("edge02a", 0.1f, 2.4f, 0.8f, {1, 0.9f, 0.9f, 1}), 29); }},
        {"earthfang.frm", [] { return Grower("earthfang", Cone("earthfanga", 0.5f, 1.5f, 5, {0.6f, 0.45f, 0.3f, 1}), 11); }},
        {"icefield00_f.frm", [] { return Grower("icefield00", MakePlaneGrid("icefield00a", 4, 4, 4, 4, {0.5f, 0.7f, 1, 1}), 2); }},
        {"icefield01_f.frm", [] { return Grower("icefield01", MakePlaneGrid("icefield01a", 6, 6, 6, 6, {0.5f, 0.7f, 1, 1}), 2); }},
    };
    return frames;
}

struct Look {
    const char* name;
    std::uint32_t rgb;
    bool atlas;  // four shades, one per 2 x 2 cell
};

const std::vector<Look>& Looks() {
    static const std::vector<Look> looks = {
        {"fire", 0xFF6020, true},     {"ice", 0x80C0FF, true},    {"wind", 0x80FF90, true},
        {"soil", 0xA07040, true},     {"shine", 0xFFF0A0, true},  {"dark", 0x8040A0, true},
        {"smoke", 0xC0C0C0, true},    {"darksmoke", 0x404040, false}, {"smoke2", 0xB0A890, true},
        {"star", 0xFFFF80, true},     {"star2", 0xFFC0FF, true},  {"ain", 0xFFFFFF, true},
        {"impact03", 0xFFE0C0, false}, {"thunder00", 0xC0C0FF, false},
    };
    return looks;
}

// A soft round spot per cell, brighter toward the centre (its colour fades with its alpha, so
// it looks round added to the picture as well as blended); each atlas cell a shade darker.
RgbaImage LookImage(const Look& look) {
    constexpr std::uint32_t kSize = 32;
    return GenerateImage(kSize, kSize, [&look](std::uint32_t x, std::uint32_t y) {
        // An atlas splits the 32 x 32 picture into 16 x 16 cells; cx and cy measure from the pixel
        // centre to the cell centre.
        const std::uint32_t cell = look.atlas ? kSize / 2 : kSize;
        const float cx = static_cast<float>(x % cell) + 0.5f - static_cast<float>(cell) / 2;
        const float cy = static_cast<float>(y % cell) + 0.5f - static_cast<float>(cell) / 2;
        // d is the distance as a fraction of the cell's radius; alpha falls linearly from near 1
        // at the centre to 0 at the edge, e.g. 4 pixels out in a 16-pixel cell gives d 0.5 and
        // alpha 0.5.
        const float d = std::sqrt(cx * cx + cy * cy) / (static_cast<float>(cell) / 2);
        const float a = d >= 1 ? 0.0f : 1.0f - d;
        // Cell shades: top left 4, bottom left 3, top right 2, bottom right 1; without an atlas
        // the whole picture has shade 4, full colour.
        const std::uint32_t shade = look.atlas ? 4 - (x / cell) * 2 - (y / cell) : 4;
        auto channel = [&](int shift) {
            // Colour is scaled by alpha and shade / 4 and truncated, e.g. red 255 at alpha 0.5 in
            // shade 3 gives 95.
            return static_cast<std::uint32_t>(static_cast<float>((look.rgb >> shift) & 0xFF) * a * shade / 4.0f);
        };
        return static_cast<std::uint32_t>(a * 255.0f) << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
    });
}

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (WriteFileBytes(path, bytes)) return true;
    error = "cannot write " + path;
    return false;
}

}  // namespace

// Mesh names come from the same table the writer uses.
std::vector<std::string> SampleEffectMeshNames() {
    std::vector<std::string> names;
    for (const auto& m : Meshes()) names.push_back(m.file);
    return names;
}

std::vector<std::string> SampleEffectFrameNames() {
    std::vector<std::string> names;
    for (const auto& f : Frames()) names.push_back(f.file);
    return names;
}

std::vector<std::string> SampleEffectTextureNames() {
    std::vector<std::string> names;
    // Each texture is named as an entry inside effect.ptx.
    for (const auto& l : Looks()) names.push_back(std::string("effect.ptx/") + l.name);
    return names;
}

bool WriteEffectFiles(const std::string& meshFolder, const std::string& frameFolder,
                      const std::string& textureFolder, std::string& error) {
    std::error_code ec;
    // Creation errors go to ec and are not reported; a folder that cannot be made shows up as a
    // failed write below. Folders are joined by plain concatenation, so each must end in a slash.
    for (const std::string& folder : {meshFolder + "effect", frameFolder + "effect", textureFolder}) {
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    }
    for (const auto& m : Meshes())
        if (!Write(meshFolder + "effect/" + m.file, BuildMesh(m.make()), error)) return false;
    for (const auto& f : Frames())
        if (!Write(frameFolder + "effect/" + f.file, BuildFrameFile(f.make()), error)) return false;
    std::vector<PtxItem> items;
    // Every look is stored as kind 1, with graded alpha.
    for (const auto& look : Looks()) items.push_back({look.name, MakePtxEntry(LookImage(look), 1)});
    return Write(textureFolder + "effect.ptx", BuildPtx(items), error);
}

bool WriteSampleEffects(const std::string& gameFolder, std::string& error) {
    // The three subfolders are passed with trailing slashes, as WriteEffectFiles needs.
    const std::string data = gameFolder + "/data/";
    return WriteEffectFiles(data + "msh06/", data + "frm06/", data + "ptx06/", error);
}

}  // namespace kvtools
